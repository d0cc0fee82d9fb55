/*
 * Tests MyApplication's invokable values and folders, its directory copy, screen lookup, fonts and
 * hex conversions, plus MyTools::float_to_hex. main sets up a TempHome before the QApplication and
 * hands its path to the test object, so expected configuration folders can be built from it. Each
 * test constructs its own MyApplication on qApp. RUN_PATH_ is a static that
 * fixedValuesAndDirectories sets before construction, and the run-tree rows depend on it.
 * invokeForText calls methods by name through the meta-object, as a QML document would.
 */
#include "myapplication.h"
#include "myscreen.h"
#include "mytools.h"
#include "temphome.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Calls an invokable by name, the way a document does.
QString invokeForText(QObject *object, const char *name)
{
    const QMetaObject *meta = object->metaObject();
    // indexOfMethod wants a normalized signature, so "()" is appended; only methods without
    // arguments can be called this way.
    const QMetaMethod method = meta->method(meta->indexOfMethod(QByteArray(name) + "()"));
    // An unknown name gives index -1 and an invalid method; the marker text then makes the
    // comparison fail with a readable value.
    if (!method.isValid())
        return QStringLiteral("<not invokable>");
    // A default value of the method's return type gives invoke() storage to write into; toString
    // then turns a string, number or other convertible result into text.
    QVariant result(method.returnType(), nullptr);
    method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), result.data()));
    return result.toString();
}

} // namespace

class tst_MyApplication : public QObject
{
    Q_OBJECT

public:
    explicit tst_MyApplication(const QString &home) : home_(home) {}

private slots:
    // Rows give the value narrowed to a 32-bit float, written byte by byte with the lowest byte
    // first: -2.5f is 0xc0200000, so "00 00 20 c0".
    void floatToHex_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("hex");
        QTest::newRow("zero") << 0.0 << "00 00 00 00";
        QTest::newRow("negative zero keeps its sign") << -0.0 << "00 00 00 80";
        QTest::newRow("one") << 1.0 << "00 00 80 3f";
        QTest::newRow("negative fraction") << -2.5 << "00 00 20 c0";
        QTest::newRow("narrowed to the nearest float") << 0.1 << "cd cc cc 3d";
        // 1e39 is beyond the largest float, and the row expects the same bytes as infinity.
        QTest::newRow("too large for a float") << 1e39 << "00 00 80 7f";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "00 00 80 7f";
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << "00 00 80 ff";
        // A quiet NaN: exponent all ones with the top fraction bit set.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "00 00 c0 7f";
    }

    void floatToHex()
    {
        QFETCH(double, value);
        QFETCH(QString, hex);
        MyTools tools;
        QCOMPARE(tools.float_to_hex(value), hex);
    }

    void fixedValuesAndDirectories_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        // Configuration folders are expected under the temporary HOME's .config folder.
        const QString config = home_ + "/.config/pexo+";
        const QString run = QStringLiteral("/opt/run tree");
        QTest::newRow("platform") << "platform"
                                  << "linux";
        QTest::newRow("version") << "version"
                                 << "1.4.5";
        QTest::newRow("vnumber") << "vnumber"
                                 << "140";
        QTest::newRow("minimum_vnumber") << "minimum_vnumber"
                                         << "140";
        QTest::newRow("qtVersionStr") << "qtVersionStr"
                                      << "5.15.16";
        // Compared with the running library's version, while qtVersionStr is expected as a fixed
        // text.
        QTest::newRow("qt_runtime_version") << "qt_runtime_version" << QString::fromLatin1(qVersion());
        QTest::newRow("config") << "config_dir_path" << config;
        QTest::newRow("context") << "context_dir_path" << config + "/context";
        QTest::newRow("data") << "data_dir_path" << config;
        // The temporary folder comes from QStandardPaths rather than HOME, so the expectation asks
        // the same API.
        QTest::newRow("temp") << "temp_dir_path"
                              << QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/pexo+";
        // Without an argument, get_config_file is expected to give the config folder plus the
        // vnumber, e.g. config + "/140".
        QTest::newRow("versioned root") << "get_config_file" << config + "/140";
        // The space in the run path must survive into every derived path.
        QTest::newRow("run") << "run_path" << run;
        QTest::newRow("plugins") << "plugin_path" << run + "/plugins";
        QTest::newRow("widgets") << "widgets_path" << run + "/plugins/widgets";
        QTest::newRow("engines") << "dataengines_path" << run + "/plugins/dataengines";
        QTest::newRow("themes") << "themes_path" << run + "/plugins/themes";
    }

    void fixedValuesAndDirectories()
    {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        // Set before construction; as a static it also stays set for every later test.
        MyApplication::RUN_PATH_ = QStringLiteral("/opt/run tree");
        MyApplication app(qApp);
        QCOMPARE(invokeForText(&app, operation.toLatin1().constData()), expected);
    }

    // The flag decides whether files already in the target are overwritten; files only in the
    // source are copied in both rows.
    void copyDirectory_data()
    {
        QTest::addColumn<bool>("cover");
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QByteArray>("nested");
        QTest::newRow("keep existing files") << false << QByteArray("old top") << QByteArray("old nested");
        QTest::newRow("replace existing files") << true << QByteArray("new top") << QByteArray("new nested");
    }

    void copyDirectory()
    {
        QFETCH(bool, cover);
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, nested);
        QTemporaryDir tmp;
        const QString from = tmp.path() + "/from";
        const QString to = tmp.path() + "/to";
        writeFile(from + "/top.txt", "new top");
        writeFile(from + "/a/nested.txt", "new nested");
        writeFile(from + "/a/b/deep.txt", "new deep");
        // A dot file checks that hidden entries are copied too.
        writeFile(from + "/.hidden", "new hidden");
        writeFile(to + "/top.txt", "old top");
        writeFile(to + "/a/nested.txt", "old nested");

        MyApplication app(qApp);
        // With cover false the old contents are expected to stay; with true they are replaced.
        QVERIFY(app.copyDirectory(from, to, cover));
        QCOMPARE(contentOf(to + "/top.txt"), top);
        QCOMPARE(contentOf(to + "/a/nested.txt"), nested);
        QCOMPARE(contentOf(to + "/a/b/deep.txt"), QByteArray("new deep"));
        QCOMPARE(contentOf(to + "/.hidden"), QByteArray("new hidden"));
    }

    void copyDirectoryRefusesWhatItCannotDo()
    {
        QTemporaryDir tmp;
        writeFile(tmp.path() + "/from/f.txt", "x");
        MyApplication app(qApp);
        // The target is created one level only.
        QVERIFY(!app.copyDirectory(tmp.path() + "/from", tmp.path() + "/no/such/target"));
        // A failed copy must not leave any partly created folder behind.
        QVERIFY(!QFileInfo::exists(tmp.path() + "/no"));
        // An empty source or an empty target makes the copy fail.
        QVERIFY(!app.copyDirectory(QString(), tmp.path() + "/to"));
        QVERIFY(!app.copyDirectory(tmp.path() + "/from", QString()));
    }

    // The target lies inside the source, so copying must stop before it copies its own output
    // again.
    void copyDirectoryIntoItselfStops()
    {
        QTemporaryDir tmp;
        const QString from = tmp.path() + "/theme";
        writeFile(from + "/theme.json", "{}");
        writeFile(from + "/pictures/p.png", "png");
        MyApplication app(qApp);
        // theme/pictures/backup gets theme.json and pictures/p.png, but no further pictures/backup
        // inside it.
        QVERIFY(app.copyDirectory(from, from + "/pictures/backup"));
        QCOMPARE(contentOf(from + "/pictures/backup/theme.json"), QByteArray("{}"));
        QCOMPARE(contentOf(from + "/pictures/backup/pictures/p.png"), QByteArray("png"));
        QVERIFY(!QFileInfo::exists(from + "/pictures/backup/pictures/backup"));
    }

    void screensFollowTheApplication()
    {
        MyApplication app(qApp);
        QScreen *primary = QGuiApplication::primaryScreen();
        QVERIFY(primary);
        QCOMPARE(app.screens().size(), QGuiApplication::screens().size());
        const QPoint inside = primary->geometry().center();
        // A point far off every screen gives null.
        QVERIFY(!app.getScreen(QPoint(-100000, -100000)));
        QVERIFY(app.getScreen(inside));
        QCOMPARE(app.getScreen(inside)->screen(), primary);

        // The handlers are called directly, as the screen signals would call them: removal drops
        // the screen from lookup and adding restores it.
        app.handleScreenRemoved(primary);
        QVERIFY(!app.getScreen(inside));
        app.handleScreenAdded(primary);
        QCOMPARE(app.getScreen(inside)->screen(), primary);
    }

    void fontsComeFromTheFontDatabase()
    {
        MyApplication app(qApp);
        const QStringList families = QFontDatabase().families();
        QVERIFY(!app.general_font().isEmpty());
        // A system with no monospaced family may give an empty mono font, so these checks are
        // conditional.
        if (!app.mono_font().isEmpty()) {
            QVERIFY(families.contains(app.mono_font()));
            QVERIFY(app.mono_font().contains("mono", Qt::CaseInsensitive));
        }
        // The expected mono font is the first family, in database order, whose name contains
        // "mono" in any case.
        for (const QString &family : families) {
            if (family.contains("mono", Qt::CaseInsensitive)) {
                QCOMPARE(app.mono_font(), family);
                break;
            }
        }
    }

    void everyWriteNotifies()
    {
        MyApplication app(qApp);
        QVERIFY(!app.initialized());
        // The spy is attached after construction, so only the two writes below count.
        QSignalSpy spy(&app, &MyApplication::initialized_changed);
        QVERIFY(app.setProperty("initialized", true));
        QVERIFY(app.setProperty("initialized", true));
        // Two notifications for one value written twice: this property notifies on every write,
        // unlike Mouse's.
        QCOMPARE(spy.count(), 2);
        QVERIFY(app.initialized());
    }

    void hexViewsFallBackToUtf8()
    {
        MyApplication app(qApp);
        // The unknown codec logs a warning naming it; the test fails if that warning does not
        // appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no-such-codec"));
        // Falls back to UTF-8, where the character is the three bytes E4 BD A0, printed upper case
        // with spaces.
        QCOMPARE(app.stringToHex(QStringLiteral("你"), "no-such-codec"), QStringLiteral("E4 BD A0"));
        // Text that is not hex passes through: "41 0D 0A %%" gives "A", a visible \r escape, the
        // application's newline symbol, then "%%".
        QCOMPARE(app.hexToString("41 0D 0A %%", "UTF-8"), "A\\r" + app.newLineSymbol() + "%%");
    }

    void destructionIsLogged()
    {
        // Fails unless the destructor logs exactly this debug line.
        QTest::ignoreMessage(QtDebugMsg, "MyApplication:destroy");
        delete new MyApplication(qApp);
    }

private:
    QString home_;
};

int main(int argc, char *argv[])
{
    // An unusable home ends the run with 1 before any test runs.
    TempHome home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    // The home path lets rows build the expected configuration folders.
    tst_MyApplication test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_myapplication.moc"
