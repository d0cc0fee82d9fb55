#pragma once

#include "ringbufferwave.h"
#include "selection.h"

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRect>
#include <QString>
#include <QVector>

class DataHub;

// The overlay of one waveform item: it marks the curve under the pointer and where
// the user's cursors meet the curves, and measures between up to three selected
// points (two in 2-D mode). It is the one place through which the documents create,
// edit and remove cursors; the records themselves live in the waveform item.
//
// The invokable operations run in the GUI thread. paint() runs while the scene
// synchronises, with the GUI thread blocked, and reads the hub's store under its lock.
class MarkerPainter : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(RingBufferWave *rbw_ptr READ rbw_ptr WRITE set_rbw_ptr)
    Q_PROPERTY(double mouse_index READ mouse_index WRITE set_mouse_index NOTIFY mouse_index_changed)
    Q_PROPERTY(int circle_radius READ circle_radius WRITE set_circle_radius NOTIFY circle_radius_changed)
    Q_PROPERTY(
        int font_pixel_size READ font_pixel_size WRITE set_font_pixel_size NOTIFY font_pixel_size_changed)
    Q_PROPERTY(int text_offset READ text_offset WRITE set_text_offset NOTIFY text_offset_changed)
    Q_PROPERTY(QColor measure_color READ measure_color WRITE set_measure_color NOTIFY measure_color_changed)
    Q_PROPERTY(QColor label_background READ label_background WRITE set_label_background NOTIFY
                   label_background_changed)
    Q_PROPERTY(QColor label_color READ label_color WRITE set_label_color NOTIFY label_color_changed)
    // Whether there is anything to draw now. The chart hides the overlay otherwise: an
    // empty picture over the whole plot still costs a software renderer a blend of
    // every pixel each frame.
    Q_PROPERTY(bool marking READ marking NOTIFY marking_changed)

public:
    explicit MarkerPainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    RingBufferWave *rbw_ptr() const { return rbw_; }
    void set_rbw_ptr(RingBufferWave *value) { rbw_ = value; }
    // Sample index under the pointer (2-D: x value), fractional.
    double mouse_index() const { return mouse_index_; }
    void set_mouse_index(double value);
    // Radius of every marker circle, and the distance within which a pick hits a curve.
    int circle_radius() const { return circle_radius_; }
    void set_circle_radius(int value);
    int font_pixel_size() const { return font_pixel_size_; }
    void set_font_pixel_size(int value);
    // Kept for the documents; nothing is drawn from it.
    int text_offset() const { return text_offset_; }
    void set_text_offset(int value);
    QColor measure_color() const { return measure_color_; }
    // Also repaints the overlay.
    void set_measure_color(const QColor &value);

    // Filled behind every value label, so that it reads over dense curves.
    QColor label_background() const { return label_background_; }
    void set_label_background(const QColor &value);
    // The text of a value label on a plate; without a plate it takes the marker's colour.
    QColor label_color() const { return label_color_; }
    void set_label_color(const QColor &value);

    // Asks the waveform item for a frame first when `force_rbw_repaint`.
    Q_INVOKABLE void repaint(bool force_rbw_repaint = true);
    // Whether anything is to be drawn on the curves: the point under the mouse, a
    // cursor, a selected point.
    bool showsMarks() const;
    bool marking() const { return marking_; }

    // Cursors. Ids are positions in the waveform item's lists; an id that names no
    // cursor is ignored. Adding returns -1 without a waveform item.
    Q_INVOKABLE int add_cursor(int point_index, int line_index = -1);
    Q_INVOKABLE int add_cursor_f(double cursor_x, int line_index = -1);
    // Clears the whole selection of the cursor's kind when it held the cursor.
    Q_INVOKABLE void remove_cursor(int id);
    Q_INVOKABLE void remove_cursor_f(int id);
    Q_INVOKABLE void set_cursor_point_index(int id, int point_index);
    Q_INVOKABLE void set_cursor_cursor_x(int id, double cursor_x);
    // `type` 0 edits a time cursor, 1 a 2-D cursor. line_index: -2 no curve, -1 every
    // shown curve, else one hub channel.
    Q_INVOKABLE void set_cursor_line_index(int id, int line_index = -1, int type = 0);
    Q_INVOKABLE void set_cursor_hide_point(int id, bool value, int type = 0);
    // Shows at the next waveform frame.
    Q_INVOKABLE void set_cursor_hide_text(int id, bool value, int type = 0);

    // Selection. point_index -1 picks the curve under the pointer. Returns the slot the
    // point went to, or -1 when nothing was selected (a miss clears the selection).
    Q_INVOKABLE int select_point(int point_index = -1, int line_index = -1, bool is_cursor = false);
    // line_index -2 picks the waveform item's 2-D hover point.
    Q_INVOKABLE int select_point2d(int line_index = -2, double x = 0, double y = 0, bool is_cursor = false);
    Q_INVOKABLE bool select_cursor(int id);
    Q_INVOKABLE bool select_cursor2d(int id);
    Q_INVOKABLE QVector<int> get_selected_cursor_id() const { return selection_.cursorIds(); }
    Q_INVOKABLE QVector<int> get_selected_cursor2d_id() const { return selection2d_.cursorIds(); }

    const TimeSelection &selection() const { return selection_; }
    const PlaneSelection &selection2d() const { return selection2d_; }

    // Drawing steps of paint(); the hub lock is held.
    // Marks the curves of `line_index` at a sample index and returns its x pixel.
    int draw_marker(QPainter *painter, int line_index, int point_index, bool hide_point, bool hide_text,
                    bool force);
    void draw_marker(QPainter *painter, const QColor &color, QPoint at, double value, int decimals,
                     bool hide_text);
    void draw_marker(QPainter *painter, const QColor &color, QPoint at, const QString &text, bool hide_text);
    void draw_marker(QPainter *painter, const QColor &color, QPoint at, double x, int x_decimals, double y,
                     int y_decimals, bool hide_text);
    // A label on its background plate with its leader line, mirrored away from the
    // right and top edges and slid clear of the labels drawn before it in this paint.
    void draw_text(QPainter *painter, int x, int y, const QString &text);
    QVector<QLine> arrow_line(QPoint tip, int direction) const;
    QVector<QLine> arrow_line(QPoint from, QPoint to) const;
    void draw_measure(QPainter *painter);
    void draw_measure2d(QPainter *painter);

signals:
    void marking_changed();
    void mouse_index_changed();
    void circle_radius_changed();
    void font_pixel_size_changed();
    void text_offset_changed();
    void measure_color_changed();
    void label_background_changed();
    void label_color_changed();

private:
    // Repaints, and shows or hides the overlay by whether it has marks.
    void refresh();
    void refreshMarking();
    DataHub *hub() const;
    int xPixel(double index) const;
    int yPixel(double value) const;
    int decimals(int channel) const;
    // Whether the chart lists hub channel `channel` and draws it.
    bool shown(int channel) const;
    int insertPoint(int point_index, int line_index, bool is_cursor);
    // Selects a given sample index; out of the store clears the selection.
    int selectIndex(int point_index, int line_index, bool is_cursor);
    QVector<WaveCursor> *cursorList(int type) const;
    WaveCursor *cursor(int id, int type) const;

    QPointer<RingBufferWave> rbw_;
    double mouse_index_ = -1.0;
    // Whether the last paint had a mark to draw, which a repaint must then clear.
    bool marks_painted_ = false;
    bool marking_ = false;
    int circle_radius_ = 6;
    int font_pixel_size_ = 16;
    int text_offset_ = 5;
    QColor measure_color_{0, 255, 0};
    QColor label_background_{0, 0, 0, 160};
    QColor label_color_{255, 255, 255};
    // The value labels drawn so far in the current paint.
    QVector<QRect> labels_;
    TimeSelection selection_;
    PlaneSelection selection2d_;
};
