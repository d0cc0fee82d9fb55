#include "configstore.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Every case starts from a fresh account: HOME is a new empty folder.
class tst_ConfigStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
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
        QCOMPARE(ConfigStore::getConfigFile("..", "pexo+.datas.csv"),
                 home_->path() + "/.config/pexo+/pexo+.datas.csv");
    }

    void folderPathWithoutCreating()
    {
        const QString path = ConfigStore::getConfigFile("themes", "", false);
        QCOMPARE(path, home_->path() + "/.config/pexo+/140/themes");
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
        QVERIFY(!QFileInfo::exists(home_->path() + "/.config/pexo+/140/context"));
    }

    void writeReadRemoveRoundTrip()
    {
        QVERIFY(ConfigStore::writeConfig("context", "a.json", QStringLiteral("{\"é\": 1}")));
        QCOMPARE(ConfigStore::readConfig("context", "a.json"), QStringLiteral("{\"é\": 1}"));
        QVERIFY(ConfigStore::writeConfig("context", "a.json", "short"));
        QCOMPARE(ConfigStore::readConfig("context", "a.json"), QStringLiteral("short"));
        QVERIFY(ConfigStore::removeConfig("context", "a.json"));
        QCOMPARE(ConfigStore::readConfig("context", "a.json"), QString());
        QVERIFY(!ConfigStore::removeConfig("context", "a.json"));
    }

    void parentFolderReadableBeforeVersionedRootExists()
    {
        QVERIFY(TextFile::write(home_->path() + "/.config/pexo+/samples", "4"));
        QCOMPARE(ConfigStore::readConfig("..", "samples"), QStringLiteral("4"));
    }

private:
    QScopedPointer<QTemporaryDir> home_;
};

QTEST_GUILESS_MAIN(tst_ConfigStore)
#include "tst_configstore.moc"
