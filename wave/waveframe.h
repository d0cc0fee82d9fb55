#pragma once

#include "framereport.h"
#include "framesettings.h"
#include "xysearch.h"

#include <vector>

class BarProgram;
class DataHub;
class LineProgram;

// The state of the frame being drawn that the line nodes share: the settings copied
// from the item, the hub (locked for the whole frame), the programs, the staging
// arrays and the report being filled.
struct WaveFrame
{
    const FrameSettings &settings;
    DataHub &hub;
    LineProgram &lines;
    BarProgram &bars;
    FrameReport &report;
    // Thick-line quads without OpenGL 3: 8 floats per window sample.
    std::vector<float> &quads;
    // x values of the window in 2-D mode, one per sample.
    std::vector<float> &xs;
    // A thin curve's column envelope: raw values and x values, one per window sample
    // at most.
    std::vector<float> &envelope_values;
    std::vector<float> &envelope_xs;
    // The frame buffer's size in pixels: the envelope's columns and rows.
    float viewport_width = 0.0f;
    float viewport_height = 0.0f;
    bool gl3 = false;
    int num_points = 0;
    int visible_count = 0;
    int highlighted_line = -1;
    // The x range of the curves drawn so far in 2-D mode.
    XYRange x_range;
};
