#include "datahub.h"
#include "markerpainter.h"
#include "ringbufferwave.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

// One repaint of a chart's marker overlay as Qt Quick does it for an image-backed
// painted item: clear the 1600 x 600 image, then paint. Three cursors bound to "All"
// on 8 channels (24 markers with labels), the hover marker and a three-point
// measurement with its arrows and five labels.

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 600;
constexpr int kChannels = 8;
constexpr int kSamples = 50000;

void BM_OverlayRepaint(benchmark::State &state)
{
    DataHub hub;
    hub.set_size(kSamples);
    hub.lockDatas();
    QVector<float> values(kChannels);
    for (int k = 0; k < kSamples; ++k) {
        for (int c = 0; c < kChannels; ++c)
            values[c] = float(std::sin(2.0 * M_PI * k / 5000.0 + c) + 0.1 * c);
        hub.PutData(values, false);
    }
    hub.unlockDatas();

    RingBufferWave wave;
    wave.set_datahub(&hub);
    wave.add_all_line();
    wave.set_draw_index_begin(0);
    wave.set_draw_index_end(kSamples - 1);
    wave.set_top_value(2.0);
    wave.set_bottom_value(-1.5);
    wave.set_unit_a(0.001);
    wave.set_unit_text(QStringLiteral("s"));

    MarkerPainter marker;
    marker.set_rbw_ptr(&wave);
    marker.setSize(QSizeF(kWidth, kHeight));
    marker.set_circle_radius(6);
    for (int at : {10000, 25000, 40000})
        marker.add_cursor(at, -1);
    for (int at : {12000, 20000, 37000})
        marker.select_point(at, 0);
    // The pointer rests on channel 0.
    marker.set_mouse_index(30000.4);
    hub.lockDatas();
    const float under = wave.data_at(0, 30000);
    hub.unlockDatas();
    wave.set_mouse_y_pixel((2.0 - under) * kHeight / 3.5);

    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        marker.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_OverlayRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
