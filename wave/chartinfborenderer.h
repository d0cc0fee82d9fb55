#pragma once

#include "barprogram.h"
#include "framesettings.h"
#include "lineprogram.h"

#include <QOpenGLExtraFunctions>
#include <QQuickFramebufferObject>

#include <memory>
#include <vector>

class FrameReportSink;
class LineNode;
class QQuickWindow;
struct FrameReport;

// Renders a waveform item into its frame buffer on the Qt Quick render thread. The
// first frame only prepares OpenGL; every later one clamps the item's window, keeps
// one line node per listed channel, draws the drawn channels (the highlighted one
// first, then the others from the last to the first) with their bars, histograms or
// spectra, and reports the frame's ranges back to the item.
//
// It owns everything that holds GPU objects, since it is deleted on the render thread
// with the context current, and reads the item only while the GUI thread is blocked
// in synchronize().
class ChartInFboRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit ChartInFboRenderer(std::shared_ptr<FrameReportSink> sink);
    ~ChartInFboRenderer() override;

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void synchronize(QQuickFramebufferObject *item) override;
    void render() override;

private:
    void initialize();
    void prepareState();
    // One frame under the hub lock; fills `report` as far as the frame gets.
    void renderFrame(FrameReport &report);
    void drawChannels(FrameReport &report, int begin, int end);

    std::shared_ptr<FrameReportSink> sink_;
    QOpenGLExtraFunctions functions_;
    bool initialized_ = false;
    bool gl3_ = false;
    QQuickWindow *window_ = nullptr;
    int samples_ = 0;
    FrameSettings settings_;
    LineProgram lines_;
    BarProgram bars_;
    std::vector<std::unique_ptr<LineNode>> nodes_;
    std::vector<float> quads_;
    std::vector<float> xs_;
    std::vector<float> envelope_values_;
    std::vector<float> envelope_xs_;
};
