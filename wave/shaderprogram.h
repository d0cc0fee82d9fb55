#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <qopengl.h>

class QColor;
class QMatrix4x4;
class QOpenGLExtraFunctions;
class QVariant;
class QVector2D;
class QVector4D;

// A vertex and a fragment shader from the program's resources, compiled and linked.
// Sources are handed to the driver as they are (no precision defines added), so the
// same text works on desktop OpenGL and OpenGL ES. A program that failed to build
// stays invalid: use() and every setter log and do nothing, so an item drawing with
// it keeps running and draws nothing.
//
// Only the thread whose context is current (the render thread) calls into it.
class ShaderProgram
{
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram &) = delete;
    ShaderProgram &operator=(const ShaderProgram &) = delete;

    // `attributes` are bound to locations 0, 1, ... before linking, for sources that
    // cannot fix their locations themselves.
    bool initialize(QOpenGLExtraFunctions *f, const QString &vertexPath, const QString &fragmentPath,
                    const QVector<QByteArray> &attributes = {});
    bool isValid() const { return valid_; }
    GLuint programId() const { return program_; }
    void use();

    // By location: set and return true, or false when invalid or location < 0.
    // By name: set through the location form and return the location, or -1 when
    // invalid or the program has no active uniform of that name.
    bool uniformBool(int location, bool value);
    int uniformBool(const QByteArray &name, bool value);
    bool uniformInt(int location, int value);
    int uniformInt(const QByteArray &name, int value);
    bool uniformFloat(int location, float value);
    int uniformFloat(const QByteArray &name, float value);
    bool uniform2FV(int location, const QVector2D &value);
    int uniform2FV(const QByteArray &name, const QVector2D &value);
    bool uniform4FV(int location, const QVector4D &value);
    int uniform4FV(const QByteArray &name, const QVector4D &value);
    bool uniformColor(int location, const QColor &value);
    int uniformColor(const QByteArray &name, const QColor &value);
    bool uniformMatrix4FV(int location, const QMatrix4x4 &value);
    int uniformMatrix4FV(const QByteArray &name, const QMatrix4x4 &value);
    // Dispatches by type: bool, int, double or float, QColor, QVector4D; any other
    // type sets nothing and fails.
    bool uniform(int location, const QVariant &value);
    int uniform(const QByteArray &name, const QVariant &value);

private:
    GLuint compile(QOpenGLExtraFunctions *f, GLenum type, const QByteArray &source, QByteArray *log);
    // The location of `name`, or -1 (logging `failure`) when invalid or absent.
    int locate(const QByteArray &name, const char *failure);
    void release();

    QOpenGLExtraFunctions *functions_ = nullptr;
    GLuint program_ = 0;
    bool valid_ = false;
};
