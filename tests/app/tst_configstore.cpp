/*
 * Tests ConfigStore against a throwaway HOME: init() gives each case a new empty temporary folder.
 * Each case checks paths under HOME/.config/pexo+ and its versioned subfolder 140, what gets
 * created on the way, and how writes, updates and removals behave, including a write cut off by a
 * file size limit.
 */
#include "configstore.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>

#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Every case starts from a fresh account: HOME is a new empty folder.
class tst_ConfigStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Resetting deletes the previous case's folder with its files, so no case sees another's
        // config.
        home_.reset(new QTemporaryDir);
        QVERIFY(home_->isValid());
        qputenv("HOME", home_->path().toLocal8Bit());
    }

    void contextFileCreatesFolderNotFile()
    {
        const QString path = ConfigStore::getConfigFile("context", "pexo+.config.json");
        QCOMPARE(path, home_->path() + "/.config/pexo+/140/context/pexo+.config.json");
        QVERIFY(QFileInfo(home_->path() + "/.config/pexo+/140/context").isDir());
        QVERIFY(!QFileInfo::exists(path));
    }

    void parentRelativePathLeavesVersionedRoot()
    {
        // .. climbs out of the versioned folder 140 into the unversioned pexo+ folder.
        QCOMPARE(ConfigStore::getConfigFile("..", "pexo+.datas.csv"),
                 home_->path() + "/.config/pexo+/pexo+.datas.csv");
    }

    void folderPathWithoutCreating()
    {
        const QString path = ConfigStore::getConfigFile("themes", "", false);
        QCOMPARE(path, home_->path() + "/.config/pexo+/140/themes");
        // With false as the third argument nothing is created, not even .config.
        QVERIFY(!QFileInfo::exists(home_->path() + "/.config"));
    }

    void readOnFreshAccountCreatesRoot()
    {
        QCOMPARE(ConfigStore::readConfig("context", "pexo+.config.json"), QString());
        QVERIFY(QFileInfo(home_->path() + "/.config/pexo+").isDir());
    }

    void olderRootsStartTheVersionedRoot()
    {
        QVERIFY(QDir().mkpath(home_->path() + "/.config/pexo+/130/context"));
        QCOMPARE(ConfigStore::readConfig("context", "x.json"), QString());
        QVERIFY(QFileInfo(home_->path() + "/.config/pexo+/140").isDir());
        // An older 130 root makes readConfig create the 140 root, but no context folder is carried
        // over into it.
        QVERIFY(!QFileInfo::exists(home_->path() + "/.config/pexo+/140/context"));
    }

    void writeReadRemoveRoundTrip()
    {
        // The non-ASCII character checks the encoding round trip, and the shorter second text
        // checks that no tail of the longer first one remains.
        QVERIFY(ConfigStore::writeConfig("context", "a.json", QStringLiteral("{\"é\": 1}")));
        QCOMPARE(ConfigStore::readConfig("context", "a.json"), QStringLiteral("{\"é\": 1}"));
        QVERIFY(ConfigStore::writeConfig("context", "a.json", "short"));
        QCOMPARE(ConfigStore::readConfig("context", "a.json"), QStringLiteral("short"));
        QVERIFY(ConfigStore::removeConfig("context", "a.json"));
        QCOMPARE(ConfigStore::readConfig("context", "a.json"), QString());
        QVERIFY(!ConfigStore::removeConfig("context", "a.json"));
    }

    // The disk filling up (here: a file size limit) in the middle of a save: the
    // document keeps its previous text whole instead of a truncated new one.
    void interruptedWriteKeepsThePreviousDocument()
    {
        const QString before = QStringLiteral("{\"tabs\": [1, 2]}");
        QVERIFY(ConfigStore::writeConfig("context", "pexo+.tabviews.json", before));

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        // The 4096-byte limit is below the 20000-character text written next, so the write fails
        // partway.
        limited.rlim_cur = 4096;
        // Past the limit write() fails with EFBIG instead of the signal ending us.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = ConfigStore::writeConfig("context", "pexo+.tabviews.json", QString(20000, 'x'));
        // The limit and the handler are restored before any check, since a failing check returns
        // at once and would leave them set for later cases.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!written);
        QCOMPARE(ConfigStore::readConfig("context", "pexo+.tabviews.json"), before);
        // Only the document is left, with no partial or temporary file beside it.
        QCOMPARE(QDir(ConfigStore::getConfigFile("context")).entryList(QDir::Files),
                 QStringList{"pexo+.tabviews.json"});
    }

    // Saving the same text again leaves the file alone; a new text replaces it.
    void updateWritesOnlyChanges()
    {
        QVERIFY(ConfigStore::updateConfig("context", "a.json", "one"));
        const QString path = ConfigStore::getConfigFile("context", "a.json");
        const auto inode = [&path] {
            struct stat info
            {};
            // The lambda yields 0 when stat fails. The inode tells whether the file was left alone
            // or replaced by a new one.
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
        };
        const auto first = inode();
        QVERIFY(ConfigStore::updateConfig("context", "a.json", "one"));
        QCOMPARE(inode(), first);
        QVERIFY(ConfigStore::updateConfig("context", "a.json", "two"));
        // A new inode shows the new text arrived as a new file put in place of the old.
        QVERIFY(inode() != first);
        QCOMPARE(ConfigStore::readConfig("context", "a.json"), QStringLiteral("two"));
    }

    void parentFolderReadableBeforeVersionedRootExists()
    {
        // Written straight into the unversioned folder, before any 140 folder exists.
        QVERIFY(TextFile::write(home_->path() + "/.config/pexo+/samples", "4"));
        QCOMPARE(ConfigStore::readConfig("..", "samples"), QStringLiteral("4"));
    }

private:
    QScopedPointer<QTemporaryDir> home_;
};

QTEST_GUILESS_MAIN(tst_ConfigStore)
#include "tst_configstore.moc"
