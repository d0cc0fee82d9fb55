#pragma once

// A small chart for the marker painter's tests: a hub, its waveform item and the
// painter over it, with helpers that read back what was picked and drawn.

#include "datahub.h"
#include "markerpainter.h"
#include "recordingdevice.h"
#include "ringbufferwave.h"

#include <QPainter>

#include <memory>

constexpr int kSize = 200;
constexpr int kWidth = 995; // sample i at x 5 * i
constexpr int kHeight = 400;

// A chart of three channels holding 0, 10 and 20 in every sample, shown between 30 at
// the top and -10 at the bottom: rows 300, 200 and 100.
struct Chart
{
    DataHub hub;
    RingBufferWave wave;
    MarkerPainter marker;

    explicit Chart(int channels = 3, int size = kSize)
    {
        hub.set_size(size);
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
        marker.set_rbw_ptr(&wave);
        marker.setSize(QSizeF(kWidth, kHeight));
    }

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

inline int labelFontHeight()
{
    RecordingDevice device(10, 10);
    QPainter painter(&device);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    painter.setFont(font);
    return painter.fontMetrics().height();
}

inline QVector<DrawnLine> dashed(const QVector<DrawnLine> &lines)
{
    QVector<DrawnLine> found;
    for (const DrawnLine &line : lines) {
        if (line.pen.style() == Qt::DashLine)
            found.append(line);
    }
    return found;
}

// Everything an overlay keeps about its cursors, to see that nothing changed.
inline QString describe(const QVector<WaveCursor> &list)
{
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

inline QVector<int> selectedIndices(const MarkerPainter &marker)
{
    QVector<int> indices;
    for (int slot = 0; slot < marker.selection().count(); ++slot)
        indices.append(marker.selection().at(slot).point_index);
    return indices;
}
