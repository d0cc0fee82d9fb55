/*
 * A painted Qt Quick overlay that draws the chart's point markers, value labels and measurements
 * between selected points. The chart object rbw_ owns the cursor lists. The methods here edit
 * those lists in place, keep the time selection (selection_) or the plane selection (selection2d_)
 * in step, and then call refresh(), which updates the marking flag and schedules a paint. paint()
 * reads the data under DataHub's lock and takes one of two paths. In 2-D mode it draws the plane
 * cursors' crossings and draw_measure2d. Otherwise it draws the time cursors and draw_measure.
 */
#include "markerpainter.h"

#include "arrows.h"
#include "cursorlist.h"
#include "datahub.h"
#include "labelbox.h"
#include "measure.h"
#include "measurelayout.h"
#include "overlaylog.h"
#include "pixelmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The values of the `type` arguments coming from QML; cursorList returns null for any other value.
enum CursorType
{
    TimeCursor = 0,
    PlaneCursor = 1
};

// Measurements use a 1-pixel dashed pen with round ends, kept apart from the marker pens.
QPen measurePen(const QColor &color)
{
    return QPen(QBrush(color), 1, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
}

// Room between a label's text and the edge of its plate, in pixels.
constexpr int kPlatePadX = 3;
// Added around each label's text on every side, so the box is wider by 6 and taller by 2.
constexpr int kPlatePadY = 1;

void drawPlate(QPainter *painter, const QRect &box, const QColor &background)
{
    // A fully transparent background draws no plate, leaving only the text.
    if (background.alpha() > 0)
        painter->fillRect(box, background);
}

// Draws the arrows first, then each label over a plate that is padded beyond its text box.
void drawMeasurement(QPainter *painter, const MeasureDrawing &drawing, const QColor &color,
                     const QColor &background)
{
    painter->setPen(measurePen(color));
    painter->drawLines(drawing.arrows);
    for (const MeasureLabel &label : drawing.labels) {
        drawPlate(painter, label.box.adjusted(-kPlatePadX, -kPlatePadY, kPlatePadX, kPlatePadY), background);
        painter->drawText(label.box, Qt::AlignCenter, label.text);
    }
}

} // namespace

MarkerPainter::MarkerPainter(QQuickItem *parent) : QQuickPaintedItem(parent) {}

// Null until rbw_ is set; most other members dereference rbw_ without checking it.
DataHub *MarkerPainter::hub() const
{
    return rbw_ ? rbw_->datahub() : nullptr;
}

// Maps a point index from the chart's drawn index window onto 0 to width().
int MarkerPainter::xPixel(double index) const
{
    return PixelScale{double(rbw_->draw_index_begin()), double(rbw_->draw_index_end()), width()}(index);
}

// Maps a value so that top_value sits at y 0 and bottom_value at height().
int MarkerPainter::yPixel(double value) const
{
    return PixelScale{rbw_->top_value(), rbw_->bottom_value(), height()}(value);
}

// Combines the channel's own setting with the global one. The hub is dereferenced unchecked, so
// callers first make sure hub() is not null.
int MarkerPainter::decimals(int channel) const
{
    const DataHub *h = hub();
    return effectiveDecimals(h->decimal(channel), h->global_decimal());
}

// Converts the channel to its local position before asking whether that curve is drawn.
bool MarkerPainter::shown(int channel) const
{
    return rbw_->if_draws(rbw_->index_local(channel));
}

// A negative index means no pointer. Only the marking flag is updated here; no paint is scheduled
// from this setter.
void MarkerPainter::set_mouse_index(double value)
{
    mouse_index_ = value;
    emit mouse_index_changed();
    refreshMarking();
}

// These three setters only emit their signals; the new size shows at the next paint.
void MarkerPainter::set_circle_radius(int value)
{
    circle_radius_ = value;
    emit circle_radius_changed();
}

void MarkerPainter::set_font_pixel_size(int value)
{
    font_pixel_size_ = value;
    emit font_pixel_size_changed();
}

void MarkerPainter::set_text_offset(int value)
{
    text_offset_ = value;
    emit text_offset_changed();
}

void MarkerPainter::set_measure_color(const QColor &value)
{
    measure_color_ = value;
    emit measure_color_changed();
    // Goes through repaint(false), which skips the paint when no marks are shown or were shown
    // last time.
    repaint(false);
}

void MarkerPainter::set_label_background(const QColor &value)
{
    // An equal value returns early, emitting nothing and not repainting.
    if (label_background_ == value)
        return;
    label_background_ = value;
    emit label_background_changed();
    refresh();
}

void MarkerPainter::set_label_color(const QColor &value)
{
    if (label_color_ == value)
        return;
    label_color_ = value;
    emit label_color_changed();
    refresh();
}

void MarkerPainter::repaint(bool force_rbw_repaint)
{
    // A forced call also repaints the chart, and it always repaints this item.
    if (force_rbw_repaint && rbw_)
        rbw_->repaint();
    // Every frame of the chart asks for a repaint; with no mark shown now or in the
    // last paint the picture stays empty, and repainting the item's whole area each
    // frame is a cost a software renderer feels.
    if (!force_rbw_repaint && !marks_painted_ && !showsMarks()) {
        // The paint is skipped, but the marking flag still has to follow the current state.
        refreshMarking();
        return;
    }
    refresh();
}

void MarkerPainter::refresh()
{
    refreshMarking();
    update();
}

void MarkerPainter::refreshMarking()
{
    const bool marking = showsMarks();
    // marking_changed fires only when the value actually flips.
    if (marking == marking_)
        return;
    marking_ = marking;
    emit marking_changed();
}

bool MarkerPainter::showsMarks() const
{
    // A pointer index or any selected slot counts as a mark even before rbw_ is set.
    if (mouse_index_ >= 0.0 || selection_.count() > 0 || selection2d_.count() > 0)
        return true;
    if (!rbw_)
        return false;
    if (rbw_->hover_point().found)
        return true;
    // A slot with id −1 is free and does not count as a cursor.
    auto anyCursor = [](const QVector<WaveCursor> &list) {
        return std::any_of(list.begin(), list.end(), [](const WaveCursor &c) { return c.id != -1; });
    };
    return anyCursor(rbw_->cursors()) || anyCursor(rbw_->cursors2d());
}

// Returns a pointer into rbw_'s own list, so edits change the chart's cursors directly.
QVector<WaveCursor> *MarkerPainter::cursorList(int type) const
{
    if (!rbw_)
        return nullptr;
    if (type == TimeCursor)
        return &rbw_->cursors();
    if (type == PlaneCursor)
        return &rbw_->cursors2d();
    return nullptr;
}

WaveCursor *MarkerPainter::cursor(int id, int type) const
{
    QVector<WaveCursor> *list = cursorList(type);
    // Rejects both out-of-range ids and freed slots; both cases are logged below.
    WaveCursor *found = list ? liveCursorAt(*list, id) : nullptr;
    if (!found)
        qCDebug(lcOverlays) << "MarkerPainter: no cursor" << id << "of type" << type;
    return found;
}

int MarkerPainter::add_cursor(int point_index, int line_index)
{
    QVector<WaveCursor> *list = cursorList(TimeCursor);
    // A time cursor's x is stored as 0; a plane cursor's point index is stored as 0.
    const int id = list ? addCursor(*list, point_index, line_index, 0.0) : -1;
    // Refreshes only when a cursor was actually added.
    if (id >= 0)
        refresh();
    return id;
}

int MarkerPainter::add_cursor_f(double cursor_x, int line_index)
{
    QVector<WaveCursor> *list = cursorList(PlaneCursor);
    const int id = list ? addCursor(*list, 0, line_index, cursor_x) : -1;
    if (id >= 0)
        refresh();
    return id;
}

void MarkerPainter::remove_cursor(int id)
{
    QVector<WaveCursor> *list = cursorList(TimeCursor);
    // A bad id returns silently. Removing the last cursor shrinks the list; any other removal
    // frees the slot.
    if (!list || !removeCursor(*list, id))
        return;
    // A selection tied to the removed cursor is dropped whole, so no measurement points at a freed
    // id.
    if (selection_.holdsCursor(id))
        selection_.clear();
    refresh();
}

void MarkerPainter::remove_cursor_f(int id)
{
    QVector<WaveCursor> *list = cursorList(PlaneCursor);
    if (!list || !removeCursor(*list, id))
        return;
    if (selection2d_.holdsCursor(id))
        selection2d_.clear();
    refresh();
}

void MarkerPainter::set_cursor_point_index(int id, int point_index)
{
    WaveCursor *found = cursor(id, TimeCursor);
    if (!found)
        return;
    found->point_index = point_index;
    // Moves any selected slot tied to this cursor along with it.
    selection_.moveCursor(id, point_index);
    refresh();
}

void MarkerPainter::set_cursor_cursor_x(int id, double cursor_x)
{
    WaveCursor *found = cursor(id, PlaneCursor);
    if (!found)
        return;
    found->cursor_x = cursor_x;
    selection2d_.moveCursor(id, cursor_x);
    refresh();
}

void MarkerPainter::set_cursor_line_index(int id, int line_index, int type)
{
    // Any other type skips the edit but still refreshes.
    if (type == TimeCursor || type == PlaneCursor) {
        WaveCursor *found = cursor(id, type);
        if (!found)
            return;
        found->line_index = line_index;
        if (type == TimeCursor)
            selection_.rebindCursor(id, line_index);
        else
            selection2d_.rebindCursor(id, line_index);
    }
    refresh();
}

void MarkerPainter::set_cursor_hide_point(int id, bool value, int type)
{
    if (type == TimeCursor || type == PlaneCursor) {
        WaveCursor *found = cursor(id, type);
        if (!found)
            return;
        found->hide_point = value;
    }
    refresh();
}

void MarkerPainter::set_cursor_hide_text(int id, bool value, int type)
{
    // No refresh here; the new setting shows at the next paint.
    if (WaveCursor *found = cursor(id, type))
        found->hide_text = value;
}

int MarkerPainter::insertPoint(int point_index, int line_index, bool is_cursor)
{
    // Returns the selection slot that the point went into.
    const int slot = selection_.insert(point_index, line_index, is_cursor);
    refresh();
    return slot;
}

int MarkerPainter::selectIndex(int point_index, int line_index, bool is_cursor)
{
    const DataHub *h = hub();
    if (!h)
        return -1;
    // A point outside the stored data clears the whole selection and selects nothing.
    if (point_index < 0 || point_index >= h->size()) {
        selection_.clear();
        refresh();
        return -1;
    }
    return insertPoint(point_index, line_index, is_cursor);
}

int MarkerPainter::select_point(int point_index, int line_index, bool is_cursor)
{
    // Index −1 means the point is picked under the pointer instead.
    if (point_index != -1)
        return selectIndex(point_index, line_index, is_cursor);
    DataHub *h = hub();
    if (!h)
        return -1;
    int channel = -1;
    int index = -1;
    {
        // The link threads write the store while the user clicks.
        DataHub::Locker lock(*h);
        // A pointer index outside the data returns without touching the selection. The negated
        // test also rejects NaN.
        if (!(mouse_index_ >= 0.0 && mouse_index_ < h->size()))
            return -1;
        index = int(mouse_index_);
        // The first curve, in drawing order, whose value lies within circle_radius_ of the pointer
        // wins. Example: with radius 5 and pointer y 100, a curve at y 104 is picked and one at y
        // 106 is not.
        const int mouseY = truncPixel(rbw_->mouse_y_pixel());
        for (int pos = 0; pos < rbw_->num_lines(); ++pos) {
            if (qAbs(qint64(yPixel(rbw_->data_at(pos, index))) - mouseY) <= circle_radius_) {
                // Converts the curve's drawing position into its channel number.
                channel = rbw_->index(pos);
                break;
            }
        }
    }
    // A click that lands near no curve clears the selection.
    if (channel < 0) {
        selection_.clear();
        refresh();
        return -1;
    }
    return insertPoint(index, channel, is_cursor);
}

int MarkerPainter::select_point2d(int line_index, double x, double y, bool is_cursor)
{
    int slot;
    // A cursor's own x is what gets selected; only a plain pick takes the hover point.
    if (line_index == -2 && !is_cursor && rbw_ && rbw_->hover_point().found) {
        const HoverPoint &hover = rbw_->hover_point();
        slot = selection2d_.insert(hover.channel, hover.x, hover.y, false);
    } else if (!is_cursor) {
        selection2d_.clear();
        refresh();
        return -1;
    } else {
        slot = selection2d_.insert(line_index, x, y, true);
    }
    refresh();
    return slot;
}

bool MarkerPainter::select_cursor(int id)
{
    const WaveCursor *found = cursor(id, TimeCursor);
    if (!found)
        return false;
    // Tags the new slot with the cursor id so that moves and removals follow it. The method
    // returns true whenever the cursor exists, even if nothing was selected.
    const int slot = selectIndex(found->point_index, found->line_index, true);
    if (slot >= 0)
        selection_.setCursorId(slot, id);
    return true;
}

bool MarkerPainter::select_cursor2d(int id)
{
    const WaveCursor *found = cursor(id, PlaneCursor);
    if (!found)
        return false;
    // Plane cursors select only their x; y is passed as 0.
    const int slot = select_point2d(found->line_index, found->cursor_x, 0.0, true);
    if (slot >= 0)
        selection2d_.setCursorId(slot, id);
    return true;
}

void MarkerPainter::paint(QPainter *painter)
{
    // Recorded before any early return, so repaint() knows whether an old picture still needs
    // clearing.
    marks_painted_ = showsMarks();
    // Labels avoid only the other labels drawn in this same paint.
    labels_.clear();
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    // Keeps the pixel size at least 1, because a size of zero or less is not a usable QFont pixel
    // size.
    font.setPixelSize(qMax(1, font_pixel_size_));
    painter->setFont(font);

    DataHub *h = hub();
    // With the wave hidden, nothing is drawn, and the texture stays cleared.
    if (!h || !rbw_->if_draw_wave())
        return;
    // Held until paint returns, covering every marker and measurement below.
    DataHub::Locker lock(*h);
    if (h->num_lines() < 1 || h->size() < 1)
        return;
    // Line index −2 draws the hover marker nearest the pointer at the mouse index.
    draw_marker(painter, -2, truncPixel(mouse_index_), false, false, false);
    if (rbw_->two_d_mode()) {
        const int xDecimals = decimals(rbw_->axis_x_index());
        for (const WaveCursor &c : qAsConst(rbw_->cursors2d())) {
            if (c.id == -1 || c.hide_point)
                continue;
            // The frame fills the lists together; a short one bounds them all.
            const int crossings =
                std::min({c.crossing_x_pixels.size(), c.crossing_y_pixels.size(), c.crossing_x_values.size(),
                          c.crossing_y_values.size(), c.crossing_channels.size()});
            for (int j = 0; j < crossings; ++j) {
                const int channel = c.crossing_channels.at(j);
                // Each crossing is labelled with its x and y values, using the x-axis channel's
                // decimals for x.
                draw_marker(painter, h->color(channel),
                            QPoint(c.crossing_x_pixels.at(j), c.crossing_y_pixels.at(j)),
                            c.crossing_x_values.at(j), xDecimals, c.crossing_y_values.at(j),
                            decimals(channel), c.hide_text);
            }
        }
        draw_measure2d(painter);
    } else {
        // Free slots are skipped; hidden points and text are passed through for draw_marker to
        // honour.
        for (const WaveCursor &c : qAsConst(rbw_->cursors())) {
            if (c.id != -1)
                draw_marker(painter, c.line_index, c.point_index, c.hide_point, c.hide_text, false);
        }
        draw_measure(painter);
    }
}

int MarkerPainter::draw_marker(QPainter *painter, int line_index, int point_index, bool hide_point,
                               bool hide_text, bool force)
{
    // x is computed first and returned on every path; draw_measure uses it even when no marker is
    // drawn.
    const int x = xPixel(point_index);
    const DataHub *h = hub();
    if (!h)
        return x;
    const bool pointsShown = !hide_point;
    if (rbw_->two_d_mode()) {
        const HoverPoint &hover = rbw_->hover_point();
        // In 2-D mode only the hover request (−2) draws, and only for a found hover point whose
        // curve is shown, unless force is set.
        if (line_index != -2 || !hover.found || !((pointsShown && shown(hover.channel)) || force))
            return x;
        draw_marker(painter, h->color(hover.channel), QPoint(hover.pixel_x, hover.pixel_y), hover.x,
                    decimals(rbw_->axis_x_index()), hover.y, decimals(hover.channel), hide_text);
        return x;
    }
    // Points outside the drawn window or outside the data get no marker.
    const bool inWindow = rbw_->draw_index_begin() <= point_index && point_index <= rbw_->draw_index_end();
    if (!inWindow || point_index < 0 || point_index >= h->size())
        return x;
    if (line_index >= 0) {
        if ((pointsShown && shown(line_index)) || force) {
            // For a given channel the value is read from the hub by channel number; the loop below
            // reads from rbw_ by position instead.
            const float value = h->data_at(line_index, point_index);
            draw_marker(painter, h->color(line_index), QPoint(x, yPixel(value)), value, decimals(line_index),
                        hide_text);
        }
        return x;
    }
    // Negative line indices work as follows. −1 marks every shown curve. −2 marks the first curve
    // within circle_radius_ of the pointer. Any other negative value marks every curve near the
    // pointer.
    const int mouseY = truncPixel(rbw_->mouse_y_pixel());
    for (int pos = 0; pos < rbw_->num_lines(); ++pos) {
        if (!((pointsShown && rbw_->if_draws(pos)) || force))
            continue;
        const float value = rbw_->data_at(pos, point_index);
        const int y = yPixel(value);
        // "All" marks every curve; otherwise only curves near the pointer count.
        if (line_index != -1 && qAbs(qint64(y) - mouseY) > circle_radius_)
            continue;
        draw_marker(painter, rbw_->color(pos), QPoint(x, y), value, decimals(rbw_->index(pos)), hide_text);
        if (line_index == -2)
            break;
    }
    return x;
}

void MarkerPainter::draw_marker(QPainter *painter, const QColor &color, QPoint at, double value, int decimals,
                                bool hide_text)
{
    draw_marker(painter, color, at, fixedText(value, decimals), hide_text);
}

void MarkerPainter::draw_marker(QPainter *painter, const QColor &color, QPoint at, const QString &text,
                                bool hide_text)
{
    // The circle is drawn with a 1-pixel pen in the channel's colour. drawArc counts angles in
    // sixteenths of a degree, so 360 * 16 is a full turn.
    const int r = circle_radius_;
    painter->setPen(QPen(QBrush(color), 1, Qt::SolidLine));
    painter->drawArc(QRect(at.x() - r, at.y() - r, 2 * r, 2 * r), 0, 360 * 16);
    if (!hide_text)
        draw_text(painter, at.x(), at.y(), text);
}

void MarkerPainter::draw_marker(QPainter *painter, const QColor &color, QPoint at, double x, int x_decimals,
                                double y, int y_decimals, bool hide_text)
{
    draw_marker(painter, color, at, pairText(x, x_decimals, y, y_decimals), hide_text);
}

void MarkerPainter::draw_text(QPainter *painter, int x, int y, const QString &text)
{
    // The box is the text's single-line size plus the plate padding.
    const QSize size = painter->fontMetrics().size(Qt::TextSingleLine, text);
    const LabelBox label =
        labelBox(QPoint(x, y), size.width() + 2 * kPlatePadX, size.height() + 2 * kPlatePadY, circle_radius_,
                 width(), height(), labels_);
    // Recorded so that later labels in this paint slide clear of it.
    labels_.append(label.box);
    painter->drawLine(QPoint(x, y), label.leaderEnd);
    // With a transparent background the text is drawn in the marker's own pen.
    if (label_background_.alpha() == 0) {
        painter->drawText(label.box, Qt::AlignCenter, text);
        return;
    }
    // On a plate outlined in the marker's colour the text takes the label colour, which
    // reads on the plate whatever the channel's colour.
    const QPen marker = painter->pen();
    painter->setPen(QPen(marker.color(), 1));
    painter->setBrush(label_background_);
    // Shrunk by one pixel so that the 1-pixel outline stays inside the box.
    painter->drawRect(label.box.adjusted(0, 0, -1, -1));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(label_color_);
    painter->drawText(label.box, Qt::AlignCenter, text);
    // Restores the marker pen that was in use before the plate was drawn.
    painter->setPen(marker);
}

QVector<QLine> MarkerPainter::arrow_line(QPoint tip, int direction) const
{
    // Arrow sizes scale with the marker radius.
    return arrowHead(tip, direction, circle_radius_);
}

QVector<QLine> MarkerPainter::arrow_line(QPoint from, QPoint to) const
{
    return arrow(from, to, circle_radius_);
}

void MarkerPainter::draw_measure(QPainter *painter)
{
    const DataHub *h = hub();
    if (!h)
        return;
    MeasureStyle style;
    style.fontHeight = painter->fontMetrics().height();
    style.radius = circle_radius_;
    // Histogram or frequency views set lowerBand in the measurement style.
    style.lowerBand = rbw_->if_draw_histog() || rbw_->if_draw_freq();
    QVector<TimePoint> points;
    for (int slot = 0; slot < selection_.count(); ++slot) {
        const TimeSlot &selected = selection_.at(slot);
        // Slots after the first unset one are ignored.
        if (selected.point_index == -1)
            break;
        TimePoint point;
        point.pointIndex = selected.point_index;
        if (selected.line_index < 0) {
            point.noCurve = true;
            // With no curve, draw_marker draws nothing here (point and text hidden) but still
            // returns the x pixel.
            point.x = draw_marker(painter, selected.line_index, selected.point_index, true, true, false);
            point.y = timeRowWithoutCurve(slot, style, height());
        } else {
            // Read under the lock that paint holds; this method is only reached from paint.
            point.value = h->data_at(selected.line_index, selected.point_index);
            // A cursor's own marker already carries the value.
            point.x = draw_marker(painter, selected.line_index, selected.point_index, false,
                                  selected.is_cursor, true);
            point.y = yPixel(point.value);
        }
        points.append(point);
    }
    const QFontMetrics metrics = painter->fontMetrics();
    // Label widths are measured with the painter's current font.
    const MeasureDrawing drawing =
        timeMeasure(points, style, rbw_->unit_a(), rbw_->unit_text(), h->global_decimal(),
                    [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    drawMeasurement(painter, drawing, measure_color_, label_background_);
}

void MarkerPainter::draw_measure2d(QPainter *painter)
{
    const DataHub *h = hub();
    if (!h)
        return;
    MeasureStyle style;
    style.fontHeight = painter->fontMetrics().height();
    style.radius = circle_radius_;
    style.lowerBand = rbw_->if_draw_bar() || rbw_->if_draw_freq() || rbw_->if_draw_histog();
    // Plane x positions follow the x-axis range, not the index window that xPixel uses.
    const PixelScale xScale{rbw_->axis_x_begin(), rbw_->axis_x_end(), width()};
    PlanePoint points[PlaneSelection::kSlots];
    // The measurement needs every slot filled and valid; any gap turns it off.
    bool complete = selection2d_.count() == PlaneSelection::kSlots;
    for (int slot = 0; slot < PlaneSelection::kSlots; ++slot) {
        const PlaneSlot &selected = selection2d_.at(slot);
        if (!selected.valid) {
            complete = false;
            continue;
        }
        PlanePoint &point = points[slot];
        point.valueX = selected.x;
        point.valueY = selected.y;
        point.x = xScale(selected.x);
        // Cursor picks and picks without a curve sit on a fixed row instead of a curve value.
        point.noCurve = selected.is_cursor || selected.line_index < 0;
        if (point.noCurve) {
            point.y = planeRowWithoutCurve(style, height());
        } else {
            point.y = yPixel(selected.y);
            draw_marker(painter, h->color(selected.line_index), QPoint(point.x, point.y), selected.x,
                        decimals(rbw_->axis_x_index()), selected.y, decimals(selected.line_index), false);
        }
    }
    // Markers for the filled slots have already been drawn; only the measurement needs a full
    // selection.
    if (!complete)
        return;
    const QFontMetrics metrics = painter->fontMetrics();
    // The measurement runs between the first two slots.
    drawMeasurement(painter,
                    planeMeasure(points[0], points[1], style,
                                 [&metrics](const QString &text) { return metrics.horizontalAdvance(text); }),
                    measure_color_, label_background_);
}
