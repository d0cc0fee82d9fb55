/*
 * A QPaintDevice whose engine records each primitive it gets, with the pen and brush set at that
 * moment, into public lists rather than pixels. QPainter calls updateState before drawing, and
 * RecordingEngine keeps the latest pen and brush from it, so every DrawnLine, DrawnPath, DrawnRect
 * and DrawnText carries the style it was drawn with. RecordingDevice owns one engine, reports
 * fixed metrics at 96 dpi, and exposes the lists read-only for tests to inspect after the QPainter
 * has finished.
 */
#pragma once

#include <QBrush>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QVector>

// A paint device that keeps a list of what was drawn on it, with the pen of each
// stroke, instead of pixels: straight segments, paths (the marker circles), filled
// rectangles and texts.
// The engine claims every feature, so the painter hands it the primitives unchanged.

struct DrawnLine
{
    QLineF line;
    QPen pen;
};

struct DrawnPath
{
    // Only the path's bounding rectangle is kept, not its shape.
    QRectF bounds;
    QPen pen;
};

struct DrawnRect
{
    QRectF rect;
    QBrush brush;
    QPen pen;
};

struct DrawnText
{
    QString text;
    QPointF baseline;
    QPen pen;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Only pen and brush changes are tracked; transform, font and clip changes are not recorded.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            brush_ = state.brush();
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            rects_.append(DrawnRect{rects[i], brush_, pen_});
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines_.append(DrawnLine{lines[i], pen_});
    }
    // A polygon of n points is stored as its n - 1 consecutive segments; no closing edge from the
    // last point back to the first is added.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        for (int i = 1; i < count; ++i)
            lines_.append(DrawnLine{QLineF(points[i - 1], points[i]), pen_});
    }
    void drawPath(const QPainterPath &path) override { paths_.append(DrawnPath{path.boundingRect(), pen_}); }
    // p is the baseline origin that the painter passes for the text.
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts_.append(DrawnText{item.text(), p, pen_});
    }
    // Pixmaps are not recorded.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return QPaintEngine::User; }

    QVector<DrawnLine> lines_;
    QVector<DrawnPath> paths_;
    QVector<DrawnText> texts_;
    QVector<DrawnRect> rects_;

private:
    QPen pen_;
    QBrush brush_;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(int width, int height) : width_(width), height_(height) {}
    ~RecordingDevice() override = default;

    // Every painter opened on this device gets the same engine, so its lists keep growing across
    // paints until the device is destroyed.
    QPaintEngine *paintEngine() const override { return &engine_; }

    const QVector<DrawnLine> &lines() const { return engine_.lines_; }
    const QVector<DrawnPath> &paths() const { return engine_.paths_; }
    const QVector<DrawnText> &texts() const { return engine_.texts_; }
    // Filled rectangles: the plates behind labels.
    const QVector<DrawnRect> &rects() const { return engine_.rects_; }
    QStringList textList() const
    {
        QStringList list;
        for (const DrawnText &text : engine_.texts_)
            list.append(text.text);
        return list;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return width_;
        case PdmHeight:
            return height_;
        case PdmWidthMM:
            // Millimetres from 96 dpi with integer truncation: 960 pixels give 254 mm, and 100
            // pixels give 26.
            return width_ * 254 / 960;
        case PdmHeightMM:
            return height_ * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Reports the scale itself, which with a pixel ratio of 1 keeps the device unscaled.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int width_;
    int height_;
    // mutable because paintEngine() is const yet has to hand out a pointer to an engine that
    // changes.
    mutable RecordingEngine engine_;
};
