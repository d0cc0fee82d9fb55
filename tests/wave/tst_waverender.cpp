#include "shaderpaths.h"
#include "wavescene.h"

#include <QMutex>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

int brightest(const QImage &image, int x, int fromRow, int toRow)
{
    int best = 0;
    for (int y = fromRow; y <= toRow; ++y)
        best = std::max(best, qGray(image.pixel(x, y)));
    return best;
}

// Messages logged from any thread while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        instance = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        instance = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker locker(&mutex_);
        return lines_;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker locker(&instance->mutex_);
        instance->lines_.append(message);
    }

    static LogCapture *instance;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

LogCapture *LogCapture::instance = nullptr;

} // namespace

class tst_WaveRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        gl3_ = support_gl_version3();
    }

    void cleanup() { setShaderRoot(QStringLiteral(":/shaders")); }

    void flatLine_data()
    {
        QTest::addColumn<bool>("gl3");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<int>("width");
        for (bool gl3 : paths()) {
            const char *path = gl3 ? "OpenGL 3" : "OpenGL ES 2";
            QTest::addRow("%s: thin line", path) << gl3 << true << 1;
            QTest::addRow("%s: 5-pixel line", path) << gl3 << true << 5;
            QTest::addRow("%s: 3-pixel points", path) << gl3 << false << 3;
        }
    }

    void flatLine()
    {
        QFETCH(bool, gl3);
        QFETCH(bool, continuous);
        QFETCH(int, width);
        Scene scene(gl3);
        scene.fill(1000, 1000, 1, [](int, int) { return 0.0f; });
        scene.wave->add_line(0);
        scene.wave->set_fake_continuous(continuous);
        scene.wave->set_line_width(width);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot / 2, red).isEmpty());
        const QImage image = scene.frame();
        for (int x = 2; x < kPlot - 2; x += 7) {
            const QVector<int> rows = rowsWhere(image, x, red);
            QVERIFY2(!rows.isEmpty(), qPrintable(QString("column %1").arg(x)));
            // Centred on the middle of the height, as thick as asked.
            QVERIFY2(std::abs(rows.first() + rows.last() - (kHeight - 1)) <= 2,
                     qPrintable(QString::number(x)));
            QVERIFY2(std::abs(rows.size() - width) <= 1, qPrintable(QString("%1 rows").arg(rows.size())));
        }
        for (int x = kPlot + 2; x < kWidth; x += 3)
            QVERIFY2(rowsWhere(image, x, red).isEmpty(), qPrintable(QString("axis strip column %1").arg(x)));
        QTRY_COMPARE(scene.wave->num_points(), 1000);
        QCOMPARE(scene.wave->max_value(), 0.0);
        QCOMPARE(scene.wave->visible_count(), 1);
    }

    // A store that has not filled yet holds zeros before its first sample; they are
    // neither drawn nor scaled to.
    void fillingStoreDrawsOnlyItsSamples_data() { pathRows(); }

    void fillingStoreDrawsOnlyItsSamples()
    {
        QFETCH(bool, gl3);
        Scene scene(gl3);
        scene.fill(1000, 300, 1, [](int, int) { return 0.5f; });
        scene.wave->add_line(0);
        QVERIFY(scene.show());
        // The newest 300 of 1000 indices: the right 30 % of the plot.
        const int firstSample = kPlot * 700 / 1000;
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot - 3, red).isEmpty());
        const QImage image = scene.frame();
        for (int x = 2; x < firstSample - 2; x += 5)
            QVERIFY2(rowsWhere(image, x, red).isEmpty(), qPrintable(QString("column %1").arg(x)));
        for (int x = firstSample + 2; x < kPlot - 2; x += 5) {
            const QVector<int> rows = rowsWhere(image, x, red);
            QVERIFY2(!rows.isEmpty() && std::abs(rows.first() - kHeight / 4) <= 2,
                     qPrintable(QString("column %1").arg(x)));
        }
        QTRY_COMPARE(scene.wave->num_points(), 300);
        QCOMPARE(scene.wave->min_value(), 0.5);
        QCOMPARE(scene.wave->max_value(), 0.5);
    }

    void highlightedChannelIsOpaque_data() { pathRows(); }

    void highlightedChannelIsOpaque()
    {
        QFETCH(bool, gl3);
        Scene scene(gl3);
        // Two white curves: channel 0 at 0.5 (row 50), channel 1 at -0.5 (row 150).
        scene.fill(500, 500, 2, [](int, int c) { return c == 0 ? 0.5f : -0.5f; });
        scene.hub->set_color(0, Qt::white);
        scene.hub->set_color(1, Qt::white);
        scene.wave->add_all_line();
        scene.hub->set_highlighted_line(1);
        QVERIFY(scene.show());
        const int x = kPlot / 2;
        QTRY_VERIFY(brightest(scene.frame(), x, 145, 155) > 200);
        QImage image = scene.frame();
        const int faint = brightest(image, x, 45, 55);
        QVERIFY2(faint > 20 && faint < 100, qPrintable(QString::number(faint)));

        scene.hub->set_highlighted_line(0);
        QTRY_VERIFY(brightest(scene.frame(), x, 45, 55) > 200);
        image = scene.frame();
        QVERIFY(brightest(image, x, 145, 155) < 100);
    }

    void wrappedWindowHasNoSeam_data() { pathRows(); }

    void wrappedWindowHasNoSeam()
    {
        QFETCH(bool, gl3);
        Scene scene(gl3);
        // 1500 frames into 1000 slots: head 500, sample i is frame 500 + i, a ramp.
        auto value = [](int sample) { return (sample - 500) / 500.0f; };
        scene.fill(1000, 1500, 1, [&value](int k, int) { return value(k - 500); });
        scene.wave->add_line(0);
        // Sample 490 sits in slot 990: the window's first 10 samples are at the ring end.
        const int begin = 490;
        const int end = 999;
        scene.wave->set_draw_index_begin(begin);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), 10, red).isEmpty());
        const QImage image = scene.frame();
        for (int x = 2; x < kPlot - 2; ++x) {
            const double sample = begin + double(x) * (end - begin) / kPlot;
            const double expected = (1.0 - value(int(sample))) * kHeight / 2;
            const QVector<int> rows = rowsWhere(image, x, red);
            QVERIFY2(!rows.isEmpty(), qPrintable(QString("column %1").arg(x)));
            QVERIFY2(std::abs(rows.first() - expected) <= 3 || std::abs(rows.last() - expected) <= 3,
                     qPrintable(QString("column %1: rows %2..%3, expected %4")
                                    .arg(x)
                                    .arg(rows.first())
                                    .arg(rows.last())
                                    .arg(expected)));
        }
    }

    void windowReachingBeforeTheOldestSample_data() { pathRows(); }

    void windowReachingBeforeTheOldestSample()
    {
        QFETCH(bool, gl3);
        Scene scene(gl3);
        scene.fill(1000, 1000, 1, [](int, int) { return 0.0f; });
        scene.wave->add_line(0);
        scene.wave->set_draw_index_begin(-100);
        scene.wave->set_draw_index_end(99);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot - 10, red).isEmpty());
        QTRY_COMPARE(scene.wave->num_points(), 100);
        // Sample 0 is drawn 100/199 of the plot from its left edge.
        const QImage image = scene.frame();
        const int first = kPlot * 100 / 199;
        QVERIFY(rowsWhere(image, first - 3, red).isEmpty());
        QVERIFY(!rowsWhere(image, first + 3, red).isEmpty());
    }

    void oneSampleWindowDrawsWithoutMultisampling_data() { pathRows(); }

    // The program's windows ask for one sample per pixel unless the user picks more;
    // the curve is then drawn in its plain colour, not blended at its edges.
    void oneSampleWindowDrawsWithoutMultisampling()
    {
        QFETCH(bool, gl3);
        Scene scene(gl3, 1);
        scene.fill(2000, 2000, 1, [](int k, int) { return 0.8f * std::sin(float(k) * 0.01f); });
        scene.wave->add_line(0);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot / 2, red).isEmpty());
        const QImage image = scene.frame();
        int blended = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kPlot; ++x) {
                const QRgb p = image.pixel(x, y);
                blended += !dark(p) && !red(p) ? 1 : 0;
            }
        }
        QCOMPARE(blended, 0);
    }

    void barSets_data()
    {
        QTest::addColumn<bool>("gl3");
        QTest::addColumn<QString>("kind");
        for (bool gl3 : paths()) {
            const char *path = gl3 ? "OpenGL 3" : "OpenGL ES 2";
            for (const char *kind : {"bar", "histogram", "spectrum"})
                QTest::addRow("%s: %s", path, kind) << gl3 << QString(kind);
        }
    }

    void barSets()
    {
        QFETCH(bool, gl3);
        QFETCH(QString, kind);
        Scene scene(gl3);
        RingBufferWave &wave = *scene.wave;
        wave.set_if_draw_wave(false);
        // Where a bar must be (lit) and must not be (dark), and what it reads back.
        QPoint lit;
        QPoint unlit;
        std::function<bool()> readBack;
        if (kind == "bar") {
            // Channel 0 at 0.5 in the left half, channel 1 at -0.5 in the right, both
            // from the middle of the height.
            scene.fill(100, 100, 2, [](int, int c) { return c == 0 ? 0.5f : -0.5f; });
            wave.add_all_line();
            wave.set_if_draw_bar(true);
            wave.set_barchart_base_index(5);
            lit = QPoint(kPlot / 4, 75);
            unlit = QPoint(kPlot / 4, 125);
            readBack = [&wave] {
                return wave.bar_datas(0) == QList<double>{0.5} &&
                       wave.bar_y_pixels(0) == QList<double>{50.0} &&
                       wave.bar_y_pixels(1) == QList<double>{150.0};
            };
        } else if (kind == "histogram") {
            // 0, 1, 2, 3 repeated: 250 each in bins 0 to 3 of 10 over [0, 10).
            scene.fill(1000, 1000, 1, [](int k, int) { return float(k % 4); });
            wave.add_line(0);
            wave.set_if_draw_histog(true);
            wave.set_histog_range_min(0.0);
            wave.set_histog_range_max(10.0);
            wave.set_histog_top_value(250);
            wave.set_histog_left_index(0);
            wave.set_histog_right_index(9);
            lit = QPoint(kPlot * 25 / 100, 20);
            unlit = QPoint(kPlot * 65 / 100, 190);
            readBack = [&wave] {
                return wave.histog_max_value() == 250.0 && wave.bar_datas(0).value(3) == 250.0;
            };
        } else {
            // Amplitude 1 at 8 periods per 512 samples: a full-height bar 8 of 32.
            scene.fill(512, 512, 1, [](int k, int) { return float(std::sin(2.0 * M_PI * 8 * k / 512)); });
            wave.add_line(0);
            wave.set_if_draw_freq(true);
            wave.set_freq_top_value(1.0);
            wave.set_freq_left_index(0);
            wave.set_freq_right_index(31);
            const int barWidth = kPlot / 32;
            lit = QPoint(8 * barWidth + barWidth / 2, 20);
            unlit = QPoint(4 * barWidth + barWidth / 2, 190);
            readBack = [&wave] {
                return wave.freq_num_effective_points() == 512 && wave.freq_max_value() > 0.99;
            };
        }
        QVERIFY(scene.show());
        QTRY_VERIFY(red(scene.frame().pixel(lit)));
        const QImage image = scene.frame();
        QVERIFY(dark(image.pixel(unlit)));
        if (kind == "bar") {
            QVERIFY(green(image.pixel(kPlot * 3 / 4, 125)));
            QVERIFY(dark(image.pixel(kPlot * 3 / 4, 75)));
        }
        QVERIFY(dark(image.pixel(kPlot + kAxis / 2, 100)));
        QTRY_VERIFY(readBack());
    }

    void xyPlot_data() { pathRows(); }

    void xyPlot()
    {
        QFETCH(bool, gl3);
        Scene scene(gl3);
        // Channel 0 at 0.5 against channel 1, a ramp from -2.5 to 2.5: a horizontal
        // line at row 50 from x pixel 90 to 270 on the axis -5 .. 5.
        scene.fill(501, 501, 2, [](int k, int c) { return c == 0 ? 0.5f : (k - 250) / 100.0f; });
        RingBufferWave &wave = *scene.wave;
        wave.add_line(0);
        wave.set_line_xindex(0, 1);
        wave.set_two_d_mode(true);
        wave.set_axis_x_begin(-5.0);
        wave.set_axis_x_end(5.0);
        wave.set_mouse_x_pixel(180.0);
        wave.set_mouse_y_pixel(51.0);
        wave.cursors2d().resize(1);
        wave.cursors2d()[0].id = 0;
        wave.cursors2d()[0].line_index = -1;
        wave.cursors2d()[0].cursor_x = 0.0;
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), 180, red).isEmpty());
        const QImage image = scene.frame();
        for (int x : {95, 180, 265})
            QVERIFY2(!rowsWhere(image, x, red).isEmpty(), qPrintable(QString::number(x)));
        for (int x : {80, 280})
            QVERIFY2(rowsWhere(image, x, red).isEmpty(), qPrintable(QString::number(x)));
        QTRY_COMPARE(wave.axis_x_max_value(), 2.5);
        QCOMPARE(wave.axis_x_min_value(), -2.5);
        QVERIFY(wave.hover_point().found);
        QCOMPARE(wave.hover_point().channel, 0);
        QCOMPARE(wave.hover_point().y, 0.5);
        QCOMPARE(wave.cursors2d()[0].pixel_x, 180.0);
        QCOMPARE(wave.cursors2d()[0].crossing_channels, QVector<int>{0});
        QCOMPARE(wave.cursors2d()[0].crossing_y_pixels, QVector<int>{50});
    }

    void framesThatReportLess_data()
    {
        QTest::addColumn<bool>("gl3");
        QTest::addColumn<bool>("closed");
        for (bool gl3 : paths()) {
            const char *path = gl3 ? "OpenGL 3" : "OpenGL ES 2";
            QTest::addRow("%s: closed hub draws without updated", path) << gl3 << true;
            QTest::addRow("%s: x channel past the channels draws nothing", path) << gl3 << false;
        }
    }

    void framesThatReportLess()
    {
        QFETCH(bool, gl3);
        QFETCH(bool, closed);
        Scene scene(gl3);
        RingBufferWave &wave = *scene.wave;
        scene.fill(100, 100, 1, [](int, int) { return 0.0f; });
        wave.add_line(0);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), 100, red).isEmpty());
        if (closed)
            scene.hub->close();
        else
            wave.set_axis_x_index(1);
        // Reports arrive in order: once one shows the narrower window, every later one
        // comes from a frame that saw the change.
        wave.set_draw_index_end(49);
        QTRY_VERIFY(scene.frame().width() > 0 && wave.num_points() == 50);
        QSignalSpy points(&wave, &RingBufferWave::num_points_changed);
        QSignalSpy updated(&wave, &RingBufferWave::updated);
        QSignalSpy range(&wave, &RingBufferWave::max_value_changed);
        QTRY_VERIFY(scene.frame().width() > 0 && points.count() > 1);
        const QImage image = scene.frame();
        QCOMPARE(rowsWhere(image, 100, red).isEmpty(), !closed);
        // A closed hub: drawn, ranges stored, no updated. A missing x channel: stopped
        // right after the window's sample count, which still reports updated.
        QCOMPARE(updated.count(), closed ? 0 : points.count());
        QCOMPARE(range.count() > 0, closed);
    }

    void liveIntakeWhileRendering_data() { pathRows(); }

    void liveIntakeWhileRendering()
    {
        QFETCH(bool, gl3);
        Scene scene(gl3);
        scene.fill(2000, 1, 2, [](int, int) { return 0.0f; });
        scene.wave->add_all_line();
        scene.wave->set_line_width(3);
        QVERIFY(scene.show());
        // An intake thread stores frames as a link's I/O thread would, while frames
        // render and the ring shrinks under them. Both channels lie at 0; the last
        // listed one (green) is drawn first and keeps the pixels.
        std::atomic<bool> stop{false};
        std::thread intake([&scene, &stop] {
            const QVector<float> frame{0.0f, 0.0f};
            while (!stop.load()) {
                scene.hub->lockDatas();
                scene.hub->PutData(frame, false);
                scene.hub->unlockDatas();
            }
        });
        int frames = 0;
        bool drawn = true;
        QElapsedTimer timer;
        timer.start();
        while (frames < 30 && timer.elapsed() < 60000) {
            if (frames == 10)
                scene.hub->set_size(1000);
            const QImage image = scene.frame();
            QCoreApplication::processEvents();
            // After the renderer's first frame every frame shows the line; the
            // shrunk ring fills the left half of the window 0 .. 1999.
            drawn = drawn && (frames < 2 || !rowsWhere(image, kPlot / 4, green).isEmpty());
            ++frames;
        }
        stop.store(true);
        intake.join();
        QVERIFY(drawn);
        QTRY_COMPARE(scene.wave->num_points(), 1000);
    }

    void brokenShaderDrawsNothing_data() { pathRows(); }

    void brokenShaderDrawsNothing()
    {
        QFETCH(bool, gl3);
        LogCapture log;
        setShaderRoot(QStringLiteral(":/broken"));
        Scene scene(gl3);
        scene.fill(100, 100, 1, [](int, int) { return 0.0f; });
        scene.wave->add_line(0);
        QSignalSpy updated(scene.wave, &RingBufferWave::updated);
        QVERIFY(scene.show());
        QTRY_VERIFY(scene.frame().width() > 0 && updated.count() > 2);
        const QImage image = scene.frame();
        for (int x = 0; x < kWidth; x += 10)
            QVERIFY2(rowsWhere(image, x, red).isEmpty(), qPrintable(QString::number(x)));
        const QStringList lines = log.lines();
        const QString dir = gl3 ? "opengles3_0" : "opengles2_0";
        QVERIFY(lines.contains("vertexPath::/broken/" + dir + "/line.vsh"));
        QVERIFY(!lines.filter(QRegularExpression("^vertexString:#version 100")).isEmpty());
        QVERIFY(!lines.filter(QRegularExpression("^ERROR::SHADER::VERTEX::COMPILATION_FAILED\n.")).isEmpty());
        // Reported when built, not again every frame.
        QCOMPARE(lines.filter("COMPILATION_FAILED").size(), 1);
    }

    void displayUpdatesDrawOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("new samples") << "samples";
        QTest::newRow("a channel's scale") << "scale";
        QTest::newRow("the line width") << "width";
        QTest::newRow("a repaint request, as from a cursor") << "repaint";
    }

    // While a link is open the hub's display updates come whether data does or not;
    // they draw a frame only for new samples or a change to what the chart shows.
    void displayUpdatesDrawOnlyWhatChanged()
    {
        QFETCH(QString, change);
        Scene scene(gl3_);
        auto value = [](int k, int) { return 0.5f * std::sin(float(k) * 0.01f); };
        scene.fill(1000, 1000, 1, value);
        scene.wave->add_line(0);
        QSignalSpy updated(scene.wave, &RingBufferWave::updated);
        QVERIFY(scene.show());
        scene.hub->start_paint();
        QTRY_VERIFY(updated.count() > 0);
        // Absence can only be waited for: about ten display updates each time.
        QTest::qWait(350);
        updated.clear();
        QTest::qWait(350);
        QCOMPARE(updated.count(), 0);
        if (change == "samples")
            scene.append(10, 1, value);
        else if (change == "scale")
            scene.hub->set_scale(0, 2.0);
        else if (change == "width")
            scene.wave->set_line_width(3);
        else
            scene.wave->repaint();
        QTRY_VERIFY(updated.count() > 0);
        scene.hub->stop_paint();
    }

private:
    // The paths this machine can take: without OpenGL 3 always, with it when it has it.
    QVector<bool> paths() const { return gl3_ ? QVector<bool>{true, false} : QVector<bool>{false}; }

    void pathRows()
    {
        QTest::addColumn<bool>("gl3");
        for (bool gl3 : paths())
            QTest::newRow(gl3 ? "OpenGL 3" : "OpenGL ES 2") << gl3;
    }

    QTemporaryDir home_;
    bool gl3_ = false;
};

int main(int argc, char **argv)
{
#if defined(__SANITIZE_THREAD__)
    // Qt's render thread and Mesa's rasteriser threads synchronise through waits that
    // ThreadSanitizer cannot see, so it would flag the scene graph's hand-overs
    // themselves. Rendering on this thread with a single-threaded rasteriser leaves it
    // the concurrency that is ours: intake threads against frames, under the hub lock.
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("LP_NUM_THREADS", "0");
#endif
    QGuiApplication app(argc, argv);
    tst_WaveRender test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_waverender.moc"
