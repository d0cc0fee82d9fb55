/*
 * Checks the data engine loader against the engine plug-ins of a run tree: the one the build lays
 * out under PEXO_RUN_DIR, and small trees the tests build in a temporary folder by copying
 * libraries and description files into it. The loader's run path is static and shared by every
 * loader, so init() points it back at the build's tree before each test, and layOut() or a test
 * repoints it afterwards. Every test scans with loadEngines() first and then selects by index into
 * name_list(), whose order matches file_list().
 */
#include "dataengineloader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The loader against the real engine plug-ins: in the run tree the build lays out,
// and copied into run trees the tests lay out themselves.
class tst_DataEngineLoader : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: HOME moves to a temporary folder for the whole run, and the run must be given a
    // PEXO_RUN_DIR that is an existing folder.
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
        runDir_ = qEnvironmentVariable("PEXO_RUN_DIR");
        QVERIFY(QFileInfo(runDir_).isDir());
    }

    // Runs before each test: a new empty tree, and the run path back at the build's tree, since
    // earlier tests may have moved it.
    void init()
    {
        tree_.reset(new QTemporaryDir);
        QVERIFY(tree_->isValid());
        DataEngineLoader::setRunPath(runDir_);
    }

    void listsAndSelectsOurEngines()
    {
        // Four engines are expected, and entry i of file_list() is "lib" plus the lower-cased
        // entry i of name_list() plus ".so". A fresh scan selects nothing.
        DataEngineLoader loader;
        QCOMPARE(DataEngineLoader::engineDir(), runDir_ + "/plugins/dataengines");
        loader.loadEngines();
        QStringList names = loader.name_list();
        names.sort();
        QCOMPARE(names, QStringList({"DureRidiv", "KesaTorin", "Script", "VuraDadiz"}));
        QCOMPARE(loader.file_list().size(), 4);
        QVERIFY(!loader.currentEngine());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(loader.file_list().at(i), "lib" + loader.name_list().at(i).toLower() + ".so");
            loader.selectEngine(i);
            DataEngineInterface *engine = loader.currentEngine();
            QVERIFY(engine);
            QCOMPARE(dynamic_cast<QObject *>(engine)->metaObject()->className(),
                     qPrintable(loader.name_list().at(i)));
        }
        // Indexes -1 and 4 are out of range: the last selection, index 3, stays current.
        loader.selectEngine(-1);
        loader.selectEngine(4);
        QVERIFY(loader.currentEngine());
        // Scanning again drops the selected engine.
        loader.loadEngines();
        QVERIFY(!loader.currentEngine());
    }

    // An engine with a source_file property gets the chosen file whenever either
    // changes, and its engine_error signal reaches the loader's.
    void handsTheFileToAnEngineThatTakesOne()
    {
        DataEngineLoader loader;
        QSignalSpy takes(&loader, &DataEngineLoader::engine_takes_file_changed);
        QSignalSpy errors(&loader, &DataEngineLoader::engine_error);
        // The file is chosen before any engine is scanned and still reaches Script when it is
        // selected.
        loader.set_engine_file("/first.js");
        loader.loadEngines();
        const int script = loader.name_list().indexOf("Script");
        loader.selectEngine(script);
        QVERIFY(loader.engine_takes_file());
        auto *engine = dynamic_cast<QObject *>(loader.currentEngine());
        QCOMPARE(engine->property("source_file").toString(), "/first.js");
        loader.set_engine_file("/second.js");
        QCOMPARE(engine->property("source_file").toString(), "/second.js");
        // One byte makes Script report exactly one error, prefixed with the engine's name and its
        // current file.
        loader.currentEngine()->ProcessData("x", 1);
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.at(0).at(0).toString().startsWith("Script - /second.js: "));

        loader.selectEngine(loader.name_list().indexOf("KesaTorin"));
        QVERIFY(!loader.engine_takes_file());
        // Two changes: false to true when Script was selected, and back to false with KesaTorin.
        QCOMPARE(takes.count(), 2);
        QCOMPARE(loader.engine_file(), "/second.js");
        // The file chosen earlier is handed over again when Script is selected a second time.
        loader.selectEngine(script);
        QCOMPARE(dynamic_cast<QObject *>(loader.currentEngine())->property("source_file").toString(),
                 "/second.js");
    }

    void describesEveryEngine()
    {
        DataEngineLoader loader;
        loader.loadEngines();
        for (const QString &name : loader.name_list()) {
            // Descriptions are found by the lower-case name as well as by the listed one.
            for (const QString &asked : {name.toLower(), name}) {
                QJsonParseError error;
                const QJsonObject root =
                    QJsonDocument::fromJson(loader.json_for(asked).toUtf8(), &error).object();
                QCOMPARE(error.error, QJsonParseError::NoError);
                for (const char *language : {"English", "SimplifiedChinese"}) {
                    const QJsonObject text = root.value(language).toObject();
                    for (const char *member : {"format", "example", "url"})
                        QVERIFY2(!text.value(member).toString().isEmpty(),
                                 qPrintable(name + ' ' + language + ' ' + member));
                }
            }
        }
        // Unknown and empty names give an empty string, and so does a name with a path part, even
        // one that leads back to an existing description.
        QCOMPARE(loader.json_for("nosuchengine"), QString());
        QCOMPARE(loader.json_for(""), QString());
        QCOMPARE(loader.json_for("../dataengines/dureridiv"), QString());
    }

    void descriptionStopsAtNul()
    {
        // An empty engine folder: a description is looked up without any engine being scanned.
        layOut({});
        QFile file(engines() + "/odd.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 23 bytes: the 14 bytes of JSON, a NUL, then "trailing"; only the part before the NUL may
        // come back.
        file.write(QByteArray("{\"English\":{}}\0trailing", 23));
        file.close();
        QCOMPARE(DataEngineLoader().json_for("odd"), QStringLiteral("{\"English\":{}}"));
    }

    void emptyOrMissingFolderGivesNothing_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("empty") << true;
        QTest::newRow("missing") << false;
    }

    void emptyOrMissingFolderGivesNothing()
    {
        QFETCH(bool, folderExists);
        // "missing": the run path is the bare tree, so it has no plugins folder at all.
        if (folderExists)
            layOut({});
        else
            DataEngineLoader::setRunPath(tree_->path());
        DataEngineLoader loader;
        loader.loadEngines();
        QVERIFY(loader.name_list().isEmpty());
        QVERIFY(loader.file_list().isEmpty());
        // With nothing scanned, no index selects an engine.
        loader.selectEngine(-1);
        loader.selectEngine(0);
        QVERIFY(!loader.currentEngine());
    }

    void skipsFilesThatAreNoEngines()
    {
        layOut({"dureridiv"});
        // NOT_AN_ENGINE_FILE is a library from the build that loads but holds no engine.
        QVERIFY(QFile::copy(NOT_AN_ENGINE_FILE, engines() + "/libnotanengine.so"));
        QFile fake(engines() + "/libfake.so");
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // The split keeps "E" out of the hex escape, which would otherwise take it as another hex
        // digit; the file starts with the ELF magic bytes and has nothing after them.
        fake.write("\x7f"
                   "ELF but nothing more");
        fake.close();
        DataEngineLoader loader;
        loader.loadEngines();
        QCOMPARE(loader.name_list(), QStringList{"DureRidiv"});
        QCOMPARE(loader.file_list(), QStringList{"libdureridiv.so"});
        loader.selectEngine(0);
        QVERIFY(loader.currentEngine());
    }

    // Qt keeps a plug-in library mapped once loaded, so a file changed in place is not
    // read again; what the folder entry points at can change, though.
    void fileChangedAfterScanIsNotSelected_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("other engine") << "libvuradadiz.so";
        QTest::newRow("removed") << QString();
    }

    void fileChangedAfterScanIsNotSelected()
    {
        QFETCH(QString, replacement);
        layOut({});
        // The folder entry is a symbolic link, so the scanned library can be swapped without
        // touching the copy already loaded.
        const QString entry = engines() + "/libengine.so";
        QVERIFY(QFile::copy(runDir_ + "/plugins/dataengines/libdureridiv.so", tree_->path() + "/first.so"));
        QVERIFY(QFile::link(tree_->path() + "/first.so", entry));
        DataEngineLoader loader;
        loader.loadEngines();
        QCOMPARE(loader.name_list(), QStringList{"DureRidiv"});
        // After the scan the entry either points at a copy of another engine or is gone; both must
        // stop index 0 from selecting anything.
        QVERIFY(QFile::remove(entry));
        if (!replacement.isEmpty()) {
            QVERIFY(
                QFile::copy(runDir_ + "/plugins/dataengines/" + replacement, tree_->path() + "/second.so"));
            QVERIFY(QFile::link(tree_->path() + "/second.so", entry));
        }
        loader.selectEngine(0);
        QVERIFY(!loader.currentEngine());
    }

private:
    // The engine folder inside this test's tree, laid out like the build's.
    QString engines() const { return tree_->path() + "/plugins/dataengines"; }

    // A run tree holding copies of the named engines and their description files.
    void layOut(const QStringList &names)
    {
        // Made even for an empty list, so a tree with an empty engine folder is possible.
        QVERIFY(QDir().mkpath(engines()));
        for (const QString &name : names) {
            for (const QString &file : {"lib" + name + ".so", name + ".json"})
                QVERIFY(QFile::copy(runDir_ + "/plugins/dataengines/" + file, engines() + '/' + file));
        }
        // Later loaders scan this tree; init() points the run path back before the next test.
        DataEngineLoader::setRunPath(tree_->path());
    }

    // Lives for the whole run because HOME points at it.
    QTemporaryDir home_;
    // Replaced in init(); the reset deletes the previous tree, and QTemporaryDir removes its
    // folder then.
    QScopedPointer<QTemporaryDir> tree_;
    QString runDir_;
};

QTEST_GUILESS_MAIN(tst_DataEngineLoader)
#include "tst_dataengineloader.moc"
