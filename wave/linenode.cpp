/*
 * Renders one hub channel of a waveform item each frame and fills its bar, histogram and spectrum
 * sets from the same window. render must run first in a frame: it reads the channel's shift,
 * offset and scale from the hub and fixes start_slot, stop_slot and current_value, which the
 * update methods read back. In 2-D mode render calls findXY, which writes x values, hover point,
 * cursor crossings and x range into the shared WaveFrame and its report.
 */
#include "linenode.h"

#include "barprogram.h"
#include "datahub.h"
#include "envelope.h"
#include "lineprogram.h"
#include "quads.h"
#include "ringwindow.h"
#include "waveframe.h"

namespace {

// Copies the values in order into the QList type the frame report carries.
QList<double> toList(const std::vector<double> &values)
{
    QList<double> list;
    list.reserve(int(values.size()));
    for (double v : values)
        list.append(v);
    return list;
}

} // namespace

void LineNode::render(WaveFrame &frame, int begin, int end, bool restartXRange)
{
    const FrameSettings &s = frame.settings;
    const int n = frame.num_points;
    // An empty window or a frame with no points leaves the node and its range from the previous
    // frame untouched.
    if (begin == end || n == 0)
        return;
    DataHub &hub = frame.hub;
    const int size = hub.size();
    const float *ring = hub.ring(channel);
    if (size <= 0 || !ring)
        return;

    shift = hub.xoffset(channel);
    offset = float(hub.offset(channel));
    scale = float(hub.scale(channel));
    LineProgram &program = frame.lines;
    program.yoffset = offset;
    program.scale = scale;
    color = hub.color(channel);
    if (frame.highlighted_line >= 0 && frame.highlighted_line != channel)
        color.setAlpha(50);
    program.color = color;
    // Depth -1 keeps the highlighted curve in front of the others (at 0).
    program.z = frame.highlighted_line == channel ? -1.0f : 0.0f;

    const int head = int(hub.head());
    start_slot = RingStore::slot(begin, head, shift, size);
    stop_slot = RingStore::slot(end, head, shift, size);
    // The scaled sample at the window's end slot; updateBarNode falls back to it when the item
    // supplies no bar value.
    current_value = offset + scale * ring[stop_slot];

    // Buffers are sized even when nothing is drawn; returning here leaves maximum and minimum from
    // an earlier frame.
    program.allocate(n, s.force_gl_reallocate);
    if (!s.if_draw_wave && !s.if_draw_bar)
        return;
    if (s.two_d_mode)
        findXY(frame, begin, restartXRange);
    const float *xs = s.two_d_mode ? frame.xs.data() : nullptr;

    // Past two samples a pixel column a curve on the time axis is drawn from each
    // column's envelope: exact for a thin line strip, within a pixel's fringe for a
    // thick one. Points and 2-D curves need every sample.
    const PixelGrid grid{
        program.left_x, program.xratio(), frame.viewport_width * 0.5f, program.top_value, program.yratio(),
        scale,          offset,           frame.viewport_height * 0.5f};
    const bool thick = program.use_instance > 0.5f;
    // Example: hspan 2 over an 800-pixel viewport gives halfWidth 400, so a window of more than
    // 1600 samples, two per column, is reduced to its column envelope of m entries.
    const bool reduce =
        s.column_envelope && s.fake_continuous && !xs && float(n) > 2.0f * program.hspan * grid.halfWidth;
    int m = n;
    if (reduce) {
        m = (thick ? reduceToExtremes : reduceToColumns)(
            ring, size, start_slot, n, begin, grid, frame.envelope_values.data(), frame.envelope_xs.data());
    }

    // The envelope keeps each column's extremes, so its range is the window's.
    RawRange raw;
    // Without OpenGL 3 there is no instanced drawing, so thick curves are built as quads on the
    // CPU, from the envelope when reduced and straight from the ring otherwise.
    if (thick && !frame.gl3) {
        QuadParams params;
        params.transform.left = program.left_x;
        params.transform.right = program.right_x;
        params.transform.top = program.top_value;
        params.transform.bottom = program.bottom_value;
        params.transform.hspan = program.hspan;
        params.transform.vspan = program.vspan;
        params.yoffset = offset;
        params.scale = scale;
        params.width = program.window_width;
        params.height = program.window_height;
        params.lineWidth = program.point_size;
        raw = reduce ? buildThickQuads(frame.envelope_values.data(), m, 0, m, frame.envelope_xs.data(), 0,
                                       params, frame.quads.data())
                     : buildThickQuads(ring, size, start_slot, n, xs, begin, params, frame.quads.data());
        program.useQuads(m);
    } else {
        // The uploads below write into the bound array buffer; drawFromRing instead keeps a
        // per-channel copy of the ring and uploads only slots written since its last frame.
        program.bindBuffer();
        raw = reduce ? rawRange(frame.envelope_values.data(), m, 0, m) : rawRange(ring, size, start_slot, n);
        if (reduce) {
            program.uploadVertices(frame.envelope_values.data(), frame.envelope_xs.data(), m);
        } else if (xs) {
            program.uploadSamples(ring, size, start_slot);
            program.uploadXs(xs);
        } else {
            program.drawFromRing(channel, ring, hub.sample_positions(), size, head, hub.ring_writes(),
                                 start_slot, begin);
        }
    }
    // With only the bar chart on, vertices are uploaded but not drawn, yet the range is still
    // taken.
    if (s.if_draw_wave)
        program.syncVertex(s.fake_continuous, s.line_width, frame.quads.data());
    const RawRange scaled = scaledRange(raw, scale, offset);
    maximum = scaled.maximum;
    minimum = scaled.minimum;
}

void LineNode::findXY(WaveFrame &frame, int begin, bool restartXRange)
{
    const FrameSettings &s = frame.settings;
    DataHub &hub = frame.hub;
    const int count = hub.num_lines();
    // An x_channel of -1 or past the hub's channel count makes this channel its own x source.
    int xc = x_channel >= 0 && x_channel < count ? x_channel : channel;
    XYChannel xChannel{hub.ring(xc), float(hub.scale(xc)), float(hub.offset(xc))};
    const int size = hub.size();
    // The x ring is read at its own shift, so its start slot can differ from start_slot.
    const int xStart = RingStore::slot(begin, int(hub.head()), hub.xoffset(xc), size);
    const XYChannel yChannel{hub.ring(channel), scale, offset};

    XYView view;
    view.width = s.width;
    view.height = s.height;
    view.xOffsetPixel = s.x_offset_pixel;
    view.axisXBegin = s.axis_x_begin;
    view.axisXEnd = s.axis_x_end;
    view.top = s.top_value;
    view.bottom = s.bottom_value;
    view.mouseXPixel = s.mouse_x_pixel;
    view.mouseYPixel = s.mouse_y_pixel;
    // Only the first curve resets the range; later curves continue from what earlier ones left in
    // frame.x_range.
    if (restartXRange)
        frame.x_range = XYRange{};
    runXYPass(view, xChannel, yChannel, channel, size, xStart, frame.num_points, frame.xs.data(),
              frame.report.hover, frame.report.cursors2d, frame.x_range);
    frame.report.x_range_found = true;
    frame.report.axis_x_max_value = frame.x_range.maximum;
    frame.report.axis_x_min_value = frame.x_range.minimum;
}

void LineNode::updateBarNode(WaveFrame &frame)
{
    const FrameSettings &s = frame.settings;
    // Turning the chart off deletes the set, so activeSet stops returning it.
    if (!s.if_draw_bar) {
        bar_.reset();
        return;
    }
    if (!bar_) {
        bar_ = std::make_unique<BarNode>();
        bar_->set_datas_count(1);
    }
    bar_->set_data(0, s.bar_values.value(channel, current_value));
    // Each visible channel gets an equal slice of the span from -1: with hspan 2 and four visible
    // lines, ordinal 2 covers x 0.0 to 0.5.
    const double width = frame.lines.hspan / frame.visible_count;
    const QRectF rect(visible_ordinal * width - 1.0, -1.0, width, frame.lines.vspan);
    bar_->render(frame, rect, color, float(s.top_value), float(s.bottom_value), s.barchart_base_index / 10.0f,
                 0, 0);
}

void LineNode::updateHistogNode(WaveFrame &frame)
{
    const FrameSettings &s = frame.settings;
    if (!s.if_draw_histog) {
        histog_.reset();
        return;
    }
    if (!histog_)
        histog_ = std::make_unique<BarNode>();
    histog_->set_datas_count(s.histog_gap_num);
    // Counts are zeroed first so the histogram covers only this frame's window of num_points
    // samples from start_slot.
    histog_->set_all_data(0.0f);
    histog_->countSamples(frame.hub.ring(channel), frame.hub.size(), start_slot, frame.num_points, scale,
                          offset, s.histog_range_min, s.histog_range_max);
    const QRectF rect(-1.0, -1.0, frame.lines.hspan, frame.lines.vspan);
    histog_->render(frame, rect, sharedBarColor(color, frame.visible_count), float(s.histog_top_value), 0.0f,
                    1.0f, s.histog_left_index, s.histog_right_index);
}

void LineNode::updateFreqNode(WaveFrame &frame)
{
    const FrameSettings &s = frame.settings;
    if (!s.if_draw_freq) {
        freq_.reset();
        return;
    }
    if (!freq_)
        freq_ = std::make_unique<BarNode>();
    const int bins = s.freq_gap_num;
    freq_->set_datas_count(bins);
    // Example: the default 257 bins give a 512-point transform; with 2000 window samples the step
    // is 3 and 1536 samples are covered, reported as the effective point count.
    const int n = 2 * (bins - 1);
    // A bin count of 1 or less gives length 0 rather than a negative size.
    transform_.resize(size_t(std::max(n, 0)));
    // The transform needs a power of two; the documents keep freq_gap_num at 2^k + 1.
    if (frame.num_points >= 1 && n >= 2 && isPowerOfTwo(n)) {
        frame.report.freq_num_effective_points =
            spectrumInput(frame.hub.ring(channel), frame.hub.size(), start_slot, frame.num_points, scale,
                          offset, transform_);
        frame.report.freq_points_found = true;
        fft(transform_.data(), n, true);
        for (int i = 0; i < bins; ++i)
            freq_->set_data(i, float(singleSidedAmplitude(transform_, bins, i)));
    } else {
        // Without samples or a power-of-two length the spectrum shows zeros and freq_points_found
        // is not set.
        freq_->set_all_data(0.0f);
    }
    const QRectF rect(-1.0, -1.0, frame.lines.hspan, frame.lines.vspan);
    freq_->render(frame, rect, sharedBarColor(color, frame.visible_count), float(s.freq_top_value), 0.0f,
                  1.0f, s.freq_left_index, s.freq_right_index);
}

const BarNode *LineNode::activeSet(const FrameSettings &settings) const
{
    // A set counts only when its kind is switched on and its update method has already created it.
    if (settings.if_draw_bar && bar_)
        return bar_.get();
    if (settings.if_draw_histog && histog_)
        return histog_.get();
    if (settings.if_draw_freq && freq_)
        return freq_.get();
    return nullptr;
}

QList<double> LineNode::bar_datas(const FrameSettings &settings) const
{
    const BarNode *set = activeSet(settings);
    return set ? toList(set->values()) : QList<double>();
}

QList<double> LineNode::bar_y_pixels(const FrameSettings &settings) const
{
    const BarNode *set = activeSet(settings);
    return set ? toList(set->topPixels()) : QList<double>();
}
