#include "colorimageprovider.h"
#include "dataengineloader.h"
#include "datahub.h"
#include "dyntranslator.h"
#include "glprobe.h"
#include "imageprovider.h"
#include "myapplication.h"
#include "qmltypes.h"

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTimer>

#include <memory>

// The main document's engine. The language switcher retranslates through it; it is
// null before start-up creates it and after shutdown destroys it.
static QQmlApplicationEngine *engine = nullptr;

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    MyApplication::RUN_PATH_ = QCoreApplication::applicationDirPath();
    DataEngineLoader::setRunPath(MyApplication::RUN_PATH_);
    DataHub::setGl3Probe(&support_gl_version3);

    registerQmlTypes();

    // Context objects live for the whole run so documents can hold them freely.
    auto datahub = std::make_unique<DataHub>();
    auto translator = std::make_unique<DynTranslator>();
    auto myapp = std::make_unique<MyApplication>(&app);

    engine = new QQmlApplicationEngine;

    QQmlApplicationEngine splash;
    splash.rootContext()->setContextProperty(QStringLiteral("myapp"), myapp.get());
    splash.load(QUrl(QStringLiteral("qrc:///content/Splash.qml")));

    // Let the splash window draw before the main document starts compiling.
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();

    translator->set_application(&app);
    translator->set_engine(engine);
    if (translator->language_index() != 1)
        translator->select_language(translator->language_index(), true);

    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("datahub_global"), datahub.get());
    context->setContextProperty(QStringLiteral("dyntranslator"), translator.get());
    context->setContextProperty(QStringLiteral("myapp"), myapp.get());

    // The engine owns the providers from here on.
    engine->addImageProvider(QStringLiteral("data"), datahub->takeImageProvider());
    engine->addImageProvider(QStringLiteral("color"), new ColorImageProvider);

    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->addImportPath(QStringLiteral("qrc:/MyModules"));
    engine->load(QUrl(QStringLiteral("qrc:///content/main.qml")));

    int code = 1;
    if (engine->rootObjects().isEmpty())
        qCritical("the main document could not be loaded");
    else
        code = app.exec();

    delete engine;
    engine = nullptr;
    translator->saveLanguage();
    return code == 0 ? 0 : 1;
}
