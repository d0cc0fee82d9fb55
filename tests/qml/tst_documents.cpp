#include "colorimageprovider.h"
#include "dataengineloader.h"
#include "datahub.h"
#include "documentwarnings.h"
#include "dyntranslator.h"
#include "glprobe.h"
#include "imageprovider.h"
#include "myapplication.h"
#include "peers.h"
#include "qmltypes.h"

#include <QApplication>
#include <QObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// Gives every test document the environment of the main document: the program's
// types, the context objects of start-up and the resource import paths. The context
// objects live for the whole run, as they do in the program, so the test files share
// one data hub just as the panels of the window do.
class Setup : public QObject
{
    Q_OBJECT

public:
    Setup()
    {
        // Before anything reads a standard location: the tests never see the user's
        // own configuration.
        qputenv("HOME", home_.path().toLocal8Bit());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qunsetenv(name);
    }

public slots:
    void applicationAvailable()
    {
        MyApplication::RUN_PATH_ = QString::fromLocal8Bit(qgetenv("PEXO_RUN_DIR"));
        DataEngineLoader::setRunPath(MyApplication::RUN_PATH_);
        DataHub::setGl3Probe(&support_gl_version3);
        // As the program draws its text.
        QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
        registerQmlTypes();
        datahub_ = std::make_unique<DataHub>();
        translator_ = std::make_unique<DynTranslator>();
        myapp_ = std::make_unique<MyApplication>(qobject_cast<QApplication *>(qApp));
        translator_->set_application(qobject_cast<QApplication *>(qApp));
        peers_ = std::make_unique<Peers>();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        translator_->set_engine(engine);
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("datahub_global"), datahub_.get());
        context->setContextProperty(QStringLiteral("dyntranslator"), translator_.get());
        context->setContextProperty(QStringLiteral("myapp"), myapp_.get());
        // Each test file has an engine of its own, and an engine owns its providers.
        engine->addImageProvider(QStringLiteral("data"), new ImageProvider(datahub_.get()));
        engine->addImageProvider(QStringLiteral("color"), new ColorImageProvider);
        // Test-only: the far ends of the links the documents open.
        context->setContextProperty(QStringLiteral("peers"), peers_.get());
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->addImportPath(QStringLiteral("qrc:/MyModules"));
        guardDocumentWarnings(engine);
    }

    void cleanupTestCase()
    {
        // The hub's timers and the engine plug-in go before the application does.
        peers_.reset();
        datahub_.reset();
    }

private:
    // The test log, and with it the test framework's message handler, starts with the
    // first test case; starting it here puts the warning guard on top of that handler
    // before the first document is loaded. A test result object does what a test case
    // would do, and logging starts only once.
    void guardDocumentWarnings(QQmlEngine *engine)
    {
        if (guarded_)
            return;
        QQmlComponent component(engine);
        component.setData("import QtTest 1.15\nTestResult {}", QUrl());
        std::unique_ptr<QObject> result(component.create());
        if (!result || !QMetaObject::invokeMethod(result.get(), "startLogging"))
            qFatal("the test log cannot be started: %s", qPrintable(component.errorString()));
        DocumentWarnings::install();
        guarded_ = true;
    }

    bool guarded_ = false;
    QTemporaryDir home_;
    std::unique_ptr<DataHub> datahub_;
    std::unique_ptr<DynTranslator> translator_;
    std::unique_ptr<MyApplication> myapp_;
    std::unique_ptr<Peers> peers_;
};

QUICK_TEST_MAIN_WITH_SETUP(documents, Setup)

#include "tst_documents.moc"
