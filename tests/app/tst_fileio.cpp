/*
 * Tests FileIO's reading, writing, copying, moving, removal, existence checks and folder listings
 * on a fresh temporary folder that init creates for every case. Most methods take an optional path
 * and otherwise use the source set by setSource; the cases check both forms and how each treats
 * empty, missing and existing paths. writeFile and contentOf prepare and read files directly. main
 * builds a TempHome before the QGuiApplication and exits with 1 if it is not valid.
 */
#include "fileio.h"
#include "temphome.h"
#include "testfiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {} // namespace

class tst_FileIO : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for every case, so one case's leftover files cannot affect another.
        tmp_.reset(new QTemporaryDir);
        QVERIFY(tmp_->isValid());
        root_ = tmp_->path();
    }

    void writeCreatesFoldersThenReplaces()
    {
        FileIO io;
        const QString path = root_ + "/one/two/text.txt";
        // The parent folders do not exist yet; write creates them and stores the text as UTF-8.
        QVERIFY(io.write(path, QStringLiteral("первый long text")));
        QCOMPARE(contentOf(path), QStringLiteral("первый long text").toUtf8());
        // A shorter text must replace the file entirely, leaving no tail of the longer one.
        QVERIFY(io.write(path, "short"));
        QCOMPARE(io.read(path), QStringLiteral("short"));

        io.setSource(root_ + "/src.txt");
        // Without a path, write and append use the source; append adds to the end.
        QVERIFY(io.write("a"));
        QVERIFY(io.append("b\n"));
        QCOMPARE(io.read(), QStringLiteral("ab\n"));
        // An explicit empty path fails even though a source is set.
        QVERIFY(!io.write(QString(), "x"));
    }

    void copyToNeverOverwritesCutToDoes()
    {
        FileIO io;
        writeFile(root_ + "/a.txt", "from a");
        writeFile(root_ + "/target.txt", "kept");
        io.setSource(root_ + "/a.txt");

        // The target exists, so the copy is refused and its content stays.
        QVERIFY(!io.copyTo(root_ + "/target.txt"));
        QCOMPARE(contentOf(root_ + "/target.txt"), QByteArray("kept"));
        QVERIFY(io.copyTo(root_ + "/new/dir/copy.txt"));
        QCOMPARE(contentOf(root_ + "/new/dir/copy.txt"), QByteArray("from a"));
        // The two-argument form copies from the given path; a missing or empty source fails.
        QVERIFY(!io.copyTo(root_ + "/missing.txt", root_ + "/x.txt"));
        QVERIFY(!io.copyTo(QString(), root_ + "/x.txt"));

        // Unlike copyTo, cutTo replaces an existing target and then removes the source.
        QVERIFY(io.cutTo(root_ + "/target.txt"));
        QCOMPARE(contentOf(root_ + "/target.txt"), QByteArray("from a"));
        QVERIFY(!QFileInfo::exists(root_ + "/a.txt"));
    }

    void cutToNeverLosesData()
    {
        FileIO io;
        writeFile(root_ + "/target.txt", "kept");
        io.setSource(root_ + "/missing.txt");
        QVERIFY(!io.cutTo(root_ + "/target.txt"));
        QCOMPARE(contentOf(root_ + "/target.txt"), QByteArray("kept"));

        io.setSource(root_ + "/target.txt");
        // The same file reached through "/./"; moving a file onto itself must not delete it.
        QVERIFY(io.cutTo(root_ + "/./target.txt"));
        QCOMPARE(contentOf(root_ + "/target.txt"), QByteArray("kept"));
    }

    void exist_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        // An explicit path is checked instead of the source, and a folder counts as existing.
        QTest::newRow("nothing given") << ""
                                       << "" << false;
        QTest::newRow("existing source") << "file.txt"
                                         << "" << true;
        QTest::newRow("missing source") << "none.txt"
                                        << "" << false;
        QTest::newRow("path wins over source") << "none.txt"
                                               << "file.txt" << true;
        QTest::newRow("folder") << ""
                                << "." << true;
    }

    void exist()
    {
        QFETCH(QString, source);
        QFETCH(QString, path);
        QFETCH(bool, expected);
        writeFile(root_ + "/file.txt", "x");
        const auto inRoot = [this](const QString &name) {
            return name.isEmpty() ? name : root_ + "/" + name;
        };
        FileIO io;
        io.setSource(inRoot(source));
        QCOMPARE(io.exist(inRoot(path)), expected);
        // With no path, the no-argument form must agree with the source-based answer.
        if (path.isEmpty())
            QCOMPARE(io.exist(), expected);
    }

    void removeEmptyPathTouchesNothing()
    {
        writeFile(root_ + "/file.txt", "x");
        // An empty path must not mean the working folder.
        const QString cwd = QDir::currentPath();
        // The working folder is set to the one holding file.txt, so an empty path that resolved to
        // it would delete that file.
        QDir::setCurrent(root_);
        FileIO io;
        // Removing an empty path reports success yet deletes nothing, while removeDir of an empty
        // path fails.
        QVERIFY(io.remove(QString()));
        QVERIFY(io.remove());
        QVERIFY(!io.removeDir(QString()));
        QDir::setCurrent(cwd);
        QVERIFY(QFileInfo::exists(root_ + "/file.txt"));
        io.setSource(root_ + "/file.txt");
        QVERIFY(io.remove());
        QVERIFY(!QFileInfo::exists(root_ + "/file.txt"));
    }

    void removeDirTakesTheWholeTree()
    {
        const QString tree = root_ + "/tree";
        writeFile(tree + "/top.txt", "x");
        writeFile(tree + "/.hidden", "x");
        writeFile(tree + "/a/b/c/deep.txt", "x");
        QVERIFY(QDir().mkpath(tree + "/empty/inner"));
        writeFile(root_ + "/outside/precious.txt", "keep");
        // A link inside the tree points outside it, to check that removal does not follow it.
        QVERIFY(QFile::link(root_ + "/outside", tree + "/a/link"));

        FileIO io;
        QVERIFY(io.removeDir(tree));
        QVERIFY(!QFileInfo::exists(tree));
        // The link went, not what it pointed at.
        QCOMPARE(contentOf(root_ + "/outside/precious.txt"), QByteArray("keep"));
        QVERIFY(!io.removeDir(root_ + "/not-there"));
    }

    void readReportsErrors_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("message");
        for (const bool raw : {false, true}) {
            const char *kind = raw ? "raw: " : "text: ";
            // Each failure must leave the text empty and emit error exactly once with this
            // message; both read and read_raw are checked. "héllo" also checks UTF-8 decoding.
            QTest::addRow("%sempty source", kind) << "" << raw << "source is empty";
            QTest::addRow("%smissing file", kind) << "missing.txt" << raw << "Unable to open the file";
            QTest::addRow("%sfolder", kind) << "folder" << raw << "Unable to open the file";
            QTest::addRow("%sreadable", kind) << "file.txt" << raw << "";
        }
    }

    void readReportsErrors()
    {
        QFETCH(QString, source);
        QFETCH(bool, raw);
        QFETCH(QString, message);
        writeFile(root_ + "/file.txt", "héllo");
        QVERIFY(QDir().mkpath(root_ + "/folder"));
        FileIO io;
        io.setSource(source.isEmpty() ? source : root_ + "/" + source);
        QSignalSpy errors(&io, &FileIO::error);
        const QString text = raw ? QString::fromUtf8(io.read_raw()) : io.read();
        if (message.isEmpty()) {
            QCOMPARE(text, QStringLiteral("héllo"));
            QCOMPARE(errors.count(), 0);
        } else {
            QVERIFY(text.isEmpty());
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.at(0).at(0).toString(), message);
        }
    }

    void readWithPathIsSilent()
    {
        FileIO io;
        QSignalSpy errors(&io, &FileIO::error);
        // With an explicit path, failures return an empty string without emitting error.
        QCOMPARE(io.read(QString()), QString());
        QCOMPARE(io.read(root_ + "/missing.txt"), QString());
        QCOMPARE(errors.count(), 0);
    }

    void listingsIgnoreCase()
    {
        for (const char *name : {"b.txt", "A.txt", "Zed.txt"})
            writeFile(root_ + "/" + name, "x");
        for (const char *name : {"c", "Beta"})
            QVERIFY(QDir().mkpath(root_ + "/" + name));
        FileIO io;
        // Files and folders are listed together, sorted without regard to case; dirsInDirectory
        // lists only folders. An empty or missing path yields an empty list.
        QCOMPARE(io.filesInDirectory(root_), QStringList({"A.txt", "b.txt", "Beta", "c", "Zed.txt"}));
        QCOMPARE(io.dirsInDirectory(root_), QStringList({"Beta", "c"}));
        QCOMPARE(io.filesInDirectory(QString()), QStringList());
        QCOMPARE(io.dirsInDirectory(root_ + "/missing"), QStringList());
    }

    void homeSourceLivesInDocuments()
    {
        FileIO io;
        io.setHomeSource("notes/a.txt");
        // A home source resolves under the Documents location in the "zelk+" folder.
        QCOMPARE(io.source(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/zelk+/notes/a.txt");
        QVERIFY(io.source().startsWith(QDir::homePath()));
    }

private:
    QScopedPointer<QTemporaryDir> tmp_;
    QString root_;
};

int main(int argc, char *argv[])
{
    TempHome home;
    if (!home.isValid())
        return 1;
    QGuiApplication app(argc, argv);
    tst_FileIO test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileio.moc"
