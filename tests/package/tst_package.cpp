#include <QDirIterator>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int kLong = 120000;

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Runs `program` to its end; -1 when it could not start or outlived `timeout`.
Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {},
        int timeout = kLong)
{
    QProcess process;
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(program, args);
    Run result;
    if (process.waitForFinished(timeout) && process.exitStatus() == QProcess::NormalExit)
        result.code = process.exitCode();
    else
        process.kill();
    process.waitForFinished();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// The qmldir file that provides a module of major version `major`: the version may sit
// on any folder of its path (QtQuick.2, QtQuick/Controls.2), and a module without a
// folder of its own (QtQuick.Controls.impl) comes with the module above it.
QString qmldirOf(const QString &imports, QStringList parts, const QString &major)
{
    for (; !parts.isEmpty(); parts.removeLast()) {
        for (int i = parts.size() - 1; i >= -1; --i) {
            QStringList path = parts;
            if (i >= 0)
                path[i] += "." + major;
            const QString file = imports + "/" + path.join('/') + "/qmldir";
            if (QFileInfo::exists(file))
                return file;
        }
    }
    return QString();
}

QString describe(const Run &r)
{
    return QStringLiteral("exit %1\n%2\n%3").arg(r.code).arg(r.out, r.err);
}

} // namespace

// The Debian package as a user gets it: made by CPack from this build, installed by
// dpkg into a throw-away root whose package database is a copy of this machine's (so
// its dependencies are checked against what is really installed, and nothing of the
// machine changes), started from there, and removed again.
class tst_Package : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        const QString out = work_.filePath("cpack");
        const Run cpack =
            run(PEXO_CPACK, {"--config", PEXO_BINARY_DIR "/CPackConfig.cmake", "-B", out}, {}, 300000);
        QVERIFY2(cpack.code == 0, qPrintable(describe(cpack)));
        const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb_ = out + "/" + debs.first();

        root_ = work_.filePath("root");
        const QString admin = root_ + "/var/lib/dpkg";
        for (const char *dir : {"info", "updates", "triggers"})
            QVERIFY(QDir().mkpath(admin + "/" + dir));
        QVERIFY(QDir().mkpath(root_ + "/var/log"));
        QVERIFY(QFile::copy("/var/lib/dpkg/status", admin + "/status"));
        QFile available(admin + "/available");
        QVERIFY(available.open(QIODevice::WriteOnly));

        const Run install = dpkg({"-i", deb_});
        QVERIFY2(install.code == 0, qPrintable(describe(install)));
        home_.reset(new QTemporaryDir);
        QVERIFY(home_->isValid());
    }

    void desktopFilesPassTheirValidators()
    {
        const QString desktop = root_ + "/usr/share/applications/org.pexoplus.pexo.desktop";
        const Run entry = run("desktop-file-validate", {desktop});
        QVERIFY2(entry.code == 0 && entry.out.isEmpty(), qPrintable(describe(entry)));
        // The metainfo together with the desktop entry and icons it refers to.
        const Run tree = run("appstreamcli", {"validate-tree", "--no-net", "--strict", root_});
        QVERIFY2(tree.code == 0, qPrintable(describe(tree)));
        const QString icons = root_ + "/usr/share/icons/hicolor/";
        QVERIFY(QFileInfo::exists(icons + "scalable/apps/org.pexoplus.pexo.svg"));
        for (int size : {16, 48, 256}) {
            const QString png = icons + QString("%1x%1/apps/org.pexoplus.pexo.png").arg(size);
            QCOMPARE(QImage(png).size(), QSize(size, size));
        }
    }

    // What the documents import is loaded by name at run time, where the scan of
    // linked libraries cannot see it: each module's package must be a dependency.
    void everyImportedQmlModuleIsADependency()
    {
        const Run fields = run("dpkg-deb", {"--field", deb_, "Depends"});
        QVERIFY2(fields.code == 0, qPrintable(describe(fields)));
        QSet<QString> depends;
        for (const QString &entry : fields.out.split(QRegularExpression("[,|]"), Qt::SkipEmptyParts))
            depends.insert(entry.trimmed().section(' ', 0, 0).section(':', 0, 0));

        const QRegularExpression import(R"(^\s*import\s+(Qt[A-Za-z0-9.]*)\s+(\d+))",
                                        QRegularExpression::MultilineOption);
        QSet<QString> qmldirs;
        const QString imports = QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath);
        for (const char *folder : {"content", "MyModules", "plugins/widgets"}) {
            QDirIterator files(PEXO_SOURCE_DIR "/" + QString(folder), {"*.qml"}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                auto matches = import.globalMatch(QString::fromUtf8(file.readAll()));
                while (matches.hasNext()) {
                    const auto match = matches.next();
                    const QString qmldir = qmldirOf(imports, match.captured(1).split('.'), match.captured(2));
                    QVERIFY2(!qmldir.isEmpty(), qPrintable(match.captured(0)));
                    qmldirs.insert(qmldir);
                }
            }
        }
        QVERIFY(qmldirs.size() >= 8);
        for (const QString &qmldir : qmldirs) {
            const Run owner = run("dpkg-query", {"--search", qmldir});
            QVERIFY2(owner.code == 0, qPrintable(describe(owner)));
            const QString package = owner.out.section(':', 0, 0);
            QVERIFY2(depends.contains(package), qPrintable(package + " for " + qmldir));
        }
    }

    // Answered without a display: a program that tried to open a window here would end
    // with an error instead.
    void answersOnTheTerminal_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("version") << "--version"
                                 << QStringList{
                                        "pexo+ " PEXO_VERSION, "Run tree: /usr/lib/pexo",
                                        "Protocol engines: DureRidiv, KesaTorin, Script, VuraDadiz",
                                        "Widgets: Attitude3D, CommandButton, ImageViewer, ValueGauge, "
                                        "ValueSlider"};
        QTest::newRow("help") << "--help" << QStringList{"Usage: pexo", "--version", "dialout"};
    }

    void answersOnTheTerminal()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, expected);
        QProcessEnvironment env = programEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        const Run answer = run(root_ + "/usr/bin/pexo", {option}, env);
        QVERIFY2(answer.code == 0, qPrintable(describe(answer)));
        for (QString line : expected) {
            // The run tree is the installed one, wherever the throw-away root is.
            line.replace("Run tree: ", "Run tree: " + QFileInfo(root_).canonicalFilePath());
            QVERIFY2(answer.out.contains(line), qPrintable(line + "\n" + describe(answer)));
        }
    }

    // Started from the menu's command, the installed program shows its window and its
    // documents load without a missing module or any other warning from them.
    void startsWithItsWindow()
    {
        QProcess program;
        program.setProcessEnvironment(programEnvironment());
        program.start(root_ + "/usr/bin/pexo", QStringList());
        QVERIFY(program.waitForStarted());
        const QString pid = QString::number(program.processId());
        QTRY_VERIFY_WITH_TIMEOUT(
            program.state() != QProcess::Running ||
                run("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "^pexo\\+$"}).code == 0,
            60000);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(kLong));
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(!err.contains(".qml:") && !err.contains("is not installed"), qPrintable(err));
    }

    // Last: nothing of the package may stay behind.
    void removesCleanly()
    {
        const Run purge = dpkg({"--purge", "pexo"});
        QVERIFY2(purge.code == 0, qPrintable(describe(purge)));
        QStringList left;
        QDirIterator files(root_ + "/usr", QDir::Files | QDir::System | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            left << files.next();
        QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
        QVERIFY(!QFileInfo::exists(root_ + "/usr/bin/pexo"));
    }

private:
    Run dpkg(QStringList args)
    {
        args =
            QStringList{"--force-not-root", "--root=" + root_, "--log=" + root_ + "/var/log/dpkg.log"} + args;
        Run result = run("dpkg", args);
        // The copied database lists no files of the machine's packages, which dpkg
        // mentions once for each of them.
        QStringList lines = result.err.split('\n');
        lines.erase(
            std::remove_if(lines.begin(), lines.end(),
                           [](const QString &line) { return line.contains("files list file for package"); }),
            lines.end());
        result.err = lines.join('\n');
        return result;
    }

    // The installed program's own environment: a fresh home and nothing pointing it at
    // the build tree.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home_->path());
        for (const char *name : {"PEXO_RUN_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.remove(name);
        return env;
    }

    QTemporaryDir work_;
    std::unique_ptr<QTemporaryDir> home_;
    QString deb_;
    QString root_;
};

QTEST_MAIN(tst_Package)
#include "tst_package.moc"
