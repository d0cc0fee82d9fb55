/*
 * Unit tests of RingBufferWave against a real DataHub, without a window. fill sets a hub's ring
 * size and pushes known samples under the hub's data lock, so each test can predict what the item
 * reads. notifySignal turns a property name into the SIGNAL-style string QSignalSpy takes. The
 * tests cover the line list and its signals, which setters emit only on change, and how data_at
 * maps an index through the ring, shift, scale and offset. They also cover how bar values are
 * taken for the next frame, and how auto scaling and the hub's paint timer drive the item. Each
 * test builds its own hub and item.
 */
#include "datahub.h"
#include "ringbufferwave.h"

#include <QtTest>

namespace {

// `pushes` samples into every one of `channels` rings of `size` slots; push k stores
// k + 100 * channel.
void fill(DataHub &hub, int channels, int size, int pushes)
{
    // Size first, so the pushes land in rings of that many slots; push 12 on channel 1, for
    // example, stores 112.
    hub.set_size(size);
    // The lock is taken once for the whole batch of pushes.
    hub.lockDatas();
    for (int k = 0; k < pushes; ++k) {
        QVector<float> values;
        for (int c = 0; c < channels; ++c)
            values.append(float(k + 100 * c));
        hub.PutData(values, false);
    }
    hub.unlockDatas();
}

// For a property whose notify signal is top_value_changed() this gives "2top_value_changed()"; the
// leading 2 is the code the SIGNAL macro puts before a signal, which QSignalSpy's string
// constructor expects.
QByteArray notifySignal(const QObject &object, const char *property)
{
    const QMetaObject *meta = object.metaObject();
    const QMetaProperty p = meta->property(meta->indexOfProperty(property));
    return "2" + p.notifySignal().methodSignature();
}

} // namespace

class tst_RingBufferWave : public QObject
{
    Q_OBJECT

private slots:
    // Any standard location resolved under HOME lands in the temporary directory.
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
    }

    void lineList()
    {
        RingBufferWave wave;
        QSignalSpy count(&wave, &RingBufferWave::num_lines_changed);
        QSignalSpy list(&wave, &RingBufferWave::line_index_list_changed);
        // The list stays sorted whatever the order of adding, and each change emits both signals
        // once.
        wave.add_line(3);
        wave.add_line(1);
        QCOMPARE(wave.line_index_list(), (QList<int>{1, 3}));
        QCOMPARE(wave.num_lines(), 2);
        QCOMPARE(count.count(), 2);
        QCOMPARE(list.count(), 2);

        // A duplicate add and removing an unlisted channel change nothing and emit nothing.
        wave.add_line(3);
        wave.remove_line(7);
        QCOMPARE(count.count(), 2);
        QCOMPARE(list.count(), 2);

        wave.remove_line(1);
        QCOMPARE(wave.line_index_list(), QList<int>{3});
        // index_local maps a channel to its list position: after removing 1, channel 3 sits at 0.
        QCOMPARE(wave.index_local(3), 0);
        wave.remove_all_line();
        QCOMPARE(wave.num_lines(), 0);
        // Two adds, one removal and one clearing give four list signals.
        QCOMPARE(list.count(), 4);
    }

    void allLinesAndVisibleCount()
    {
        DataHub hub;
        fill(hub, 3, 10, 1);
        RingBufferWave wave;
        wave.set_datahub(&hub);
        wave.add_line(7);
        // add_all_line replaces the earlier channel 7 with exactly the hub's channels 0, 1 and 2.
        wave.add_all_line();
        QCOMPARE(wave.line_index_list(), (QList<int>{0, 1, 2}));
        QCOMPARE(wave.visible_count(), 3);
        QSignalSpy visible(&wave, &RingBufferWave::visible_count_changed);
        // Hiding a channel in the hub updates the item's count at once with one signal;
        // recomputing when nothing changed emits no more.
        hub.set_if_draws(1, false);
        QCOMPARE(wave.visible_count(), 2);
        QCOMPARE(visible.count(), 1);
        QVERIFY(wave.visible(0));
        QVERIFY(!wave.visible(1));
        wave.update_visible_count();
        QCOMPARE(visible.count(), 1);
    }

    void queriesOutsideTheList()
    {
        DataHub hub;
        fill(hub, 3, 10, 1);
        // Channel 2 scaled by 4 shows that a listed channel's settings are read from the hub.
        hub.set_scale(2, 4.0);
        RingBufferWave wave;
        wave.set_datahub(&hub);
        wave.set_theme_color(Qt::darkCyan);
        wave.add_all_line();
        // Positions outside the three-entry list, unlisted channels and channels the hub lacks get
        // neutral answers: -1, the theme colour, scale 1, offset 0, not drawn and no bar data.
        QCOMPARE(wave.index(5), -1);
        QCOMPARE(wave.index(-1), -1);
        QCOMPARE(wave.index_local(9), -1);
        QCOMPARE(wave.color(-1), QColor(Qt::darkCyan));
        QCOMPARE(wave.scale(7), 1.0);
        QCOMPARE(wave.scale(2), 4.0);
        QCOMPARE(wave.offset(3), 0.0);
        QVERIFY(!wave.if_draws(3));
        QVERIFY(wave.bar_datas(0).isEmpty());
        // A listed channel the hub no longer has is not drawn.
        wave.add_line(5);
        // Channel 5 takes list position 3, but with only three hub channels it is not drawn and
        // reads as 0.
        QVERIFY(!wave.if_draws(3));
        QCOMPARE(wave.data_at(3, 0), 0.0f);
    }

    void valueSetters_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("emits");
        for (const char *p : {"top_value", "bottom_value", "axis_x_begin", "axis_x_end", "axis_x_max_value",
                              "axis_x_min_value"}) {
            // Range values ignore a change of 1e-7 and emit once for a change of 1 either way.
            QTest::addRow("%s + 1e-7", p) << QByteArray(p) << 1e-7 << 0;
            QTest::addRow("%s - 1", p) << QByteArray(p) << -1.0 << 1;
            QTest::addRow("%s + 1", p) << QByteArray(p) << 1.0 << 1;
        }
        // Plain values emit on every write.
        QTest::newRow("max_value unchanged") << QByteArray("max_value") << 0.0 << 1;
        QTest::newRow("x_offset_pixel unchanged") << QByteArray("x_offset_pixel") << 0.0 << 1;
    }

    void valueSetters()
    {
        QFETCH(QByteArray, property);
        QFETCH(double, delta);
        QFETCH(int, emits);
        RingBufferWave wave;
        // Each row starts from the item's default, writes through the meta-object and counts the
        // notify signal; a write that emits nothing must leave the old value in place.
        const double old = wave.property(property).toDouble();
        QSignalSpy spy(&wave, notifySignal(wave, property).constData());
        QVERIFY(wave.setProperty(property, old + delta));
        QCOMPARE(spy.count(), emits);
        QCOMPARE(wave.property(property).toDouble(), emits ? old + delta : old);
    }

    void autoModeEmitsOnlyOnChange()
    {
        RingBufferWave wave;
        QSignalSpy spy(&wave, &RingBufferWave::auto_mode_changed);
        // Writing 0 emits nothing, so 0 is the starting mode; a repeated 2 emits only once.
        wave.set_auto_mode(0);
        QCOMPARE(spy.count(), 0);
        wave.set_auto_mode(2);
        wave.set_auto_mode(2);
        QCOMPARE(spy.count(), 1);
    }

    void barchartBaseIndexIsWhole()
    {
        RingBufferWave wave;
        // The base index is cut to a whole number, 7.9 becoming 7 and not 8.
        wave.setProperty("barchart_base_index", 7.9);
        QCOMPARE(wave.property("barchart_base_index").toDouble(), 7.0);
    }

    void dataAt_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("xoffset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("offset");
        QTest::addColumn<float>("value");
        // 13 pushes into 10 slots: head 3, samples 3 .. 12 from the oldest.
        QTest::newRow("oldest") << 0 << 0 << 1.0 << 0.0 << 103.0f;
        QTest::newRow("newest") << 9 << 0 << 1.0 << 0.0 << 112.0f;
        // An xoffset of 2 moves the view two samples back: position 9 shows sample 12 - 2 = 10,
        // stored as 110.
        QTest::newRow("shifted right shows older") << 9 << 2 << 1.0 << 0.0 << 110.0f;
        // Position 8 normally shows sample 11 (111); a shift of -1 moves one sample forward to the
        // newest, 112.
        QTest::newRow("shifted left wraps to the newest") << 8 << -1 << 1.0 << 0.0 << 112.0f;
        // Scale and offset apply as value * scale + offset: 112 * 2 - 4 = 220.
        QTest::newRow("scaled and offset") << 9 << 0 << 2.0 << -4.0 << 220.0f;
        // Position 10 is one past the last slot and wraps to the oldest sample, 103.
        QTest::newRow("index past the newest wraps") << 10 << 0 << 1.0 << 0.0 << 103.0f;
    }

    void dataAt()
    {
        QFETCH(int, i);
        QFETCH(int, xoffset);
        QFETCH(double, scale);
        QFETCH(double, offset);
        QFETCH(float, value);
        DataHub hub;
        // Only channel 1 is listed, so list position 0 reads channel 1 and position 1 lies outside
        // the list.
        fill(hub, 2, 10, 13);
        hub.set_xoffset(1, xoffset);
        hub.set_scale(1, scale);
        hub.set_offset(1, offset);
        RingBufferWave wave;
        wave.set_datahub(&hub);
        wave.add_line(1);
        // Reads are made with the data lock held; once the hub is closed, every read gives 0.
        hub.lockDatas();
        QCOMPARE(wave.data_at(0, i), value);
        QCOMPARE(wave.data_at(1, i), 0.0f);
        hub.close();
        QCOMPARE(wave.data_at(0, i), 0.0f);
        hub.unlockDatas();
    }

    void barValuesAreWhatTheNextFrameDraws_data()
    {
        QTest::addColumn<bool>("barChart");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QList<double>>("values");
        // 3 channels of 10 samples, sample i holding 5 + i + 100 * channel; channel 0
        // scaled by 2 and offset by 1.
        QTest::newRow("newest samples") << true << 9 << -1 << 0 << QList<double>{29, 114, 214};
        // End 4 reads sample 9: 9 * 2 + 1 = 19, then 109 and 209.
        QTest::newRow("an earlier window end") << true << 4 << -1 << 0 << QList<double>{19, 109, 209};
        // An end past the store reads the newest sample, as end 9 does.
        QTest::newRow("a window past the store") << true << 20 << -1 << 0 << QList<double>{29, 114, 214};
        // A hidden channel is left out, not reported as zero.
        QTest::newRow("a hidden channel has no bar") << true << 9 << 1 << 0 << QList<double>{29, 214};
        // Channel 2 shifted by 3 reads sample 11, giving 211.
        QTest::newRow("a shifted channel") << true << 9 << -1 << 3 << QList<double>{29, 114, 211};
        QTest::newRow("no bar chart, nothing taken") << false << 9 << -1 << 0 << QList<double>{};
    }

    void barValuesAreWhatTheNextFrameDraws()
    {
        QFETCH(bool, barChart);
        QFETCH(int, end);
        QFETCH(int, hidden);
        QFETCH(int, shift);
        QFETCH(QList<double>, values);
        DataHub hub;
        fill(hub, 3, 10, 15);
        hub.set_scale(0, 2.0);
        hub.set_offset(0, 1.0);
        hub.set_xoffset(2, shift);
        if (hidden >= 0)
            hub.set_if_draws(hidden, false);
        RingBufferWave wave;
        wave.set_datahub(&hub);
        wave.add_all_line();
        QSignalSpy changed(&wave, &RingBufferWave::bar_values_changed);
        wave.set_if_draw_bar(barChart);
        wave.set_draw_index_begin(0);
        wave.set_draw_index_end(end);
        // update_ takes the bar readings for the drawn window and emits bar_values_changed only
        // when they differ from the last ones.
        wave.update_();
        QCOMPARE(wave.bar_values(), values);
        const int emitted = changed.count();
        QCOMPARE(emitted > 0, !values.isEmpty());
        // The frame settings carry the same bars looked up by channel number, so the hidden
        // channel has no entry.
        const FrameSettings settings = wave.takeFrameSettings();
        QCOMPARE(settings.bar_values.size(), values.size());
        int at = 0;
        for (int channel = 0; channel < 3; ++channel) {
            if (channel != hidden && barChart)
                QCOMPARE(double(settings.bar_values.value(channel)), values.at(at++));
        }
        // A second update over the same window emits nothing; turning bars off clears both the
        // property and the next frame's settings.
        wave.update_();
        QCOMPARE(changed.count(), emitted);
        wave.set_if_draw_bar(false);
        wave.update_();
        QVERIFY(wave.bar_values().isEmpty());
        QVERIFY(wave.takeFrameSettings().bar_values.isEmpty());
    }

    void numPointsReportsUnlessTheHubIsClosed()
    {
        DataHub hub;
        fill(hub, 2, 10, 1);
        RingBufferWave wave;
        wave.set_datahub(&hub);
        wave.add_all_line();
        QSignalSpy points(&wave, &RingBufferWave::num_points_changed);
        QSignalSpy updated(&wave, &RingBufferWave::updated);
        // While the hub is open, setting num_points emits both its signal and updated; after
        // close, only num_points_changed follows.
        wave.setProperty("num_points", 8);
        QCOMPARE(wave.num_points(), 8);
        QCOMPARE(points.count(), 1);
        QCOMPARE(updated.count(), 1);
        hub.close();
        wave.set_num_points(9);
        QCOMPARE(points.count(), 2);
        QCOMPARE(updated.count(), 1);
    }

    void autoScaleUsesTheItemState_data()
    {
        QTest::addColumn<bool>("filling");
        QTest::addColumn<bool>("histogram");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        // With max 10 and min 0, filling above a histogram gives 10 to -10, centring gives 30 to
        // -20, and centring with the only channel hidden gives 5 to -5, each with one
        // top_value_changed.
        QTest::newRow("fill above the histogram") << true << true << false << 10.0 << -10.0;
        QTest::newRow("centre") << false << false << false << 30.0 << -20.0;
        QTest::newRow("centre with nothing drawn") << false << false << true << 5.0 << -5.0;
    }

    void autoScaleUsesTheItemState()
    {
        QFETCH(bool, filling);
        QFETCH(bool, histogram);
        QFETCH(bool, hidden);
        QFETCH(double, top);
        QFETCH(double, bottom);
        DataHub hub;
        fill(hub, 1, 10, 1);
        hub.set_if_draws(0, !hidden);
        RingBufferWave wave;
        wave.set_datahub(&hub);
        wave.add_line(0);
        wave.set_if_draw_histog(histogram);
        wave.set_max_value(10.0);
        wave.set_min_value(0.0);
        QSignalSpy topChanged(&wave, &RingBufferWave::top_value_changed);
        filling ? wave.autoFill() : wave.autoCenter();
        QCOMPARE(wave.top_value(), top);
        QCOMPARE(wave.bottom_value(), bottom);
        QCOMPARE(topChanged.count(), 1);
    }

    // While the hub's update timer runs, its need_update paces the frames: the item's
    // own changes take no bar readings of their own.
    void hubTimerPacesTheRepaints()
    {
        DataHub hub;
        fill(hub, 2, 100, 100);
        RingBufferWave wave;
        wave.set_datahub(&hub);
        wave.add_all_line();
        wave.set_if_draw_bar(true);
        QSignalSpy bars(&wave, &RingBufferWave::bar_values_changed);

        // While the timer paints, moving the window end takes no bar reading.
        hub.start_paint();
        wave.set_draw_index_end(50);
        QCOMPARE(bars.count(), 0);
        // Stopping sends the last need_update, which the item answers.
        hub.stop_paint();
        QCOMPARE(bars.count(), 1);
        QCOMPARE(wave.bar_values(), (QList<double>{50, 150}));
        // With the timer stopped, each window change takes its readings at once: end 50 gave 50
        // and 150, and end 60 gives 60 and 160.
        wave.set_draw_index_end(60);
        QCOMPARE(bars.count(), 2);
        QCOMPARE(wave.bar_values(), (QList<double>{60, 160}));
    }

private:
    QTemporaryDir home_;
};

QTEST_MAIN(tst_RingBufferWave)
#include "tst_ringbufferwave.moc"
