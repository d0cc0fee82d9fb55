#include "wavescene.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// How many pixels of two equally sized images differ, and where the first is.
QString difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("the sizes differ");
    int differing = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    return QString("%1 pixels differ, the first at (%2, %3)").arg(differing).arg(first.x()).arg(first.y());
}

// The largest distance, in pixels along either axis, from a curve pixel of one image
// to the nearest curve pixel of the other, both ways (up to `limit` + 1).
int farthestCurvePixel(const QImage &a, const QImage &b, int limit, QPoint *where)
{
    int farthest = 0;
    for (const auto &pair : {std::make_pair(&a, &b), std::make_pair(&b, &a)}) {
        const QImage &from = *pair.first;
        const QImage &to = *pair.second;
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (!red(from.pixel(x, y)))
                    continue;
                int d = 0;
                auto near = [&](int r) {
                    for (int v = std::max(y - r, 0); v <= std::min(y + r, to.height() - 1); ++v) {
                        for (int u = std::max(x - r, 0); u <= std::min(x + r, to.width() - 1); ++u) {
                            if (red(to.pixel(u, v)))
                                return true;
                        }
                    }
                    return false;
                };
                while (d <= limit && !near(d))
                    ++d;
                if (d > farthest) {
                    farthest = d;
                    *where = QPoint(x, y);
                }
            }
        }
    }
    return farthest;
}

// Uniform noise in [-0.9, 0.9) from a fixed seed.
class Noise
{
public:
    float operator()()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return float(seed_ >> 8) / float(1 << 24) * 1.8f - 0.9f;
    }

private:
    quint32 seed_ = 12345;
};

// The test signals by name: "noise", a "square" wave, a slow "sine", or lone
// "spikes" on a flat line (sample 1000's to 0.9 among them).
std::function<float(int, int)> signal(const QString &shape)
{
    auto noise = std::make_shared<Noise>();
    return [shape, noise](int k, int) {
        if (shape == "noise")
            return (*noise)();
        if (shape == "square")
            return (k / 1500) % 2 ? 0.7f : -0.6f;
        if (shape == "sine")
            return 0.8f * std::sin(float(k) * 0.0011f);
        return k % 2777 == 1000 ? 0.9f : k % 3331 == 5 ? -0.85f : 0.1f;
    };
}

// The topmost curve row around sample 1000's spike, in a window of `span` samples
// from `begin` across the plot. Row 10 is the spike's own.
int spikeTop(const QImage &image, int begin, int span)
{
    const int x = int((1000.0 - begin) * kPlot / span);
    int top = kHeight;
    for (int column = x - 1; column <= x + 1; ++column) {
        const QVector<int> rows = rowsWhere(image, column, red);
        top = rows.isEmpty() ? top : std::min(top, rows.first());
    }
    return top;
}

} // namespace

// Ways of drawing fewer vertices or uploading fewer samples, each checked against
// drawing every sample afresh: the two images must not differ in a single pixel.
class tst_WaveSamePixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        gl3_ = support_gl_version3();
    }

    void envelopeDrawsEverySamplesPixels_data()
    {
        QTest::addColumn<bool>("gl3");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pushes");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        struct Case
        {
            const char *name;
            const char *shape;
            int size, pushes, begin, end;
        };
        // The plot is 360 columns wide.
        const Case cases[] = {
            {"noise, 55 samples a column", "noise", 20000, 20000, 0, 19999},
            {"noise, 3 samples a column", "noise", 20000, 20000, 0, 1079},
            {"square wave", "square", 20000, 20000, 0, 19999},
            {"slow sine", "sine", 20000, 20000, 0, 19999},
            {"lone spikes", "spikes", 20000, 20000, 0, 19999},
            {"window wrapping the ring end", "noise", 15000, 20000, 0, 14999},
            {"window reaching before the oldest sample", "square", 20000, 20000, -5000, 14999},
            {"zoomed in below one sample a column", "noise", 20000, 20000, 1000, 1200},
        };
        for (bool gl3 : paths()) {
            for (const Case &c : cases)
                QTest::addRow("%s: %s", gl3 ? "OpenGL 3" : "OpenGL ES 2", c.name)
                    << gl3 << QString(c.shape) << c.size << c.pushes << c.begin << c.end;
        }
    }

    // Each pixel column's first, smallest, largest and last samples light exactly the
    // pixels that drawing every sample does.
    void envelopeDrawsEverySamplesPixels()
    {
        QFETCH(bool, gl3);
        QFETCH(QString, shape);
        QFETCH(int, size);
        QFETCH(int, pushes);
        QFETCH(int, begin);
        QFETCH(int, end);
        Scene scene(gl3);
        scene.fill(size, pushes, 1, signal(shape));
        scene.wave->add_line(0);
        scene.wave->set_draw_index_begin(begin);
        scene.wave->set_draw_index_end(end);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot - 2, red).isEmpty());
        const QImage reduced = scene.frame();
        scene.wave->set_column_envelope(false);
        const QImage every = scene.frame();
        QVERIFY2(reduced == every, qPrintable(difference(reduced, every)));
        if (shape == "spikes" && end - begin > 10000) {
            const int top = spikeTop(reduced, begin, end - begin);
            QVERIFY2(top <= 12, qPrintable(QString::number(top)));
        }
    }

    void thickEnvelopeStaysWithinAPixel_data()
    {
        QTest::addColumn<bool>("gl3");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pushes");
        struct Case
        {
            const char *name;
            const char *shape;
            int size, pushes;
        };
        const Case cases[] = {
            {"noise", "noise", 20000, 20000},
            {"square wave", "square", 20000, 20000},
            {"slow sine", "sine", 20000, 20000},
            {"lone spikes", "spikes", 20000, 20000},
            {"window wrapping the ring end", "noise", 15000, 20000},
        };
        for (bool gl3 : paths()) {
            for (int width : {2, 3}) {
                for (const Case &c : cases)
                    QTest::addRow("%s: %d pixels: %s", gl3 ? "OpenGL 3" : "OpenGL ES 2", width, c.name)
                        << gl3 << QString(c.shape) << width << c.size << c.pushes;
            }
        }
    }

    // A thick curve drawn from each column's first, smallest, largest and last samples
    // lies within a pixel of the one drawn from every sample, and a lone spike keeps
    // its full height.
    void thickEnvelopeStaysWithinAPixel()
    {
        QFETCH(bool, gl3);
        QFETCH(QString, shape);
        QFETCH(int, width);
        QFETCH(int, size);
        QFETCH(int, pushes);
        Scene scene(gl3);
        scene.fill(size, pushes, 1, signal(shape));
        scene.wave->add_line(0);
        scene.wave->set_line_width(width);
        scene.wave->set_draw_index_begin(0);
        scene.wave->set_draw_index_end(size - 1);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot - 2, red).isEmpty());
        const QImage reduced = scene.frame();
        scene.wave->set_column_envelope(false);
        const QImage every = scene.frame();
        QPoint where;
        const int farthest = farthestCurvePixel(reduced, every, 2, &where);
        QVERIFY2(farthest <= 1, qPrintable(QString("%1 pixels at (%2, %3); %4")
                                               .arg(farthest)
                                               .arg(where.x())
                                               .arg(where.y())
                                               .arg(difference(reduced, every))));
        if (shape == "spikes") {
            for (const QImage *image : {&reduced, &every}) {
                const int top = spikeTop(*image, 0, size - 1);
                QVERIFY2(top <= 12, qPrintable(QString::number(top)));
            }
        }
    }

    void newSamplesOnlyDrawLikeAFullUpload_data()
    {
        QTest::addColumn<bool>("gl3");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<int>("width");
        for (bool gl3 : paths()) {
            const char *path = gl3 ? "OpenGL 3" : "OpenGL ES 2";
            QTest::addRow("%s: thin line", path) << gl3 << true << 1;
            QTest::addRow("%s: 3-pixel points", path) << gl3 << false << 3;
            if (gl3)
                QTest::addRow("%s: 3-pixel line", path) << gl3 << true << 3;
        }
    }

    // A window zoomed in below the envelope's reach keeps its samples between frames
    // and uploads only those that arrived since; after each batch the frame equals one
    // that uploads everything afresh.
    void newSamplesOnlyDrawLikeAFullUpload()
    {
        QFETCH(bool, gl3);
        QFETCH(bool, continuous);
        QFETCH(int, width);
        Scene scene(gl3);
        Noise noise;
        auto value = [&noise](int, int) { return noise(); };
        scene.fill(1000, 1000, 1, value);
        scene.wave->add_line(0);
        scene.wave->set_fake_continuous(continuous);
        scene.wave->set_line_width(width);
        // The newest 300 samples on 360 columns; their slots wrap the ring's end
        // while its head is between 1 and 299.
        scene.wave->set_draw_index_begin(700);
        scene.wave->set_draw_index_end(999);
        QVERIFY(scene.show());
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot / 2, red).isEmpty());
        // Heads 1 (only the newest sample past the end), 38, 300 (the window starting
        // on slot 0), 0 (ending on the last slot) and 990, after a whole ring and more.
        for (int batch : {1, 37, 262, 700, 990}) {
            scene.append(batch, 1, value);
            const QImage kept = scene.frame();
            scene.wave->set_force_gl_reallocate(true);
            const QImage fresh = scene.frame();
            QVERIFY2(kept == fresh,
                     qPrintable(QString("after %1: %2").arg(batch).arg(difference(kept, fresh))));
        }
    }

    void opaqueBackgroundShowsWhatLayBeneath_data()
    {
        QTest::addColumn<bool>("gl3");
        QTest::addColumn<QColor>("line");
        for (bool gl3 : paths()) {
            const char *path = gl3 ? "OpenGL 3" : "OpenGL ES 2";
            QTest::addRow("%s: solid curve", path) << gl3 << QColor(Qt::red);
            QTest::addRow("%s: faint curve", path) << gl3 << QColor(255, 40, 0, 100);
        }
    }

    // A chart drawn on an opaque background of the colour beneath it looks as the
    // transparent chart did over that colour, and it covers what lies beneath, also
    // after a resize gives it a new frame buffer, until it is transparent again.
    void opaqueBackgroundShowsWhatLayBeneath()
    {
        QFETCH(bool, gl3);
        QFETCH(QColor, line);
        const QColor beneath(30, 60, 90);
        Scene scene(gl3);
        scene.window->setColor(beneath);
        scene.fill(20000, 20000, 1, signal("sine"));
        scene.hub->set_color(0, line);
        scene.wave->add_line(0);
        QVERIFY(scene.show());
        auto drawn = [beneath](QRgb p) { return QColor(p) != beneath; };
        QTRY_VERIFY(!rowsWhere(scene.frame(), kPlot / 2, drawn).isEmpty());
        const QImage transparent = scene.frame();
        scene.wave->set_background_color(beneath);
        const QImage opaque = scene.frame();
        QVERIFY2(opaque == transparent, qPrintable(difference(opaque, transparent)));

        // (5, 5) lies above the curve.
        scene.window->setColor(Qt::black);
        QCOMPARE(scene.frame().pixelColor(5, 5), beneath);
        scene.wave->setSize(QSizeF(kWidth - 50, kHeight));
        QImage resized = scene.frame();
        QCOMPARE(resized.pixelColor(5, 5), beneath);
        QCOMPARE(resized.pixelColor(kWidth - 10, 5), QColor(Qt::black));
        scene.wave->set_background_color(Qt::transparent);
        QCOMPARE(scene.frame().pixelColor(5, 5), QColor(Qt::black));
    }

private:
    // The paths this machine can take: without OpenGL 3 always, with it when it has it.
    QVector<bool> paths() const { return gl3_ ? QVector<bool>{true, false} : QVector<bool>{false}; }

    QTemporaryDir home_;
    bool gl3_ = false;
};

QTEST_MAIN(tst_WaveSamePixels)

#include "tst_wavesamepixels.moc"
