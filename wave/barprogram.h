#pragma once

#include "barlayout.h"
#include "shaderprogram.h"

#include <QColor>
#include <QOpenGLVertexArrayObject>

#include <vector>

class QOpenGLExtraFunctions;

// The bar program of one waveform item, shared by the bar, histogram and spectrum sets
// of all its line nodes: the ES 2 bar shader (on every OpenGL version), one vertex
// buffer of BarVertex corners and the colour of the bars being drawn.
//
// Render thread only, with the item's context current.
class BarProgram
{
public:
    BarProgram() = default;
    ~BarProgram();
    BarProgram(const BarProgram &) = delete;
    BarProgram &operator=(const BarProgram &) = delete;

    bool initialize(QOpenGLExtraFunctions *f);
    bool isValid() const { return shader_.isValid(); }
    // Room for n bars (4n corners); only a changed n or `force` re-creates.
    void allocate(int n, bool force);
    void bindBuffer();
    void syncMaterial();
    // Uploads `vertices` (as many as allocated) and draws them as one triangle strip. Neighbouring bars share
    // their x edge, so the triangles joining two bars have no area.
    void syncVertex(const std::vector<BarVertex> &vertices);

    QColor color = Qt::red;

private:
    void pointAttribute();

    QOpenGLExtraFunctions *f_ = nullptr;
    ShaderProgram shader_;
    QOpenGLVertexArrayObject vao_;
    GLuint vbo_ = 0;
    int color_location_ = -1;
    int vertex_count_ = 0;
};
