#include "chartinfborenderer.h"

#include "datahub.h"
#include "framereportsink.h"
#include "glprobe.h"
#include "linenode.h"
#include "plottransform.h"
#include "ringbufferwave.h"
#include "ringwindow.h"
#include "waveframe.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickWindow>

#include <algorithm>
#include <limits>

namespace {

// Desktop OpenGL only honours gl_PointSize with this switched on; ES always does.
constexpr GLenum kProgramPointSize = 0x8642;

} // namespace

ChartInFboRenderer::ChartInFboRenderer(std::shared_ptr<FrameReportSink> sink) : sink_(std::move(sink)) {}

ChartInFboRenderer::~ChartInFboRenderer()
{
    // The process is ending: leave the nodes to it.
    if (settings_.simplify_destruction) {
        for (std::unique_ptr<LineNode> &node : nodes_)
            (void)node.release();
    }
}

QOpenGLFramebufferObject *ChartInFboRenderer::createFramebufferObject(const QSize &size)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(samples_);
    return new QOpenGLFramebufferObject(size, format);
}

void ChartInFboRenderer::synchronize(QQuickFramebufferObject *item)
{
    auto *wave = static_cast<RingBufferWave *>(item);
    settings_ = wave->takeFrameSettings();
    window_ = item->window();
    // A window asking for one sample per pixel asks for no multisampling; a frame
    // buffer of one sample would still be a multisampled one, which Mesa's software
    // renderer gives four samples and resolves every frame, at several times the cost.
    const int samples = window_ ? window_->format().samples() : 0;
    samples_ = samples > 1 ? samples : 0;
}

void ChartInFboRenderer::initialize()
{
    functions_.initializeOpenGLFunctions();
    functions_.glLineWidth(GLfloat(settings_.line_width));
    // The OpenGL 3 sources and instancing also need the item's own context to be
    // OpenGL 3; a window that asked for less gets the ES 2 path.
    gl3_ = support_gl_version3() && QOpenGLContext::currentContext()->format().version() >= qMakePair(3, 0);
    lines_.initialize(&functions_, gl3_);
    bars_.initialize(&functions_);
    initialized_ = true;
}

void ChartInFboRenderer::prepareState()
{
    QOpenGLExtraFunctions &f = functions_;
    f.glDisable(GL_SCISSOR_TEST);
    f.glDisable(GL_STENCIL_TEST);
    f.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    f.glDepthMask(GL_TRUE);
    // Premultiplied, as Qt Quick composes the frame buffer.
    const QColor &b = settings_.background;
    const float alpha = float(b.alphaF());
    f.glClearColor(float(b.redF()) * alpha, float(b.greenF()) * alpha, float(b.blueF()) * alpha, alpha);
    f.glClearDepthf(1.0f);
    // Depth and stencil share one attachment: clearing both lets the driver clear it
    // outright instead of keeping the stencil bits.
    f.glClearStencil(0);
    f.glStencilMask(0xff);
    f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    f.glEnable(GL_DEPTH_TEST);
    // Where curves overlap the first one drawn keeps the pixel, so a faint curve
    // crossing itself is not blended twice.
    f.glDepthFunc(GL_LESS);
    f.glDisable(GL_CULL_FACE);
    // Qt Quick composes the frame buffer as premultiplied colour: blend the colour by
    // its alpha, but keep the alpha itself, so a faint curve stays faint on screen.
    f.glEnable(GL_BLEND);
    f.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!QOpenGLContext::currentContext()->isOpenGLES())
        f.glEnable(kProgramPointSize);
}

void ChartInFboRenderer::render()
{
    if (!initialized_) {
        initialize();
        prepareState();
        update();
    } else {
        prepareState();
        FrameReport report;
        if (settings_.hub && settings_.width > 0.0 && settings_.height > 0.0) {
            renderFrame(report);
            sink_->deliver(report);
        }
    }
    if (window_)
        window_->resetOpenGLState();
}

void ChartInFboRenderer::renderFrame(FrameReport &report)
{
    const FrameSettings &s = settings_;
    DataHub &hub = *s.hub;
    // The window is clamped to the ring size read under the lock, so a size changed
    // by another thread cannot make the frame read past the rings.
    DataHub::Locker lock(hub);
    const ClampedWindow window =
        clampWindow(s.draw_index_begin, s.draw_index_end, hub.size(), hub.effective_size());
    report.num_points = window.count();
    if (report.num_points == 0)
        return;
    const int count = hub.num_lines();
    if (s.axis_x_index >= count)
        return;
    if (hub.size() <= 0 || count <= 0) {
        nodes_.clear();
        return;
    }
    report.channel_count = count;
    QList<int> lines = s.line_index_list;
    lines.erase(std::remove_if(lines.begin(), lines.end(), [count](int c) { return c >= count; }),
                lines.end());
    settings_.line_index_list = lines;
    while (int(nodes_.size()) < lines.size())
        nodes_.push_back(std::make_unique<LineNode>());
    nodes_.resize(size_t(lines.size()));

    report.cursors_updated = true;
    report.cursors2d = s.cursors2d;
    const double plotWidth = s.width - s.x_offset_pixel;
    for (WaveCursor &cursor : report.cursors2d) {
        cursor.pixel_x = (cursor.cursor_x - s.axis_x_begin) * plotWidth / (s.axis_x_end - s.axis_x_begin);
        cursor.clearCrossings();
    }

    lines_.left_x = float(s.two_d_mode ? s.axis_x_begin : s.draw_index_begin);
    lines_.right_x = float(s.two_d_mode ? s.axis_x_end : s.draw_index_end);
    lines_.top_value = float(s.top_value);
    lines_.bottom_value = float(s.bottom_value);
    lines_.hspan = PlotTransform::horizontalSpan(s.width, s.x_offset_pixel);
    lines_.vspan = 2.0f;
    lines_.point_size = float(s.line_width);
    lines_.window_width = float(s.width);
    lines_.window_height = float(s.height);
    lines_.use_instance = s.fake_continuous && hub.use_instance() && s.line_width >= 2 ? 1.0f : 0.0f;
    lines_.syncMaterialPub();
    if (lines.isEmpty())
        return;
    drawChannels(report, window.begin, window.end);
}

void ChartInFboRenderer::drawChannels(FrameReport &report, int begin, int end)
{
    const FrameSettings &s = settings_;
    DataHub &hub = *s.hub;
    const int count = hub.num_lines();
    const int n = report.num_points;
    quads_.resize(size_t(n) * 8);
    xs_.resize(s.two_d_mode ? size_t(n) : 0);
    envelope_values_.resize(size_t(n));
    envelope_xs_.resize(size_t(n));

    WaveFrame frame{s,
                    hub,
                    lines_,
                    bars_,
                    report,
                    quads_,
                    xs_,
                    envelope_values_,
                    envelope_xs_,
                    float(framebufferObject()->width()),
                    float(framebufferObject()->height()),
                    gl3_,
                    n,
                    0,
                    hub.highlighted_line(),
                    XYRange{s.axis_x_max_value, s.axis_x_min_value}};

    const QList<int> &lines = s.line_index_list;
    auto drawn = [&hub, count](int channel) { return channel < count && hub.if_draws(channel); };
    int highlighted = -1;
    for (int p = 0; p < lines.size(); ++p) {
        const int channel = lines.at(p);
        LineNode &node = *nodes_[size_t(p)];
        if (drawn(channel)) {
            node.visible_ordinal = frame.visible_count++;
            node.channel = channel;
            node.x_channel = s.x_channels.value(channel, 0);
        }
        if (channel == frame.highlighted_line)
            highlighted = p;
    }

    QVector<int> order;
    if (highlighted >= 0)
        order.append(highlighted);
    for (int p = lines.size() - 1; p >= 0; --p) {
        if (p != highlighted)
            order.append(p);
    }

    double maxValue = -std::numeric_limits<float>::max();
    double minValue = std::numeric_limits<float>::max();
    double histogMax = std::numeric_limits<double>::min();
    double histogMin = std::numeric_limits<double>::max();
    double freqMax = std::numeric_limits<double>::min();
    double freqMin = std::numeric_limits<double>::max();
    bool first = true;
    for (int p : order) {
        if (!drawn(lines.at(p)))
            continue;
        LineNode &node = *nodes_[size_t(p)];
        node.render(frame, begin, end, first);
        first = false;
        maxValue = std::max(maxValue, double(node.maximum));
        minValue = std::min(minValue, double(node.minimum));
        if (s.if_draw_bar) {
            node.updateBarNode(frame);
        } else if (s.if_draw_histog) {
            node.updateHistogNode(frame);
            const BarNode *set = node.histogNode();
            histogMax = std::max(histogMax, set ? set->maximum() : 0.0);
            histogMin = std::min(histogMin, set ? set->minimum() : 0.0);
        } else if (s.if_draw_freq) {
            node.updateFreqNode(frame);
            const BarNode *set = node.freqNode();
            freqMax = std::max(freqMax, set ? set->maximum() : 0.0);
            freqMin = std::min(freqMin, set ? set->minimum() : 0.0);
        }
    }

    report.drawn = true;
    report.visible_count = frame.visible_count;
    report.max_value = maxValue;
    report.min_value = minValue;
    report.histog_max_value = histogMax;
    report.histog_min_value = histogMin;
    report.freq_max_value = freqMax;
    report.freq_min_value = freqMin;
    report.bar_datas.reserve(lines.size());
    report.bar_y_pixels.reserve(lines.size());
    for (const std::unique_ptr<LineNode> &node : nodes_) {
        report.bar_datas.append(node->bar_datas(s));
        report.bar_y_pixels.append(node->bar_y_pixels(s));
    }
    report.hub_closed = hub.closed();
}
