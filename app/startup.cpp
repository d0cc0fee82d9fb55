#include "startup.h"

#include "colorimageprovider.h"
#include "dataengineloader.h"
#include "datahub.h"
#include "dyntranslator.h"
#include "glprobe.h"
#include "idletrim.h"
#include "imageprovider.h"
#include "myapplication.h"
#include "qmltypes.h"

#include <QApplication>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

Startup::Startup(QApplication *app) : app_(app) {}

Startup::~Startup()
{
    // The documents hold the context objects, so they go first; the language is saved
    // last, once nothing can switch it any more.
    idle_trim_.reset();
    engine_.reset();
    if (translator_)
        translator_->saveLanguage();
}

bool Startup::start(const QString &run_path)
{
#if defined(__GLIBC__)
    // glibc raises its threshold for serving allocations by mmap each time it frees
    // one, up to 32 MiB, so after a flood's first large buffers (the console's waiting
    // bytes, the documents' text) the later ones land in the arenas, where the pieces
    // around them keep their pages resident after the flood. A fixed threshold keeps
    // buffers of a megabyte and more in mappings of their own, returned when freed.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
    MyApplication::RUN_PATH_ = run_path;
    DataEngineLoader::setRunPath(run_path);
    DataHub::setGl3Probe(&support_gl_version3);
    // Glyphs from the system's rasteriser: crisp at the small sizes of a bench tool's
    // panels, and under a software renderer cheaper to draw each frame and lighter to
    // hold than distance fields, whose cache for CJK faces runs to megabytes.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);

    registerQmlTypes();

    // Context objects live for the whole run so documents can hold them freely.
    datahub_ = std::make_unique<DataHub>();
    translator_ = std::make_unique<DynTranslator>();
    myapp_ = std::make_unique<MyApplication>(app_);

    engine_ = std::make_unique<QQmlApplicationEngine>();

    {
        QQmlApplicationEngine splash;
        splash.rootContext()->setContextProperty(QStringLiteral("myapp"), myapp_.get());
        splash.load(QUrl(QStringLiteral("qrc:///content/Splash.qml")));

        // Let the splash window draw before the main document starts compiling.
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();

        translator_->set_application(app_);
        translator_->set_engine(engine_.get());
        if (translator_->language_index() != 1)
            translator_->select_language(translator_->language_index(), true);

        QQmlContext *context = engine_->rootContext();
        context->setContextProperty(QStringLiteral("datahub_global"), datahub_.get());
        context->setContextProperty(QStringLiteral("dyntranslator"), translator_.get());
        context->setContextProperty(QStringLiteral("myapp"), myapp_.get());

        // The engine owns the providers from here on.
        engine_->addImageProvider(QStringLiteral("data"), datahub_->takeImageProvider());
        engine_->addImageProvider(QStringLiteral("color"), new ColorImageProvider);

        engine_->addImportPath(QStringLiteral("qrc:/"));
        engine_->addImportPath(QStringLiteral("qrc:/MyModules"));
        engine_->load(QUrl(QStringLiteral("qrc:///content/main.qml")));
        // The splash closes once the main window is there.
    }

    if (engine_->rootObjects().isEmpty()) {
        qCritical("the main document could not be loaded");
        return false;
    }
    idle_trim_ = std::make_unique<IdleTrim>();
    return true;
}
