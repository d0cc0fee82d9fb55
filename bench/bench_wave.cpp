#include "datahub.h"
#include "glprobe.h"
#include "ringbufferwave.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>

#ifdef PEXO_HAVE_QTCHARTS
#include <QXYSeries>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Frame times of the waveform item on this machine's OpenGL (llvmpipe under Xvfb), and
// of a Qt Charts ChartView drawing the same samples with OpenGL series. A frame is the
// whole of a Qt Quick frame into a 1600 x 600 target: polish, sync, render, glFinish.
// Each case renders 100 frames after a warm-up and reports their median.

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 600;
constexpr int kSamples = 50000;
constexpr int kFrames = 100;
constexpr int kWarmUp = 5;

bool yes()
{
    return true;
}

float sampleValue(int k, int channel)
{
    return float(0.8 * std::sin(2.0 * M_PI * k / 5000.0 + channel) + 0.1 * std::sin(k * 0.37 + channel));
}

// A Qt Quick scene rendered on demand into an off-screen frame buffer, all on this
// thread, so a frame's time is exactly the work it caused.
class OffscreenScene
{
public:
    explicit OffscreenScene(bool gl3)
    {
        QSurfaceFormat format;
        if (gl3) {
            format.setVersion(3, 0);
            format.setProfile(QSurfaceFormat::CoreProfile);
        }
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        context_.setFormat(format);
        ok_ = context_.create();
        surface_.setFormat(context_.format());
        surface_.create();
        ok_ = ok_ && context_.makeCurrent(&surface_);
        if (!ok_)
            return;
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(QSize(kWidth, kHeight),
                                                          QOpenGLFramebufferObject::CombinedDepthStencil);
        window_ = std::make_unique<QQuickWindow>(&control_);
        window_->setRenderTarget(fbo_.get());
        window_->setColor(Qt::black);
        window_->setGeometry(0, 0, kWidth, kHeight);
        window_->contentItem()->setSize(QSizeF(kWidth, kHeight));
        control_.initialize(&context_);
    }

    ~OffscreenScene()
    {
        if (!ok_)
            return;
        context_.makeCurrent(&surface_);
        window_.reset();
        fbo_.reset();
    }

    bool ok() const { return ok_; }
    QQuickItem *root() const { return window_->contentItem(); }

    // Whether the last frame drew anything in colour down the middle of the target:
    // a guard against timing a chart that draws nothing.
    bool drewColour() const
    {
        const QImage image = fbo_->toImage();
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(image.width() / 2, y);
            const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
            if (high - low > 60)
                return true;
        }
        return false;
    }

    // One frame; `prepare` runs first, inside the timed span. Returns milliseconds.
    double frame(const std::function<void()> &prepare)
    {
        const auto start = std::chrono::steady_clock::now();
        prepare();
        control_.polishItems();
        control_.sync();
        control_.render();
        context_.functions()->glFinish();
        const auto stop = std::chrono::steady_clock::now();
        // Deliver what the frame reported (the item's ranges and signals) untimed.
        QCoreApplication::processEvents();
        return std::chrono::duration<double, std::milli>(stop - start).count();
    }

private:
    bool ok_ = false;
    QOpenGLContext context_;
    QOffscreenSurface surface_;
    QQuickRenderControl control_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    std::unique_ptr<QQuickWindow> window_;
};

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Renders kWarmUp + kFrames frames and reports the median of the last kFrames.
double measure(benchmark::State &state, OffscreenScene &scene, const std::function<void(int)> &prepare)
{
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUp; ++i)
            scene.frame([&] { prepare(i); });
        times.clear();
        for (int i = 0; i < kFrames; ++i)
            times.push_back(scene.frame([&] { prepare(i); }));
        double total = 0.0;
        for (double t : times)
            total += t;
        state.SetIterationTime(total / 1000.0);
    }
    const double m = median(times);
    state.counters["median_ms"] = m;
    state.counters["mean_ms"] = [&times] {
        double total = 0.0;
        for (double t : times)
            total += t;
        return total / double(times.size());
    }();
    return m;
}

// The median of our 8 x 50,000 thin-line frame, for the comparison with Qt Charts.
double ours8Thin = 0.0;

enum class Kind
{
    Lines,
    Spectrum,
    Histogram
};

void runWave(benchmark::State &state, bool gl3, Kind kind)
{
    const int channels = int(state.range(0));
    const int width = int(state.range(1));
    override_gl_version3(gl3);
    // Instancing on in the hub: thick lines take the instanced path with OpenGL 3 and
    // the quads built on the CPU without it.
    DataHub::setGl3Probe(&yes);
    OffscreenScene scene(gl3);
    if (!scene.ok()) {
        state.SkipWithError("no OpenGL context (run under an X display, e.g. xvfb-run)");
        return;
    }
    DataHub hub;
    hub.set_size(kSamples);
    hub.lockDatas();
    QVector<float> values(channels);
    for (int k = 0; k < kSamples; ++k) {
        for (int c = 0; c < channels; ++c)
            values[c] = sampleValue(k, c);
        hub.PutData(values, false);
    }
    hub.unlockDatas();
    for (int c = 0; c < channels; ++c)
        hub.set_color(c, QColor::fromHsv(c * 360 / channels, 255, 255));

    RingBufferWave wave(scene.root());
    wave.setSize(QSizeF(kWidth, kHeight));
    wave.set_datahub(&hub);
    wave.set_x_offset_pixel(0.0);
    wave.set_top_value(1.0);
    wave.set_bottom_value(-1.0);
    wave.set_draw_index_begin(0);
    wave.set_draw_index_end(kSamples - 1);
    wave.set_line_width(width);
    wave.add_all_line();
    if (kind != Kind::Lines)
        wave.set_if_draw_wave(false);
    if (kind == Kind::Spectrum) {
        wave.set_if_draw_freq(true);
        wave.set_freq_gap_num(257);
        wave.set_freq_left_index(0);
        wave.set_freq_right_index(256);
    } else if (kind == Kind::Histogram) {
        wave.set_if_draw_histog(true);
        wave.set_histog_gap_num(100);
        wave.set_histog_range_min(-1.0);
        wave.set_histog_range_max(1.0);
        wave.set_histog_left_index(0);
        wave.set_histog_right_index(99);
        wave.set_histog_top_value(5000);
    }
    const double m = measure(state, scene, [&wave](int) { wave.update(); });
    if (gl3 && kind == Kind::Lines && channels == 8 && width == 1)
        ours8Thin = m;
    if (wave.num_points() != kSamples || !scene.drewColour())
        state.SkipWithError("the item did not draw the whole window");
}

void BM_Lines(benchmark::State &state)
{
    runWave(state, support_gl_version3(), Kind::Lines);
}

void BM_LinesCpuThick(benchmark::State &state)
{
    runWave(state, false, Kind::Lines);
}

void BM_Spectrum(benchmark::State &state)
{
    runWave(state, support_gl_version3(), Kind::Spectrum);
}

void BM_Histogram(benchmark::State &state)
{
    runWave(state, support_gl_version3(), Kind::Histogram);
}

#ifdef PEXO_HAVE_QTCHARTS
void BM_QtChartsLines(benchmark::State &state)
{
    const int channels = int(state.range(0));
    OffscreenScene scene(support_gl_version3());
    if (!scene.ok()) {
        state.SkipWithError("no OpenGL context (run under an X display, e.g. xvfb-run)");
        return;
    }
    QQmlEngine engine;
    QString source = QStringLiteral("import QtQuick 2.15\nimport QtCharts 2.15\n"
                                    "ChartView { antialiasing: false; legend.visible: false\n"
                                    "  ValueAxis { id: ax; min: 0; max: %1 }\n"
                                    "  ValueAxis { id: ay; min: -1; max: 1 }\n")
                         .arg(kSamples - 1);
    for (int c = 0; c < channels; ++c)
        source += QStringLiteral("  LineSeries { axisX: ax; axisY: ay; useOpenGL: true }\n");
    source += QStringLiteral("}\n");
    QQmlComponent component(&engine);
    component.setData(source.toUtf8(), QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto *chart = qobject_cast<QQuickItem *>(object.get());
    if (!chart) {
        state.SkipWithError(qPrintable("Qt Charts' QML module is missing: " + component.errorString()));
        return;
    }
    chart->setParentItem(scene.root());
    chart->setSize(QSizeF(kWidth, kHeight));

    QList<QtCharts::QXYSeries *> series;
    for (int c = 0; c < channels; ++c) {
        QtCharts::QAbstractSeries *s = nullptr;
        QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QtCharts::QAbstractSeries *, s),
                                  Q_ARG(int, c));
        if (auto *xy = qobject_cast<QtCharts::QXYSeries *>(s))
            series.append(xy);
    }
    // Live data: every frame hands each series new points, as a real-time chart must.
    QVector<QVector<QPointF>> frames[2];
    for (int f = 0; f < 2; ++f) {
        for (int c = 0; c < channels; ++c) {
            QVector<QPointF> points(kSamples);
            for (int k = 0; k < kSamples; ++k)
                points[k] = QPointF(k, sampleValue(k + f, c));
            frames[f].append(points);
        }
    }
    const double m = measure(state, scene, [&](int i) {
        for (int c = 0; c < series.size(); ++c)
            series[c]->replace(frames[i % 2][c]);
    });
    if (series.size() != channels || !scene.drewColour())
        state.SkipWithError("the chart did not draw its series");
    if (ours8Thin > 0.0 && channels == 8)
        state.counters["ours_to_charts"] = ours8Thin / m;
}
#endif

} // namespace

BENCHMARK(BM_Lines)
    ->ArgNames({"channels", "width"})
    ->ArgsProduct({{1, 8, 16}, {1, 3}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesCpuThick)
    ->ArgNames({"channels", "width"})
    ->ArgsProduct({{1, 8, 16}, {3}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum)
    ->ArgNames({"channels", "width"})
    ->Args({8, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Histogram)
    ->ArgNames({"channels", "width"})
    ->Args({8, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#ifdef PEXO_HAVE_QTCHARTS
BENCHMARK(BM_QtChartsLines)
    ->ArgNames({"channels"})
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char **argv)
{
    // The off-screen platform's OpenGL cannot drive Qt Quick here; with an X display at
    // hand (xvfb-run) render through it instead. Without one the cases skip.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt Charts' QML types need the widgets application object.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
