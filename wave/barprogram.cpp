/*
 * Wraps the bar shader, one vertex array object and one vertex buffer. initialize() builds the
 * shader, finds the colour uniform and creates an empty buffer. allocate() sizes the buffer to
 * four corners per bar, and syncVertex() sets the colour, uploads the corners and draws one
 * triangle strip. initialize() must run with the context current before any other call.
 */
#include "barprogram.h"

#include "shaderpaths.h"

#include <QOpenGLExtraFunctions>

#include <algorithm>

BarProgram::~BarProgram()
{
    // A null f_ means initialize() never ran, so there are no GL objects to free.
    if (!f_)
        return;
    if (vbo_)
        f_->glDeleteBuffers(1, &vbo_);
    vao_.destroy();
}

bool BarProgram::initialize(QOpenGLExtraFunctions *f)
{
    f_ = f;
    const QString dir = shaderRoot() + QStringLiteral("/opengles2_0/");
    shader_.initialize(f, dir + QStringLiteral("bar.vsh"), dir + QStringLiteral("bar.fsh"),
                       {QByteArrayLiteral("value")});
    if (shader_.isValid()) {
        shader_.use();
        color_location_ = shader_.uniformColor(QByteArrayLiteral("color"), Qt::red);
    }
    vao_.create();
    f_->glGenBuffers(1, &vbo_);
    // Records attribute 0 in the vertex array object and gives the buffer zero size.
    allocate(0, false);
    return shader_.isValid();
}

void BarProgram::pointAttribute()
{
    f_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    f_->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BarVertex), nullptr);
    f_->glEnableVertexAttribArray(0);
}

void BarProgram::allocate(int n, bool force)
{
    // For example, a span going from 10 to 10 bars keeps the buffer, while 11 bars re-specifies it
    // for 44 corners.
    if (!force && vertex_count_ == 4 * n)
        return;
    vertex_count_ = 4 * n;
    QOpenGLVertexArrayObject::Binder binder(&vao_);
    pointAttribute();
    f_->glBufferData(GL_ARRAY_BUFFER, qintptr(vertex_count_) * qintptr(sizeof(BarVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
}

void BarProgram::bindBuffer()
{
    f_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void BarProgram::syncMaterial()
{
    shader_.uniformColor(color_location_, color);
}

void BarProgram::syncVertex(const std::vector<BarVertex> &vertices)
{
    // A program that failed to build was reported once when it was built.
    if (!shader_.isValid() || vertices.empty())
        return;
    shader_.use();
    syncMaterial();
    QOpenGLVertexArrayObject::Binder binder(&vao_);
    // Without vertex arrays the curve program has moved attribute 0 since.
    if (!vao_.isCreated())
        pointAttribute();
    bindBuffer();
    // Clamping keeps the upload within the allocated buffer.
    const int count = std::min(int(vertices.size()), vertex_count_);
    f_->glBufferSubData(GL_ARRAY_BUFFER, 0, qintptr(count) * qintptr(sizeof(BarVertex)), vertices.data());
    f_->glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    if (!vao_.isCreated())
        f_->glDisableVertexAttribArray(0);
    f_->glBindBuffer(GL_ARRAY_BUFFER, 0);
}
