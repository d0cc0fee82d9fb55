#include "datahub.h"
#include "glprobe.h"
#include "offscreenscene.h"
#include "ringbufferwave.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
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
// Each case renders 100 frames after a warm-up and reports their median; where two
// cases are compared, their frames alternate in batches within one run.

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

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double mean(const std::vector<double> &times)
{
    double total = 0.0;
    for (double t : times)
        total += t;
    return total / double(times.size());
}

using Frame = std::function<double(int)>;

// Renders kWarmUp + kFrames frames and reports the median of the last kFrames.
double measure(benchmark::State &state, const Frame &frame)
{
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUp; ++i)
            frame(i);
        times.clear();
        for (int i = 0; i < kFrames; ++i)
            times.push_back(frame(i));
        state.SetIterationTime(mean(times) * double(times.size()) / 1000.0);
    }
    const double m = median(times);
    state.counters["median_ms"] = m;
    state.counters["mean_ms"] = mean(times);
    return m;
}

using Pair = std::pair<double, double>;

// kFrames frames of each of two cases in alternating batches of kBatch, after a
// warm-up of both; returns the medians of each. Load that changes during the run
// reaches both alike.
constexpr int kBatch = 10;

Pair interleave(benchmark::State &state, const Frame &first, const Frame &second)
{
    std::vector<double> a, b;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUp; ++i) {
            first(i);
            second(i);
        }
        a.clear();
        b.clear();
        for (int done = 0; done < kFrames; done += kBatch) {
            for (int i = done; i < done + kBatch; ++i)
                a.push_back(first(i));
            for (int i = done; i < done + kBatch; ++i)
                b.push_back(second(i));
        }
        state.SetIterationTime((mean(a) + mean(b)) * kFrames / 1000.0);
    }
    return {median(a), median(b)};
}

enum class Kind
{
    Lines,
    Spectrum,
    Histogram,
    // The item with the hub's samples but no line shown: the frame's fixed cost.
    Empty
};

// Our item showing `channels` channels of kSamples in a scene of its own.
class WaveCase
{
public:
    WaveCase(bool gl3, int channels, int width, Kind kind)
        : scene_(QSize(kWidth, kHeight), (override_gl_version3(gl3), gl3))
    {
        if (!scene_.ok())
            return;
        hub_.set_size(kSamples);
        hub_.lockDatas();
        QVector<float> values(channels);
        for (int k = 0; k < kSamples; ++k) {
            for (int c = 0; c < channels; ++c)
                values[c] = sampleValue(k, c);
            hub_.PutData(values, false);
        }
        hub_.unlockDatas();
        for (int c = 0; c < channels; ++c)
            hub_.set_color(c, QColor::fromHsv(c * 360 / channels, 255, 255));

        wave_ = std::make_unique<RingBufferWave>(scene_.root());
        RingBufferWave &wave = *wave_;
        wave.setSize(QSizeF(kWidth, kHeight));
        wave.set_datahub(&hub_);
        wave.set_x_offset_pixel(0.0);
        wave.set_top_value(1.0);
        wave.set_bottom_value(-1.0);
        wave.set_draw_index_begin(0);
        wave.set_draw_index_end(kSamples - 1);
        wave.set_line_width(width);
        if (kind != Kind::Empty)
            wave.add_all_line();
        if (kind == Kind::Spectrum || kind == Kind::Histogram)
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
        kind_ = kind;
    }

    ~WaveCase()
    {
        // The item's renderer goes with the scene's context.
        if (scene_.ok())
            scene_.makeCurrent();
        wave_.reset();
    }

    bool ok() const { return scene_.ok(); }
    double frame(int)
    {
        return scene_.frame([this] { wave_->update(); });
    }
    // Null when the last frame drew what it should, otherwise why not.
    const char *fault()
    {
        if (kind_ == Kind::Empty)
            return nullptr;
        if (wave_->num_points() != kSamples || !scene_.drewColour())
            return "the item did not draw the whole window";
        return nullptr;
    }

private:
    OffscreenScene scene_;
    DataHub hub_;
    std::unique_ptr<RingBufferWave> wave_;
    Kind kind_ = Kind::Lines;
};

void runWave(benchmark::State &state, bool gl3, Kind kind)
{
    // Instancing on in the hub: thick lines take the instanced path with OpenGL 3 and
    // the quads built on the CPU without it.
    DataHub::setGl3Probe(&yes);
    WaveCase chart(gl3, int(state.range(0)), int(state.range(1)), kind);
    if (!chart.ok()) {
        state.SkipWithError("no OpenGL context (run under an X display, e.g. xvfb-run)");
        return;
    }
    measure(state, [&chart](int i) { return chart.frame(i); });
    if (const char *fault = chart.fault())
        state.SkipWithError(fault);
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

// A frame of one thin line of kSamples against a frame of the same item showing no
// line, alternating batches in one run: what drawing the line adds.
void BM_LineOverEmpty(benchmark::State &state)
{
    const bool gl3 = support_gl_version3();
    DataHub::setGl3Probe(&yes);
    WaveCase line(gl3, 1, 1, Kind::Lines);
    WaveCase empty(gl3, 1, 1, Kind::Empty);
    if (!line.ok() || !empty.ok()) {
        state.SkipWithError("no OpenGL context (run under an X display, e.g. xvfb-run)");
        return;
    }
    const Pair times = interleave(
        state, [&line](int i) { return line.frame(i); }, [&empty](int i) { return empty.frame(i); });
    state.counters["line_ms"] = times.first;
    state.counters["empty_ms"] = times.second;
    state.counters["added_ms"] = times.first - times.second;
    if (const char *fault = line.fault())
        state.SkipWithError(fault);
}

#ifdef PEXO_HAVE_QTCHARTS
// A Qt Charts ChartView with `channels` OpenGL line series of kSamples, each handed
// new points every frame, as a real-time chart must.
class QtChartsCase
{
public:
    explicit QtChartsCase(int channels)
        : scene_(QSize(kWidth, kHeight), support_gl_version3()), channels_(channels)
    {
        if (!scene_.ok())
            return;
        QString source = QStringLiteral("import QtQuick 2.15\nimport QtCharts 2.15\n"
                                        "ChartView { antialiasing: false; legend.visible: false\n"
                                        "  ValueAxis { id: ax; min: 0; max: %1 }\n"
                                        "  ValueAxis { id: ay; min: -1; max: 1 }\n")
                             .arg(kSamples - 1);
        for (int c = 0; c < channels; ++c)
            source += QStringLiteral("  LineSeries { axisX: ax; axisY: ay; useOpenGL: true }\n");
        source += QStringLiteral("}\n");
        QQmlComponent component(&engine_);
        component.setData(source.toUtf8(), QUrl());
        object_.reset(component.create());
        auto *chart = qobject_cast<QQuickItem *>(object_.get());
        if (!chart) {
            error_ = "Qt Charts' QML module is missing: " + component.errorString().toStdString();
            return;
        }
        chart->setParentItem(scene_.root());
        chart->setSize(QSizeF(kWidth, kHeight));
        for (int c = 0; c < channels; ++c) {
            QtCharts::QAbstractSeries *s = nullptr;
            QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QtCharts::QAbstractSeries *, s),
                                      Q_ARG(int, c));
            if (auto *xy = qobject_cast<QtCharts::QXYSeries *>(s))
                series_.append(xy);
        }
        for (int f = 0; f < 2; ++f) {
            for (int c = 0; c < channels; ++c) {
                QVector<QPointF> points(kSamples);
                for (int k = 0; k < kSamples; ++k)
                    points[k] = QPointF(k, sampleValue(k + f, c));
                frames_[f].append(points);
            }
        }
    }

    ~QtChartsCase()
    {
        if (scene_.ok())
            scene_.makeCurrent();
        object_.reset();
    }

    // Empty when the chart is ready.
    std::string error() const { return scene_.ok() ? error_ : std::string("no OpenGL context"); }
    double frame(int i)
    {
        return scene_.frame([this, i] {
            for (int c = 0; c < series_.size(); ++c)
                series_[c]->replace(frames_[i % 2][c]);
        });
    }
    bool drew() { return series_.size() == channels_ && scene_.drewColour(); }

private:
    OffscreenScene scene_;
    int channels_;
    QQmlEngine engine_;
    std::unique_ptr<QObject> object_;
    QList<QtCharts::QXYSeries *> series_;
    QVector<QVector<QPointF>> frames_[2];
    std::string error_;
};

// Our 8 x kSamples thin-line frame against Qt Charts' with the same samples, in
// alternating batches of one run, so that a change of the machine's load between
// them cannot make up the ratio.
void BM_OursToQtCharts(benchmark::State &state)
{
    const int channels = int(state.range(0));
    DataHub::setGl3Probe(&yes);
    WaveCase ours(support_gl_version3(), channels, 1, Kind::Lines);
    QtChartsCase charts(channels);
    if (!ours.ok() || !charts.error().empty()) {
        state.SkipWithError(ours.ok() ? charts.error().c_str() : "no OpenGL context");
        return;
    }
    const Pair times = interleave(
        state, [&ours](int i) { return ours.frame(i); }, [&charts](int i) { return charts.frame(i); });
    state.counters["ours_ms"] = times.first;
    state.counters["charts_ms"] = times.second;
    state.counters["ours_to_charts"] = times.first / times.second;
    if (const char *fault = ours.fault())
        state.SkipWithError(fault);
    else if (!charts.drew())
        state.SkipWithError("the chart did not draw its series");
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
BENCHMARK(BM_LineOverEmpty)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef PEXO_HAVE_QTCHARTS
BENCHMARK(BM_OursToQtCharts)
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
