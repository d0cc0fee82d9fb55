/*
 * Checks the geometry and text helpers used for the overlays directly, with no painter or
 * waveform: the pixel scale, label boxes and their sliding clear of other labels, arrow shapes,
 * and the sorted time and 2-D selections. It also covers the cursor slot list, number formatting,
 * and the time and 2-D measurement layouts. Each case feeds one helper small hand-picked numbers
 * and compares exact integer pixels or strings, so every expectation can be worked out by hand.
 * Label widths come from tenPerCharacter instead of a font, and layouts use a style with font
 * height 16 and radius 6.
 */
#include "arrows.h"
#include "cursorlist.h"
#include "labelbox.h"
#include "measure.h"
#include "measurelayout.h"
#include "pixelmap.h"
#include "selection.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Registers the point structs with the meta-type system so they can serve as QTest table columns.
Q_DECLARE_METATYPE(TimePoint)
Q_DECLARE_METATYPE(PlanePoint)

namespace {

// Labels as "text@left,top", the form the layout tables expect them in.
QStringList labelsOf(const MeasureDrawing &drawing)
{
    // Only the box's top-left corner is recorded; widths follow from tenPerCharacter, so text and
    // corner pin a label down.
    QStringList labels;
    for (const MeasureLabel &label : drawing.labels)
        labels.append(QStringLiteral("%1@%2,%3").arg(label.text).arg(label.box.left()).arg(label.box.top()));
    return labels;
}

// Ten pixels per character keeps the expected boxes easy to work out.
int tenPerCharacter(const QString &text)
{
    return 10 * text.size();
}

MeasureStyle style(bool lowerBand)
{
    // lowerBand moves rows without a curve next to the top instead of the bottom, as
    // rowsWithoutCurve shows.
    MeasureStyle s;
    s.fontHeight = 16;
    s.radius = 6;
    s.lowerBand = lowerBand;
    return s;
}

TimePoint onCurve(int x, int y, float value, int pointIndex)
{
    // Built from x, y, value and pointIndex with the fourth field false; withoutCurve sets it true
    // with value 0.
    return TimePoint{x, y, value, false, pointIndex};
}

TimePoint withoutCurve(int x, int y, int pointIndex)
{
    return TimePoint{x, y, 0.0f, true, pointIndex};
}

QVector<int> idsOf(const QVector<WaveCursor> &list)
{
    QVector<int> ids;
    for (const WaveCursor &cursor : list)
        ids.append(cursor.id);
    return ids;
}

QVector<int> pointIndices(const TimeSelection &selection)
{
    QVector<int> indices;
    for (int slot = 0; slot < selection.count(); ++slot)
        indices.append(selection.at(slot).point_index);
    return indices;
}

} // namespace

class tst_OverlayGeometry : public QObject
{
    Q_OBJECT

private slots:
    void pixelScale_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("pixel");
        // Pixel is (value - from) / (to - from) * pixels, truncated towards zero: 42 / 99 * 990 =
        // 420, 1 / 3 * 10 = 3.33 gives 3, (9.5 - 10) / 10 * 100 = -5, and (10 - 30) / -40 * 400 =
        // 200 with the top value first.
        QTest::newRow("time index") << 0.0 << 99.0 << 990.0 << 42.0 << 420;
        QTest::newRow("truncates towards zero") << 0.0 << 3.0 << 10.0 << 1.0 << 3;
        QTest::newRow("left of the window") << 10.0 << 20.0 << 100.0 << 9.5 << -5;
        QTest::newRow("value axis, top first") << 30.0 << -10.0 << 400.0 << 10.0 << 200;
        // An empty window cannot divide, so values right of it map to kFarPixel and values on or
        // left of it to -kFarPixel; 1e9 * 1e6 overflows int and is clamped to kFarPixel.
        QTest::newRow("empty window, right") << 5.0 << 5.0 << 100.0 << 6.0 << kFarPixel;
        QTest::newRow("empty window, left") << 5.0 << 5.0 << 100.0 << 4.0 << -kFarPixel;
        QTest::newRow("empty window, on it") << 5.0 << 5.0 << 100.0 << 5.0 << -kFarPixel;
        QTest::newRow("far beyond int") << 0.0 << 1.0 << 1e6 << 1e9 << kFarPixel;
    }

    void pixelScale()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, pixels);
        QFETCH(double, value);
        QFETCH(int, pixel);
        QCOMPARE((PixelScale{from, to, pixels}(value)), pixel);
    }

    void labelFlips_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("leaderEnd");
        QTest::addColumn<QRect>("box");
        // Radius 6 (leader 12, text gap 13), a 40 x 16 text, an item 200 wide.
        QTest::newRow("up and right") << QPoint(50, 100) << QPoint(62, 88) << QRect(63, 71, 40, 16);
        // By default the box starts 13 right of the point and ends 13 above it: from (50, 100) its
        // top is 100 - 13 - 16 = 71. From x 180 it would end at 233, past 200, so it is mirrored
        // to 180 - 13 - 40 = 127; from x 147 it ends at exactly 200 and stays.
        QTest::newRow("right edge: to the left")
            << QPoint(180, 100) << QPoint(168, 88) << QRect(127, 71, 40, 16);
        QTest::newRow("just fits on the right")
            << QPoint(147, 100) << QPoint(159, 88) << QRect(160, 71, 40, 16);
        // From y 20 the top would be -9, so leader and box turn below: leader end 32, box top 20 +
        // 13 = 33. From y 29 the top is exactly 0 and the box stays above; both flips can apply
        // together.
        QTest::newRow("top edge: below") << QPoint(50, 20) << QPoint(62, 32) << QRect(63, 33, 40, 16);
        QTest::newRow("just fits at the top") << QPoint(50, 29) << QPoint(62, 17) << QRect(63, 0, 40, 16);
        QTest::newRow("top-right corner: both")
            << QPoint(180, 20) << QPoint(168, 32) << QRect(127, 33, 40, 16);
    }

    void labelFlips()
    {
        QFETCH(QPoint, at);
        QFETCH(QPoint, leaderEnd);
        QFETCH(QRect, box);
        const LabelBox label = labelBox(at, 40, 16, 6, 200.0);
        QCOMPARE(label.leaderEnd, leaderEnd);
        QCOMPARE(label.box, box);
    }

    void labelsStayClearOfEachOther_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QVector<QRect>>("taken");
        QTest::addColumn<QPoint>("leaderEnd");
        QTest::addColumn<QRect>("box");
        // As above, in an item 200 x 150; the first label alone would sit at (63, 71).
        QTest::newRow("nothing in the way") << QPoint(50, 100) << QVector<QRect>{QRect(150, 10, 20, 10)}
                                            << QPoint(62, 88) << QRect(63, 71, 40, 16);
        // An overlapped box slides vertically to the nearer free place, and the leader end moves
        // by the same amount: the rect at top 75 pushes the box from 71 to 59, up 12, and the
        // leader end from 88 to 76.
        QTest::newRow("a close value's label: slides up")
            << QPoint(50, 100) << QVector<QRect>{QRect(63, 75, 40, 16)} << QPoint(62, 76)
            << QRect(63, 59, 40, 16);
        // Against a rect at 65 the box could go up to 49 (22 pixels) or down to 81 (10), so it
        // goes down.
        QTest::newRow("nearer below: slides down") << QPoint(50, 100) << QVector<QRect>{QRect(63, 65, 40, 16)}
                                                   << QPoint(62, 98) << QRect(63, 81, 40, 16);
        // Against the stack at 71 and 55 the nearest free place up is 39, 32 away, while down is
        // 87, 16 away.
        QTest::newRow("past a stack of two")
            << QPoint(50, 100) << QVector<QRect>{QRect(63, 71, 40, 16), QRect(63, 55, 40, 16)}
            << QPoint(62, 104) << QRect(63, 87, 40, 16);
        // At (50, 29) the box already touches the top edge and cannot slide up, so it moves below
        // the taken rect to 10 + 16 = 26.
        QTest::newRow("top edge: below the other") << QPoint(50, 29) << QVector<QRect>{QRect(63, 10, 40, 16)}
                                                   << QPoint(62, 25) << QRect(63, 26, 40, 16);
        // A rect covering the whole 200 x 150 item leaves no free place, and the box keeps its
        // default position.
        QTest::newRow("no room: stays") << QPoint(50, 100) << QVector<QRect>{QRect(0, 0, 200, 150)}
                                        << QPoint(62, 88) << QRect(63, 71, 40, 16);
    }

    void labelsStayClearOfEachOther()
    {
        QFETCH(QPoint, at);
        QFETCH(QVector<QRect>, taken);
        QFETCH(QPoint, leaderEnd);
        QFETCH(QRect, box);
        const LabelBox label = labelBox(at, 40, 16, 6, 200.0, 150.0, taken);
        QCOMPARE(label.leaderEnd, leaderEnd);
        QCOMPARE(label.box, box);
    }

    void arrowHeads_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QVector<QLine>>("wings");
        const QPoint p(50, 50);
        // Codes 0 up, 1 down, 2 left, 3 right; each head is two wings from the tip (50, 50) to
        // points 12 back and 12 to either side, twice the radius of 6. Any other code gives no
        // lines.
        QTest::newRow("up") << 0 << QVector<QLine>{QLine(p, QPoint(38, 62)), QLine(p, QPoint(62, 62))};
        QTest::newRow("down") << 1 << QVector<QLine>{QLine(p, QPoint(38, 38)), QLine(p, QPoint(62, 38))};
        QTest::newRow("left") << 2 << QVector<QLine>{QLine(p, QPoint(62, 38)), QLine(p, QPoint(62, 62))};
        QTest::newRow("right") << 3 << QVector<QLine>{QLine(p, QPoint(38, 38)), QLine(p, QPoint(38, 62))};
        QTest::newRow("unknown") << 4 << QVector<QLine>{};
        QTest::newRow("negative") << -1 << QVector<QLine>{};
    }

    void arrowHeads()
    {
        QFETCH(int, direction);
        QFETCH(QVector<QLine>, wings);
        QCOMPARE(arrowHead(QPoint(50, 50), direction, 6), wings);
    }

    void arrows_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("direction");
        // Only horizontal or vertical arrows with length are drawn: the shaft from start to end,
        // then the head at the end pointing the way of travel. Zero-length or slanted arrows give
        // no lines.
        QTest::newRow("right") << QPoint(10, 50) << QPoint(90, 50) << 3;
        QTest::newRow("left") << QPoint(90, 50) << QPoint(10, 50) << 2;
        QTest::newRow("down") << QPoint(40, 10) << QPoint(40, 80) << 1;
        QTest::newRow("up") << QPoint(40, 80) << QPoint(40, 10) << 0;
        QTest::newRow("to itself") << QPoint(40, 40) << QPoint(40, 40) << -1;
        QTest::newRow("slanted") << QPoint(10, 10) << QPoint(40, 40) << -1;
    }

    void arrows()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, direction);
        QVector<QLine> expected;
        if (direction >= 0)
            expected = QVector<QLine>{QLine(from, to)} + arrowHead(to, direction, 6);
        QCOMPARE(arrow(from, to, 6), expected);
    }

    void timeSelection_data()
    {
        QTest::addColumn<QVector<int>>("picks");
        QTest::addColumn<QVector<int>>("landing");
        QTest::addColumn<QVector<int>>("order");
        // insert returns the slot a pick lands in, and slots stay sorted by sample index, so picks
        // arriving in descending order each land in slot 0 and push the others up.
        QTest::newRow("ascending") << QVector<int>{10, 20, 30} << QVector<int>{0, 1, 2}
                                   << QVector<int>{10, 20, 30};
        QTest::newRow("descending") << QVector<int>{30, 20, 10} << QVector<int>{0, 0, 0}
                                    << QVector<int>{10, 20, 30};
        QTest::newRow("third in the middle")
            << QVector<int>{10, 30, 20} << QVector<int>{0, 1, 1} << QVector<int>{10, 20, 30};
        // With three slots full, a pick replaces a slot instead of growing: below all goes to slot
        // 0, above all to slot 2, between to slot 1.
        QTest::newRow("fourth below replaces slot 0")
            << QVector<int>{10, 20, 30, 5} << QVector<int>{0, 1, 2, 0} << QVector<int>{5, 20, 30};
        QTest::newRow("fourth above replaces slot 2")
            << QVector<int>{10, 20, 30, 40} << QVector<int>{0, 1, 2, 2} << QVector<int>{10, 20, 40};
        QTest::newRow("fourth between replaces slot 1")
            << QVector<int>{10, 20, 30, 25} << QVector<int>{0, 1, 2, 1} << QVector<int>{10, 25, 30};
        // A pick equal to slot 0's or slot 2's index replaces slot 1, so the end it equals stays
        // and the middle is replaced.
        QTest::newRow("tie with slot 0 goes to slot 1")
            << QVector<int>{10, 20, 30, 10} << QVector<int>{0, 1, 2, 1} << QVector<int>{10, 10, 30};
        QTest::newRow("tie with slot 2 goes to slot 1")
            << QVector<int>{10, 20, 30, 30} << QVector<int>{0, 1, 2, 1} << QVector<int>{10, 30, 30};
    }

    void timeSelection()
    {
        QFETCH(QVector<int>, picks);
        QFETCH(QVector<int>, landing);
        QFETCH(QVector<int>, order);
        TimeSelection selection;
        QVector<int> results;
        for (int pick : picks)
            results.append(selection.insert(pick, 0, false));
        QCOMPARE(results, landing);
        QCOMPARE(pointIndices(selection), order);
    }

    void cursorIdsTravelWithTheirSlots()
    {
        TimeSelection selection;
        selection.setCursorId(selection.insert(30, 1, true), 7);
        QCOMPARE(selection.insert(10, 0, false), 0);
        QCOMPARE(selection.cursorIds(), (QVector<int>{-1, 7, -1}));
        QVERIFY(selection.at(1).is_cursor);
        QCOMPARE(selection.at(1).line_index, 1);

        // A moved cursor keeps its slot; the next insertion still swaps pairwise from
        // the end, so the stale pair is put right.
        selection.moveCursor(7, 5);
        QCOMPARE(pointIndices(selection), (QVector<int>{10, 5}));
        QCOMPARE(selection.insert(60, 0, false), 2);
        // The stale pair 10, 5 becomes 5, 10 and 60 follows, leaving id 7 in slot 0.
        QCOMPARE(pointIndices(selection), (QVector<int>{5, 10, 60}));
        QCOMPARE(selection.cursorIds(), (QVector<int>{7, -1, -1}));

        // A fourth pick lands on the cursor's slot and drops it.
        QCOMPARE(selection.insert(1, 0, false), 0);
        // Replacing the cursor's slot drops its id as well, so holdsCursor no longer finds 7.
        QVERIFY(!selection.holdsCursor(7));
        selection.clear();
        QCOMPARE(selection.count(), 0);
        // A cleared slot reports point index -1.
        QCOMPARE(selection.at(0).point_index, -1);
    }

    void planeSelection_data()
    {
        QTest::addColumn<QVector<double>>("picks");
        QTest::addColumn<QVector<int>>("landing");
        QTest::addColumn<QVector<double>>("order");
        // Two slots sorted by x; a third pick replaces the slot whose x is nearer, ties going to
        // slot 1: x 3 is 2 from both 1 and 5 and replaces 5.
        QTest::newRow("in order") << QVector<double>{1, 3} << QVector<int>{0, 1} << QVector<double>{1, 3};
        QTest::newRow("reversed") << QVector<double>{3, 1} << QVector<int>{0, 0} << QVector<double>{1, 3};
        QTest::newRow("third nearer slot 0")
            << QVector<double>{1, 5, 2} << QVector<int>{0, 1, 0} << QVector<double>{2, 5};
        QTest::newRow("third nearer slot 1")
            << QVector<double>{1, 5, 4} << QVector<int>{0, 1, 1} << QVector<double>{1, 4};
        QTest::newRow("tie goes to slot 1")
            << QVector<double>{1, 5, 3} << QVector<int>{0, 1, 1} << QVector<double>{1, 3};
        // x -2 is 3 from slot 0 and 7 from slot 1, so it replaces slot 0 and stays first.
        QTest::newRow("beyond both on the left")
            << QVector<double>{1, 5, -2} << QVector<int>{0, 1, 0} << QVector<double>{-2, 5};
    }

    void planeSelection()
    {
        QFETCH(QVector<double>, picks);
        QFETCH(QVector<int>, landing);
        QFETCH(QVector<double>, order);
        PlaneSelection selection;
        QVector<int> results;
        for (double pick : picks)
            results.append(selection.insert(0, pick, 0.0, false));
        QCOMPARE(results, landing);
        QCOMPARE(selection.count(), order.size());
        for (int slot = 0; slot < order.size(); ++slot) {
            QVERIFY(selection.at(slot).valid);
            QCOMPARE(selection.at(slot).x, order.at(slot));
        }
    }

    void cursorSlots_data()
    {
        // "a" adds a cursor, "rN" removes id N.
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QVector<int>>("added");
        QTest::addColumn<QVector<int>>("ids");
        // Ids equal slot positions. A removed id frees its slot to -1 unless it is last, which is
        // dropped; an add fills the lowest free slot, so after freeing 2 and then 1 the add takes
        // 1 and slot 2 stays free.
        QTest::newRow("appends") << "a a a" << QVector<int>{0, 1, 2} << QVector<int>{0, 1, 2};
        QTest::newRow("removing the middle frees its slot")
            << "a a a r1" << QVector<int>{0, 1, 2} << QVector<int>{0, -1, 2};
        QTest::newRow("a freed slot is reused")
            << "a a a r1 a" << QVector<int>{0, 1, 2, 1} << QVector<int>{0, 1, 2};
        QTest::newRow("lowest free slot first")
            << "a a a a r2 r1 a" << QVector<int>{0, 1, 2, 3, 1} << QVector<int>{0, 1, -1, 3};
        QTest::newRow("removing the last shrinks")
            << "a a a r2" << QVector<int>{0, 1, 2} << QVector<int>{0, 1};
        QTest::newRow("removing the only one") << "a r0 a" << QVector<int>{0, 0} << QVector<int>{0};
        // Ids of -1, past the end, and both int extremes leave the one-record list unchanged.
        QTest::newRow("bad ids change nothing")
            << "a r-1 r1 r2147483647 r-2147483648" << QVector<int>{0} << QVector<int>{0};
    }

    void cursorSlots()
    {
        QFETCH(QString, operations);
        QFETCH(QVector<int>, added);
        QFETCH(QVector<int>, ids);
        QVector<WaveCursor> list;
        QVector<int> results;
        for (const QString &op : operations.split(QLatin1Char(' '))) {
            if (op == QLatin1String("a"))
                results.append(addCursor(list, 5, -1, 0.5));
            else
                removeCursor(list, op.mid(1).toInt());
        }
        QCOMPARE(results, added);
        QCOMPARE(idsOf(list), ids);
    }

    void reusedSlotStartsFresh()
    {
        QVector<WaveCursor> list;
        addCursor(list, 1, -1, 0.0);
        addCursor(list, 2, 3, 0.0);
        addCursor(list, 3, -1, 0.0);
        // The middle record gets both hide flags and crossing channels before it is freed, so its
        // reuse must show none of them.
        list[1].hide_point = true;
        list[1].hide_text = true;
        list[1].crossing_channels = {0, 1};
        removeCursor(list, 1);
        QCOMPARE(addCursor(list, 7, -2, 1.5), 1);
        const WaveCursor &reused = list.at(1);
        QCOMPARE(reused.point_index, 7);
        QCOMPARE(reused.line_index, -2);
        QCOMPARE(reused.cursor_x, 1.5);
        QVERIFY(!reused.hide_point);
        QVERIFY(!reused.hide_text);
        QVERIFY(reused.crossing_channels.isEmpty());
        // Index 5 is past the three-record list; after freeing slot 0 that slot still exists for
        // cursorAt but is no longer live.
        QVERIFY(!liveCursorAt(list, 5));
        removeCursor(list, 0);
        QVERIFY(!liveCursorAt(list, 0));
        QVERIFY(cursorAt(list, 0));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Span is samples times unit a, with six significant digits, then the unit: 25 * 0.5 =
        // 12.5, 1234567 becomes 1.23457e+06, and -3 * 2 = -6.
        QTest::newRow("span with a unit") << spanText(25, 0.5, QStringLiteral("ms")) << "12.5ms";
        QTest::newRow("span without a unit") << spanText(40, 1.0, QString()) << "40";
        QTest::newRow("span, six significant digits")
            << spanText(1234567, 1.0, QStringLiteral("us")) << "1.23457e+06us";
        QTest::newRow("negative span") << spanText(-3, 2.0, QStringLiteral("s")) << "-6s";
        // Duty is the first count over the second as a percentage with four decimals; a zero
        // period gives inf and 0 / 0 gives nan.
        QTest::newRow("duty") << dutyText(40, 100) << "duty=40.0000%";
        QTest::newRow("duty of a zero period") << dutyText(40, 0) << "duty=inf%";
        QTest::newRow("duty, undefined") << dutyText(0, 0) << "duty=nan%";
        QTest::newRow("fixed") << fixedText(-4.0, 2) << "-4.00";
        // A negative digit count acts as zero, so 1.25 shows as 1; a huge count is cut to
        // kMaxDecimals, so 0.5 shows a 5 followed by kMaxDecimals - 1 zeros.
        QTest::newRow("fixed, negative digits") << fixedText(1.25, -3) << "1";
        QTest::newRow("fixed, absurd digits are capped")
            << fixedText(0.5, 100000000).section('.', 1)
            << QString(kMaxDecimals, QLatin1Char('0')).replace(0, 1, "5");
        // Each coordinate of a pair uses its own digit count; generalText of 5.0 prints no
        // fractional part.
        QTest::newRow("pair") << pairText(1.5, 2, -2.0, 3) << "(1.50,-2.000)";
        QTest::newRow("distance") << generalText(std::hypot(3.0, 4.0)) << "5";
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void effectiveDecimals_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("global");
        QTest::addColumn<int>("digits");
        // A positive channel setting n gives n - 1 digits, so 3 gives 2 and 1 gives 0; zero or a
        // negative setting falls back to the global count.
        QTest::newRow("own setting, one higher") << 3 << 6 << 2;
        QTest::newRow("own setting of no digits") << 1 << 6 << 0;
        QTest::newRow("zero defers") << 0 << 6 << 6;
        QTest::newRow("default defers") << -7 << 4 << 4;
    }

    void effectiveDecimals()
    {
        QFETCH(int, channel);
        QFETCH(int, global);
        QFETCH(int, digits);
        QCOMPARE(::effectiveDecimals(channel, global), digits);
    }

    void rowsWithoutCurve_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("lowerBand");
        QTest::addColumn<int>("row");
        // Font height 16, radius 6, an item 500 high.
        QTest::newRow("slot 0 above the bottom") << 0 << false << 488;
        // Slots 0 and 2 sit 2 * radius = 12 from the edge and slot 1 sits font height plus 6 *
        // radius = 52 from it: 500 - 12 = 488 and 500 - 52 = 448, or 12 and 52 from the top with
        // lowerBand. The 2-D row is 10 from the chosen edge.
        QTest::newRow("slot 1 further up") << 1 << false << 448;
        QTest::newRow("slot 2 above the bottom") << 2 << false << 488;
        QTest::newRow("slot 0 below the top") << 0 << true << 12;
        QTest::newRow("slot 1 further down") << 1 << true << 52;
    }

    void rowsWithoutCurve()
    {
        QFETCH(int, slot);
        QFETCH(bool, lowerBand);
        QFETCH(int, row);
        QCOMPARE(timeRowWithoutCurve(slot, style(lowerBand), 500.0), row);
        QCOMPARE(planeRowWithoutCurve(style(lowerBand), 500.0), lowerBand ? 10 : 490);
    }

    void timeMeasurement_data()
    {
        QTest::addColumn<QVector<TimePoint>>("points");
        QTest::addColumn<bool>("lowerBand");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("segments");
        QTest::addColumn<QStringList>("labels");
        // Font height 16, radius 6 (label gap 7), two decimals, ten pixels a character.
        QTest::newRow("one point") << QVector<TimePoint>{onCurve(100, 300, 1, 10)} << false << "ms" << 0
                                   << QStringList();
        // Rise arrow up x 100 from 300 to 100, then span arrow along row 100 to x 200, three lines
        // each. The 40-wide "10ms" is centred on x 150 (left 130) with top 100 - 7 - 16 = 77;
        // "4.00" ends 7 left of x 100 (left 53), centred on y 200 (top 192).
        QTest::newRow("rising: span above, rise left of x0")
            << QVector<TimePoint>{onCurve(100, 300, 1, 10), onCurve(200, 100, 5, 20)} << false << "ms" << 6
            << QStringList{"10ms@130,77", "4.00@53,192"};
        // Falling, the span label goes 7 below row 300 (top 307), and the 50-wide "-4.00" starts
        // at 100 - 7 - 50 = 43.
        QTest::newRow("falling: span below")
            << QVector<TimePoint>{onCurve(100, 100, 5, 10), onCurve(200, 300, 1, 20)} << false << "ms" << 6
            << QStringList{"10ms@130,307", "-4.00@43,192"};
        // Points without curves give only the span arrow on the second point's row: label top 448
        // - 7 - 16 = 425, or 52 + 7 = 59 below the row in the lower band.
        QTest::newRow("cursors without curves: span above the arrow")
            << QVector<TimePoint>{withoutCurve(100, 488, 10), withoutCurve(200, 448, 20)} << false << "ms"
            << 3 << QStringList{"10ms@130,425"};
        QTest::newRow("without curves over a histogram: span below")
            << QVector<TimePoint>{withoutCurve(100, 12, 10), withoutCurve(200, 52, 20)} << true << "ms" << 3
            << QStringList{"10ms@130,59"};
        // The period runs on the first point's row, labelled opposite the span (307 here, 77
        // below). The second rise compares the third value with the first, labelled 7 right of x
        // 1000; here it is 0, so no arrow, giving 9 segments against 12. The 130-wide duty label
        // sits 16 beyond the span label, centred on x 200.
        QTest::newRow("three points: period and duty")
            << QVector<TimePoint>{onCurve(0, 300, 1, 0), onCurve(400, 100, 5, 40), onCurve(1000, 300, 1, 100)}
            << false << "" << 9
            << QStringList{"40@190,77", "4.00@-47,192", "100@485,307", "0.00@1007,292",
                           "duty=40.0000%@135,61"};
        QTest::newRow("three points, span below: duty further below")
            << QVector<TimePoint>{onCurve(0, 100, 5, 0), onCurve(400, 300, 1, 40), onCurve(1000, 200, 3, 100)}
            << false << "" << 12
            << QStringList{"40@190,307", "-4.00@-57,192", "100@485,77", "-2.00@1007,142",
                           "duty=40.0000%@135,323"};
    }

    void timeMeasurement()
    {
        QFETCH(QVector<TimePoint>, points);
        QFETCH(bool, lowerBand);
        QFETCH(QString, unit);
        QFETCH(int, segments);
        QFETCH(QStringList, labels);
        const MeasureDrawing drawing = timeMeasure(points, style(lowerBand), 1.0, unit, 2, tenPerCharacter);
        QCOMPARE(drawing.arrows.size(), segments);
        QCOMPARE(labelsOf(drawing), labels);
    }

    void timeMeasurementArrows()
    {
        const MeasureDrawing drawing = timeMeasure({onCurve(100, 300, 1, 10), onCurve(200, 100, 5, 20)},
                                                   style(false), 1.0, "", 2, tenPerCharacter);
        // The rise arrow comes first, then the span arrow starting where the rise ends, each built
        // by arrow() with radius 6.
        QVector<QLine> expected = arrow(QPoint(100, 300), QPoint(100, 100), 6);
        expected += arrow(QPoint(100, 100), QPoint(200, 100), 6);
        QCOMPARE(drawing.arrows, expected);
    }

    void planeMeasurement_data()
    {
        QTest::addColumn<PlanePoint>("p0");
        QTest::addColumn<PlanePoint>("p1");
        QTest::addColumn<bool>("lowerBand");
        QTest::addColumn<int>("segments");
        QTest::addColumn<QStringList>("labels");
        // Across runs on p1's row, "3" centred on x 250 (left 245) with top 0 - 7 - 16 = -23; rise
        // "4" ends 7 left of x 100 (left 83), centred on y 200; distance "5" is placed at the
        // midpoint (250, 200). Seven lines: two arrows and the p0 to p1 line.
        QTest::newRow("3, 4 and 5") << PlanePoint{100, 400, 0, 0, false} << PlanePoint{400, 0, 3, 4, false}
                                    << false << 7 << QStringList{"3@245,-23", "4@83,192", "5@250,200"};
        // Falling, across on row 400 puts "3" 7 below at 407; the 20-wide "-4" starts at 73, and
        // the distance label is raised by its height to 184.
        QTest::newRow("falling: across below, distance raised")
            << PlanePoint{100, 0, 0, 4, false} << PlanePoint{400, 400, 3, 0, false} << false << 7
            << QStringList{"3@245,407", "-4@73,192", "5@250,184"};
        // With p1 a cursor point, only the across arrow is drawn besides the p0 to p1 line,
        // labelled 7 above row 490 (top 467) or 7 below row 10 (top 17) in the lower band.
        QTest::newRow("cursor point: across only")
            << PlanePoint{100, 400, 0, 0, false} << PlanePoint{400, 490, 3, 0, true} << false << 4
            << QStringList{"3@245,467"};
        QTest::newRow("cursor point over bars: across below")
            << PlanePoint{100, 400, 0, 0, false} << PlanePoint{400, 10, 3, 0, true} << true << 4
            << QStringList{"3@245,17"};
    }

    void planeMeasurement()
    {
        QFETCH(PlanePoint, p0);
        QFETCH(PlanePoint, p1);
        QFETCH(bool, lowerBand);
        QFETCH(int, segments);
        QFETCH(QStringList, labels);
        const MeasureDrawing drawing = planeMeasure(p0, p1, style(lowerBand), tenPerCharacter);
        QCOMPARE(drawing.arrows.size(), segments);
        // In every row the straight p0 to p1 line comes last.
        QCOMPARE(drawing.arrows.last(), QLine(p0.x, p0.y, p1.x, p1.y));
        QCOMPARE(labelsOf(drawing), labels);
    }
};

QTEST_APPLESS_MAIN(tst_OverlayGeometry)
#include "tst_overlaygeometry.moc"
