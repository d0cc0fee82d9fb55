/*
 * Checks that QmlClipboardAdapter::setText puts its text on the system clipboard and, where the
 * platform has one, on the selection clipboard too. Both reads are timed compares that keep the
 * event loop running until the text shows up.
 */
#include "qmlclipboardadapter.h"
#include "temphome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

// Runs on a real X display: the selection clipboard is what middle-click pastes.
class tst_QmlClipboardAdapter : public QObject
{
    Q_OBJECT

private slots:
    void textReachesBothClipboards()
    {
        QmlClipboardAdapter adapter;
        const QString text = QStringLiteral("41 0D %% 你好");
        adapter.setText(text);
        QClipboard *clipboard = QGuiApplication::clipboard();
        QTRY_COMPARE_WITH_TIMEOUT(clipboard->text(QClipboard::Clipboard), text, 5000);
        if (!clipboard->supportsSelection())
            QSKIP("this platform has no selection clipboard");
        QTRY_COMPARE_WITH_TIMEOUT(clipboard->text(QClipboard::Selection), text, 5000);
    }
};

int main(int argc, char *argv[])
{
    TempHome home;
    if (!home.isValid())
        return 1;
    QGuiApplication app(argc, argv);
    tst_QmlClipboardAdapter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qmlclipboardadapter.moc"
