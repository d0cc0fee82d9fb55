/*
 * Tests ShaderProgram's build, uniform setters and failure handling against a live OpenGL context.
 * initTestCase makes a context current on an offscreen surface once, asking for a 3.0 core profile
 * only when support_gl_version3 reports one. Every test uses the function table f_ taken from that
 * context. Sources come from shaderRoot(), and the broken ones from the test resources. Each
 * failing case declares the exact warnings it expects with ignoreMessage before triggering them,
 * so an unexpected or missing message fails the test, and buildLine supplies a known-good program
 * to start from.
 */
#include "glprobe.h"
#include "shaderpaths.h"
#include "shaderprogram.h"

#include <QColor>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QVector4D>
#include <QtTest>

class tst_ShaderProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without GL 3 the default format is kept, so the ES 2 sources still get a context.
        QSurfaceFormat format;
        if (support_gl_version3()) {
            format.setVersion(3, 0);
            format.setProfile(QSurfaceFormat::CoreProfile);
        }
        context_.setFormat(format);
        QVERIFY(context_.create());
        // The surface takes the format the context actually got, so makeCurrent can pair the two.
        surface_.setFormat(context_.format());
        surface_.create();
        QVERIFY(context_.makeCurrent(&surface_));
        f_ = context_.extraFunctions();
    }

    void curveAndBarSourcesBuild_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("attributes");
        QTest::newRow("ES 2 curve") << "opengles2_0"
                                    << "line" << QStringList{"pointy", "pointx"};
        QTest::newRow("ES 2 bar") << "opengles2_0"
                                  << "bar" << QStringList{"value"};
        // This row is added only where GL 3 is available; it binds no attributes by name.
        if (support_gl_version3())
            QTest::newRow("ES 3 curve") << "opengles3_0"
                                        << "line" << QStringList();
    }

    void curveAndBarSourcesBuild()
    {
        QFETCH(QString, dir);
        QFETCH(QString, name);
        QFETCH(QStringList, attributes);
        // initialize binds each name to the location of its position in the list, which the loop
        // below checks: pointy at 0, pointx at 1.
        QVector<QByteArray> names;
        for (const QString &a : attributes)
            names.append(a.toUtf8());
        const QString base = shaderRoot() + "/" + dir + "/" + name;
        ShaderProgram program;
        QVERIFY(program.initialize(f_, base + ".vsh", base + ".fsh", names));
        QVERIFY(program.isValid());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(f_->glGetAttribLocation(program.programId(), names.at(i).constData()), i);
        // A colour uniform that is found gives a location of 0 or more.
        program.use();
        QVERIFY(program.uniformColor("color", Qt::red) >= 0);
    }

    void settersOnAValidProgram()
    {
        ShaderProgram program;
        QVERIFY(buildLine(program));
        program.use();
        // The name form returns the location it set, or -1; the location form returns whether it
        // set the value.
        const int location = program.uniformFloat("point_size", 3.0f);
        QVERIFY(location >= 0);
        QVERIFY(program.uniformFloat(location, 4.0f));
        GLfloat value = 0.0f;
        f_->glGetUniformfv(program.programId(), location, &value);
        QCOMPARE(value, 4.0f);
        // A numeric QVariant sets the float, and a QColor or QVector4D sets four components; the
        // read-back checks green after the vector.
        QVERIFY(program.uniform(location, QVariant(5.0)));
        f_->glGetUniformfv(program.programId(), location, &value);
        QCOMPARE(value, 5.0f);

        const int color = program.uniformColor("color", Qt::red);
        QVERIFY(program.uniform(color, QVariant(QColor(0, 0, 255))));
        QVERIFY(program.uniform(color, QVariant(QVector4D(0.0f, 1.0f, 0.0f, 1.0f))));
        GLfloat rgba[4] = {};
        f_->glGetUniformfv(program.programId(), color, rgba);
        QCOMPARE(rgba[1], 1.0f);

        // A string variant is refused: false by location, -1 by name.
        QVERIFY(!program.uniform(location, QVariant(QStringLiteral("3"))));
        QCOMPARE(program.uniform("point_size", QVariant(QStringLiteral("3"))), -1);

        // Each invalid location or unknown name logs exactly the warning given here and fails.
        QTest::ignoreMessage(QtWarningMsg, "uniformFloat::ERROR::SHADER::PROGRAM::INVALID\n");
        QVERIFY(!program.uniformFloat(-1, 1.0f));
        QTest::ignoreMessage(QtWarningMsg, "name:no_such_uniform,ERROR::SHADER::PROGRAM::INVALID\n");
        QCOMPARE(program.uniformFloat("no_such_uniform", 1.0f), -1);
        QTest::ignoreMessage(QtWarningMsg, "uniformColorf::ERROR::SHADER::PROGRAM::INVALID:-1");
        QVERIFY(!program.uniformColor(-1, Qt::red));
    }

    void failedBuildLeavesTheProgramInvalid_data()
    {
        QTest::addColumn<QString>("vertex");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("messages"); // patterns, in order
        const QString bar = shaderRoot() + "/opengles2_0/bar";
        // Patterns are anchored regular expressions; a missing file logs only this one message.
        QTest::newRow("missing file")
            << ":/test/shaders/none.vsh" << bar + ".fsh" << QStringList{"^shader文件不存在$"};
        // A vertex compile failure logs the path, then the source starting with its version line,
        // then the compiler error.
        QTest::newRow("vertex does not compile")
            << ":/test/shaders/broken.vsh" << bar + ".fsh"
            << QStringList{"^vertexPath::/test/shaders/broken.vsh$", "^vertexString:#version 100",
                           "^ERROR::SHADER::VERTEX::COMPILATION_FAILED\n."};
        QTest::newRow("fragment does not compile")
            << bar + ".vsh"
            << ":/test/shaders/broken.fsh" << QStringList{"^ERROR::SHADER::FRAGMENT::COMPILATION_FAILED\n."};
        QTest::newRow("shaders do not link")
            << bar + ".vsh"
            << ":/test/shaders/unlinked.fsh" << QStringList{"^ERROR::SHADER::PROGRAM::LINKING_FAILED\n."};
    }

    void failedBuildLeavesTheProgramInvalid()
    {
        QFETCH(QString, vertex);
        QFETCH(QString, fragment);
        QFETCH(QStringList, messages);
        ShaderProgram program;
        // Building a valid program first shows that a failed rebuild leaves the object invalid
        // rather than keeping the earlier program.
        QVERIFY(buildLine(program));
        // The version info message is expected only when the vertex file exists.
        if (QFile::exists(vertex))
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^OpenGL 版本:"));
        for (const QString &pattern : messages)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
        QVERIFY(!program.initialize(f_, vertex, fragment));
        QVERIFY(!program.isValid());
        // Once the program is invalid, use and the uniform setters log a warning and do nothing.
        QTest::ignoreMessage(QtWarningMsg, "use()::ERROR::SHADER::PROGRAM::INVALID\n");
        program.use();
        QTest::ignoreMessage(QtWarningMsg, "name:color,ERROR::SHADER::PROGRAM::INVALID\n");
        QCOMPARE(program.uniformFloat("color", 1.0f), -1);
    }

private:
    // The ES 2 curve shaders with pointy and pointx bound, the build most tests start from.
    bool buildLine(ShaderProgram &program)
    {
        const QString base = shaderRoot() + "/opengles2_0/line";
        return program.initialize(f_, base + ".vsh", base + ".fsh", {"pointy", "pointx"});
    }

    QOffscreenSurface surface_;
    QOpenGLContext context_;
    QOpenGLExtraFunctions *f_ = nullptr;
};

QTEST_MAIN(tst_ShaderProgram)
#include "tst_shaderprogram.moc"
