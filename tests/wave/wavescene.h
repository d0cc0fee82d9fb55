#pragma once

#include "datahub.h"
#include "glprobe.h"
#include "ringbufferwave.h"

#include <QQuickWindow>
#include <QtTest>

#include <functional>
#include <memory>

// What the waveform item's render tests share: a window of known size showing one item,
// and tests for the colours of its pixels.

constexpr int kWidth = 400;
constexpr int kHeight = 200;
constexpr int kAxis = 40;
constexpr int kPlot = kWidth - kAxis;

inline bool yes()
{
    return true;
}

// A red curve pixel on the black window.
inline bool red(QRgb p)
{
    return qRed(p) > 128 && qGreen(p) < 100 && qBlue(p) < 100;
}

inline bool green(QRgb p)
{
    return qGreen(p) > 128 && qRed(p) < 100 && qBlue(p) < 100;
}

inline bool dark(QRgb p)
{
    return qRed(p) < 20 && qGreen(p) < 20 && qBlue(p) < 20;
}

// Rows of column x whose pixel passes `test`.
inline QVector<int> rowsWhere(const QImage &image, int x, const std::function<bool(QRgb)> &test)
{
    QVector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (test(image.pixel(x, y)))
            rows.append(y);
    }
    return rows;
}

// A waveform item filling a black window, reading a hub of its own. The hub has
// instancing on, so thick lines take the instanced path with OpenGL 3 and the quads
// built on the CPU without it.
class Scene
{
public:
    explicit Scene(bool gl3, int samples = -1)
    {
        override_gl_version3(gl3);
        DataHub::setGl3Probe(&yes);
        hub = std::make_unique<DataHub>();
        window = std::make_unique<QQuickWindow>();
        QSurfaceFormat format;
        if (gl3) {
            format.setVersion(3, 0);
            format.setProfile(QSurfaceFormat::CoreProfile);
        } else {
            format.setVersion(2, 0);
        }
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        format.setSamples(samples);
        window->setFormat(format);
        window->setColor(Qt::black);
        window->resize(kWidth, kHeight);
        wave = new RingBufferWave(window->contentItem());
        wave->setSize(QSizeF(kWidth, kHeight));
        wave->set_datahub(hub.get());
        wave->set_x_offset_pixel(kAxis);
        wave->set_top_value(1.0);
        wave->set_bottom_value(-1.0);
        wave->set_line_width(1);
    }

    ~Scene()
    {
        // The render thread reads the hub until the window is gone.
        window.reset();
        hub.reset();
    }

    // `pushes` frames into rings of `size` slots; value(k, channel) is frame k's sample.
    void fill(int size, int pushes, int channels, const std::function<float(int, int)> &value)
    {
        hub->set_size(size);
        append(pushes, channels, value);
        for (int c = 0; c < channels; ++c)
            hub->set_color(c, c == 0 ? QColor(Qt::red) : QColor(Qt::green));
        wave->set_draw_index_begin(0);
        wave->set_draw_index_end(size - 1);
    }

    // `pushes` more frames, as a link's intake stores them.
    void append(int pushes, int channels, const std::function<float(int, int)> &value)
    {
        hub->lockDatas();
        for (int k = 0; k < pushes; ++k) {
            QVector<float> frame;
            for (int c = 0; c < channels; ++c)
                frame.append(value(k, c));
            hub->PutData(frame, false);
        }
        hub->unlockDatas();
    }

    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // A fresh frame of the item; the first frame of a renderer only prepares OpenGL.
    QImage frame()
    {
        wave->update();
        return window->grabWindow();
    }

    std::unique_ptr<DataHub> hub;
    std::unique_ptr<QQuickWindow> window;
    RingBufferWave *wave = nullptr;
};
