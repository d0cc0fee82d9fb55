/*
 * Builds a GL program from a vertex and a fragment source file and sets its uniforms. initialize
 * reads both files, compiles each stage, binds the given attribute names to locations 0, 1, 2… in
 * list order, links, and only on success stores the program handle and the function table it used.
 * Each uniform setter comes in two forms: the location form returns whether it set anything, and
 * the name form looks the location up through locate and returns it. Every failure is logged to
 * lcWave as a warning.
 */
#include "shaderprogram.h"

#include "wavelog.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QVariant>
#include <QVector2D>
#include <QVector4D>

namespace {

// Driver logs are cut to this many characters.
constexpr int kLogLimit = 512;

// Shared failure text for most lookups and setters.
const char kInvalid[] = "ERROR::SHADER::PROGRAM::INVALID\n";

// Passing the text through "%s" keeps any '%' in shader sources or driver logs from being read as
// a format directive.
void logText(const QString &text)
{
    qCWarning(lcWave, "%s", qUtf8Printable(text));
}

} // namespace

// Harmless when initialize never succeeded, since release deletes only a valid program.
ShaderProgram::~ShaderProgram()
{
    release();
}

// Clearing valid_ makes use() and every setter refuse from here on, so no call reaches a deleted
// program name.
void ShaderProgram::release()
{
    if (valid_ && functions_)
        functions_->glDeleteProgram(program_);
    program_ = 0;
    valid_ = false;
}

// Releasing first means a failed re-initialize leaves the object invalid rather than holding on to
// the earlier program.
bool ShaderProgram::initialize(QOpenGLExtraFunctions *f, const QString &vertexPath,
                               const QString &fragmentPath, const QVector<QByteArray> &attributes)
{
    release();
    QFile vertexFile(vertexPath);
    QFile fragmentFile(fragmentPath);
    // Checking existence before opening gives a missing file its own message, distinct from a file
    // that exists but cannot be opened.
    if (!vertexFile.exists() || !fragmentFile.exists()) {
        logText(QCoreApplication::translate("ShaderProgram", "shader文件不存在"));
        return false;
    }
    if (!vertexFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logText(QCoreApplication::translate("ShaderProgram", "vertex shader文件打开失败"));
        return false;
    }
    if (!fragmentFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logText(QCoreApplication::translate("ShaderProgram", "fragment shader文件打开失败"));
        return false;
    }
    const QByteArray vertexSource = vertexFile.readAll();
    const QByteArray fragmentSource = fragmentFile.readAll();
    vertexFile.close();
    fragmentFile.close();

    // The version is queried only when a context is current; otherwise an empty version is logged.
    const QOpenGLContext *context = QOpenGLContext::currentContext();
    const char *version = context ? reinterpret_cast<const char *>(f->glGetString(GL_VERSION)) : nullptr;
    qCInfo(lcWave, "OpenGL 版本:%s", version ? version : "");

    // One log buffer serves both compiles; it is read only on the failure path of the stage that
    // just failed.
    QByteArray log;
    const GLuint vertex = compile(f, GL_VERTEX_SHADER, vertexSource, &log);
    if (!vertex) {
        logText(QStringLiteral("vertexPath:") + vertexPath);
        logText(QStringLiteral("vertexString:") + QString::fromUtf8(vertexSource));
        logText(QStringLiteral("ERROR::SHADER::VERTEX::COMPILATION_FAILED\n") + QString::fromUtf8(log));
        return false;
    }
    const GLuint fragment = compile(f, GL_FRAGMENT_SHADER, fragmentSource, &log);
    // The vertex shader already compiled, so it is deleted here to avoid leaking it.
    if (!fragment) {
        f->glDeleteShader(vertex);
        logText(QStringLiteral("ERROR::SHADER::FRAGMENT::COMPILATION_FAILED\n") + QString::fromUtf8(log));
        return false;
    }

    const GLuint program = f->glCreateProgram();
    f->glAttachShader(program, vertex);
    f->glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they must be made before glLinkProgram; attribute
    // i gets location i.
    for (int i = 0; i < attributes.size(); ++i)
        f->glBindAttribLocation(program, GLuint(i), attributes.at(i).constData());
    f->glLinkProgram(program);
    // Attached shaders are only flagged for deletion and live on with the program, so deleting
    // them right after linking is enough to free them later.
    f->glDeleteShader(vertex);
    f->glDeleteShader(fragment);
    GLint linked = 0;
    f->glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // Zero-filling means an empty driver log reads as an empty string; longer logs are cut to
        // kLogLimit - 1 characters plus the terminator.
        char text[kLogLimit] = {};
        f->glGetProgramInfoLog(program, kLogLimit, nullptr, text);
        f->glDeleteProgram(program);
        logText(QStringLiteral("ERROR::SHADER::PROGRAM::LINKING_FAILED\n") + QString::fromUtf8(text));
        return false;
    }
    // These are set only on success, so valid_ being true implies program_ and functions_ can be
    // used.
    program_ = program;
    functions_ = f;
    valid_ = true;
    return true;
}

// Returns the shader name, or 0 with *log filled in on failure. 0 is never a real shader name, so
// callers test it directly.
GLuint ShaderProgram::compile(QOpenGLExtraFunctions *f, GLenum type, const QByteArray &source,
                              QByteArray *log)
{
    const GLuint shader = f->glCreateShader(type);
    const char *text = source.constData();
    const GLint length = GLint(source.size());
    // The explicit length means the source needs no terminating zero.
    f->glShaderSource(shader, 1, &text, &length);
    f->glCompileShader(shader);
    GLint compiled = 0;
    f->glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    char buffer[kLogLimit] = {};
    f->glGetShaderInfoLog(shader, kLogLimit, nullptr, buffer);
    *log = QByteArray(buffer);
    f->glDeleteShader(shader);
    return 0;
}

// An invalid program is logged and skipped, leaving whatever program was bound before.
void ShaderProgram::use()
{
    if (!valid_) {
        logText(QStringLiteral("use()::ERROR::SHADER::PROGRAM::INVALID\n"));
        return;
    }
    functions_->glUseProgram(program_);
}

// Gives -1 when the program is invalid or the name matches no active uniform, and logs `failure`
// in both cases.
int ShaderProgram::locate(const QByteArray &name, const char *failure)
{
    const int location = valid_ ? functions_->glGetUniformLocation(program_, name.constData()) : -1;
    if (location < 0)
        logText(QString::fromUtf8(failure));
    return location;
}

// GL has no bool setter, so true and false go up as the ints 1 and 0.
bool ShaderProgram::uniformBool(int location, bool value)
{
    return uniformInt(location, value ? 1 : 0);
}

// Returning the location lets a caller look a name up once and use the location form afterwards;
// -1 means nothing was set.
int ShaderProgram::uniformBool(const QByteArray &name, bool value)
{
    const int location = locate(name, kInvalid);
    if (location >= 0)
        uniformBool(location, value);
    return location;
}

bool ShaderProgram::uniformInt(int location, int value)
{
    if (!valid_ || location < 0) {
        logText(QString::fromUtf8(kInvalid));
        return false;
    }
    functions_->glUniform1i(location, value);
    return true;
}

int ShaderProgram::uniformInt(const QByteArray &name, int value)
{
    const int location = locate(name, kInvalid);
    if (location >= 0)
        uniformInt(location, value);
    return location;
}

bool ShaderProgram::uniformFloat(int location, float value)
{
    if (!valid_ || location < 0) {
        logText(QStringLiteral("uniformFloat::ERROR::SHADER::PROGRAM::INVALID\n"));
        return false;
    }
    functions_->glUniform1f(location, value);
    return true;
}

int ShaderProgram::uniformFloat(const QByteArray &name, float value)
{
    // Only the float setter puts the uniform's name into its failure message.
    const QByteArray failure = "name:" + name + "," + kInvalid;
    const int location = locate(name, failure.constData());
    if (location >= 0)
        uniformFloat(location, value);
    return location;
}

bool ShaderProgram::uniform2FV(int location, const QVector2D &value)
{
    if (!valid_ || location < 0) {
        logText(QString::fromUtf8(kInvalid));
        return false;
    }
    functions_->glUniform2f(location, value.x(), value.y());
    return true;
}

int ShaderProgram::uniform2FV(const QByteArray &name, const QVector2D &value)
{
    const int location = locate(name, kInvalid);
    if (location >= 0)
        uniform2FV(location, value);
    return location;
}

bool ShaderProgram::uniform4FV(int location, const QVector4D &value)
{
    if (!valid_ || location < 0) {
        logText(QString::fromUtf8(kInvalid));
        return false;
    }
    functions_->glUniform4f(location, value.x(), value.y(), value.z(), value.w());
    return true;
}

int ShaderProgram::uniform4FV(const QByteArray &name, const QVector4D &value)
{
    const int location = locate(name, kInvalid);
    if (location >= 0)
        uniform4FV(location, value);
    return location;
}

bool ShaderProgram::uniformColor(int location, const QColor &value)
{
    if (!valid_ || location < 0) {
        logText(QStringLiteral("uniformColorf::ERROR::SHADER::PROGRAM::INVALID:") +
                QString::number(location));
        return false;
    }
    functions_->glUniform4f(location, float(value.redF()), float(value.greenF()), float(value.blueF()),
                            float(value.alphaF()));
    return true;
}

int ShaderProgram::uniformColor(const QByteArray &name, const QColor &value)
{
    const int location = locate(name, kInvalid);
    if (location >= 0)
        uniformColor(location, value);
    return location;
}

bool ShaderProgram::uniformMatrix4FV(int location, const QMatrix4x4 &value)
{
    if (!valid_ || location < 0) {
        logText(QStringLiteral("uniformMatrix4FV::ERROR::SHADER::PROGRAM::INVALID\n"));
        return false;
    }
    // QMatrix4x4 stores its data column-major, which is what GL expects, so no transpose is
    // needed.
    functions_->glUniformMatrix4fv(location, 1, GL_FALSE, value.constData());
    return true;
}

int ShaderProgram::uniformMatrix4FV(const QByteArray &name, const QMatrix4x4 &value)
{
    const int location = locate(name, kInvalid);
    if (location >= 0)
        uniformMatrix4FV(location, value);
    return location;
}

// Chooses the setter from the variant's type. A double is narrowed to float, and any other type
// returns false without logging.
bool ShaderProgram::uniform(int location, const QVariant &value)
{
    switch (int(value.userType())) {
    case QMetaType::Bool:
        return uniformBool(location, value.toBool());
    case QMetaType::Int:
        return uniformInt(location, value.toInt());
    case QMetaType::Double:
    case QMetaType::Float:
        return uniformFloat(location, value.toFloat());
    case QMetaType::QColor:
        return uniformColor(location, value.value<QColor>());
    case QMetaType::QVector4D:
        return uniform4FV(location, value.value<QVector4D>());
    default:
        return false;
    }
}

// Filtering the type before the lookup means an unsupported variant returns -1 with no location
// query and no log entry.
int ShaderProgram::uniform(const QByteArray &name, const QVariant &value)
{
    switch (int(value.userType())) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QColor:
    case QMetaType::QVector4D:
        break;
    default:
        return -1;
    }
    const int location = locate(name, kInvalid);
    if (location >= 0)
        uniform(location, value);
    return location;
}
