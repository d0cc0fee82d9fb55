#pragma once

#include "barnode.h"
#include "fft.h"

#include <QColor>
#include <QList>

#include <memory>
#include <vector>

struct FrameSettings;
struct WaveFrame;

// One channel shown by a waveform item. Each frame it hands the channel's window to
// the curve program (its column envelope, the samples new since the last frame, or
// in 2-D mode the whole window with its x values), finds the window's value range
// and, in 2-D mode, the x values, the point under the mouse and the cursor crossings;
// then fills and draws its bar, histogram or spectrum set.
//
// Render thread only, under the hub lock.
class LineNode
{
public:
    // Draws the window [begin, end] (clamped to stored samples). restartXRange starts
    // the frame's 2-D x range afresh; only the first curve of a frame does.
    void render(WaveFrame &frame, int begin, int end, bool restartXRange);
    void updateBarNode(WaveFrame &frame);
    void updateHistogNode(WaveFrame &frame);
    void updateFreqNode(WaveFrame &frame);
    // Values or bar-top pixels of the set of the active kind (bar before histogram
    // before spectrum), empty when that set does not exist.
    QList<double> bar_datas(const FrameSettings &settings) const;
    QList<double> bar_y_pixels(const FrameSettings &settings) const;

    const BarNode *histogNode() const { return histog_.get(); }
    const BarNode *freqNode() const { return freq_.get(); }

    int start_slot = 0;
    int stop_slot = 0;
    float offset = 0.0f;
    int shift = 0;
    float scale = 1.0f;
    int visible_ordinal = 0;
    int channel = 0;
    float current_value = 0.0f;
    // Scaled range of the window in the last frame that drew it.
    float maximum = 0.0f;
    float minimum = 0.0f;
    int x_channel = -1;
    // The colour the curve was drawn in, dimmed when another channel is highlighted.
    QColor color;

private:
    const BarNode *activeSet(const FrameSettings &settings) const;
    void findXY(WaveFrame &frame, int begin, bool restartXRange);

    std::unique_ptr<BarNode> bar_;
    std::unique_ptr<BarNode> histog_;
    std::unique_ptr<BarNode> freq_;
    std::vector<Complex> transform_;
};
