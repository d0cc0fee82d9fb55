#include "datahub.h"
#include "markerpainter.h"
#include "ringbufferwave.h"

#include <QQuickWindow>
#include <QtTest>

namespace {

// The marker overlay, counting its paints.
class CountingMarker : public MarkerPainter
{
public:
    void paint(QPainter *painter) override
    {
        ++paints;
        MarkerPainter::paint(painter);
    }
    int paints = 0;
};

} // namespace

// The chart asks its marker overlay for a repaint every frame; the overlay repaints
// only while it has marks to move with the curves, and once more to clear them.
class tst_OverlayRepaint : public QObject
{
    Q_OBJECT

private slots:
    void markerRepaintsOnlyWithMarks()
    {
        DataHub hub;
        hub.set_size(100);
        hub.lockDatas();
        for (int k = 0; k < 100; ++k)
            hub.PutData({float(k % 10)}, false);
        hub.unlockDatas();
        QQuickWindow window;
        window.resize(300, 200);
        RingBufferWave wave(window.contentItem());
        wave.setSize(QSizeF(300, 200));
        wave.set_datahub(&hub);
        wave.add_all_line();
        wave.set_draw_index_begin(0);
        wave.set_draw_index_end(99);
        CountingMarker marker;
        marker.setParentItem(window.contentItem());
        marker.setSize(QSizeF(300, 200));
        marker.set_rbw_ptr(&wave);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(marker.paints > 0);

        auto frames = [&](int n) {
            const int before = marker.paints;
            for (int i = 0; i < n; ++i) {
                marker.repaint(false);
                QTest::qWait(30);
            }
            return marker.paints - before;
        };
        QCOMPARE(frames(5), 0);

        const int cursor = marker.add_cursor(50);
        QVERIFY(cursor >= 0);
        QTRY_VERIFY(frames(1) > 0);
        QVERIFY(frames(3) >= 2);

        marker.remove_cursor(cursor);
        QTRY_COMPARE(frames(3), 0);
    }
};

QTEST_MAIN(tst_OverlayRepaint)
#include "tst_overlayrepaint.moc"
