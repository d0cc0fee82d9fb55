/*
 * Drives MarkerPainter through a Chart fixture the way QML documents do. The tests add, edit,
 * select and remove time and 2-D cursors, pick points by pointer, by index and by hover, and check
 * the selection each step leaves behind. Each test builds its own Chart, so cursors and selections
 * never carry over between tests or rows. Data-driven rows run one body for both cursor kinds by
 * routing calls through small lambdas keyed on type 0 or 1. Results are read back from
 * chart.wave's cursor lists and from the painter's selection getters.
 */
#include "markerchart.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>

// The marker painter's cursors and picks, as the chart's documents drive them.
class tst_MarkerCursors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Points HOME at a fresh temporary directory before any test runs, so anything read or
        // written under the home directory goes to a throwaway location. QVERIFY stops the run if
        // that directory could not be made.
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
        // This binds a reference, not a copy, so later checks see the records as the painter
        // changes them. Type 0 selects the time list and 1 selects the 2-D list.
        QVector<WaveCursor> &list = type == 0 ? chart.wave.cursors() : chart.wave.cursors2d();
        // Time cursors take an integer sample index and 2-D cursors take an x value. Dividing by
        // 10 maps the same arguments 10, 20, 30 and 50 onto x 1.0, 2.0, 3.0 and 5.0 for the second
        // kind.
        auto add = [&](int at) { return type == 0 ? m.add_cursor(at) : m.add_cursor_f(at / 10.0); };
        auto remove = [&](int id) { type == 0 ? m.remove_cursor(id) : m.remove_cursor_f(id); };
        // The chart shows the overlay only while it marks something.
        QSignalSpy marking(&m, &MarkerPainter::marking_changed);
        QVERIFY(!m.marking());
        // Ids are handed out from 0 in the order cursors are added. The first cursor turns marking
        // on and emits marking_changed.
        QCOMPARE(add(10), 0);
        QVERIFY(m.marking());
        QCOMPARE(add(20), 1);
        QCOMPARE(add(30), 2);
        // A new cursor starts with line_index -1, the value the drawing tests use to mean every
        // shown curve.
        QCOMPARE(list.at(1).line_index, -1);
        // The third argument picks which list to edit: 0 for time cursors, 1 for 2-D cursors.
        m.set_cursor_hide_point(1, true, type);
        m.set_cursor_hide_text(1, true, type);
        m.set_cursor_line_index(1, 2, type);
        QVERIFY(list.at(1).hide_point && list.at(1).hide_text);
        QCOMPARE(list.at(1).line_index, 2);

        // Removing a middle cursor leaves a tombstone. Its slot stays in place with id -1, so the
        // other cursors keep their positions.
        remove(1);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(1).id, -1);
        // The next add reuses the freed slot 1. It resets hide flags and line_index rather than
        // inheriting the removed cursor's edits, and stores the new position (index 50, or x 5.0).
        QCOMPARE(add(50), 1);
        QVERIFY(!list.at(1).hide_point && !list.at(1).hide_text);
        QCOMPARE(list.at(1).line_index, -1);
        if (type == 0)
            QCOMPARE(list.at(1).point_index, 50);
        else
            QCOMPARE(list.at(1).cursor_x, 5.0);

        // Removing the last slot shrinks the list instead of leaving a tombstone, so the size
        // drops from 3 to 2.
        remove(2);
        QCOMPARE(list.size(), 2);
        remove(0);
        remove(1);
        QVERIFY(!m.marking());
        // Only changes of state emit marking_changed. The adds of ids 1, 2 and the reused 1 stay
        // silent, leaving the first add and this final clear as the two emissions.
        QCOMPARE(marking.count(), 2);
        // A hover index alone is enough to turn marking back on, with no cursor at all.
        m.set_mouse_index(12.0);
        QVERIFY(m.marking());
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
        // Builds three cursors of each kind, frees slot 1 in both, and selects one of each. The
        // data rows then probe negative ids, the end, extreme ints and a tombstoned slot against a
        // state that is not empty.
        for (int k = 0; k < 3; ++k) {
            m.add_cursor(10 * (k + 1));
            m.add_cursor_f(k);
        }
        m.remove_cursor(1);
        m.remove_cursor_f(1);
        QVERIFY(m.select_cursor(0));
        QVERIFY(m.select_cursor2d(2));
        // Snapshots both lists as text, so the final compare catches a change to any field a bad
        // id might touch.
        const QString time = describe(chart.wave.cursors());
        const QString plane = describe(chart.wave.cursors2d());

        // Kinds 0 and 1 name the real lists, while 2 and -1 are out of range; every combination
        // must be ignored.
        for (int type : {0, 1, 2, -1}) {
            m.set_cursor_line_index(id, 0, type);
            m.set_cursor_hide_point(id, true, type);
            m.set_cursor_hide_text(id, true, type);
        }
        m.set_cursor_point_index(id, 77);
        m.set_cursor_cursor_x(id, 7.5);
        // Selecting by a bad id fails rather than clamping, and removing by one is a no-op. The
        // largest and smallest ints must not wrap into a valid slot.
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
        // Time selection has three slots and 2-D selection has two, with unused slots reading -1.
        // The earlier picks survive every rejected call.
        QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{0, -1, -1}));
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{2, -1}));
        // Painting afterwards must still work with the tombstones and selections in place.
        chart.paint();
    }

    void withoutWaveformItem()
    {
        // A bare painter has no waveform item attached, so every call degrades. Adds return -1,
        // picks return -1 or false, and paint records nothing.
        MarkerPainter m;
        m.setSize(QSizeF(100, 100));
        QCOMPARE(m.add_cursor(3), -1);
        QCOMPARE(m.add_cursor_f(3.0), -1);
        m.remove_cursor(0);
        m.set_cursor_point_index(0, 1);
        QCOMPARE(m.select_point(), -1);
        QCOMPARE(m.select_point(5, 0), -1);
        QVERIFY(!m.select_cursor(0));
        QCOMPARE(m.select_point2d(), -1);
        // RecordingDevice logs the painter's drawing calls, so an empty result can be checked
        // directly rather than through pixels.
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
        // Time cursors land at indices 10, 50, 90 and 130, and 2-D cursors at x 0, 1, 2 and 3.
        for (int k = 0; k < 4; ++k) {
            m.add_cursor(10 + 40 * k);
            m.add_cursor_f(k);
        }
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

        // Removing a selected cursor clears the whole selection of its own kind, not just its
        // slot, and leaves the other kind's selection untouched.
        type == 0 ? m.remove_cursor(1) : m.remove_cursor_f(2);
        if (type == 0) {
            QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{-1, -1, -1}));
            QCOMPARE(m.selection().count(), 0);
            QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{0, 2}));
        } else {
            QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{-1, -1}));
            QCOMPARE(m.selection2d().count(), 0);
            // Cleared 2-D entries are also marked invalid, not only dropped from the count.
            QVERIFY(!m.selection2d().at(0).valid);
            QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{0, 1, 2}));
        }
    }

    void editsReachTheSelection()
    {
        Chart chart;
        MarkerPainter &m = chart.marker;
        // The second argument is the cursor's line_index; -1 means all curves.
        m.add_cursor(50, -1);
        m.add_cursor_f(2.0, -1);
        QVERIFY(m.select_cursor(0));
        // Index 20 on channel 1 lands in slot 0 and pushes the selected cursor at 50 into slot 1,
        // because picks are kept in index order.
        QCOMPARE(m.select_point(20, 1), 0);
        QCOMPARE(m.get_selected_cursor_id(), (QVector<int>{-1, 0, -1}));
        // Edits to a selected cursor rewrite its selection entry in place. Index 50 becomes 5 but
        // stays in slot 1 behind the pick at 20, with no resort.
        m.set_cursor_point_index(0, 5);
        m.set_cursor_line_index(0, 2);
        // The moved cursor keeps its slot.
        QCOMPARE(selectedIndices(m), (QVector<int>{20, 5}));
        QCOMPARE(m.selection().at(1).line_index, 2);
        QCOMPARE(m.selection().at(0).line_index, 1);

        QVERIFY(m.select_cursor2d(0));
        // 2-D edits reach the selection too: x and line_index follow the cursor, and the entry
        // keeps is_cursor set.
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
        // Pointer y 194 is 6 pixels from channel 1's row at 200, which equals the default circle
        // radius, so it still picks. Y 193, 7 pixels away, misses and clears the whole selection.
        QTest::newRow("at the radius") << 40.0 << 194.0 << -1 << 0 << QVector<int>{40, 150} << 1;
        // With channel 2 hidden, a pick at y 100 still lands on channel 2. It goes into slot 1
        // after 150.
        QTest::newRow("hidden curves count") << 160.0 << 100.0 << 2 << 1 << QVector<int>{150, 160} << 2;
        QTest::newRow("just beyond the radius clears") << 40.0 << 193.0 << -1 << -1 << QVector<int>{} << -1;
        // Indices outside 0..kSize-1 and NaN are refused. The call returns -1 but keeps the
        // earlier pick at 150, unlike a miss inside the data, which clears.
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
        // Picks by explicit index on channel 2. Indices outside the store return -1 and clear the
        // selection, unlike the refused pointer picks above.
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
        // The chart.hover arguments are found, channel, x and y. Both 2-D picks report slot 0, and
        // the entries end up with x 1 (channel 2) in slot 0 and x 3 in slot 1.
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
        // With both 2-D slots full, the cursor at x 2.5 replaces the entry at x 3, the nearer one:
        // 0.5 away against 1.5 for x 1.
        QVERIFY(m.select_cursor2d(0));
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{-1, 0}));
        QCOMPARE(m.selection2d().at(1).x, 2.5);
        QVERIFY(m.selection2d().at(1).is_cursor);

        // A double click away from every curve clears.
        chart.hover(false);
        // A pick with nothing hovered returns -1 and clears both point and cursor selections.
        QCOMPARE(m.select_point2d(), -1);
        QCOMPARE(m.selection2d().count(), 0);
        QCOMPARE(m.get_selected_cursor2d_id(), (QVector<int>{-1, -1}));
    }

    // The link threads write the store while the user picks and frames repaint.
    void pickAndPaintWhileSamplesArrive()
    {
        Chart chart;
        MarkerPainter &m = chart.marker;
        // A background thread appends samples while this thread picks and paints. Every one of the
        // 200 pointer picks at index 60 must still hit channel 1, whose value 10 sits on row 200.
        m.add_cursor(40, -1);
        m.set_mouse_index(60);
        chart.wave.set_mouse_y_pixel(200);
        std::atomic<bool> stop{false};
        std::thread intake([&chart, &stop] {
            const QVector<float> values{0.0f, 10.0f, 20.0f};
            while (!stop.load()) {
                // Each write holds the hub's data lock for a single PutData call, so picks and
                // paints interleave with the writes many times.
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
        // stop is atomic so the writer loop sees it. The join must come before chart leaves scope,
        // because the thread captures chart by reference.
        stop = true;
        intake.join();
        QCOMPARE(hits, 200);
    }

    void documentsCallWithDefaults()
    {
        // Registers the painter under the module name the document below imports.
        qmlRegisterType<MarkerPainter>("mine.qt.MarkerPainter", 1, 0, "MarkerPainter");
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The script calls methods with trailing arguments left out, which tests their defaults.
        // set_cursor_line_index(second) leaves line -1, and hide_point goes to the time list.
        // select_point(10) inserts ahead of the selected cursor at 60, which gives ids {-1, 1,
        // -1}.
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
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The wave is attached through rbw_ptr only after creation but before run. Without it, the
        // calls would fail as in withoutWaveformItem.
        QVERIFY(object->setProperty("rbw_ptr", QVariant::fromValue(&chart.wave)));
        QVariant ids;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, ids)));
        QCOMPARE(ids.value<QVector<int>>(), (QVector<int>{-1, 1, -1}));
        const QVector<WaveCursor> &cursors = chart.wave.cursors();
        QCOMPARE(cursors.size(), 2);
        QVERIFY(cursors.at(0).hide_point);
        QCOMPARE(cursors.at(1).line_index, -1);
        // The default circle radius is 6 and the default measurement colour is pure green.
        QCOMPARE(object->property("circle_radius").toInt(), 6);
        QCOMPARE(object->property("measure_color").value<QColor>(), QColor(0, 255, 0));
    }

private:
    QTemporaryDir home_;
};

QTEST_MAIN(tst_MarkerCursors)
#include "tst_markercursors.moc"
