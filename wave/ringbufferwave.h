#pragma once

#include "framereport.h"
#include "framesettings.h"
#include "wavecursor.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QQuickFramebufferObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class DataHub;
class FrameReportSink;

// The Qt Quick item that draws a data hub's channels as a real-time chart: curves (or
// points, or thick lines), one bar per channel, histograms or spectra, in time mode or
// as X-Y plots. It only draws into its frame buffer; grids, axes, cursors and
// measurements are separate items laid over it that read its properties, its cursor
// records and its 2-D hover point.
//
// The item lives in the GUI thread. Its frames are drawn on the render thread from a
// copy of its state taken during the scene graph's synchronisation, under the hub
// lock; each frame's results come back through applyFrame() in the GUI thread, which
// stores them and emits updated().
class RingBufferWave : public QQuickFramebufferObject
{
    Q_OBJECT
    Q_PROPERTY(DataHub *datahub READ datahub WRITE set_datahub)
    Q_PROPERTY(QList<int> line_index_list READ line_index_list NOTIFY line_index_list_changed)
    Q_PROPERTY(QList<double> bar_values READ bar_values NOTIFY bar_values_changed)
    Q_PROPERTY(int num_lines READ num_lines NOTIFY num_lines_changed)
    Q_PROPERTY(int visible_count READ visible_count WRITE set_visible_count NOTIFY visible_count_changed)
    Q_PROPERTY(
        int draw_index_begin READ draw_index_begin WRITE set_draw_index_begin NOTIFY draw_index_begin_changed)
    Q_PROPERTY(int draw_index_end READ draw_index_end WRITE set_draw_index_end NOTIFY draw_index_end_changed)
    Q_PROPERTY(int num_points READ num_points WRITE set_num_points NOTIFY num_points_changed)
    Q_PROPERTY(double top_value READ top_value WRITE set_top_value NOTIFY top_value_changed)
    Q_PROPERTY(double bottom_value READ bottom_value WRITE set_bottom_value NOTIFY bottom_value_changed)
    Q_PROPERTY(double max_value READ max_value WRITE set_max_value NOTIFY max_value_changed)
    Q_PROPERTY(double min_value READ min_value WRITE set_min_value NOTIFY min_value_changed)
    Q_PROPERTY(double axis_x_begin READ axis_x_begin WRITE set_axis_x_begin NOTIFY axis_x_begin_changed)
    Q_PROPERTY(double axis_x_end READ axis_x_end WRITE set_axis_x_end NOTIFY axis_x_end_changed)
    Q_PROPERTY(double axis_x_max_value READ axis_x_max_value WRITE set_axis_x_max_value NOTIFY
                   axis_x_max_value_changed)
    Q_PROPERTY(double axis_x_min_value READ axis_x_min_value WRITE set_axis_x_min_value NOTIFY
                   axis_x_min_value_changed)
    Q_PROPERTY(bool two_d_mode READ two_d_mode WRITE set_two_d_mode NOTIFY two_d_mode_changed)
    Q_PROPERTY(int axis_x_index READ axis_x_index WRITE set_axis_x_index NOTIFY axis_x_index_changed)
    Q_PROPERTY(
        double x_offset_pixel READ x_offset_pixel WRITE set_x_offset_pixel NOTIFY x_offset_pixel_changed)
    Q_PROPERTY(double width_pixel READ width_pixel WRITE set_width_pixel NOTIFY width_pixel_changed)
    Q_PROPERTY(int y_grid_num READ y_grid_num WRITE set_y_grid_num NOTIFY y_grid_num_changed)
    Q_PROPERTY(int y_axis_num READ y_axis_num WRITE set_y_axis_num NOTIFY y_axis_num_changed)
    Q_PROPERTY(int x_grid_num READ x_grid_num WRITE set_x_grid_num NOTIFY x_grid_num_changed)
    Q_PROPERTY(double x_grid_step READ x_grid_step WRITE set_x_grid_step NOTIFY x_grid_step_changed)
    Q_PROPERTY(QColor theme_color READ theme_color WRITE set_theme_color NOTIFY theme_color_changed)
    Q_PROPERTY(bool if_draw_wave READ if_draw_wave WRITE set_if_draw_wave NOTIFY if_draw_wave_changed)
    Q_PROPERTY(bool if_draw_bar READ if_draw_bar WRITE set_if_draw_bar NOTIFY if_draw_bar_changed)
    Q_PROPERTY(bool if_draw_histog READ if_draw_histog WRITE set_if_draw_histog NOTIFY if_draw_histog_changed)
    Q_PROPERTY(bool if_draw_freq READ if_draw_freq WRITE set_if_draw_freq NOTIFY if_draw_freq_changed)
    Q_PROPERTY(double barchart_base_index READ barchart_base_index WRITE set_barchart_base_index NOTIFY
                   barchart_base_index_changed)
    Q_PROPERTY(double barchart_base_pixel READ barchart_base_pixel WRITE set_barchart_base_pixel NOTIFY
                   barchart_base_pixel_changed)
    Q_PROPERTY(int histog_gap_num READ histog_gap_num WRITE set_histog_gap_num NOTIFY histog_gap_num_changed)
    Q_PROPERTY(double histog_range_min READ histog_range_min WRITE set_histog_range_min)
    Q_PROPERTY(double histog_range_max READ histog_range_max WRITE set_histog_range_max)
    Q_PROPERTY(
        int histog_top_value READ histog_top_value WRITE set_histog_top_value NOTIFY histog_top_value_changed)
    Q_PROPERTY(int histog_left_index READ histog_left_index WRITE set_histog_left_index NOTIFY
                   histog_left_index_changed)
    Q_PROPERTY(int histog_right_index READ histog_right_index WRITE set_histog_right_index NOTIFY
                   histog_right_index_changed)
    Q_PROPERTY(int freq_gap_num READ freq_gap_num WRITE set_freq_gap_num NOTIFY freq_gap_num_changed)
    Q_PROPERTY(int freq_num_effective_points READ freq_num_effective_points WRITE
                   set_freq_num_effective_points NOTIFY freq_num_effective_points_changed)
    Q_PROPERTY(
        double freq_top_value READ freq_top_value WRITE set_freq_top_value NOTIFY freq_top_value_changed)
    Q_PROPERTY(
        int freq_left_index READ freq_left_index WRITE set_freq_left_index NOTIFY freq_left_index_changed)
    Q_PROPERTY(
        int freq_right_index READ freq_right_index WRITE set_freq_right_index NOTIFY freq_right_index_changed)
    Q_PROPERTY(
        bool fake_continuous READ fake_continuous WRITE set_fake_continuous NOTIFY fake_continuous_changed)
    Q_PROPERTY(int line_width READ line_width WRITE set_line_width NOTIFY line_width_changed)
    Q_PROPERTY(int auto_mode READ auto_mode WRITE set_auto_mode NOTIFY auto_mode_changed)
    Q_PROPERTY(double unit_a READ unit_a WRITE set_unit_a NOTIFY unit_a_changed)
    Q_PROPERTY(double unit_b READ unit_b WRITE set_unit_b NOTIFY unit_b_changed)
    Q_PROPERTY(QString unit_text READ unit_text WRITE set_unit_text NOTIFY unit_text_changed)
    Q_PROPERTY(double mouse_x READ mouse_x WRITE set_mouse_x NOTIFY mouse_x_changed)
    Q_PROPERTY(double mouse_y READ mouse_y WRITE set_mouse_y NOTIFY mouse_y_changed)
    Q_PROPERTY(double mouse_x_pixel READ mouse_x_pixel WRITE set_mouse_x_pixel NOTIFY mouse_x_pixel_changed)
    Q_PROPERTY(double mouse_y_pixel READ mouse_y_pixel WRITE set_mouse_y_pixel NOTIFY mouse_y_pixel_changed)
    Q_PROPERTY(bool simplify_destruction READ simplify_destruction WRITE set_simplify_destruction NOTIFY
                   simplify_destruction_changed)
    // Whether a thin curve with more than two samples per pixel column is drawn as each
    // column's envelope instead of every sample: the same pixels, far fewer vertices.
    // Off only to compare the two.
    Q_PROPERTY(
        bool column_envelope READ column_envelope WRITE set_column_envelope NOTIFY column_envelope_changed)
    // What the chart is drawn on; transparent by default, showing what lies beneath.
    // An opaque colour (the colour beneath, where that is one colour) makes the chart
    // an opaque picture that the window draws without blending, where a software
    // renderer would otherwise read and blend every pixel of it again each frame.
    Q_PROPERTY(QColor background_color READ background_color WRITE set_background_color NOTIFY
                   background_color_changed)

public:
    using Cursor = WaveCursor;

    explicit RingBufferWave(QQuickItem *parent = nullptr);
    ~RingBufferWave() override;

    Renderer *createRenderer() const override;
    // The frame buffer's picture, flagged opaque when the background is.
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

    DataHub *datahub() const { return datahub_; }
    // Connects the hub's frame and visibility signals to this item.
    void set_datahub(DataHub *hub);
    QList<int> line_index_list() const { return line_index_list_; }
    // The bar chart's values, one per drawn channel in list order, as the next frame
    // draws them: the documents label the bars from these, so labels and bars change
    // in the same frame.
    QList<double> bar_values() const { return bar_values_; }
    int num_lines() const { return line_index_list_.size(); }
    int visible_count() const { return visible_count_; }
    void set_visible_count(int value)
    {
        store(visible_count_, value, &RingBufferWave::visible_count_changed);
    }
    int draw_index_begin() const { return draw_index_begin_; }
    // Taken under the hub lock, as readers of the window hold it.
    void set_draw_index_begin(int value);
    int draw_index_end() const { return draw_index_end_; }
    void set_draw_index_end(int value);
    int num_points() const { return num_points_; }
    // Stores the window's sample count, recounts visible_count, emits
    // num_points_changed and, unless the hub is closed, updated.
    void set_num_points(int n);
    // The value and axis setters below emit only for a change of 1e-6 or more.
    double top_value() const { return top_value_; }
    void set_top_value(double value) { storeNear(top_value_, value, &RingBufferWave::top_value_changed); }
    double bottom_value() const { return bottom_value_; }
    void set_bottom_value(double value)
    {
        storeNear(bottom_value_, value, &RingBufferWave::bottom_value_changed);
    }
    double max_value() const { return max_value_; }
    void set_max_value(double value) { store(max_value_, value, &RingBufferWave::max_value_changed); }
    double min_value() const { return min_value_; }
    void set_min_value(double value) { store(min_value_, value, &RingBufferWave::min_value_changed); }
    double axis_x_begin() const { return axis_x_begin_; }
    void set_axis_x_begin(double value)
    {
        storeNear(axis_x_begin_, value, &RingBufferWave::axis_x_begin_changed);
    }
    double axis_x_end() const { return axis_x_end_; }
    void set_axis_x_end(double value) { storeNear(axis_x_end_, value, &RingBufferWave::axis_x_end_changed); }
    double axis_x_max_value() const { return axis_x_max_value_; }
    void set_axis_x_max_value(double value)
    {
        storeNear(axis_x_max_value_, value, &RingBufferWave::axis_x_max_value_changed);
    }
    double axis_x_min_value() const { return axis_x_min_value_; }
    void set_axis_x_min_value(double value)
    {
        storeNear(axis_x_min_value_, value, &RingBufferWave::axis_x_min_value_changed);
    }
    bool two_d_mode() const { return two_d_mode_; }
    // Also asks for a frame before the change signal.
    void set_two_d_mode(bool value);
    int axis_x_index() const { return axis_x_index_; }
    void set_axis_x_index(int value) { store(axis_x_index_, value, &RingBufferWave::axis_x_index_changed); }
    double x_offset_pixel() const { return x_offset_pixel_; }
    void set_x_offset_pixel(double value)
    {
        store(x_offset_pixel_, value, &RingBufferWave::x_offset_pixel_changed);
    }
    double width_pixel() const { return width_pixel_; }
    void set_width_pixel(double value) { store(width_pixel_, value, &RingBufferWave::width_pixel_changed); }
    int y_grid_num() const { return y_grid_num_; }
    void set_y_grid_num(int value) { store(y_grid_num_, value, &RingBufferWave::y_grid_num_changed); }
    int y_axis_num() const { return y_axis_num_; }
    void set_y_axis_num(int value) { store(y_axis_num_, value, &RingBufferWave::y_axis_num_changed); }
    int x_grid_num() const { return x_grid_num_; }
    void set_x_grid_num(int value) { store(x_grid_num_, value, &RingBufferWave::x_grid_num_changed); }
    double x_grid_step() const { return x_grid_step_; }
    void set_x_grid_step(double value) { store(x_grid_step_, value, &RingBufferWave::x_grid_step_changed); }
    QColor theme_color() const { return theme_color_; }
    void set_theme_color(const QColor &value)
    {
        store(theme_color_, value, &RingBufferWave::theme_color_changed);
    }
    bool if_draw_wave() const { return if_draw_wave_; }
    void set_if_draw_wave(bool value) { store(if_draw_wave_, value, &RingBufferWave::if_draw_wave_changed); }
    bool if_draw_bar() const { return if_draw_bar_; }
    void set_if_draw_bar(bool value) { store(if_draw_bar_, value, &RingBufferWave::if_draw_bar_changed); }
    bool if_draw_histog() const { return if_draw_histog_; }
    void set_if_draw_histog(bool value)
    {
        store(if_draw_histog_, value, &RingBufferWave::if_draw_histog_changed);
    }
    bool if_draw_freq() const { return if_draw_freq_; }
    void set_if_draw_freq(bool value) { store(if_draw_freq_, value, &RingBufferWave::if_draw_freq_changed); }
    // Tenths of the height from the top; written as a double, kept as a whole number.
    double barchart_base_index() const { return barchart_base_index_; }
    void set_barchart_base_index(double value)
    {
        store(barchart_base_index_, int(value), &RingBufferWave::barchart_base_index_changed);
    }
    double barchart_base_pixel() const { return barchart_base_pixel_; }
    void set_barchart_base_pixel(double value)
    {
        store(barchart_base_pixel_, value, &RingBufferWave::barchart_base_pixel_changed);
    }
    int histog_gap_num() const { return histog_gap_num_; }
    void set_histog_gap_num(int value)
    {
        store(histog_gap_num_, value, &RingBufferWave::histog_gap_num_changed);
    }
    double histog_range_min() const { return histog_range_min_; }
    void set_histog_range_min(double value) { histog_range_min_ = value; }
    double histog_range_max() const { return histog_range_max_; }
    void set_histog_range_max(double value) { histog_range_max_ = value; }
    int histog_top_value() const { return histog_top_value_; }
    void set_histog_top_value(int value)
    {
        store(histog_top_value_, value, &RingBufferWave::histog_top_value_changed);
    }
    int histog_left_index() const { return histog_left_index_; }
    void set_histog_left_index(int value)
    {
        store(histog_left_index_, value, &RingBufferWave::histog_left_index_changed);
    }
    int histog_right_index() const { return histog_right_index_; }
    void set_histog_right_index(int value)
    {
        store(histog_right_index_, value, &RingBufferWave::histog_right_index_changed);
    }
    int freq_gap_num() const { return freq_gap_num_; }
    void set_freq_gap_num(int value) { store(freq_gap_num_, value, &RingBufferWave::freq_gap_num_changed); }
    int freq_num_effective_points() const { return freq_num_effective_points_; }
    void set_freq_num_effective_points(int value)
    {
        store(freq_num_effective_points_, value, &RingBufferWave::freq_num_effective_points_changed);
    }
    double freq_top_value() const { return freq_top_value_; }
    void set_freq_top_value(double value)
    {
        store(freq_top_value_, value, &RingBufferWave::freq_top_value_changed);
    }
    int freq_left_index() const { return freq_left_index_; }
    void set_freq_left_index(int value)
    {
        store(freq_left_index_, value, &RingBufferWave::freq_left_index_changed);
    }
    int freq_right_index() const { return freq_right_index_; }
    void set_freq_right_index(int value)
    {
        store(freq_right_index_, value, &RingBufferWave::freq_right_index_changed);
    }
    bool fake_continuous() const { return fake_continuous_; }
    void set_fake_continuous(bool value)
    {
        store(fake_continuous_, value, &RingBufferWave::fake_continuous_changed);
    }
    int line_width() const { return line_width_; }
    void set_line_width(int value) { store(line_width_, value, &RingBufferWave::line_width_changed); }
    // 0 none, 1 centre, 2 fill after each frame; emits only on a change.
    int auto_mode() const { return auto_mode_; }
    void set_auto_mode(int value);
    double unit_a() const { return unit_a_; }
    void set_unit_a(double value) { store(unit_a_, value, &RingBufferWave::unit_a_changed); }
    double unit_b() const { return unit_b_; }
    void set_unit_b(double value) { store(unit_b_, value, &RingBufferWave::unit_b_changed); }
    QString unit_text() const { return unit_text_; }
    void set_unit_text(const QString &value) { store(unit_text_, value, &RingBufferWave::unit_text_changed); }
    double mouse_x() const { return mouse_x_; }
    void set_mouse_x(double value) { store(mouse_x_, value, &RingBufferWave::mouse_x_changed); }
    double mouse_y() const { return mouse_y_; }
    void set_mouse_y(double value) { store(mouse_y_, value, &RingBufferWave::mouse_y_changed); }
    double mouse_x_pixel() const { return mouse_x_pixel_; }
    void set_mouse_x_pixel(double value)
    {
        store(mouse_x_pixel_, value, &RingBufferWave::mouse_x_pixel_changed);
    }
    double mouse_y_pixel() const { return mouse_y_pixel_; }
    void set_mouse_y_pixel(double value)
    {
        store(mouse_y_pixel_, value, &RingBufferWave::mouse_y_pixel_changed);
    }
    bool simplify_destruction() const { return simplify_destruction_; }
    void set_simplify_destruction(bool value)
    {
        store(simplify_destruction_, value, &RingBufferWave::simplify_destruction_changed);
    }
    bool column_envelope() const { return column_envelope_; }
    void set_column_envelope(bool value)
    {
        store(column_envelope_, value, &RingBufferWave::column_envelope_changed);
    }

    QColor background_color() const { return background_color_; }
    void set_background_color(const QColor &value);

    // For the overlays (the caller holds the hub lock for data_at): whether the
    // channel at list position `pos` is drawn, and the scaled value of its sample i.
    bool if_draws(int pos) const;
    float data_at(int pos, int i) const;

    // Cursor records, by position, edited by the marker overlay in the GUI thread.
    QVector<Cursor> &cursors() { return cursors_; }
    QVector<Cursor> &cursors2d() { return cursors2d_; }
    const HoverPoint &hover_point() const { return hover_; }

    // The state a frame needs; clears force_gl_reallocate, which that frame honours.
    // Called by the renderer while the GUI thread waits.
    FrameSettings takeFrameSettings();
    // Stores what a frame found and emits the signals; GUI thread.
    void applyFrame(const FrameReport &report);

public slots:
    void repaint();
    void update_();
    void update_visible_count();
    void on_if_draws_changed() {}
    void on_scale_offset_changed() { repaint(); }
    // Something the next frame draws from changed.
    void markStale() { stale_ = true; }

public:
    Q_INVOKABLE void add_line(int index);
    Q_INVOKABLE void remove_line(int index);
    Q_INVOKABLE void add_all_line();
    Q_INVOKABLE void remove_all_line();
    Q_INVOKABLE void set_line_xindex(int index, int xindex);
    Q_INVOKABLE int index(int pos) const;
    Q_INVOKABLE int index_local(int index) const;
    Q_INVOKABLE bool visible(int pos) const { return if_draws(pos); }
    Q_INVOKABLE QColor color(int pos) const;
    Q_INVOKABLE double scale(int pos) const;
    Q_INVOKABLE double offset(int pos) const;
    Q_INVOKABLE QList<double> bar_datas(int index) const;
    Q_INVOKABLE QList<double> bar_y_pixels(int index) const;
    Q_INVOKABLE void autoCenter();
    Q_INVOKABLE void autoFill();
    Q_INVOKABLE void autoBar();
    Q_INVOKABLE double histog_max_value() const { return histog_max_value_; }
    Q_INVOKABLE double histog_min_value() const { return histog_min_value_; }
    Q_INVOKABLE double freq_max_value() const { return freq_max_value_; }
    Q_INVOKABLE double freq_min_value() const { return freq_min_value_; }
    Q_INVOKABLE bool trylockDatas();
    Q_INVOKABLE void lockDatas();
    Q_INVOKABLE void unlockDatas();
    Q_INVOKABLE void set_force_gl_reallocate(bool value) { force_gl_reallocate_ = value; }

signals:
    void line_index_list_changed();
    void bar_values_changed();
    void num_lines_changed();
    void visible_count_changed();
    void draw_index_begin_changed();
    void draw_index_end_changed();
    void num_points_changed();
    void top_value_changed();
    void bottom_value_changed();
    void max_value_changed();
    void min_value_changed();
    void axis_x_begin_changed();
    void axis_x_end_changed();
    void axis_x_max_value_changed();
    void axis_x_min_value_changed();
    void two_d_mode_changed();
    void axis_x_index_changed();
    void x_offset_pixel_changed();
    void width_pixel_changed();
    void y_grid_num_changed();
    void y_axis_num_changed();
    void x_grid_num_changed();
    void x_grid_step_changed();
    void theme_color_changed();
    void background_color_changed();
    void if_draw_wave_changed();
    void if_draw_bar_changed();
    void if_draw_histog_changed();
    void if_draw_freq_changed();
    void barchart_base_index_changed();
    void barchart_base_pixel_changed();
    void histog_gap_num_changed();
    void histog_top_value_changed();
    void histog_left_index_changed();
    void histog_right_index_changed();
    void freq_gap_num_changed();
    void freq_num_effective_points_changed();
    void freq_top_value_changed();
    void freq_left_index_changed();
    void freq_right_index_changed();
    void fake_continuous_changed();
    void line_width_changed();
    void auto_mode_changed();
    void unit_a_changed();
    void unit_b_changed();
    void unit_text_changed();
    void mouse_x_changed();
    void mouse_y_changed();
    void mouse_x_pixel_changed();
    void mouse_y_pixel_changed();
    void simplify_destruction_changed();
    void column_envelope_changed();
    void need_paint();
    void scales_changed();
    void if_draws_changed();
    void alert(QString msg);
    void alert_single_line(QString msg);
    void updated();
    void force_gl_reallocate_changed();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    template <typename Field, typename Value>
    void store(Field &field, const Value &value, void (RingBufferWave::*changed)())
    {
        field = value;
        emit(this->*changed)();
    }
    void storeNear(double &field, double value, void (RingBufferWave::*changed)());
    void listChanged();
    // Channel at list position `pos` when it exists in the hub, else -1.
    int hubChannel(int pos) const;
    void applyAutoScale(bool fill);
    // Reads the bar chart's values from the hub for the next frame; GUI thread.
    void takeBarValues();

    std::shared_ptr<FrameReportSink> sink_;
    DataHub *datahub_ = nullptr;
    QList<int> line_index_list_;
    QHash<int, int> x_channels_;
    QVector<Cursor> cursors_;
    QVector<Cursor> cursors2d_;
    HoverPoint hover_;
    QList<double> bar_values_;
    QHash<int, float> bar_values_by_channel_;
    // Per line position, from the last frame.
    QVector<QList<double>> bar_datas_;
    QVector<QList<double>> bar_y_pixels_;
    double histog_max_value_ = 0.0;
    double histog_min_value_ = 0.0;
    double freq_max_value_ = 0.0;
    double freq_min_value_ = 0.0;
    bool force_gl_reallocate_ = false;
    // An emptied chart still needs one frame to clear it.
    bool alternate_update_ = false;
    // Whether the hub's next display update must draw although no samples arrived,
    // and the hub's sample count (RingStore::writes) that the last such update drew.
    bool stale_ = true;
    std::uint64_t drawn_writes_ = 0;

    int visible_count_ = 0;
    int draw_index_begin_ = 0;
    int draw_index_end_ = 0;
    int num_points_ = 0;
    double top_value_ = 1.0;
    double bottom_value_ = -1.0;
    double max_value_ = -99999.0;
    double min_value_ = 99999.0;
    double axis_x_begin_ = -5.0;
    double axis_x_end_ = 5.0;
    double axis_x_max_value_ = 0.0;
    double axis_x_min_value_ = 0.0;
    bool two_d_mode_ = false;
    int axis_x_index_ = -1;
    double x_offset_pixel_ = 0.0;
    double width_pixel_ = 0.0;
    int y_grid_num_ = 10;
    int y_axis_num_ = 2;
    int x_grid_num_ = 10;
    double x_grid_step_ = 0.0;
    QColor theme_color_;
    QColor background_color_ = Qt::transparent;
    bool if_draw_wave_ = true;
    bool if_draw_bar_ = false;
    bool if_draw_histog_ = false;
    bool if_draw_freq_ = false;
    int barchart_base_index_ = 10;
    double barchart_base_pixel_ = 0.0;
    int histog_gap_num_ = 10;
    double histog_range_min_ = 0.0;
    double histog_range_max_ = 10.0;
    int histog_top_value_ = 100;
    int histog_left_index_ = 0;
    int histog_right_index_ = 9;
    int freq_gap_num_ = 257;
    int freq_num_effective_points_ = 0;
    double freq_top_value_ = 1.0;
    int freq_left_index_ = 0;
    int freq_right_index_ = 256;
    bool fake_continuous_ = true;
    int line_width_ = 2;
    int auto_mode_ = 0;
    double unit_a_ = 1.0;
    double unit_b_ = 0.0;
    QString unit_text_;
    double mouse_x_ = 0.0;
    double mouse_y_ = 0.0;
    double mouse_x_pixel_ = -10000.0;
    double mouse_y_pixel_ = -10000.0;
    bool simplify_destruction_ = false;
    bool column_envelope_ = true;
};
