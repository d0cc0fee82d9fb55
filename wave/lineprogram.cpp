/*
 * Uploads one channel's curve to the GPU and draws it, through OpenGL 3 instancing or an OpenGL ES
 * 2 path. initialize must run first with a current context; allocate sizes the buffers for the
 * window, then one of uploadSamples with uploadXs, uploadVertices, useQuads or drawFromRing fills
 * them, and syncVertex draws. copy_ records the source: -1 for the program's own buffer, otherwise
 * the channel whose ring copy drawFromRing last refreshed. count_ is how many samples the draw
 * covers, never more than allocated_.
 */
#include "lineprogram.h"

#include "quads.h"
#include "ringmirror.h"
#include "ringwindow.h"
#include "shaderpaths.h"

#include <QOpenGLExtraFunctions>
#include <QVector2D>

#include <algorithm>

namespace {

// Order must match the uniform enumeration: lookUpUniforms indexes this array, locations_ and its
// initial values by the same number.
const char *const kUniformNames[] = {"color",      "left_pos_x",  "top_value",   "yoffset",
                                     "scale",      "xratio",      "yratio",      "z",
                                     "point_size", "window_size", "use_instance"};

const QVector<unsigned short> &sharedQuadIndices()
{
    // Built once per process and shared by every program's ES 2 quad index buffer.
    static const QVector<unsigned short> indices = quadIndices();
    return indices;
}

// The four corners of one instanced segment, drawn as a triangle strip.
const GLuint kCornerIndices[4] = {0, 1, 2, 3};

} // namespace

LineProgram::~LineProgram()
{
    if (!f_)
        return;
    deleteIndexBuffer();
    if (vbo_)
        f_->glDeleteBuffers(1, &vbo_);
    for (const RingCopy &copy : copies_) {
        if (copy.vbo)
            f_->glDeleteBuffers(1, &copy.vbo);
    }
    if (positions_vbo_)
        f_->glDeleteBuffers(1, &positions_vbo_);
    vao_.destroy();
}

bool LineProgram::initialize(QOpenGLExtraFunctions *f, bool gl3)
{
    f_ = f;
    gl3_ = gl3;
    // All locations start at -1, which makes the first sync look the uniforms up.
    std::fill(std::begin(locations_), std::end(locations_), -1);
    const QString dir =
        shaderRoot() + (gl3 ? QStringLiteral("/opengles3_0/") : QStringLiteral("/opengles2_0/"));
    // The ES 2 sources cannot place their attributes themselves.
    const QVector<QByteArray> attributes =
        gl3 ? QVector<QByteArray>()
            : QVector<QByteArray>{QByteArrayLiteral("pointy"), QByteArrayLiteral("pointx")};
    shader_.initialize(f, dir + QStringLiteral("line.vsh"), dir + QStringLiteral("line.fsh"), attributes);
    // A core profile draws nothing without a vertex array, whichever shaders are used.
    vao_.create();
    f_->glGenBuffers(1, &vbo_);
    // A forced allocation of zero samples creates the buffers empty, so later allocations only
    // resize them.
    allocate(0, true);
    return shader_.isValid();
}

void LineProgram::deleteIndexBuffer()
{
    if (ebo_)
        f_->glDeleteBuffers(1, &ebo_);
    ebo_ = 0;
}

void LineProgram::allocate(int n, bool force)
{
    if (force) {
        // Zeroing each ring copy's size makes the next drawFromRing reallocate it and upload the
        // whole ring.
        for (RingCopy &copy : copies_)
            copy.size = 0;
    }
    if (gl3_)
        allocateGl3(n, force);
    else
        allocateGl2(n, force);
}

void LineProgram::allocateGl3(int n, bool force)
{
    // An existing index buffer means the layout is in place: forced, it is rebuilt; otherwise an
    // unchanged length needs nothing.
    if (ebo_) {
        if (force)
            deleteIndexBuffer();
        else if (n == allocated_)
            return;
    }
    QOpenGLVertexArrayObject::Binder binder(&vao_);
    if (!ebo_) {
        f_->glGenBuffers(1, &ebo_);
        f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        f_->glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kCornerIndices), kCornerIndices, GL_STATIC_DRAW);
        if (!force && n == allocated_)
            return;
    }
    allocated_ = n;
    count_ = n;
    // One buffer holds values in bytes [0, 4n) and x values in [4n, 8n); attributes 2 and 3 read
    // the same halves one sample later, giving each instance its segment's end. Example: n 1000
    // puts attribute 1 at byte 4000 and attribute 3 at 4004.
    const qintptr half = qintptr(n) * 4;
    f_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    f_->glBufferData(GL_ARRAY_BUFFER, 2 * half, nullptr, GL_DYNAMIC_DRAW);
    f_->glVertexAttribPointer(0, 1, GL_FLOAT, GL_FALSE, 4, reinterpret_cast<const void *>(0));
    f_->glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4, reinterpret_cast<const void *>(half));
    f_->glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 4, reinterpret_cast<const void *>(4));
    f_->glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, 4, reinterpret_cast<const void *>(half + 4));
    for (GLuint a = 0; a < 4; ++a)
        f_->glEnableVertexAttribArray(a);
}

void LineProgram::allocateGl2(int n, bool force)
{
    // Element buffer bindings belong to whichever vertex array is bound; ours.
    QOpenGLVertexArrayObject::Binder binder(&vao_);
    if (!vbo_)
        f_->glGenBuffers(1, &vbo_);
    f_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (thick()) {
        // missing covers the first allocation and a switch from the thin layout, which keeps no
        // index buffer; both need the storage resized for quads.
        const bool missing = ebo_ == 0;
        if (ebo_ && force)
            deleteIndexBuffer();
        if (!ebo_) {
            const QVector<unsigned short> &indices = sharedQuadIndices();
            f_->glGenBuffers(1, &ebo_);
            f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
            f_->glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * qintptr(sizeof(unsigned short)),
                             indices.constData(), GL_STATIC_DRAW);
            // Without a vertex array the element binding is global, so it is cleared rather than
            // left for other rendering.
            if (!vao_.isCreated())
                f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
        if (missing || force || n != allocated_) {
            allocated_ = n;
            count_ = n;
            // Thick ES 2 storage holds one batch of interleaved x, y quad vertices, 8 bytes each,
            // whatever the window length.
            f_->glBufferData(GL_ARRAY_BUFFER, qintptr(kMaxQuadVertices) * 8, nullptr, GL_DYNAMIC_DRAW);
        }
    } else {
        // Leaving the thick layout always reallocates, because the storage was sized for quad
        // batches rather than n samples.
        const bool existed = ebo_ != 0;
        deleteIndexBuffer();
        if (existed || force || n != allocated_) {
            allocated_ = n;
            count_ = n;
            f_->glBufferData(GL_ARRAY_BUFFER, qintptr(n) * 8, nullptr, GL_DYNAMIC_DRAW);
        }
    }
    f_->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void LineProgram::bindBuffer()
{
    f_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void LineProgram::uploadSamples(const float *ring, int size, int start)
{
    copy_ = -1;
    count_ = allocated_;
    // The window may wrap past the ring's end; the first run is copied from start onward and the
    // second from slot 0, so the buffer holds the window in order.
    const RingRuns runs = splitRuns(start, allocated_, size);
    f_->glBufferSubData(GL_ARRAY_BUFFER, 0, qintptr(runs.firstCount) * 4, ring + start);
    if (runs.secondCount > 0)
        f_->glBufferSubData(GL_ARRAY_BUFFER, qintptr(runs.firstCount) * 4, qintptr(runs.secondCount) * 4,
                            ring);
}

void LineProgram::uploadXs(const float *xs)
{
    // Fills the x half after allocated_ values, matching attribute 1's offset.
    f_->glBufferSubData(GL_ARRAY_BUFFER, qintptr(allocated_) * 4, qintptr(allocated_) * 4, xs);
}

void LineProgram::uploadVertices(const float *values, const float *xs, int count)
{
    copy_ = -1;
    // Envelopes longer than the storage are cut to allocated_ entries; the x half still starts
    // after allocated_ floats.
    count_ = std::min(count, allocated_);
    f_->glBufferSubData(GL_ARRAY_BUFFER, 0, qintptr(count_) * 4, values);
    f_->glBufferSubData(GL_ARRAY_BUFFER, qintptr(allocated_) * 4, qintptr(count_) * 4, xs);
}

void LineProgram::useQuads(int count)
{
    count_ = std::min(count, allocated_);
}

void LineProgram::drawFromRing(int channel, const float *ring, const float *positions, int size, int head,
                               std::uint64_t writes, int start, int firstX)
{
    // Copies are indexed by hub channel and grow on demand; each keeps its own buffer, ring size
    // and write count.
    if (channel >= int(copies_.size()))
        copies_.resize(size_t(channel) + 1);
    RingCopy &copy = copies_[size_t(channel)];
    if (!copy.vbo)
        f_->glGenBuffers(1, &copy.vbo);
    f_->glBindBuffer(GL_ARRAY_BUFFER, copy.vbo);
    StaleSlots stale;
    if (copy.size != size) {
        // One float more than the ring: the extra slot mirrors slot 0, so attribute 2, reading one
        // slot ahead, finds the sample that follows the last slot across the wrap.
        f_->glBufferData(GL_ARRAY_BUFFER, qintptr(size + 1) * 4, nullptr, GL_DYNAMIC_DRAW);
        copy.size = size;
        stale = StaleSlots{0, size, 0};
    } else {
        // Otherwise only slots overwritten since the last recorded write count are uploaded, in up
        // to two runs around the ring's end.
        stale = staleSlots(copy.writes, writes, head, size);
    }
    copy.writes = writes;
    if (stale.firstCount > 0)
        f_->glBufferSubData(GL_ARRAY_BUFFER, qintptr(stale.first) * 4, qintptr(stale.firstCount) * 4,
                            ring + stale.first);
    if (stale.secondCount > 0)
        f_->glBufferSubData(GL_ARRAY_BUFFER, 0, qintptr(stale.secondCount) * 4, ring);
    // Whenever slot 0 changes, its mirror at the end changes with it.
    if (stale.includesSlotZero())
        f_->glBufferSubData(GL_ARRAY_BUFFER, qintptr(size) * 4, 4, ring);
    syncPositions(positions, size);
    copy_ = channel;
    copy_start_ = start;
    copy_x_ = firstX;
    count_ = allocated_;
}

void LineProgram::syncPositions(const float *positions, int size)
{
    // The position buffer is shared by all channels and uploaded again only when the ring size
    // changes.
    if (positions_vbo_ && positions_size_ == size)
        return;
    if (!positions_vbo_)
        f_->glGenBuffers(1, &positions_vbo_);
    f_->glBindBuffer(GL_ARRAY_BUFFER, positions_vbo_);
    f_->glBufferData(GL_ARRAY_BUFFER, qintptr(size) * 4, positions, GL_STATIC_DRAW);
    positions_size_ = size;
}

void LineProgram::lookUpUniforms()
{
    // Entries 0 and 9 are unused; colour and window size are set through their own calls below.
    const float values[UniformCount] = {0.0f,     left_x, top_value,  yoffset, scale,       xratio(),
                                        yratio(), z,      point_size, 0.0f,    use_instance};
    for (int u = 0; u < UniformCount; ++u) {
        const QByteArray name(kUniformNames[u]);
        if (u == Color)
            locations_[u] = shader_.uniformColor(name, Qt::red);
        else if (u == WindowSize)
            locations_[u] = shader_.uniform2FV(name, QVector2D(window_width, window_height));
        else
            locations_[u] = shader_.uniformFloat(name, values[u]);
    }
}

// Pub sets the uniforms of the whole view, Pri those of one curve; Pri assumes the program is in
// use, as syncVertex arranges.
void LineProgram::syncMaterialPub()
{
    // A program that failed to build was reported once when it was built; calling
    // into it every frame would only repeat that in the log.
    if (!shader_.isValid())
        return;
    shader_.use();
    if (locations_[Color] == -1)
        lookUpUniforms();
    shader_.uniformFloat(locations_[LeftPosX], left_x);
    shader_.uniformFloat(locations_[TopValue], top_value);
    shader_.uniformFloat(locations_[XRatio], xratio());
    shader_.uniformFloat(locations_[YRatio], yratio());
    shader_.uniformFloat(locations_[PointSize], point_size);
    shader_.uniform2FV(locations_[WindowSize], QVector2D(window_width, window_height));
    shader_.uniformFloat(locations_[UseInstance], use_instance);
}

void LineProgram::syncMaterialPri()
{
    if (locations_[Color] == -1)
        lookUpUniforms();
    shader_.uniformColor(locations_[Color], color);
    shader_.uniformFloat(locations_[YOffset], yoffset);
    shader_.uniformFloat(locations_[Scale], scale);
    shader_.uniformFloat(locations_[Z], z);
}

void LineProgram::syncVertex(bool fakeContinuous, int lineWidth, const float *quads)
{
    if (!shader_.isValid())
        return;
    shader_.use();
    syncMaterialPri();
    if (gl3_)
        drawGl3(fakeContinuous, lineWidth);
    else
        drawGl2(fakeContinuous, lineWidth, quads);
}

void LineProgram::drawGl3(bool fakeContinuous, int lineWidth)
{
    QOpenGLVertexArrayObject::Binder binder(&vao_);
    f_->glLineWidth(GLfloat(lineWidth));
    // Every attribute advances once per instance, so instance i draws the four-corner strip from
    // sample i to sample i + 1.
    if (thick()) {
        f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        for (GLuint a = 0; a < 4; ++a) {
            f_->glEnableVertexAttribArray(a);
            f_->glVertexAttribDivisor(a, 1);
        }
    } else {
        for (GLuint a = 0; a < 4; ++a)
            f_->glVertexAttribDivisor(a, 0);
        // One vertex per sample would read the last sample's successor past the
        // buffer's end; the plain shader does not use it.
        f_->glDisableVertexAttribArray(2);
        f_->glDisableVertexAttribArray(3);
    }
    drawRuns(fakeContinuous);
}

void LineProgram::drawRuns(bool fakeContinuous)
{
    if (copy_ < 0) {
        // The own buffer keeps values at byte 0 and x values after allocated_ floats.
        pointAttributes(vbo_, 0, vbo_, qintptr(allocated_) * 4);
        drawRun(fakeContinuous, count_);
        return;
    }
    const RingCopy &copy = copies_[size_t(copy_)];
    // A ring copy is drawn in up to two runs, each pairing a value slot with its x position, so
    // the window can cross the ring's end.
    const CopyRuns runs = copyRuns(copy_start_, copy_x_, count_, copy.size, fakeContinuous);
    for (const CopyRun &run : {runs.first, runs.second}) {
        if (run.count == 0)
            continue;
        pointAttributes(copy.vbo, qintptr(run.slot) * 4, positions_vbo_, qintptr(run.x) * 4);
        drawRun(fakeContinuous, run.count);
    }
}

void LineProgram::pointAttributes(GLuint values, qintptr valueOffset, GLuint xs, qintptr xOffset)
{
    f_->glBindBuffer(GL_ARRAY_BUFFER, values);
    f_->glVertexAttribPointer(0, 1, GL_FLOAT, GL_FALSE, 4, reinterpret_cast<const void *>(valueOffset));
    if (gl3_)
        f_->glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 4,
                                  reinterpret_cast<const void *>(valueOffset + 4));
    f_->glBindBuffer(GL_ARRAY_BUFFER, xs);
    f_->glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4, reinterpret_cast<const void *>(xOffset));
    if (gl3_)
        f_->glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, 4, reinterpret_cast<const void *>(xOffset + 4));
}

void LineProgram::drawRun(bool fakeContinuous, int count)
{
    if (!thick())
        f_->glDrawArrays(fakeContinuous ? GL_LINE_STRIP : GL_POINTS, 0, count);
    else if (count > 1)
        f_->glDrawElementsInstanced(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_INT, nullptr, count - 1);
}

void LineProgram::drawGl2(bool fakeContinuous, int lineWidth, const float *quads)
{
    QOpenGLVertexArrayObject::Binder binder(&vao_);
    f_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (!thick()) {
        f_->glLineWidth(GLfloat(lineWidth));
        f_->glEnableVertexAttribArray(0);
        f_->glEnableVertexAttribArray(1);
        drawRuns(fakeContinuous);
    } else {
        f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        f_->glVertexAttribPointer(0, 1, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<const void *>(0));
        f_->glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<const void *>(4));
        f_->glEnableVertexAttribArray(0);
        f_->glEnableVertexAttribArray(1);
        // Four vertices per segment and count_ - 1 segments: count_ 3 gives 8 vertices, drawn as
        // 12 indices, two triangles per quad.
        const int total = std::max(4 * count_ - 4, 0);
        for (int first = 0; first < total; first += kMaxQuadVertices) {
            const int count = std::min(total - first, kMaxQuadVertices);
            // Each batch replaces the storage with at most kMaxQuadVertices vertices, two floats
            // each, matching the size allocateGl2 reserved.
            f_->glBufferData(GL_ARRAY_BUFFER, qintptr(count) * 8, quads + qintptr(first) * 2,
                             GL_DYNAMIC_DRAW);
            f_->glDrawElements(GL_TRIANGLES, count / 2 * 3, GL_UNSIGNED_SHORT, nullptr);
        }
        if (!vao_.isCreated())
            f_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Leaves attributes 0 and 1 disabled and no array buffer bound for whatever draws next.
    f_->glDisableVertexAttribArray(0);
    f_->glDisableVertexAttribArray(1);
    f_->glBindBuffer(GL_ARRAY_BUFFER, 0);
}
