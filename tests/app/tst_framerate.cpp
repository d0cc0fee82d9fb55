#include "framerate.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The --fps log: what a window draws is counted and reported once a second, and a
// window with nothing new to draw reports none.
class tst_FrameRate : public QObject
{
    Q_OBJECT

private slots:
    void countsDrawnFramesAndNoneWhenIdle()
    {
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVector<int> reports;
        FrameRateLog log([&reports](int fps) { reports.append(fps); });

        // A redraw asked for every 20 ms: about 50 frames a second.
        QTimer redraw;
        connect(&redraw, &QTimer::timeout, &window, &QQuickWindow::update);
        redraw.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 2, 5000);
        QVERIFY2(reports.last() >= 10, qPrintable(QString::number(reports.last())));

        // Another window on the same display may still make it redraw once.
        redraw.stop();
        QTRY_VERIFY_WITH_TIMEOUT(reports.last() == 0, 8000);
    }
};

QTEST_MAIN(tst_FrameRate)
#include "tst_framerate.moc"
