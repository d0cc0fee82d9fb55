/*
 * The GUI-thread half of the chart item. The constructor and set_datahub route property and hub
 * signals either to repaint() or to markStale(). repaint() and update_() decide whether to ask for
 * a frame; update_() skips a hub update that brings no new samples and follows no stale change. At
 * synchronisation the renderer calls takeFrameSettings() for a copy of the state, including the
 * bar values that takeBarValues() read from the hub beforehand. Each frame's findings come back
 * through applyFrame(), which stores them, trims the line list, runs the chosen auto scaling and
 * emits updated().
 */
#include "ringbufferwave.h"

#include "autoscale.h"
#include "chartinfborenderer.h"
#include "datahub.h"
#include "framereportsink.h"
#include "ringwindow.h"

#include <QMetaProperty>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

// sink_ is created once and handed to every renderer from createRenderer(); the destructor
// detaches it.
RingBufferWave::RingBufferWave(QQuickItem *parent)
    : QQuickFramebufferObject(parent), sink_(std::make_shared<FrameReportSink>(this))
{
    setAntialiasing(false);
    // These changes call repaint(), which asks for a frame at once unless the hub paces repaints;
    // then it only marks the item stale.
    connect(this, &RingBufferWave::top_value_changed, this, &RingBufferWave::repaint);
    connect(this, &RingBufferWave::bottom_value_changed, this, &RingBufferWave::repaint);
    connect(this, &RingBufferWave::draw_index_begin_changed, this, &RingBufferWave::repaint);
    connect(this, &RingBufferWave::draw_index_end_changed, this, &RingBufferWave::repaint);
    connect(this, &RingBufferWave::if_draws_changed, this, &RingBufferWave::on_if_draws_changed);
    // Every property the documents write shapes the next frame; those a frame writes
    // back (what it found) do not ask for another.
    static const QSet<QByteArray> found = {"num_points",
                                           "visible_count",
                                           "max_value",
                                           "min_value",
                                           "axis_x_max_value",
                                           "axis_x_min_value",
                                           "freq_num_effective_points",
                                           "bar_values"};
    // markStale must stay a slot with exactly this signature, or indexOfSlot gives -1 and the
    // method found is invalid.
    const QMetaObject &meta = staticMetaObject;
    const QMetaMethod markStale = meta.method(meta.indexOfSlot("markStale()"));
    // Starting at propertyOffset() covers only the properties this class declares. If a frame's
    // write-back of, say, max_value marked the item stale, update_() would draw again on every hub
    // update even with no new samples.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.hasNotifySignal() && !found.contains(property.name()))
            connect(this, property.notifySignal(), this, markStale);
    }
}

RingBufferWave::~RingBufferWave()
{
    sink_->detach();
}

QQuickFramebufferObject::Renderer *RingBufferWave::createRenderer() const
{
    // Each renderer gets the same sink as the item.
    return new ChartInFboRenderer(sink_);
}

QSGNode *RingBufferWave::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    node = QQuickFramebufferObject::updatePaintNode(node, data);
    auto *picture = dynamic_cast<QSGSimpleTextureNode *>(node);
    QSGTexture *shown = picture ? picture->texture() : nullptr;
    const bool opaque = background_color_.alpha() == 255;
    // The base wraps each new frame buffer's texture as one with an alpha channel.
    // Wrapped again the other way, the same texture is drawn opaque or blended; the
    // node deletes the wrapper it holds last, and the base never deletes one.
    if (shown && shown->hasAlphaChannel() == opaque) {
        // The native texture is passed by the address of its id.
        const uint id = uint(shown->textureId());
        picture->setTexture(window()->createTextureFromNativeObject(
            QQuickWindow::NativeObjectTexture, &id, 0, shown->textureSize(),
            opaque ? QQuickWindow::CreateTextureOptions() : QQuickWindow::TextureHasAlphaChannel));
        // Deleted after setTexture, since the node no longer holds it.
        delete shown;
    }
    return node;
}

void RingBufferWave::set_background_color(const QColor &value)
{
    // An unchanged colour neither emits nor asks for a frame.
    if (value == background_color_)
        return;
    background_color_ = value;
    emit background_color_changed();
    update();
}

void RingBufferWave::set_datahub(DataHub *hub)
{
    // Only a different hub loses this item's connections; setting the same hub again keeps them,
    // and Qt::UniqueConnection stops duplicates.
    if (datahub_ && datahub_ != hub)
        disconnect(datahub_, nullptr, this, nullptr);
    datahub_ = hub;
    if (!hub)
        return;
    connect(hub, &DataHub::need_update, this, &RingBufferWave::update_, Qt::UniqueConnection);
    // What else of the hub a frame draws from.
    for (auto changed :
         {&DataHub::num_lines_changed, &DataHub::size_changed, &DataHub::scales_changed,
          &DataHub::offsets_changed, &DataHub::xoffsets_changed, &DataHub::if_draws_changed,
          &DataHub::highlighted_line_changed, &DataHub::colors_changed, &DataHub::use_instance_changed})
        connect(hub, changed, this, &RingBufferWave::markStale, Qt::UniqueConnection);
    connect(hub, &DataHub::color_changed, this, &RingBufferWave::markStale, Qt::UniqueConnection);
    connect(hub, &DataHub::datas_loaded, this, &RingBufferWave::markStale, Qt::UniqueConnection);
    // A new hub must be drawn even if its write count equals drawn_writes_.
    stale_ = true;
    connect(hub, &DataHub::need_update_visible_count, this, &RingBufferWave::update_visible_count,
            Qt::UniqueConnection);
}

void RingBufferWave::set_draw_index_begin(int value)
{
    {
        // The lock is released before the signal is emitted, because the repaint() it triggers
        // calls takeBarValues(), which takes the hub lock itself.
        std::optional<DataHub::Locker> lock;
        if (datahub_)
            lock.emplace(*datahub_);
        draw_index_begin_ = value;
    }
    emit draw_index_begin_changed();
}

void RingBufferWave::set_draw_index_end(int value)
{
    {
        std::optional<DataHub::Locker> lock;
        if (datahub_)
            lock.emplace(*datahub_);
        draw_index_end_ = value;
    }
    emit draw_index_end_changed();
}

void RingBufferWave::set_num_points(int n)
{
    // No change check: every call recounts and emits.
    num_points_ = n;
    update_visible_count();
    emit num_points_changed();
    // Overlays repaint on updated and read the hub; once it is closed they must not.
    if (!datahub_ || !datahub_->closed())
        emit updated();
}

void RingBufferWave::storeNear(double &field, double value, void (RingBufferWave::*changed)())
{
    // A change under 1e-6 is dropped without a signal. For example, top 1.0 then 1.0000005 stores
    // nothing, so auto scaling that recomputes nearly the same bounds does not cause a repaint.
    if (std::abs(field - value) < 1e-6)
        return;
    field = value;
    emit(this->*changed)();
}

void RingBufferWave::set_two_d_mode(bool value)
{
    // The frame is asked for before the signal, whatever the old value.
    two_d_mode_ = value;
    repaint();
    emit two_d_mode_changed();
}

void RingBufferWave::set_auto_mode(int value)
{
    if (value == auto_mode_)
        return;
    auto_mode_ = value;
    emit auto_mode_changed();
}

int RingBufferWave::index(int pos) const
{
    // An out-of-range position gives -1, which the colour, scale and offset getters turn into
    // defaults.
    return pos >= 0 && pos < line_index_list_.size() ? line_index_list_.at(pos) : -1;
}

int RingBufferWave::index_local(int index) const
{
    // -1 when the channel is not in the list.
    return line_index_list_.indexOf(index);
}

int RingBufferWave::hubChannel(int pos) const
{
    const int channel = index(pos);
    // A listed channel that the hub no longer has also gives -1.
    if (channel < 0 || !datahub_ || channel >= datahub_->num_lines())
        return -1;
    return channel;
}

bool RingBufferWave::if_draws(int pos) const
{
    const int channel = hubChannel(pos);
    return channel >= 0 && datahub_->if_draws(channel);
}

QColor RingBufferWave::color(int pos) const
{
    const int channel = index(pos);
    return channel >= 0 && datahub_ ? datahub_->color(channel) : theme_color_;
}

double RingBufferWave::scale(int pos) const
{
    const int channel = index(pos);
    return channel >= 0 && datahub_ ? datahub_->scale(channel) : 1.0;
}

double RingBufferWave::offset(int pos) const
{
    const int channel = index(pos);
    return channel >= 0 && datahub_ ? datahub_->offset(channel) : 0.0;
}

float RingBufferWave::data_at(int pos, int i) const
{
    const int channel = hubChannel(pos);
    // A closed or empty hub gives 0 without touching its rings.
    if (channel < 0 || datahub_->closed() || datahub_->size() <= 0)
        return 0.0f;
    // The window index is mapped through the hub's head and the channel's xoffset, and then
    // scaled: raw 0.5 with scale 2 and offset 1 gives 2.0.
    const int slot = RingStore::slot(i, int(datahub_->head()), datahub_->xoffset(channel), datahub_->size());
    return float(datahub_->ring(channel)[slot] * datahub_->scale(channel) + datahub_->offset(channel));
}

void RingBufferWave::listChanged()
{
    update_visible_count();
    emit num_lines_changed();
    emit line_index_list_changed();
}

void RingBufferWave::add_line(int index)
{
    // Duplicates are ignored and emit nothing.
    if (line_index_list_.contains(index))
        return;
    line_index_list_.append(index);
    // An existing x-channel entry survives, even one kept from an earlier remove_line().
    if (!x_channels_.contains(index))
        x_channels_.insert(index, -1);
    // Kept sorted, so list positions follow channel order.
    std::sort(line_index_list_.begin(), line_index_list_.end());
    listChanged();
}

void RingBufferWave::remove_line(int index)
{
    if (!line_index_list_.removeOne(index))
        return;
    listChanged();
}

void RingBufferWave::add_all_line()
{
    // The list is replaced by 0 .. num_lines - 1; without a hub it ends empty.
    line_index_list_.clear();
    const int count = datahub_ ? datahub_->num_lines() : 0;
    for (int c = 0; c < count; ++c) {
        line_index_list_.append(c);
        if (!x_channels_.contains(c))
            x_channels_.insert(c, -1);
    }
    listChanged();
}

void RingBufferWave::remove_all_line()
{
    line_index_list_.clear();
    listChanged();
}

void RingBufferWave::set_line_xindex(int index, int xindex)
{
    // The mapping is stored even for a channel that is not listed.
    x_channels_.insert(index, xindex);
    repaint();
}

void RingBufferWave::update_visible_count()
{
    int count = 0;
    if (datahub_) {
        for (int channel : qAsConst(line_index_list_))
            count += datahub_->if_draws(channel) ? 1 : 0;
    }
    if (count == visible_count_)
        return;
    visible_count_ = count;
    emit visible_count_changed();
}

void RingBufferWave::takeBarValues()
{
    QList<double> values;
    QHash<int, float> byChannel;
    // Nothing is kept from an earlier bar chart for the first frame of the next one.
    if (!if_draw_bar_ || !datahub_ || datahub_->closed()) {
        bar_values_by_channel_.clear();
        if (!bar_values_.isEmpty()) {
            bar_values_.clear();
            emit bar_values_changed();
        }
        return;
    }
    {
        DataHub::Locker lock(*datahub_);
        const int size = datahub_->size();
        // window.end is the newest shown sample, the one each bar shows.
        const ClampedWindow window =
            clampWindow(draw_index_begin_, draw_index_end_, size, datahub_->effective_size());
        for (int pos = 0; window.count() > 0 && pos < line_index_list_.size(); ++pos) {
            const int channel = hubChannel(pos);
            const float *ring = channel >= 0 ? datahub_->ring(channel) : nullptr;
            // Undrawn or missing channels are skipped, so values follow list order over the drawn
            // channels only.
            if (!ring || !datahub_->if_draws(channel))
                continue;
            // The frame's own reading of a channel's newest shown sample, in floats.
            const int slot =
                RingStore::slot(window.end, int(datahub_->head()), datahub_->xoffset(channel), size);
            const float value =
                float(datahub_->offset(channel)) + float(datahub_->scale(channel)) * ring[slot];
            byChannel.insert(channel, value);
            values.append(double(value));
        }
    }
    // takeFrameSettings() passes the per-channel map to the frame, so the frame draws exactly the
    // values the labels read.
    bar_values_by_channel_ = byChannel;
    if (values != bar_values_) {
        bar_values_ = values;
        emit bar_values_changed();
    }
}

void RingBufferWave::repaint()
{
    // With a pacing hub the frame waits for the hub's next update_().
    if (datahub_ && datahub_->pacesRepaints()) {
        stale_ = true;
        return;
    }
    takeBarValues();
    // With an empty list one frame clears the chart, and alternate_update_ then blocks further
    // requests until lines return.
    if (!line_index_list_.isEmpty()) {
        update();
        alternate_update_ = false;
    } else if (!alternate_update_) {
        update();
        alternate_update_ = true;
    }
}

void RingBufferWave::update_()
{
    // The hub's display updates run while a link is open, data or not: without new
    // samples and without a change to what the chart shows, the frame would be the
    // last one again, and the whole window would be drawn for it.
    std::uint64_t writes;
    {
        // The lock guards only the read of the write count.
        DataHub::Locker lock(*datahub_);
        writes = datahub_->ring_writes();
    }
    // For example, with 1000 writes already drawn, another update at 1000 writes and nothing stale
    // returns without a frame.
    if (datahub_->pacesRepaints() && !stale_ && writes == drawn_writes_)
        return;
    stale_ = false;
    drawn_writes_ = writes;
    takeBarValues();
    // With an empty list, calls alternate: the first sets alternate_update_ without drawing, the
    // next draws and clears it.
    if (!line_index_list_.isEmpty() || alternate_update_) {
        update();
        alternate_update_ = false;
    } else {
        alternate_update_ = true;
    }
}

void RingBufferWave::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // The frame is requested before the base handles the new geometry.
    repaint();
    QQuickFramebufferObject::geometryChanged(newGeometry, oldGeometry);
}

QList<double> RingBufferWave::bar_datas(int index) const
{
    // A closed hub or an unknown position gives an empty list.
    if (!datahub_ || datahub_->closed() || index < 0 || index >= bar_datas_.size())
        return {};
    return bar_datas_.at(index);
}

QList<double> RingBufferWave::bar_y_pixels(int index) const
{
    if (!datahub_ || datahub_->closed() || index < 0 || index >= bar_y_pixels_.size())
        return {};
    return bar_y_pixels_.at(index);
}

void RingBufferWave::applyAutoScale(bool fill)
{
    AutoScaleInput in;
    in.maxValue = max_value_;
    in.minValue = min_value_;
    in.axisXMax = axis_x_max_value_;
    in.axisXMin = axis_x_min_value_;
    in.visibleCount = visible_count_;
    // Histograms and spectra sit below the curves, which changes the range chosen.
    in.barsBelow = if_draw_freq_ || if_draw_histog_;
    const AutoScaleResult r = fill ? autoFillRange(in) : autoCenterRange(in);
    set_top_value(r.top);
    set_bottom_value(r.bottom);
    set_axis_x_end(r.axisXEnd);
    set_axis_x_begin(r.axisXBegin);
}

void RingBufferWave::autoCenter()
{
    applyAutoScale(false);
}

void RingBufferWave::autoFill()
{
    applyAutoScale(true);
}

void RingBufferWave::autoBar()
{
    // With the curves shown the bars take the lower half, so their scale doubles.
    const double factor = if_draw_wave_ ? 2.0 : 1.0;
    if (if_draw_freq_) {
        freq_top_value_ = freq_max_value_ * factor;
        emit freq_top_value_changed();
    }
    if (if_draw_histog_) {
        // The doubled value is truncated to a whole number.
        histog_top_value_ = int(histog_max_value_ * factor);
        emit histog_top_value_changed();
    }
}

bool RingBufferWave::trylockDatas()
{
    return datahub_ && datahub_->trylockDatas();
}

void RingBufferWave::lockDatas()
{
    if (datahub_)
        datahub_->lockDatas();
}

void RingBufferWave::unlockDatas()
{
    if (datahub_)
        datahub_->unlockDatas();
}

FrameSettings RingBufferWave::takeFrameSettings()
{
    FrameSettings s;
    s.hub = datahub_;
    s.width = width();
    s.height = height();
    s.draw_index_begin = draw_index_begin_;
    s.draw_index_end = draw_index_end_;
    s.top_value = top_value_;
    s.bottom_value = bottom_value_;
    s.axis_x_begin = axis_x_begin_;
    s.axis_x_end = axis_x_end_;
    s.axis_x_max_value = axis_x_max_value_;
    s.axis_x_min_value = axis_x_min_value_;
    s.two_d_mode = two_d_mode_;
    s.axis_x_index = axis_x_index_;
    s.x_offset_pixel = x_offset_pixel_;
    s.if_draw_wave = if_draw_wave_;
    s.if_draw_bar = if_draw_bar_;
    s.if_draw_histog = if_draw_histog_;
    s.if_draw_freq = if_draw_freq_;
    s.barchart_base_index = barchart_base_index_;
    s.histog_gap_num = histog_gap_num_;
    s.histog_range_min = histog_range_min_;
    s.histog_range_max = histog_range_max_;
    s.histog_top_value = histog_top_value_;
    s.histog_left_index = histog_left_index_;
    s.histog_right_index = histog_right_index_;
    s.freq_gap_num = freq_gap_num_;
    s.freq_top_value = freq_top_value_;
    s.freq_left_index = freq_left_index_;
    s.freq_right_index = freq_right_index_;
    s.fake_continuous = fake_continuous_;
    s.line_width = line_width_;
    s.mouse_x_pixel = mouse_x_pixel_;
    s.mouse_y_pixel = mouse_y_pixel_;
    s.simplify_destruction = simplify_destruction_;
    // force_gl_reallocate_ is copied before it is cleared, so exactly one frame sees it.
    s.force_gl_reallocate = force_gl_reallocate_;
    s.column_envelope = column_envelope_;
    s.background = background_color_;
    s.line_index_list = line_index_list_;
    s.x_channels = x_channels_;
    s.bar_values = bar_values_by_channel_;
    s.cursors2d = cursors2d_;
    force_gl_reallocate_ = false;
    return s;
}

void RingBufferWave::applyFrame(const FrameReport &report)
{
    // Always set, so updated() fires even for a frame that drew nothing, unless the hub is closed.
    set_num_points(report.num_points);
    // A negative count means the frame did not read one. Otherwise channels the hub no longer has
    // are dropped: list {0, 2, 5} with count 3 becomes {0, 2}.
    if (report.channel_count >= 0) {
        const int before = line_index_list_.size();
        const int count = report.channel_count;
        line_index_list_.erase(std::remove_if(line_index_list_.begin(), line_index_list_.end(),
                                              [count](int channel) { return channel >= count; }),
                               line_index_list_.end());
        if (line_index_list_.size() != before)
            listChanged();
    }
    if (report.cursors_updated) {
        hover_ = report.hover;
        // The overlay may have added or removed cursors since the frame copied them;
        // then the next frame brings their crossings.
        if (cursors2d_.size() == report.cursors2d.size()) {
            for (int i = 0; i < cursors2d_.size(); ++i) {
                const Cursor &found = report.cursors2d.at(i);
                Cursor &cursor = cursors2d_[i];
                cursor.pixel_x = found.pixel_x;
                cursor.crossing_y_pixels = found.crossing_y_pixels;
                cursor.crossing_x_pixels = found.crossing_x_pixels;
                cursor.crossing_y_values = found.crossing_y_values;
                cursor.crossing_x_values = found.crossing_x_values;
                cursor.crossing_channels = found.crossing_channels;
            }
        }
    }
    // An undrawn frame leaves ranges, bar data and auto scaling as they were.
    if (!report.drawn)
        return;
    if (report.x_range_found) {
        set_axis_x_max_value(report.axis_x_max_value);
        set_axis_x_min_value(report.axis_x_min_value);
    }
    if (report.freq_points_found)
        set_freq_num_effective_points(report.freq_num_effective_points);
    if (report.visible_count != visible_count_)
        set_visible_count(report.visible_count);
    histog_max_value_ = report.histog_max_value;
    histog_min_value_ = report.histog_min_value;
    freq_max_value_ = report.freq_max_value;
    freq_min_value_ = report.freq_min_value;
    bar_datas_ = report.bar_datas;
    bar_y_pixels_ = report.bar_y_pixels;
    // These setters always emit, even for an unchanged range.
    set_max_value(report.max_value);
    set_min_value(report.min_value);
    // Auto scaling runs after the new extremes are stored, so it fits this frame's data.
    if (auto_mode_ == 1)
        autoCenter();
    else if (auto_mode_ == 2)
        autoFill();
    // Overlays read the hub on updated(), so a closed hub gets no signal.
    if (!report.hub_closed)
        emit updated();
}
