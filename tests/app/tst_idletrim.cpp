#include "idletrim.h"

#include <QQuickWindow>
#include <QtTest>

// Freed heap goes back to the system once when the windows stop drawing, never while
// they draw.
class tst_IdleTrim : public QObject
{
    Q_OBJECT

private slots:
    void trimsOnceWhenDrawingStops()
    {
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int trims = 0;
        IdleTrim trim([&trims] { ++trims; }, 300);

        // A redraw asked for every 20 ms, for longer than several periods.
        QTimer redraw;
        connect(&redraw, &QTimer::timeout, &window, &QQuickWindow::update);
        redraw.start(20);
        QTest::qWait(1500);
        QCOMPARE(trims, 0);

        redraw.stop();
        QTRY_COMPARE_WITH_TIMEOUT(trims, 1, 5000);
        // Staying idle trims no more; drawing again and stopping trims once more.
        QTest::qWait(1000);
        QCOMPARE(trims, 1);
        redraw.start(20);
        QTest::qWait(700);
        redraw.stop();
        QTRY_COMPARE_WITH_TIMEOUT(trims, 2, 5000);
    }
};

QTEST_MAIN(tst_IdleTrim)
#include "tst_idletrim.moc"
