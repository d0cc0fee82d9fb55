/*
 * Tests QMLFileDialog's record of the chosen file and the folder its dialog starts in, and drives
 * the modal dialog through open(). open() does not return until the dialog closes, so each test
 * first arms whenDialogShows: a timer polls every 20 ms for the active modal QFileDialog and acts
 * on it from inside the dialog's loop. Each timer stops and deletes itself after its first hit, so
 * every open() needs its own call.
 */
#include "qmlfiledialog.h"
#include "temphome.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Acts on the modal dialog once open() has shown it.
void whenDialogShows(std::function<void(QFileDialog *)> act)
{
    // Unparented, so it outlives the calling scope; it deletes itself once it has acted.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // Null until the dialog is shown, so the timer keeps firing until then.
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            // deleteLater, because the timer is still inside its own timeout slot.
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(20);
}

// Chooses `path` as a person typing its name would. selectFile() alone leaves the
// name box empty when the box has the keyboard focus, which the window system grants
// now and then under Xvfb; accept() then has nothing to accept and the dialog waits.
void choose(QFileDialog *dialog, const QString &path)
{
    dialog->selectFile(path);
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    // accept() ends the dialog's modal loop, letting open() return with the choice.
    QMetaObject::invokeMethod(dialog, "accept");
}

} // namespace

class tst_QMLFileDialog : public QObject
{
    Q_OBJECT

private slots:
    // The name is what follows the last slash; a path ending in a slash, or an empty one, gives an
    // empty name.
    void fileSelected_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << "/home/u/record.csv"
                                  << "record.csv";
        QTest::newRow("bare name") << "record.csv"
                                   << "record.csv";
        QTest::newRow("folder with slash") << "/home/u/"
                                           << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fileSelected()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QMLFileDialog dialog;
        QSignalSpy changed(&dialog, &QMLFileDialog::file_url_changed);
        // Called directly, as a choice in the dialog would; one notification is expected even for
        // the empty row.
        dialog.on_file_selected(file);
        QCOMPARE(dialog.file_url(), file);
        QCOMPARE(dialog.file_name(), name);
        QCOMPARE(changed.count(), 1);
    }

    // Never the working folder: the home folder, then wherever the last choice was.
    void startsAtHomeThenAtTheLastFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QMLFileDialog dialog;
        // Before any choice: empty gives the home folder, a bare name is placed in it, and an
        // absolute path is kept as given.
        QCOMPARE(dialog.startingPoint(""), QDir::homePath());
        QCOMPARE(dialog.startingPoint("record.csv"), QDir::homePath() + "/record.csv");
        QCOMPARE(dialog.startingPoint("/opt/given"), QStringLiteral("/opt/given"));

        const QString chosen = dir.path() + "/sub/chosen.txt";
        whenDialogShows([chosen](QFileDialog *shown) {
            // Checked inside the dialog's loop: the dialog opens at home, not the working folder.
            QCOMPARE(shown->directory().absolutePath(), QDir::homePath());
            choose(shown, chosen);
        });
        // Blocks until the armed callback accepts, so the checks below see the choice.
        dialog.open("Save", "", "", true);
        QCOMPARE(dialog.file_url(), chosen);
        // After the choice, its folder dir/sub becomes the starting point and bare names are
        // placed there.
        QCOMPARE(dialog.startingPoint(""), dir.path() + "/sub");
        QCOMPARE(dialog.startingPoint("record.csv"), dir.path() + "/sub/record.csv");
    }

    void openReportsChoiceCancelChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/chosen.txt";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QMLFileDialog dialog;
        QSignalSpy changed(&dialog, &QMLFileDialog::file_url_changed);
        // Armed before open(), which does not return until the dialog closes.
        whenDialogShows([path](QFileDialog *shown) { choose(shown, path); });
        dialog.open("Open", dir.path(), "Text (*.txt)");
        QCOMPARE(dialog.file_url(), path);
        QCOMPARE(dialog.file_name(), QStringLiteral("chosen.txt"));
        QCOMPARE(changed.count(), 1);

        // Rejecting must keep the earlier choice and emit nothing.
        whenDialogShows([](QFileDialog *shown) { shown->reject(); });
        dialog.open("Save", dir.path(), QString(), true);
        QCOMPARE(dialog.file_url(), path);
        QCOMPARE(changed.count(), 1);
    }
};

int main(int argc, char *argv[])
{
    TempHome home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    tst_QMLFileDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qmlfiledialog.moc"
