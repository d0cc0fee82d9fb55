/*
 * Exercises the marker overlay painter against a real data hub and waveform item. It draws into a
 * recording device whose paths, lines, rects and texts the tests read back. Each test builds a
 * Chart, which fills the hub, points the waveform at the hub and the painter at the waveform. It
 * then adds cursors or picks points through the painter and compares three things: the cursor
 * records the waveform holds, the painter's time and 2-D selections, and what paint() drew. Hover
 * state for 2-D mode reaches the waveform only through a frame report passed to applyFrame.
 */
#include "datahub.h"
#include "markerpainter.h"
#include "recordingdevice.h"
#include "ringbufferwave.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace {

constexpr int kSize = 200;
// The draw window covers samples 0 to 199, so the scale is 995 / 199 = 5 pixels per sample, and
// the x positions asserted below come out exact, such as 40 * 995 / 199 = 200 for sample 40.
constexpr int kWidth = 995; // sample i at x 5 * i
// With top 30 and bottom -10 over 400 pixels, each value unit is 10 pixels, so value v sits on row
// (30 - v) * 10.
constexpr int kHeight = 400;

// A chart of three channels holding 0, 10 and 20 in every sample, shown between 30 at
// the top and -10 at the bottom: rows 300, 200 and 100.
struct Chart
{
    // The waveform and painter hold pointers to the members above them; C++ destroys members in
    // reverse order, so the painter goes first, then the waveform, then the hub.
    DataHub hub;
    RingBufferWave wave;
    MarkerPainter marker;

    // Every channel gets size samples of one constant value, 10 * c, so a pick or marker reads the
    // same value at any index; only the first three channels get colours. The draw window stays at
    // 0..kSize-1 even when size is smaller, so the x scale is 5 pixels per sample in every test.
    explicit Chart(int channels = 3, int size = kSize)
    {
        hub.set_size(size);
        // Samples are written between lockDatas and unlockDatas, the same bracketing the intake
        // thread in pickAndPaintWhileSamplesArrive uses.
        hub.lockDatas();
        for (int k = 0; k < size; ++k) {
            QVector<float> values;
            for (int c = 0; c < channels; ++c)
                values.append(float(10 * c));
            hub.PutData(values, false);
        }
        hub.unlockDatas();
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
        for (int c = 0; c < channels && c < 3; ++c)
            hub.set_color(c, colors[c]);
        wave.set_datahub(&hub);
        wave.add_all_line();
        wave.set_draw_index_begin(0);
        wave.set_draw_index_end(kSize - 1);
        wave.set_top_value(30);
        wave.set_bottom_value(-10);
        // The painter reaches curves, window and cursor records only through this pointer;
        // withoutWaveformItem checks what happens when it is never set.
        marker.set_rbw_ptr(&wave);
        marker.setSize(QSizeF(kWidth, kHeight));
    }

    // Returns the recording device so callers can compare the drawn primitives; the QPainter ends
    // when this function returns, before the device is handed back.
    std::unique_ptr<RecordingDevice> paint()
    {
        auto device = std::make_unique<RecordingDevice>(kWidth, kHeight);
        QPainter painter(device.get());
        marker.paint(&painter);
        return device;
    }

    // The 2-D hover point, as a frame would leave it.
    void hover(bool found, int channel = 0, double x = 0.0, double y = 0.0, QPoint pixel = QPoint())
    {
        // The report hands back the waveform's own 2-D cursor list, so applying it changes the
        // hover point and leaves the cursors as they were; planeMarkers builds its own report when
        // crossings must change too.
        FrameReport report;
        report.cursors_updated = true;
        report.hover.found = found;
        report.hover.channel = channel;
        report.hover.x = x;
        report.hover.y = y;
        report.hover.pixel_x = pixel.x();
        report.hover.pixel_y = pixel.y();
        report.cursors2d = wave.cursors2d();
        wave.applyFrame(report);
    }
};

// Height of a 16-pixel Arial font on the same kind of device;
// cursorsWithoutCurveMeasureAlongTheEdge expects the edge row at this height plus 6 * radius from
// the edge.
int labelFontHeight()
{
    RecordingDevice device(10, 10);
    QPainter painter(&device);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    painter.setFont(font);
    return painter.fontMetrics().height();
}

// Dashed lines are the measurement arrows; leader lines are solid, which is how the tests count
// arrows apart from leaders.
QVector<DrawnLine> dashed(const QVector<DrawnLine> &lines)
{
    QVector<DrawnLine> found;
    for (const DrawnLine &line : lines) {
        if (line.pen.style() == Qt::DashLine)
            found.append(line);
    }
    return found;
}

// Everything an overlay keeps about its cursors, to see that nothing changed.
QString describe(const QVector<WaveCursor> &list)
{
    // Joins id, sample index, line index, x and both hide flags of every record, freed slots
    // included, so the string changes if any field of any slot changes.
    QString text;
    for (const WaveCursor &c : list) {
        text += QStringLiteral("%1:%2:%3:%4:%5:%6 ")
                    .arg(c.id)
                    .arg(c.point_index)
                    .arg(c.line_index)
                    .arg(c.cursor_x)
                    .arg(c.hide_point)
                    .arg(c.hide_text);
    }
    return text;
}

// Point indices of the filled time slots in slot order, which is ascending unless a selected
// cursor was moved afterwards.
QVector<int> selectedIndices(const MarkerPainter &marker)
{
    QVector<int> indices;
    for (int slot = 0; slot < marker.selection().count(); ++slot)
        indices.append(marker.selection().at(slot).point_index);
    return indices;
}

} // namespace

class tst_MarkerPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // HOME points into the temporary directory for the whole run, so anything written beneath
        // the home directory lands there and goes when home_ is removed.
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
    }

    void cursorRecords_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("time cursors") << 0;
        QTest::newRow("2-D cursors") << 1;
    }

    void cursorRecords()
    {
        QFETCH(int, type);
        Chart chart;
        MarkerPainter &m = chart.marker;
        // Both kinds follow the same id rules, so one body runs over whichever list the row picks;
        // the 2-D adder divides by 10 to get an x value, so 50 becomes x 5.0.
        QVector<WaveCursor> &list = type == 0 ? chart.wave.cursors() : chart.wave.cursors2d();
        auto add = [&](int at) { return type == 0 ? m.add_cursor(at) : m.add_cursor_f(at / 10.0); };
        auto remove = [&](int id) { type == 0 ? m.remove_cursor(id) : m.remove_cursor_f(id); };
        QCOMPARE(add(10), 0);
        QCOMPARE(add(20), 1);
        QCOMPARE(add(30), 2);
        QCOMPARE(list.at(1).line_index, -1);
        m.set_cursor_hide_point(1, true, type);
        m.set_cursor_hide_text(1, true, type);
        m.set_cursor_line_index(1, 2, type);
        QVERIFY(list.at(1).hide_point && list.at(1).hide_text);
        QCOMPARE(list.at(1).line_index, 2);

        // Removing a middle id keeps its slot with id -1, so later ids do not shift; the next add
        // reuses that slot with cleared flags and line index -1.
        remove(1);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(1).id, -1);
        QCOMPARE(add(50), 1);
        QVERIFY(!list.at(1).hide_point && !list.at(1).hide_text);
        QCOMPARE(list.at(1).line_index, -1);
        if (type == 0)
            QCOMPARE(list.at(1).point_index, 50);
        else
            QCOMPARE(list.at(1).cursor_x, 5.0);

        // Removing the last id shrinks the list from 3 to 2 instead of leaving a freed slot.
        remove(2);
        QCOMPARE(list.size(), 2);
        // The other kind's list is untouched.
        QVERIFY((type == 0 ? chart.wave.cursors2d() : chart.wave.cursors()).isEmpty());
    }

    void badCursorIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("-1") << -1;
        QTest::newRow("past the end") << 3;
        QTest::newRow("largest int") << std::numeric_limits<int>::max();
        QTest::newRow("smallest int") << std::numeric_limits<int>::min();
        QTest::newRow("freed slot") << 1;
    }

    void badCursorIds()
    {
        QFETCH(int, id);
        Chart chart;
        MarkerPainter &m = chart.marker;
        // Three records of each kind at samples 10, 20, 30 and x 0, 1, 2; freeing id 1 of each
        // gives the "freed slot" row something to hit.
        for (int k = 0; k < 3; ++k) {
            m.add_cursor(10 * (k + 1));
            m.add_cursor_f(k);
        }
        m.remove_cursor(1);
        m.remove_cursor_f(1);
        // One selection of each kind is made as well, so the checks below also show that bad calls
        // leave the selected ids alone.
        QVERIFY(m.select_cursor(0));
        QVERIFY(m.select_cursor2d(2));
        const QString time = describe(chart.wave.cursors());
        const QString plane = describe(chart.wave.cursors2d());

        // Kind 0 is time and 1 is 2-D; 2 and -1 are neither, so each bad id is tried with valid
        // and invalid kinds alike.
        for (int type : {0, 1, 2, -1}) {
            m.set_cursor_line_index(id, 0, type);
            m.set_cursor_hide_point(id, true, type);
            m.set_cursor_hide_text(id, true, type);
        }
        m.set_cursor_point_index(id, 77);
        m.set_cursor_cursor_x(id, 7.5);
        QVERIFY(!m.select_cursor(id));
        QVERIFY(!m.select_cursor2d(id));
        m.remove_cursor(id);
        m.remove_cursor_f(id);
        // A good id with an unknown kind changes nothing either.
        m.set_cursor_line_index(0, 1, 2);
        m.set_cursor_hide_point(0, true, 5);
        m.set_cursor_hide_text(0, true, -3);

        QCOMPARE(describe(chart.wave.cursors()), time);
        QCOMPARE(describe(chart.wave.cursors2d()), plane);
        // Three time slots and two 2-D slots are reported, -1 where empty; time cursor 0 and 2-D
        // cursor 2 each stay in slot 0.
        QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{0, -1, -1}));
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{2, -1}));
        // Painting must still complete with freed slots left in both lists.
        chart.paint();
    }

    void withoutWaveformItem()
    {
        MarkerPainter m;
        m.setSize(QSizeF(100, 100));
        // With no waveform pointer, every add and pick returns -1 and select_cursor returns false;
        // the calls that return nothing must simply return.
        QCOMPARE(m.add_cursor(3), -1);
        QCOMPARE(m.add_cursor_f(3.0), -1);
        m.remove_cursor(0);
        m.set_cursor_point_index(0, 1);
        QCOMPARE(m.select_point(), -1);
        QCOMPARE(m.select_point(5, 0), -1);
        QVERIFY(!m.select_cursor(0));
        QCOMPARE(m.select_point2d(), -1);
        RecordingDevice device(100, 100);
        QPainter painter(&device);
        m.paint(&painter);
        QVERIFY(device.paths().isEmpty() && device.lines().isEmpty() && device.texts().isEmpty());
    }

    void removingSelectedCursorClearsItsKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("time cursors") << 0;
        QTest::newRow("2-D cursors") << 1;
    }

    void removingSelectedCursorClearsItsKind()
    {
        QFETCH(int, type);
        Chart chart;
        MarkerPainter &m = chart.marker;
        // Time cursors at samples 10, 50, 90, 130 and 2-D cursors at x 0, 1, 2, 3; each id equals
        // its loop counter.
        for (int k = 0; k < 4; ++k) {
            m.add_cursor(10 + 40 * k);
            m.add_cursor_f(k);
        }
        // Selecting ids 0..2 fills all three time slots in order, while the third 2-D pick must
        // replace one of only two 2-D slots.
        for (int id = 0; id < 3; ++id) {
            QVERIFY(m.select_cursor(id));
            QVERIFY(m.select_cursor2d(id));
        }
        QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{0, 1, 2}));
        // The third 2-D pick replaced the nearer of x 0 and x 1.
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{0, 2}));

        // An unselected cursor goes without touching the selection.
        type == 0 ? m.remove_cursor(3) : m.remove_cursor_f(1);
        QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{0, 1, 2}));
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{0, 2}));

        // Removing a selected cursor empties every slot of its kind, not only its own, and the
        // other kind's selection is untouched.
        type == 0 ? m.remove_cursor(1) : m.remove_cursor_f(2);
        if (type == 0) {
            QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{-1, -1, -1}));
            QCOMPARE(m.selection().count(), 0);
            QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{0, 2}));
        } else {
            QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{-1, -1}));
            QCOMPARE(m.selection2d().count(), 0);
            QVERIFY(!m.selection2d().at(0).valid);
            QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{0, 1, 2}));
        }
    }

    void editsReachTheSelection()
    {
        Chart chart;
        MarkerPainter &m = chart.marker;
        // A time cursor at sample 50 and a 2-D cursor at x 2.0, both with line index -1.
        m.add_cursor(50, -1);
        m.add_cursor_f(2.0, -1);
        QVERIFY(m.select_cursor(0));
        // Sample 20 on channel 1 sorts before the cursor's 50, so it takes slot 0 and the cursor
        // moves to slot 1, which is why its id shows second.
        QCOMPARE(m.select_point(20, 1), 0);
        QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{-1, 0, -1}));
        m.set_cursor_point_index(0, 5);
        m.set_cursor_line_index(0, 2);
        // The moved cursor keeps its slot.
        QCOMPARE(selectedIndices(m), (QVector<int>{20, 5}));
        QCOMPARE(m.selection().at(1).line_index, 2);
        QCOMPARE(m.selection().at(0).line_index, 1);

        QVERIFY(m.select_cursor2d(0));
        // In 2-D the new x and line index likewise reach the selected cursor's slot, and the slot
        // stays marked as a cursor.
        m.set_cursor_cursor_x(0, 4.5);
        m.set_cursor_line_index(0, 1, 1);
        QCOMPARE(m.selection2d().at(0).x, 4.5);
        QCOMPARE(m.selection2d().at(0).line_index, 1);
        QVERIFY(m.selection2d().at(0).is_cursor);
    }

    void pointerPicks_data()
    {
        QTest::addColumn<double>("mouseIndex");
        QTest::addColumn<double>("mouseY");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QVector<int>>("indices");
        QTest::addColumn<int>("line");
        // 150 on channel 0 is already selected; channel rows are 300, 200 and 100.
        QTest::newRow("on channel 1") << 40.7 << 203.0 << -1 << 0 << QVector<int>{40, 150} << 1;
        // The default circle radius is 6, so y 194 is exactly 6 from channel 1's row 200 and still
        // picks it, while 193 is 7 away and clears the selection; indices 40.7 and 40.0 both pick
        // sample 40. A channel whose curve is hidden is still picked at its row.
        QTest::newRow("at the radius") << 40.0 << 194.0 << -1 << 0 << QVector<int>{40, 150} << 1;
        QTest::newRow("hidden curves count") << 160.0 << 100.0 << 2 << 1 << QVector<int>{150, 160} << 2;
        QTest::newRow("just beyond the radius clears") << 40.0 << 193.0 << -1 << -1 << QVector<int>{} << -1;
        // An index outside the data (below 0, at kSize, or NaN) is refused: select_point returns
        // -1 yet the earlier pick at 150 stays, unlike a miss beside the curves, which clears.
        QTest::newRow("before the data: refused") << -0.5 << 200.0 << -1 << -1 << QVector<int>{150} << 0;
        QTest::newRow("past the data: refused")
            << double(kSize) << 200.0 << -1 << -1 << QVector<int>{150} << 0;
        QTest::newRow("undefined index: refused")
            << std::numeric_limits<double>::quiet_NaN() << 200.0 << -1 << -1 << QVector<int>{150} << 0;
    }

    void pointerPicks()
    {
        QFETCH(double, mouseIndex);
        QFETCH(double, mouseY);
        QFETCH(int, hidden);
        QFETCH(int, slot);
        QFETCH(QVector<int>, indices);
        QFETCH(int, line);
        Chart chart;
        if (hidden >= 0)
            chart.hub.set_if_draws(hidden, false);
        // The pick at 150 on channel 0 fills slot 0 first, so each row shows where the next pick
        // lands relative to it: 40 before, 160 after.
        QCOMPARE(chart.marker.select_point(150, 0), 0);
        chart.marker.set_mouse_index(mouseIndex);
        chart.wave.set_mouse_y_pixel(mouseY);
        QCOMPARE(chart.marker.select_point(), slot);
        QCOMPARE(selectedIndices(chart.marker), indices);
        if (!indices.isEmpty())
            QCOMPARE(chart.marker.selection().at(qMax(slot, 0)).line_index, line);
    }

    void indexPicks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QVector<int>>("indices");
        QTest::newRow("before") << 40 << 0 << QVector<int>{40, 150};
        QTest::newRow("newest sample") << kSize - 1 << 1 << QVector<int>{150, kSize - 1};
        QTest::newRow("negative clears") << -5 << -1 << QVector<int>{};
        QTest::newRow("past the store clears") << kSize << -1 << QVector<int>{};
    }

    void indexPicks()
    {
        QFETCH(int, index);
        QFETCH(int, slot);
        QFETCH(QVector<int>, indices);
        Chart chart;
        chart.marker.select_point(150, 0);
        QCOMPARE(chart.marker.select_point(index, 2, false), slot);
        QCOMPARE(selectedIndices(chart.marker), indices);
    }

    void planePicks()
    {
        Chart chart;
        MarkerPainter &m = chart.marker;
        chart.wave.set_two_d_mode(true);
        // The hover at x 3 on channel 1 fills slot 0; the hover at x 1 sorts before it, so it also
        // returns slot 0 and pushes x 3 with its y 4 into slot 1.
        chart.hover(true, 1, 3.0, 4.0);
        QCOMPARE(m.select_point2d(), 0);
        chart.hover(true, 2, 1.0, 2.0);
        QCOMPARE(m.select_point2d(), 0);
        QCOMPARE(m.selection2d().count(), 2);
        QCOMPARE(m.selection2d().at(0).line_index, 2);
        QCOMPARE(m.selection2d().at(1).x, 3.0);
        QCOMPARE(m.selection2d().at(1).y, 4.0);

        // Clicking a cursor selects the cursor's own x even while a curve is hovered.
        QCOMPARE(m.add_cursor_f(2.5, -2), 0);
        // The cursor's x 2.5 is 0.5 from slot 1's x 3 and 1.5 from slot 0's x 1, so it replaces
        // slot 1 and its id shows second.
        QVERIFY(m.select_cursor2d(0));
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{-1, 0}));
        QCOMPARE(m.selection2d().at(1).x, 2.5);
        QVERIFY(m.selection2d().at(1).is_cursor);

        // A double click away from every curve clears.
        chart.hover(false);
        // With no hover found, select_point2d returns -1 and empties both 2-D slots, the selected
        // cursor's included.
        QCOMPARE(m.select_point2d(), -1);
        QCOMPARE(m.selection2d().count(), 0);
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{-1, -1}));
    }

    void cursorMarkers_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("pointIndex");
        QTest::addColumn<bool>("hidePoint");
        QTest::addColumn<bool>("hideText");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<double>("mouseY");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("circles");
        QTest::addColumn<int>("radius");
        // Channel 1 shows two digits, the others the hub's six.
        const QStringList all{"0.000000", "10.00", "20.000000"};
        // Line -1 marks every shown curve, -2 only the curve near the pointer, and N channel N
        // alone; a mouse y of -1e4 keeps the pointer far from every row.
        QTest::newRow("All: one per shown curve")
            << -1 << 40 << false << false << -1 << -1e4 << all << 3 << 6;
        QTest::newRow("All skips a hidden curve")
            << -1 << 40 << false << false << 1 << -1e4 << QStringList{"0.000000", "20.000000"} << 2 << 6;
        QTest::newRow("None: the curve at the pointer")
            << -2 << 40 << false << false << -1 << 203.0 << QStringList{"10.00"} << 1 << 6;
        // With radius 60, y 150 is 50 from channel 1's row 200 and also 50 from channel 2's row
        // 100, yet only channel 1, the earlier channel, gets a marker.
        QTest::newRow("None: only the first curve near the pointer")
            << -2 << 40 << false << false << -1 << 150.0 << QStringList{"10.00"} << 1 << 60;
        QTest::newRow("None: nothing away from the curves")
            << -2 << 40 << false << false << -1 << 250.0 << QStringList() << 0 << 6;
        QTest::newRow("one channel") << 2 << 40 << false << false << -1 << -1e4 << QStringList{"20.000000"}
                                     << 1 << 6;
        QTest::newRow("one hidden channel")
            << 2 << 40 << false << false << 2 << -1e4 << QStringList() << 0 << 6;
        QTest::newRow("a channel the hub lacks")
            << 9 << 40 << false << false << -1 << -1e4 << QStringList() << 0 << 6;
        // hide_point drops both circles and labels, while hide_text keeps the three circles and
        // drops only the labels.
        QTest::newRow("hide_point") << -1 << 40 << true << false << -1 << -1e4 << QStringList() << 0 << 6;
        QTest::newRow("hide_text") << -1 << 40 << false << true << -1 << -1e4 << QStringList() << 3 << 6;
        // Sample -3 is before the draw window; sample kSize is past the stored data even though
        // the widened window reaches it.
        QTest::newRow("before the window")
            << -1 << -3 << false << false << -1 << -1e4 << QStringList() << 0 << 6;
        QTest::newRow("past the store")
            << -1 << kSize << false << false << -1 << -1e4 << QStringList() << 0 << 6;
    }

    void cursorMarkers()
    {
        QFETCH(int, line);
        QFETCH(int, pointIndex);
        QFETCH(bool, hidePoint);
        QFETCH(bool, hideText);
        QFETCH(int, hidden);
        QFETCH(double, mouseY);
        QFETCH(QStringList, labels);
        QFETCH(int, circles);
        QFETCH(int, radius);
        Chart chart;
        chart.marker.set_circle_radius(radius);
        // The window reaches past the store, so only the store bounds that row.
        if (pointIndex >= kSize)
            chart.wave.set_draw_index_end(kSize + 50);
        chart.hub.set_decimal(1, 3);
        if (hidden >= 0)
            chart.hub.set_if_draws(hidden, false);
        chart.wave.set_mouse_y_pixel(mouseY);
        MarkerPainter &m = chart.marker;
        // Called with two arguments, the hide setters act on time cursors, which is the kind
        // add_cursor made.
        const int id = m.add_cursor(pointIndex, line);
        m.set_cursor_hide_point(id, hidePoint);
        m.set_cursor_hide_text(id, hideText);
        const auto device = chart.paint();
        QCOMPARE(device->textList(), labels);
        QCOMPARE(device->paths().size(), circles);
        // Each circle is 2 * radius wide and centred at x 5 * pointIndex; its row gives back the
        // channel, (300 - y) / 100, and the pen must carry that channel's hub colour at width 1.
        for (const DrawnPath &circle : device->paths()) {
            QCOMPARE(circle.bounds.width(), 2.0 * radius);
            QCOMPARE(circle.bounds.center().x(), 5.0 * pointIndex);
            const int channel = int(std::lround((300 - circle.bounds.center().y()) / 100));
            QCOMPARE(circle.pen.color(), chart.hub.color(channel));
            QCOMPARE(circle.pen.widthF(), 1.0);
        }
        // Every label hangs on a leader line in its marker's colour.
        QCOMPARE(device->lines().size(), labels.size());
    }

    void valueLabelsSitOnPlates_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<int>("plates");
        QTest::newRow("a plate behind each label") << QColor(1, 2, 3, 200) << 3;
        QTest::newRow("a transparent background draws none") << QColor(Qt::transparent) << 0;
    }

    void valueLabelsSitOnPlates()
    {
        QFETCH(QColor, background);
        QFETCH(int, plates);
        Chart chart;
        chart.marker.set_label_background(background);
        chart.marker.set_label_color(QColor(250, 240, 230));
        // A cursor at sample 40 on every curve gives three value labels, at rows 300, 200 and 100.
        chart.marker.add_cursor(40, -1);
        const auto device = chart.paint();
        QCOMPARE(device->texts().size(), 3);
        QCOMPARE(device->rects().size(), plates);
        // Rects and texts are recorded in the same order, so plate i belongs to label i; the plate
        // must enclose the point one pixel above the text's baseline and start left of it.
        for (int i = 0; i < device->rects().size(); ++i) {
            const DrawnRect &plate = device->rects().at(i);
            QCOMPARE(plate.brush.color(), background);
            const DrawnText &text = device->texts().at(i);
            QVERIFY2(plate.rect.contains(text.baseline - QPointF(0, 1)), qPrintable(text.text));
            QVERIFY(plate.rect.left() < text.baseline.x());
            // Outlined in the channel's colour, the text in the label colour.
            const int channel = int(std::lround((300 - plate.rect.center().y()) / 100));
            QCOMPARE(plate.pen.color(), chart.hub.color(channel));
            QCOMPARE(text.pen.color(), QColor(250, 240, 230));
        }
        // Without a plate the text keeps the channel's colour.
        if (plates == 0)
            QCOMPARE(device->texts().first().pen.color(), chart.hub.color(0));
    }

    void hoverMarker()
    {
        Chart chart;
        // Index 40.9 lands on sample 40 (x 200) and y 101 is one pixel from channel 2's row 100,
        // so a single marker with channel 2's value is drawn with no cursor or selection present.
        chart.marker.set_mouse_index(40.9);
        chart.wave.set_mouse_y_pixel(101);
        const auto device = chart.paint();
        QCOMPARE(device->textList(), QStringList{"20.000000"});
        QCOMPARE(device->paths().size(), 1);
        QCOMPARE(device->paths().first().bounds.center(), QPointF(200, 100));
    }

    void planeMarkers()
    {
        Chart chart;
        chart.wave.set_two_d_mode(true);
        MarkerPainter &m = chart.marker;
        m.add_cursor_f(1.0);
        m.add_cursor_f(2.0);
        m.add_cursor_f(3.0);
        // Cursor 1 hides its point and cursor 2 its text, both as 2-D cursors (kind 1).
        m.set_cursor_hide_point(1, true, 1);
        m.set_cursor_hide_text(2, true, 1);
        QVector<WaveCursor> crossings = chart.wave.cursors2d();
        // Every cursor gets the same two crossings: pixel (100, 50) on channel 0 with y 2.0, and
        // (100, 150) on channel 2 with y -1.5, so the output follows from these numbers alone.
        for (WaveCursor &c : crossings) {
            c.crossing_x_pixels = {100, 100};
            c.crossing_y_pixels = {50, 150};
            c.crossing_x_values = {c.cursor_x, c.cursor_x};
            c.crossing_y_values = {2.0, -1.5};
            c.crossing_channels = {0, 2};
        }
        // A record whose lists disagree in length is read only as far as all reach.
        crossings[2].crossing_channels = {1};
        // Besides the edited crossings, the report carries a hover on channel 1 at (0.25, 10)
        // shown at pixel (300, 200).
        FrameReport report;
        report.cursors_updated = true;
        report.cursors2d = crossings;
        report.hover.found = true;
        report.hover.channel = 1;
        report.hover.x = 0.25;
        report.hover.y = 10.0;
        report.hover.pixel_x = 300;
        report.hover.pixel_y = 200;
        chart.wave.applyFrame(report);
        // Channel 0's setting 2 gives one decimal, so its crossing reads "2.0" while x and channel
        // 2 keep six.
        chart.hub.set_decimal(0, 2);

        const auto device = chart.paint();
        // Texts: the hover label, then cursor 0's two crossings; hidden-point cursor 1 adds
        // nothing and cursor 2 only a circle. Paths: hover (green), cursor 0's two (the second
        // blue), then cursor 2's one crossing on channel 1 (green).
        QCOMPARE(device->textList(),
                 (QStringList{"(0.250000,10.000000)", "(1.000000,2.0)", "(1.000000,-1.500000)"}));
        QCOMPARE(device->paths().size(), 1 + 2 + 1);
        QCOMPARE(device->paths().at(0).pen.color(), QColor(Qt::green));
        QCOMPARE(device->paths().at(1).bounds.center(), QPointF(100, 50));
        QCOMPARE(device->paths().at(2).pen.color(), QColor(Qt::blue));
        QCOMPARE(device->paths().at(3).pen.color(), QColor(Qt::green));
    }

    void timeMeasurement()
    {
        Chart chart;
        MarkerPainter &m = chart.marker;
        m.set_measure_color(Qt::magenta);
        chart.wave.set_unit_a(1.0);
        chart.wave.set_unit_text(QString());
        // Picks at 0, 100 and 40 on channel 0 end up sorted as 0, 40, 100, giving a span of 40, a
        // period of 100 and a duty of 40 / 100, with unit a 1 and no unit text.
        m.select_point(0, 0);
        m.select_point(100, 0);
        m.select_point(40, 0);
        QCOMPARE(selectedIndices(m), (QVector<int>{0, 40, 100}));
        const auto device = chart.paint();
        const QStringList texts = device->textList();
        for (const char *text : {"40", "100", "duty=40.0000%"})
            QVERIFY2(texts.contains(QLatin1String(text)), qPrintable(texts.join('|')));
        // Each point gets its forced marker with its value; both rises are 0.
        QCOMPARE(texts.count("0.000000"), 3 + 2);
        QCOMPARE(device->paths().size(), 3);
        // Every dashed line belongs to a measurement arrow and must use the measure colour with
        // round caps.
        const QVector<DrawnLine> arrows = dashed(device->lines());
        QVERIFY(!arrows.isEmpty());
        for (const DrawnLine &arrow : arrows) {
            QCOMPARE(arrow.pen.color(), QColor(Qt::magenta));
            QCOMPARE(arrow.pen.capStyle(), Qt::RoundCap);
        }
    }

    void cursorsWithoutCurveMeasureAlongTheEdge_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::newRow("bottom edge") << false;
        QTest::newRow("top edge over a histogram") << true;
    }

    void cursorsWithoutCurveMeasureAlongTheEdge()
    {
        QFETCH(bool, histogram);
        Chart chart;
        chart.wave.set_if_draw_histog(histogram);
        chart.wave.set_unit_a(0.5);
        chart.wave.set_unit_text(QStringLiteral("ms"));
        MarkerPainter &m = chart.marker;
        // A cursor at 10 on every curve and one at 60 with line -2, selected into slots 0 and 1;
        // the measurement between them runs along an edge row.
        m.select_cursor(m.add_cursor(10, -1));
        m.select_cursor(m.add_cursor(60, -2));
        const auto device = chart.paint();
        // The cursors' own markers carry the values; the measurement adds no circle.
        QCOMPARE(device->paths().size(), 3);
        const QVector<DrawnLine> arrows = dashed(device->lines());
        // Three dashed lines make one span arrow: a shaft and two head wings.
        QCOMPARE(arrows.size(), 3);
        // Slot 1's row sits font height plus six radii from the edge: from the bottom normally,
        // from the top over a histogram, matching timeRowWithoutCurve in the geometry tests.
        const int fromEdge = labelFontHeight() + 6 * 6;
        const int row = histogram ? fromEdge : kHeight - fromEdge;
        // The shaft runs from sample 10 (x 50) to sample 60 (x 300); 50 samples * 0.5 gives 25,
        // with unit ms.
        QCOMPARE(arrows.first().line, QLineF(50, row, 300, row));
        QVERIFY(device->textList().contains(QLatin1String("25ms")));
        const DrawnText span = device->texts().last();
        QCOMPARE(span.text, QStringLiteral("25ms"));
        // The span label is drawn last, above the arrow near the bottom and below it near the top.
        QCOMPARE(span.baseline.y() < row, !histogram);
    }

    void planeMeasurement()
    {
        Chart chart;
        chart.wave.set_two_d_mode(true);
        chart.wave.set_axis_x_begin(-5);
        chart.wave.set_axis_x_end(5);
        MarkerPainter &m = chart.marker;
        // Two picks on channel 0 at (0, 0) and (3, 4); clearing the hover before painting keeps a
        // hover label out of the texts.
        chart.hover(true, 0, 0.0, 0.0);
        m.select_point2d();
        chart.hover(true, 0, 3.0, 4.0);
        m.select_point2d();
        chart.hover(false);
        const auto device = chart.paint();
        // After the two point labels come across 3, rise 4 and distance 5; the dashed lines are
        // two arrows of shaft and two wings plus the straight distance line.
        QCOMPARE(device->textList(),
                 (QStringList{"(0.000000,0.000000)", "(3.000000,4.000000)", "3", "4", "5"}));
        QCOMPARE(dashed(device->lines()).size(), 3 + 3 + 1);
    }

    void nothingDrawn_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("wave");
        QTest::newRow("no channels") << 0 << kSize << true;
        QTest::newRow("no samples") << 3 << 0 << true;
        QTest::newRow("curves switched off") << 3 << kSize << false;
    }

    void nothingDrawn()
    {
        QFETCH(int, channels);
        QFETCH(int, size);
        QFETCH(bool, wave);
        // Each row removes one thing drawing needs (channels, samples, or curve drawing), while a
        // cursor, a hover index and two picks are still set up.
        Chart chart(channels, size);
        chart.wave.set_if_draw_wave(wave);
        chart.marker.add_cursor(40, -1);
        chart.marker.set_mouse_index(40);
        chart.marker.select_point(10, 0);
        chart.marker.select_point(20, 0);
        const auto device = chart.paint();
        QVERIFY(device->paths().isEmpty());
        QVERIFY(device->lines().isEmpty());
        QVERIFY(device->texts().isEmpty());
    }

    // The link threads write the store while the user picks and frames repaint.
    void pickAndPaintWhileSamplesArrive()
    {
        Chart chart;
        MarkerPainter &m = chart.marker;
        m.add_cursor(40, -1);
        // Index 60 at y 200 sits on channel 1's row, and the intake thread writes the same
        // constant values, so every pick must hit however far the store has moved.
        m.set_mouse_index(60);
        chart.wave.set_mouse_y_pixel(200);
        std::atomic<bool> stop{false};
        std::thread intake([&chart, &stop] {
            const QVector<float> values{0.0f, 10.0f, 20.0f};
            while (!stop.load()) {
                chart.hub.lockDatas();
                chart.hub.PutData(values, false);
                chart.hub.unlockDatas();
            }
        });
        int hits = 0;
        for (int round = 0; round < 200; ++round)
            hits += m.select_point() >= 0;
        for (int round = 0; round < 50; ++round)
            chart.paint();
        // The thread is stopped and joined before the count is checked, so no write runs while
        // chart is destroyed.
        stop = true;
        intake.join();
        QCOMPARE(hits, 200);
    }

    void documentsCallWithDefaults()
    {
        // Registers the painter under the module name the document imports.
        qmlRegisterType<MarkerPainter>("mine.qt.MarkerPainter", 1, 0, "MarkerPainter");
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\n"
                          "import mine.qt.MarkerPainter 1.0\n"
                          "MarkerPainter {\n"
                          "    function run() {\n"
                          "        var first = add_cursor(30);\n"
                          "        var second = add_cursor(60);\n"
                          "        set_cursor_line_index(second);\n"
                          "        set_cursor_hide_point(first, true);\n"
                          "        select_cursor(second);\n"
                          "        select_point(10);\n"
                          "        return get_selected_cursor_id();\n"
                          "    }\n"
                          "}\n",
                          QUrl());
        Chart chart;
        // The object is created before the waveform is attached through the rbw_ptr property;
        // run() is invoked only after that.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(object->setProperty("rbw_ptr", QVariant::fromValue(&chart.wave)));
        QVariant ids;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, ids)));
        // add_cursor(30) and add_cursor(60) give ids 0 and 1; selecting cursor 1 takes slot 0,
        // then the pick at 10 sorts before 60 and pushes the cursor into slot 1.
        QCOMPARE(ids.value<QVector<int>>(), (QVector<int>{-1, 1, -1}));
        const QVector<WaveCursor> &cursors = chart.wave.cursors();
        QCOMPARE(cursors.size(), 2);
        QVERIFY(cursors.at(0).hide_point);
        // Called with only an id, set_cursor_line_index leaves line index -1;
        // set_cursor_hide_point with two arguments acts on the time cursor.
        QCOMPARE(cursors.at(1).line_index, -1);
        // The properties report their defaults: radius 6 and pure green for measurements.
        QCOMPARE(object->property("circle_radius").toInt(), 6);
        QCOMPARE(object->property("measure_color").value<QColor>(), QColor(0, 255, 0));
    }

    void paintsIntoAnImage()
    {
        Chart chart;
        chart.marker.add_cursor(40, 0);
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            chart.marker.paint(&painter);
        }
        // The circle around (200, 300) has radius 6; its centre stays clear.
        QRgb strongest = 0;
        // The ring passes x 206, six right of the centre; the strongest pixel of the 3 x 3 block
        // around it must be mostly opaque and red, channel 0's colour.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QRgb pixel = image.pixel(206 + dx, 300 + dy);
                if (qAlpha(pixel) > qAlpha(strongest))
                    strongest = pixel;
            }
        }
        QVERIFY(qAlpha(strongest) > 100);
        QVERIFY(qRed(strongest) > 200 && qGreen(strongest) < 50 && qBlue(strongest) < 50);
        // Only the outline is drawn, so the centre keeps the transparent fill.
        QCOMPARE(qAlpha(image.pixel(200, 300)), 0);
    }

private:
    // Temporary home for the run, created with the test object and removed when it is destroyed.
    QTemporaryDir home_;
};

QTEST_MAIN(tst_MarkerPainter)
#include "tst_markerpainter.moc"
