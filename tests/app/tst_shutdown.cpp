#include "configstore.h"
#include "dyntranslator.h"
#include "startup.h"
#include "temphome.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest>

// How a run of the program ends when nobody asks it nicely: killed from outside, or
// closed while 3D widgets sit on its dashboards. The program runs in a child process
// (this same executable started with --child), driven there through its controls the
// way a person clicks them; this process kills or waits for it, then looks at what it
// left behind.

namespace {

// The visible item named `name`, or one whose text or tip reads `text`, searched along
// the items on screen (delegates and popups included, which are no QObject children).
QQuickItem *findItem(QQuickItem *item, const QString &name, const QString &text)
{
    if (!item->isVisible())
        return nullptr;
    if (!name.isEmpty() && item->objectName() == name)
        return item;
    if (!text.isEmpty() &&
        (item->property("text").toString() == text || item->property("tip").toString() == text))
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name, text))
            return found;
    }
    return nullptr;
}

// In any shown window of the program: the settings have one of their own.
QQuickItem *findItem(const QString &name, const QString &text = QString())
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->isVisible())
            continue;
        if (QQuickItem *found = findItem(quick->contentItem(), name, text))
            return found;
    }
    return nullptr;
}

bool click(const QString &name, const QString &text = QString())
{
    // Popups and menus open on the next frames.
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = findItem(name, text)) != nullptr; }, 5000)) {
        qWarning("nothing to click named %s or reading %s", qPrintable(name), qPrintable(text));
        return false;
    }
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::qWait(200);
    return true;
}

bool waitRestored(QObject *root)
{
    return QTest::qWaitFor([root] { return root->property("restored").toBool(); }, 20000);
}

// The child: the program as main() runs it, plus what a person does in it.
int runChild(int argc, char **argv, const QByteArray &scenario)
{
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QApplication app(argc, argv);
    Startup startup(&app);
    if (!startup.start(QString::fromLocal8Bit(qgetenv("PEXO_RUN_DIR"))))
        return 2;
    QObject *root = startup.engine()->rootObjects().first();
    if (!waitRestored(root))
        return 3;

    if (scenario == "edit") {
        // A tab, a gauge on it, a command, the light theme, then the language; the
        // controls are found by their Chinese texts, so the language goes last.
        const bool ok =
            click(QString(), QStringLiteral("新建标签")) && click(QString(), QStringLiteral("控件")) &&
            click(QStringLiteral("addWidget_ValueGauge")) && click(QString(), QStringLiteral("命令")) &&
            click(QString(), QStringLiteral("添加命令")) && click(QStringLiteral("settingsButton")) &&
            click(QStringLiteral("themeBox")) && click(QString(), QStringLiteral("light")) &&
            click(QStringLiteral("languageButton")) && click(QString(), QStringLiteral("English"));
        if (!ok)
            return 4;
        fputs("ready\n", stdout);
        fflush(stdout);
    } else if (scenario == "close") {
        // The other tab shown, then the title bar's close button.
        click(QString(), QStringLiteral("B"));
        QTimer::singleShot(500, root, [] {
            fputs("closing\n", stdout);
            fflush(stdout);
            click(QStringLiteral("closeButton"));
        });
    }
    return app.exec();
}

QString contextDir()
{
    return ConfigStore::versionedRootPath() + QStringLiteral("/context");
}

QJsonDocument savedDocument(const QString &name)
{
    QFile file(contextDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonDocument();
    return QJsonDocument::fromJson(file.readAll());
}

void writeDocument(const QString &name, const QByteArray &text)
{
    QDir().mkpath(contextDir());
    QFile file(contextDir() + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class tst_Shutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qApp->setQuitOnLastWindowClosed(false);
    }

    void init() { QDir(home_.path() + QStringLiteral("/.config")).removeRecursively(); }

    void cleanup()
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished(5000);
        }
    }

    // Changed through the controls, saved within seconds without any exit, then the
    // process is killed: the next start has everything back.
    void killedRunKeepsWhatWasSet()
    {
        startChild("edit");
        QVERIFY2(child_.waitForReadyRead(60000) && child_.readAllStandardOutput().contains("ready"),
                 qPrintable(child_.readAllStandardError()));

        // Written by the periodic save within a few seconds, not by an exit.
        QTRY_VERIFY_WITH_TIMEOUT(savedTabs().size() == 2 && savedWidgetPaths().contains("ValueGauge") &&
                                     savedCommandCount() == 1 && savedTheme() == "light" &&
                                     savedLanguage() == "English",
                                 6000);
        child_.kill();
        QVERIFY(child_.waitForFinished(5000));
        QCOMPARE(child_.exitStatus(), QProcess::CrashExit);
        for (const char *name : {"pexo+.config.json", "pexo+.tabviews.json", "pexo+.cmds.json"})
            QVERIFY2(savedDocument(name).isObject(), name);

        Startup again(qApp);
        QVERIFY(again.start(QString::fromLocal8Bit(qgetenv("PEXO_RUN_DIR"))));
        QObject *root = again.engine()->rootObjects().first();
        QVERIFY(waitRestored(root));
        QVariant ctx;
        QMetaObject::invokeMethod(root->findChild<QObject *>("dashboard"), "get_ctx",
                                  Q_RETURN_ARG(QVariant, ctx));
        const QVariantList tabs = ctx.toMap().value("tabs").toList();
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs.last().toMap().value("widgets").toList().value(0).toMap().value("path").toString(),
                 QStringLiteral("ValueGauge"));
        QCOMPARE(root->findChild<QObject *>("commandPanel")->property("cmds").toList().size(), 1);
        QQmlExpression theme(qmlContext(root), root, QStringLiteral("theme_funcs.current"));
        QCOMPARE(theme.evaluate().toString(), QStringLiteral("light"));
        QCOMPARE(again.translator()->language_file_name(), QStringLiteral("English"));
        QVERIFY(findItem(QString(), QStringLiteral("Widgets")));
        qobject_cast<QQuickWindow *>(root)->close();
    }

    void closingWith3DWidgetsReturns_data()
    {
        // The "ctx" of a tabviews document: the main window's tabs, then detached windows.
        QTest::addColumn<QByteArray>("views");
        const QByteArray attitude =
            R"({"name":"A","widgets":[{"path":"Attitude3D","type":"custom","ctx":{".":{}}}]})";
        const QByteArray empty = R"({"name":"B","widgets":[]})";
        // The widget's tab hidden since start-up: its scene never drew a frame.
        QTest::newRow("hidden tab") << R"([{"currentIndex":1,"tabs":[)" + attitude + "," + empty + "]}]";
        // Shown, then the other tab clicked before closing.
        QTest::newRow("tab left before closing")
            << R"([{"currentIndex":0,"tabs":[)" + attitude + "," + empty + "]}]";
        QTest::newRow("detached window") << R"([{"tabs":[)" + empty + R"(]},{"tabs":[)" + attitude + "]}]";
    }

    // The title bar's close button, with the light theme: the program exits within
    // seconds and its exit save keeps every window's tabs.
    void closingWith3DWidgetsReturns()
    {
        QFETCH(QByteArray, views);
        writeDocument(
            "pexo+.config.json",
            R"({"type":"config","vnumber":140,"ctx":{"theme_funcs":{"ctx":{"current":"light","changes":{}}}}})");
        writeDocument("pexo+.tabviews.json", R"({"type":"tabviews","vnumber":140,"ctx":)" + views + "}");

        startChild("close");
        QVERIFY2(child_.waitForReadyRead(60000) && child_.readAllStandardOutput().contains("closing"),
                 qPrintable(child_.readAllStandardError()));
        QVERIFY2(child_.waitForFinished(10000), "still running 10 s after the close button was clicked");
        QCOMPARE(child_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child_.exitCode(), 0);
        QCOMPARE(savedViews().size(), QJsonDocument::fromJson(views).array().size());
        QVERIFY(savedWidgetPaths().contains("Attitude3D"));
    }

private:
    void startChild(const char *scenario)
    {
        child_.setProgram(QCoreApplication::applicationFilePath());
        child_.setArguments({QStringLiteral("--child"), QString::fromLatin1(scenario)});
        child_.setProcessChannelMode(QProcess::SeparateChannels);
        child_.start();
        QVERIFY(child_.waitForStarted());
    }

    static QJsonArray savedViews()
    {
        return savedDocument("pexo+.tabviews.json").object().value("ctx").toArray();
    }

    static QJsonArray savedTabs() { return savedViews().at(0).toObject().value("tabs").toArray(); }

    // Of every window.
    static QStringList savedWidgetPaths()
    {
        QStringList paths;
        for (const QJsonValue &view : savedViews()) {
            for (const QJsonValue &tab : view.toObject().value("tabs").toArray()) {
                for (const QJsonValue &widget : tab.toObject().value("widgets").toArray())
                    paths << widget.toObject().value("path").toString();
            }
        }
        return paths;
    }

    static int savedCommandCount()
    {
        return savedDocument("pexo+.cmds.json")
            .object()
            .value("ctx")
            .toObject()
            .value("subCmds")
            .toArray()
            .size();
    }

    static QString savedTheme()
    {
        const QJsonObject ctx = savedDocument("pexo+.config.json").object().value("ctx").toObject();
        return ctx.value("theme_funcs").toObject().value("ctx").toObject().value("current").toString();
    }

    static QString savedLanguage()
    {
        QFile file(ConfigStore::configDirPath() + QStringLiteral("/language"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    TempHome home_;
    QProcess child_;
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_Shutdown test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdown.moc"
