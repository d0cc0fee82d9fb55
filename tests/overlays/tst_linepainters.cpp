/*
 * Tests for the chart's line painters. Most of them call the pure geometry functions (gridLines,
 * axisLines, rulerLines, strokePieces) with a shape and check line counts and end points. Others
 * paint a GridPainter, AxisPainter, RulerPainter or DottedLine into a RecordingDevice, or ask for
 * its penLines, to see which pens stroke which lines. One test renders the grid in a real
 * QQuickWindow and samples pixels. HOME is pointed at a temporary directory for the whole run.
 */
#include "axispainter.h"
#include "dottedline.h"
#include "gridpainter.h"
#include "linework.h"
#include "recordingdevice.h"
#include "rulerpainter.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Paints `item` at its own size and returns what it drew.
template <typename Item> void record(Item &item, RecordingDevice &device)
{
    QPainter painter(&device);
    item.paint(&painter);
}

bool vertical(const QLineF &line)
{
    // A zero-length line has equal x values but does not count as vertical, so the count below
    // covers real vertical lines only.
    return line.x1() == line.x2() && line.y1() != line.y2();
}

} // namespace

class tst_LinePainters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // Anything the painters resolve under HOME lands in home_, which is removed with the test
        // object.
        qputenv("HOME", home_.path().toUtf8());
    }

    void gridLineCounts_data()
    {
        QTest::addColumn<int>("vcount");
        QTest::addColumn<int>("hcount");
        QTest::addColumn<int>("verticals");
        QTest::addColumn<int>("horizontals");
        // Each side with n > 0 divisions gets n + 1 lines; zero or negative divisions give none.
        // Vertical lines come first in the list.
        QTest::newRow("ten by ten") << 10 << 10 << 11 << 11;
        QTest::newRow("chart too low for ten") << 10 << 2 << 11 << 3;
        QTest::newRow("zero divisions draw nothing") << 0 << 4 << 0 << 5;
        QTest::newRow("negative divisions draw nothing") << 3 << -1 << 4 << 0;
    }

    void gridLineCounts()
    {
        QFETCH(int, vcount);
        QFETCH(int, hcount);
        QFETCH(int, verticals);
        QFETCH(int, horizontals);
        GridShape shape;
        shape.width = 402;
        shape.height = 202;
        shape.vcount = vcount;
        shape.hcount = hcount;
        const QVector<QLineF> lines = gridLines(shape);
        QCOMPARE(int(std::count_if(lines.begin(), lines.end(), vertical)), verticals);
        QCOMPARE(lines.size(), verticals + horizontals);
    }

    void gridGeometry_data()
    {
        QTest::addColumn<double>("vratio");
        QTest::addColumn<double>("hratio");
        QTest::addColumn<double>("verticalLength");
        QTest::addColumn<double>("horizontalLength");
        // 450 x 202 with a 48-pixel axis strip: usable 400 x 200.
        QTest::newRow("full") << 1.0 << 1.0 << 200.0 << 400.0;
        QTest::newRow("upper half over a histogram") << 0.5 << 1.0 << 100.0 << 400.0;
        QTest::newRow("bar chart: no vertical extent") << 0.0 << 1.0 << 0.0 << 400.0;
        QTest::newRow("short horizontals") << 1.0 << 0.25 << 200.0 << 100.0;
    }

    void gridGeometry()
    {
        QFETCH(double, vratio);
        QFETCH(double, hratio);
        QFETCH(double, verticalLength);
        QFETCH(double, horizontalLength);
        GridShape shape;
        shape.width = 450;
        shape.height = 202;
        shape.hoffset = 48;
        shape.margin = 3;
        shape.vratio = vratio;
        shape.hratio = hratio;
        const QVector<QLineF> lines = gridLines(shape);
        // Indexes 10 and 11 being the last vertical and the first horizontal shows that the
        // default GridShape has ten vertical divisions. Verticals run down to vratio * 200, and
        // horizontals run across to hratio * 400.
        QCOMPARE(lines.first(), QLineF(3, 0, 3, verticalLength));
        QCOMPARE(lines.at(10), QLineF(3 + 400, 0, 3 + 400, verticalLength));
        QCOMPARE(lines.at(11), QLineF(0, 3, horizontalLength, 3));
        QCOMPARE(lines.last(), QLineF(0, 3 + 200, horizontalLength, 3 + 200));
    }

    void axisLines_data()
    {
        QTest::addColumn<int>("vcount");
        QTest::addColumn<int>("hcount");
        QTest::addColumn<bool>("markOn");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("subTicks");
        QTest::addColumn<int>("guides");
        QTest::newRow("value axis: guide lines only") << 0 << 4 << true << 0 << 0 << 5;
        // Ten divisions give 11 division lines, each with a tick and a bar (22 lines), and with
        // marks on, ten sub-ticks per division (100).
        QTest::newRow("time axis with a border") << 10 << 0 << true << 22 << 100 << 0;
        QTest::newRow("marks off: division ticks only") << 10 << 4 << false << 22 << 0 << 0;
        QTest::newRow("nothing") << 0 << 0 << true << 0 << 0 << 0;
    }

    void axisLines()
    {
        QFETCH(int, vcount);
        QFETCH(int, hcount);
        QFETCH(bool, markOn);
        QFETCH(int, ticks);
        QFETCH(int, subTicks);
        QFETCH(int, guides);
        AxisShape shape;
        shape.width = 300;
        shape.height = 42;
        shape.vcount = vcount;
        shape.hcount = hcount;
        shape.markOn = markOn;
        const AxisLines lines = ::axisLines(shape);
        QCOMPARE(lines.ticks.size(), ticks);
        QCOMPARE(lines.subTicks.size(), subTicks);
        QCOMPARE(lines.guides.size(), guides);
        if (guides) {
            // The hcount + 1 guides span the full width, from y 2 down to the bottom edge at 42.
            QCOMPARE(lines.guides.first(), QLineF(0, 2, 300, 2));
            QCOMPARE(lines.guides.last(), QLineF(0, 42, 300, 42));
        }
    }

    void axisTickSides_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QLineF>("tick");
        QTest::addColumn<QLineF>("bar");
        QTest::addColumn<QLineF>("subTick");
        // 220 wide, offsets 10 and 10: step 40; second division at x 50.
        QTest::newRow("below the chart")
            << false << QLineF(50, 0, 50, 12) << QLineF(49, 12, 51, 12) << QLineF(54, 0, 54, 8);
        QTest::newRow("above the chart")
            << true << QLineF(50, 30, 50, 42) << QLineF(49, 30, 51, 30) << QLineF(54, 34, 54, 42);
    }

    void axisTickSides()
    {
        QFETCH(bool, onTop);
        QFETCH(QLineF, tick);
        QFETCH(QLineF, bar);
        QFETCH(QLineF, subTick);
        AxisShape shape;
        shape.width = 220;
        shape.height = 42;
        shape.leftOffset = 10;
        shape.rightOffset = 10;
        shape.vcount = 5;
        shape.onTop = onTop;
        shape.markOn = true;
        const AxisLines lines = ::axisLines(shape);
        // ticks alternates tick, bar, so indexes 2 and 3 belong to the second division line. The
        // bar is 2 pixels wide across the tick's inner end, and ticks are 12 long on the side away
        // from the chart.
        QCOMPARE(lines.ticks.at(2), tick);
        QCOMPARE(lines.ticks.at(3), bar);
        // Index 11 is the second sub-tick of the second division: 50 + 40 / 10 = 54, 8 pixels
        // long.
        QCOMPARE(lines.subTicks.at(11), subTick);
    }

    void rulerQuarterMarks_data()
    {
        QTest::addColumn<int>("vcount");
        QTest::addColumn<int>("hcount");
        QTest::addColumn<int>("dotted");
        QTest::addColumn<int>("quarters");
        // The expected counts are written as (n - 1) * 3 + 3 dotted lines for each axis, and 6
        // quarter marks for each axis with more than four divisions; a single division with none
        // across draws nothing.
        QTest::newRow("dashboard: twenty each way") << 20 << 20 << 2 * (19 * 3 + 3) << 12;
        QTest::newRow("four: no quarter marks") << 4 << 4 << 2 * (3 * 3 + 3) << 0;
        QTest::newRow("quarters along x only") << 5 << 4 << (4 * 3 + 3) + (3 * 3 + 3) << 6;
        QTest::newRow("one division: no marks") << 1 << 0 << 0 << 0;
    }

    void rulerQuarterMarks()
    {
        QFETCH(int, vcount);
        QFETCH(int, hcount);
        QFETCH(int, dotted);
        QFETCH(int, quarters);
        RulerShape shape;
        shape.width = 420;
        shape.height = 200;
        shape.hoffset = 20;
        shape.vcount = vcount;
        shape.hcount = hcount;
        shape.hratio = 5;
        shape.vratio = 5;
        const RulerLines lines = rulerLines(shape);
        QCOMPARE(lines.dotted.size(), dotted);
        QCOMPARE(lines.quarters.size(), quarters);
        if (vcount > 4) {
            // Centre row marks at a quarter and three quarters of the usable 400.
            QCOMPARE(lines.quarters.at(0), QLineF(100, 97.5, 100, 102.5));
            QCOMPARE(lines.quarters.at(3), QLineF(300, 97.5, 300, 102.5));
        }
    }

    void gridPens()
    {
        GridPainter grid;
        grid.setSize(QSizeF(402, 202));
        grid.set_line_width(1.5);
        const QVector<PenLines> pens = grid.penLines();
        QCOMPARE(pens.size(), 1);
        // The defaults are ten divisions each way, giving 11 + 11 lines. With the default
        // left_top_margin of 2, checked in propertiesNotify, the last vertical lands at 2 + 400 =
        // 402.
        QCOMPARE(pens.first().lines.size(), 22);
        QCOMPARE(pens.first().style, Qt::DashLine);
        QCOMPARE(pens.first().width, 1.5);
        QCOMPARE(pens.first().lines.at(10), QLineF(402, 0, 402, 200));
    }

    void strokePieces_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("width");
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<QVector<QLineF>>("pieces");
        const QLineF across(0, 5, 20, 5);
        QTest::newRow("solid: the whole line")
            << int(Qt::SolidLine) << 1.0 << across << QVector<QLineF>{across};
        // At width 1 a dash covers 4 and a gap 2, so the fourth dash, starting at 18, is cut at
        // the line's end, 20.
        QTest::newRow("dashes of 4, gaps of 2, the last cut at the end")
            << int(Qt::DashLine) << 1.0 << across
            << QVector<QLineF>{{0, 5, 4, 5}, {6, 5, 10, 5}, {12, 5, 16, 5}, {18, 5, 20, 5}};
        // Dots of 2 with gaps of 4 at width 2 show the pattern multiplied by the width.
        QTest::newRow("dots scale with the width")
            << int(Qt::DotLine) << 2.0 << QLineF(3, 0, 3, 14)
            << QVector<QLineF>{{3, 0, 3, 2}, {3, 6, 3, 8}, {3, 12, 3, 14}};
        QTest::newRow("a point draws nothing")
            << int(Qt::DashLine) << 1.0 << QLineF(4, 4, 4, 4) << QVector<QLineF>{};
        QTest::newRow("no width draws nothing") << int(Qt::SolidLine) << 0.0 << across << QVector<QLineF>{};
    }

    void strokePieces()
    {
        QFETCH(int, style);
        QFETCH(double, width);
        QFETCH(QLineF, line);
        QFETCH(QVector<QLineF>, pieces);
        QCOMPARE(::strokePieces(line, width, Qt::PenStyle(style)), pieces);
    }

    void axisPaintsWithThreePens()
    {
        AxisPainter axis;
        axis.setSize(QSizeF(300, 40));
        axis.set_vcount(2);
        axis.set_hcount(1);
        axis.set_mark_on(true);
        axis.set_small_stick_width(1.9);
        axis.set_line_width(0.5);
        axis.set_color(Qt::blue);
        RecordingDevice device(300, 40);
        record(axis, device);
        // Two divisions give 3 * 2 ticks and bars, then 20 sub-ticks, then hcount + 1 = 2 guides,
        // in that order, each group with its own pen.
        QCOMPARE(device.lines().size(), 6 + 20 + 2);
        QCOMPARE(device.lines().at(0).pen.widthF(), 2.0);
        QCOMPARE(device.lines().at(6).pen.widthF(), 1.0);
        QCOMPARE(device.lines().last().pen.widthF(), 0.5);
        QCOMPARE(device.lines().last().pen.color(), QColor(Qt::blue));
        QCOMPARE(device.lines().last().pen.style(), Qt::SolidLine);
    }

    void rulerPensDottedThenSolid()
    {
        RulerPainter ruler;
        ruler.setSize(QSizeF(400, 200));
        ruler.set_vcount(20);
        ruler.set_hcount(2);
        ruler.set_color(Qt::gray);
        ruler.set_center_color(Qt::red);
        const QVector<PenLines> pens = ruler.penLines();
        QCOMPARE(pens.size(), 2);
        // Dotted lines for both axes (60 for twenty divisions, 6 for two) share a single gray pen.
        // The six quarter marks of the twenty-division axis follow in a solid red pen of width 2.
        QCOMPARE(pens.at(0).lines.size(), (19 * 3 + 3) + (1 * 3 + 3));
        QCOMPARE(pens.at(0).style, Qt::DotLine);
        QCOMPARE(pens.at(0).color, QColor(Qt::gray));
        QCOMPARE(pens.at(1).lines.size(), 6);
        QCOMPARE(pens.at(1).style, Qt::SolidLine);
        QCOMPARE(pens.at(1).color, QColor(Qt::red));
        QCOMPARE(pens.at(1).width, 2.0);
    }

    void dottedLine_data()
    {
        QTest::addColumn<bool>("dashOn");
        QTest::addColumn<int>("style");
        QTest::newRow("solid") << false << int(Qt::SolidLine);
        QTest::newRow("dashed") << true << int(Qt::DashLine);
    }

    void dottedLine()
    {
        QFETCH(bool, dashOn);
        QFETCH(int, style);
        DottedLine line;
        line.setSize(QSizeF(100, 100));
        line.set_start_x(10);
        line.set_start_y(20);
        line.set_end_x(90);
        line.set_end_y(20);
        line.set_line_width(2);
        line.set_dash_on(dashOn);
        RecordingDevice device(100, 100);
        record(line, device);
        // dash_on changes only the pen style; the line reaches the engine in one piece, not split
        // into dashes.
        QCOMPARE(device.lines().size(), 1);
        QCOMPARE(device.lines().first().line, QLineF(10, 20, 90, 20));
        QCOMPARE(int(device.lines().first().pen.style()), style);
    }

    // The grid drawn by the scene graph in a real window: dashes on its lines, nothing
    // between them, and a new size draws the lines anew.
    void gridShowsInAWindow()
    {
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(102, 52);
        GridPainter grid(window.contentItem());
        grid.setSize(QSizeF(102, 52));
        grid.set_vcount(2);
        grid.set_hcount(1);
        grid.set_color(Qt::red);
        grid.set_left_top_margin(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A one-pixel line on a pixel edge lands on one side of it.
        auto redAt = [](const QImage &image, int x, int y) {
            // Checks x - 1 as well as x, because a one-pixel line on a pixel edge may land on
            // either side of it.
            return qRed(image.pixel(x - 1, y)) > 100 || qRed(image.pixel(x, y)) > 100;
        };
        QImage image;
        // The first frame renders asynchronously, so the grab is retried until the top of the
        // middle line shows.
        QTRY_VERIFY((image = window.grabWindow(), redAt(image, 50, 1)));
        // The middle vertical line is at x 50: dashes of 4 pixels, gaps of 2.
        QVERIFY(redAt(image, 50, 3));
        // Rows 3 and 7 lie inside the dashes at 0..4 and 6..10, and row 5 inside the gap between
        // them.
        QVERIFY(!redAt(image, 50, 5));
        QVERIFY(redAt(image, 50, 7));
        // A point between the grid lines stays the window's black.
        QCOMPARE(image.pixel(25, 20), qRgb(0, 0, 0));
        grid.setSize(QSizeF(62, 52));
        // At 62 wide the middle line moves to x 30 and the old one at 50 is gone, which shows the
        // geometry was rebuilt for the new size.
        QTRY_VERIFY((image = window.grabWindow(), redAt(image, 30, 1) && !redAt(image, 50, 1)));
    }

    void propertiesNotify()
    {
        GridPainter grid;
        QSignalSpy spy(&grid, &GridPainter::hoffset_changed);
        grid.setProperty("hoffset", 0.0);
        grid.setProperty("hoffset", 0.0);
        // hoffset_changed is emitted on every write, even when the value does not change.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(grid.property("left_top_margin").toDouble(), 2.0);
        RulerPainter ruler;
        QCOMPARE(ruler.property("left_top_margin").toDouble(), 0.0);
        AxisPainter axis;
        QCOMPARE(axis.property("big_stick_height").toDouble(), 12.0);
        QCOMPARE(axis.property("hcount").toInt(), 0);
    }

private:
    // Backs HOME for the whole run; it must outlive every test that might use HOME.
    QTemporaryDir home_;
};

QTEST_MAIN(tst_LinePainters)
#include "tst_linepainters.moc"
