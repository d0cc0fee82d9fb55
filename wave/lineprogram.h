#pragma once

#include "shaderprogram.h"

#include <QColor>
#include <QOpenGLVertexArrayObject>

#include <cstdint>
#include <vector>

class QOpenGLExtraFunctions;

// The curve program of one waveform item, shared by all its line nodes: the shader,
// one vertex buffer that each curve is uploaded into in turn, and the shared and
// per-curve uniform values.
//
// A curve drawn sample by sample on the time axis instead reads a copy of its
// channel's ring kept between frames (see ringmirror.h), so each frame uploads only
// the samples that arrived since the last.
//
// With OpenGL 3 the buffer holds the window's raw values, then their x values, read
// as (value, pos_x, next_value, next_pos_x); thick lines are one instanced quad per
// segment. Without it the same layout feeds the ES 2 shader, or, for thick lines, the
// quads built on the CPU are streamed through a buffer of kMaxQuadVertices vertices.
//
// Render thread only, with the item's context current.
class LineProgram
{
public:
    LineProgram() = default;
    ~LineProgram();
    LineProgram(const LineProgram &) = delete;
    LineProgram &operator=(const LineProgram &) = delete;

    // Builds the shader for `gl3` (false: the ES 2 sources) and the buffers.
    bool initialize(QOpenGLExtraFunctions *f, bool gl3);
    bool isValid() const { return shader_.isValid(); }
    bool gl3() const { return gl3_; }
    // Lays the vertex buffer out for n samples; only a changed n or `force` re-creates,
    // and `force` also uploads every ring copy afresh.
    void allocate(int n, bool force);
    int allocatedCount() const { return allocated_; }
    void bindBuffer();
    // Fills the vertex buffer's first half with the allocated count of raw samples
    // from ring slot `start` (two runs when the window wraps the ring end) and its
    // second half with their x values.
    void uploadSamples(const float *ring, int size, int start);
    void uploadXs(const float *xs);
    // Fills the buffer with `count` (at most the allocated count) vertices instead of
    // the whole window: raw values at the start of the first half, x values at the
    // start of the second. The curve then draws only those.
    void uploadVertices(const float *values, const float *xs, int count);
    // Has the thick-line path without OpenGL 3 draw the quads of `count` (at most the
    // allocated count) vertices from the CPU quad array.
    void useQuads(int count);
    // Brings the copy of `channel`'s ring up to date with the store at writes() stamp
    // `writes` and head `head`, and has the curve draw the allocated count of samples
    // from ring slot `start`, the first at x value `firstX`. Not for thick lines
    // without OpenGL 3, whose quads are built on the CPU.
    // `positions` holds the x values 0 .. size - 1.
    void drawFromRing(int channel, const float *ring, const float *positions, int size, int head,
                      std::uint64_t writes, int start, int firstX);
    // Activates the shader and uploads the shared per-frame uniforms; then the
    // per-curve ones of the curve about to be drawn.
    void syncMaterialPub();
    void syncMaterialPri();
    // Draws the uploaded curve: a line strip or points of lineWidth, or thick quads.
    // `quads` is the CPU quad array of the thick-line path.
    void syncVertex(bool fakeContinuous, int lineWidth, const float *quads);

    // Per frame.
    float left_x = 0.0f;
    float right_x = 1.0f;
    float top_value = 1.0f;
    float bottom_value = -1.0f;
    float hspan = 2.0f;
    float vspan = 2.0f;
    float point_size = 1.0f;
    float window_width = 1.0f;
    float window_height = 1.0f;
    float use_instance = 0.0f;
    // Per curve.
    QColor color = Qt::red;
    float yoffset = 0.0f;
    float scale = 1.0f;
    float z = 0.0f;

    float xratio() const { return hspan / (right_x - left_x); }
    float yratio() const { return vspan / (top_value - bottom_value); }

private:
    enum Uniform
    {
        Color,
        LeftPosX,
        TopValue,
        YOffset,
        Scale,
        XRatio,
        YRatio,
        Z,
        PointSize,
        WindowSize,
        UseInstance,
        UniformCount
    };

    bool thick() const { return use_instance > 0.5f; }
    void lookUpUniforms();
    void allocateGl3(int n, bool force);
    void allocateGl2(int n, bool force);
    void drawGl3(bool fakeContinuous, int lineWidth);
    void drawGl2(bool fakeContinuous, int lineWidth, const float *quads);
    void deleteIndexBuffer();
    // Points the value and x attributes (and with OpenGL 3 the next ones) at the
    // given buffers and byte offsets.
    void pointAttributes(GLuint values, qintptr valueOffset, GLuint xs, qintptr xOffset);
    // Draws count vertices from the attributes as pointed.
    void drawRun(bool fakeContinuous, int count);
    // Draws the curve from the vertex buffer or the ring copy it was given.
    void drawRuns(bool fakeContinuous);
    void syncPositions(const float *positions, int size);

    // A channel's ring copy: size + 1 slots, the last repeating slot 0.
    struct RingCopy
    {
        GLuint vbo = 0;
        int size = 0;
        std::uint64_t writes = 0;
    };

    QOpenGLExtraFunctions *f_ = nullptr;
    ShaderProgram shader_;
    QOpenGLVertexArrayObject vao_;
    GLuint vbo_ = 0;
    // With OpenGL 3 the four corner indices of an instanced quad; without it the
    // indices of kMaxQuadVertices / 4 quads. Per program, since buffer names belong
    // to one context.
    GLuint ebo_ = 0;
    bool gl3_ = false;
    int locations_[UniformCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int allocated_ = 0;
    // Vertices of the curve in the buffer: the allocated count, or fewer after
    // uploadVertices().
    int count_ = 0;
    std::vector<RingCopy> copies_;
    // x values 0 .. size - 1 for the ring copies.
    GLuint positions_vbo_ = 0;
    int positions_size_ = 0;
    // The ring copy the next draw reads, or -1 for the vertex buffer.
    int copy_ = -1;
    int copy_start_ = 0;
    int copy_x_ = 0;
};
