/*
 * Checks ThreeTools' quaternion product, its rotation of vectors and the bounds list it builds
 * from meshes that Qt 3D has really loaded. initTestCase writes three box OBJ files into a
 * temporary directory, gives each a QMesh under one root entity, and waits until every mesh is
 * Ready with geometry. cube_ and box_ are then only read, while positionLayouts replaces
 * scratch_'s position attribute row by row. cleanupTestCase takes the scene off the engine before
 * destroying it.
 */
#include "threetools.h"

#include <QFile>
#include <QOffscreenSurface>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuaternion>
#include <QTemporaryDir>
#include <Qt3DCore/QAspectEngine>
#include <Qt3DCore/QEntity>
#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QMesh>
#include <Qt3DRender/QRenderAspect>
#include <Qt3DRender/QRenderSettings>
#include <Qt3DRender/QRenderSurfaceSelector>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

using Qt3DRender::QAttribute;

namespace {

// Quaternions as ThreeTools carries them: x, y, z vector part, w scalar part.
QVector4D aboutZ(float degrees)
{
    // Half the angle in radians: 90 degrees gives about (0, 0, 0.7071, 0.7071).
    const float half = qDegreesToRadians(degrees) / 2;
    return QVector4D(0, 0, std::sin(half), std::cos(half));
}

const QVector4D kIdentity(0, 0, 0, 1);

// Eight corners and twelve triangles of the box from `low` to `high`.
QByteArray boxObj(const QVector3D &low, const QVector3D &high)
{
    QByteArray obj;
    // Bit 0 of corner takes x from high, bit 1 y, bit 2 z, so corner 5 is (high.x, low.y, high.z);
    // OBJ counts from 1, so corner c is vertex c + 1 below.
    for (int corner = 0; corner < 8; ++corner) {
        const QVector3D p(corner & 1 ? high.x() : low.x(), corner & 2 ? high.y() : low.y(),
                          corner & 4 ? high.z() : low.z());
        obj += QStringLiteral("v %1 %2 %3\n").arg(p.x()).arg(p.y()).arg(p.z()).toLatin1();
    }
    // Two triangles per side, in the order z low, z high, y low, y high, x low, x high.
    obj += "f 1 2 4\nf 1 4 3\nf 5 6 8\nf 5 8 7\nf 1 2 6\nf 1 6 5\n"
           "f 3 4 8\nf 3 8 7\nf 1 3 7\nf 1 7 5\nf 2 4 8\nf 2 8 6\n";
    return obj;
}

QByteArray floats(std::initializer_list<float> values)
{
    // Raw floats in host byte order: floats({0, 0, 0, 2, 4, 6}) holds two packed three-float
    // vertices, 24 bytes with 4-byte floats.
    QByteArray bytes(int(values.size() * sizeof(float)), 0);
    std::memcpy(bytes.data(), values.begin(), size_t(bytes.size()));
    return bytes;
}

void compareLists(const QList<double> &actual, const QList<double> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        // Absolute tolerance per entry; the message names the index and both values.
        if (std::abs(actual[i] - expected[i]) > 1e-5)
            QFAIL(qPrintable(
                QStringLiteral("entry %1: %2, expected %3").arg(i).arg(actual[i]).arg(expected[i])));
    }
}

} // namespace

// Meshes are loaded for real: the mesh loader only runs inside a Qt 3D aspect engine
// whose render aspect has render settings, and it hands the geometry back to the
// QMesh asynchronously.
class tst_ThreeTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        surface_.create();
        engine_.reset(new Qt3DCore::QAspectEngine);
        engine_->registerAspect(new Qt3DRender::QRenderAspect);
        auto *root = new Qt3DCore::QEntity;
        auto *settings = new Qt3DRender::QRenderSettings;
        auto *selector = new Qt3DRender::QRenderSurfaceSelector;
        selector->setSurface(&surface_);
        settings->setActiveFrameGraph(selector);
        root->addComponent(settings);
        // cube_ spans -1 to 1 on every axis; box_ spans 0 to 2, 0 to 4 and 0 to 6, centre (1, 2,
        // 3), size (2, 4, 6).
        cube_ = addMesh(root, "cube.obj", QVector3D(-1, -1, -1), QVector3D(1, 1, 1));
        box_ = addMesh(root, "box.obj", QVector3D(0, 0, 0), QVector3D(2, 4, 6));
        scratch_ = addMesh(root, "scratch.obj", QVector3D(-1, -1, -1), QVector3D(1, 1, 1));
        engine_->setRootEntity(Qt3DCore::QEntityPtr(root));

        for (Qt3DRender::QMesh *mesh : {cube_, box_, scratch_}) {
            // Loading is asynchronous, so this polls for up to 20 seconds per mesh; a mesh that
            // never loads fails initTestCase and with it the run.
            QTRY_VERIFY_WITH_TIMEOUT(mesh->status() == Qt3DRender::QMesh::Ready && mesh->geometry(), 20000);
        }
    }

    void cleanupTestCase()
    {
        // The scene is detached while the engine still runs; surface_ is destroyed after the
        // engine by member order.
        engine_->setRootEntity(Qt3DCore::QEntityPtr());
        engine_.reset();
    }

    void crossProduct_data()
    {
        QTest::addColumn<QVector4D>("a");
        QTest::addColumn<QVector4D>("b");

        QTest::newRow("identity on the left") << kIdentity << QVector4D(1.5f, -2, 3, 0.25f);
        QTest::newRow("i times j") << QVector4D(1, 0, 0, 0) << QVector4D(0, 1, 0, 0);
        QTest::newRow("j times i") << QVector4D(0, 1, 0, 0) << QVector4D(1, 0, 0, 0);
        QTest::newRow("general") << QVector4D(0.5f, -1, 2, 3) << QVector4D(-2, 0.25f, 1, -1);
    }

    // Checked against Qt's own quaternion product.
    void crossProduct()
    {
        QFETCH(QVector4D, a);
        QFETCH(QVector4D, b);

        // QQuaternion takes the scalar first, so a and b are reordered into it and the product
        // back into (vector, scalar) order.
        const QQuaternion expected =
            QQuaternion(a.w(), a.x(), a.y(), a.z()) * QQuaternion(b.w(), b.x(), b.y(), b.z());
        QCOMPARE(ThreeTools().CrossProduct(a, b), QVector4D(expected.vector(), expected.scalar()));
    }

    void crossProductKnownValues()
    {
        ThreeTools tools;
        const QVector4D b(1.5f, -2, 3, 0.25f);
        QCOMPARE(tools.CrossProduct(kIdentity, b), b);
        QCOMPARE(tools.CrossProduct(QVector4D(1, 0, 0, 0), QVector4D(0, 1, 0, 0)), QVector4D(0, 0, 1, 0));
    }

    void applyQuaternion_data()
    {
        QTest::addColumn<QVector4D>("vector");
        QTest::addColumn<QVector4D>("quaternion");
        QTest::addColumn<QVector4D>("expected");

        // aboutZ(90) turns x into y and y into -x and keeps z; (0, 1, 0, 0) has cos(half) 0 and
        // sin(half) 1, a half-turn about y that sends x to -x.
        QTest::newRow("x by 90 about z") << QVector4D(1, 0, 0, 0) << aboutZ(90) << QVector4D(0, 1, 0, 0);
        QTest::newRow("y by 90 about z") << QVector4D(0, 1, 0, 0) << aboutZ(90) << QVector4D(-1, 0, 0, 0);
        QTest::newRow("z axis unchanged") << QVector4D(0, 0, 2, 0) << aboutZ(90) << QVector4D(0, 0, 2, 0);
        QTest::newRow("identity") << QVector4D(1, 2, 3, 0) << kIdentity << QVector4D(1, 2, 3, 0);
        QTest::newRow("x by 180 about y")
            << QVector4D(1, 0, 0, 0) << QVector4D(0, 1, 0, 0) << QVector4D(-1, 0, 0, 0);
    }

    void applyQuaternion()
    {
        QFETCH(QVector4D, vector);
        QFETCH(QVector4D, quaternion);
        QFETCH(QVector4D, expected);

        const QVector4D rotated = ThreeTools().ApplyQuaternion(vector, quaternion);
        // The length of the difference over all four components must stay under 1e-6, since sin
        // and cos of 45 degrees are inexact in float.
        QVERIFY2((rotated - expected).length() < 1e-6f, qPrintable(QStringLiteral("(%1, %2, %3, %4)")
                                                                       .arg(rotated.x())
                                                                       .arg(rotated.y())
                                                                       .arg(rotated.z())
                                                                       .arg(rotated.w())));
    }

    // In each expected list, the first three entries are the centre and the next three the size,
    // unaffected by rotation, offset and scale; the last three are the scaled, rotated size plus
    // twice the absolute rotated offset on each axis.
    void boundsOfLoadedMesh_data()
    {
        QTest::addColumn<bool>("useBox");
        QTest::addColumn<QVector4D>("quaternion");
        QTest::addColumn<QVector3D>("offset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<double>>("expected");

        // The loaded vertices interleave normals, so the position stride is not 12.
        QTest::newRow("cube, identity, scale 2")
            << false << kIdentity << QVector3D() << 2.0 << QList<double>{0, 0, 0, 2, 2, 2, 4, 4, 4};
        QTest::newRow("box, identity")
            << true << kIdentity << QVector3D() << 1.0 << QList<double>{1, 2, 3, 2, 4, 6, 2, 4, 6};
        // Rotating 90 degrees about z swaps the x and y extents: (2, 4, 6) becomes (4, 2, 6).
        QTest::newRow("box, 90 about z")
            << true << aboutZ(90) << QVector3D() << 1.0 << QList<double>{1, 2, 3, 2, 4, 6, 4, 2, 6};
        // The offset (1, 0, 0) turns into (0, 1, 0), so y grows from 2 to 4, not x.
        QTest::newRow("box, offset rotated with the mesh")
            << true << aboutZ(90) << QVector3D(1, 0, 0) << 1.0 << QList<double>{1, 2, 3, 2, 4, 6, 4, 4, 6};
        // Scale 0.5 gives (1, 2, 3); the offset -1 on z adds 2 there, making 5.
        QTest::newRow("box, negative offset, scale 0.5")
            << true << kIdentity << QVector3D(0, 0, -1) << 0.5 << QList<double>{1, 2, 3, 2, 4, 6, 1, 2, 5};
    }

    void boundsOfLoadedMesh()
    {
        QFETCH(bool, useBox);
        QFETCH(QVector4D, quaternion);
        QFETCH(QVector3D, offset);
        QFETCH(double, scale);
        QFETCH(QList<double>, expected);

        compareLists(ThreeTools().bounding_positioin(useBox ? box_ : cube_, quaternion, offset, scale),
                     expected);
    }

    void boundsDefaultScaleIsOne()
    {
        ThreeTools tools;
        QCOMPARE(tools.bounding_positioin(box_, aboutZ(90), QVector3D(1, 2, 3)),
                 tools.bounding_positioin(box_, aboutZ(90), QVector3D(1, 2, 3), 1.0));
    }

    // Widgets call the tools from QML with the mesh object of their scene.
    void boundsFromQml_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QList<double>>("expected");

        // Both rows use cube_; the second leaves scale out, and its offset (1, 0, 0) turns the x
        // extent from 2 into 4.
        QTest::newRow("with scale")
            << "tools.bounding_positioin(mesh, Qt.vector4d(0, 0, 0, 1), Qt.vector3d(0, 0, 0), 2)"
            << QList<double>{0, 0, 0, 2, 2, 2, 4, 4, 4};
        QTest::newRow("default scale")
            << "tools.bounding_positioin(mesh, Qt.vector4d(0, 0, 0, 1), Qt.vector3d(1, 0, 0))"
            << QList<double>{0, 0, 0, 2, 2, 2, 4, 2, 2};
    }

    void boundsFromQml()
    {
        QFETCH(QString, call);
        QFETCH(QList<double>, expected);

        QQmlEngine engine;
        ThreeTools tools;
        engine.rootContext()->setContextProperty("tools", &tools);
        engine.rootContext()->setContextProperty("mesh", cube_);
        QQmlComponent component(&engine);
        // The row's call becomes the binding of a var property, evaluated on creation, with tools
        // and mesh found through the root context.
        component.setData(
            QStringLiteral("import QtQuick 2.15\nQtObject { property var result: %1 }").arg(call).toUtf8(),
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        compareLists(object->property("result").value<QList<double>>(), expected);
    }

    void boundsOfUnusableMesh()
    {
        ThreeTools tools;
        // Neither a null mesh nor one whose source is set but which sits in no running aspect
        // engine, and so has no geometry, yields any entries.
        QVERIFY(tools.bounding_positioin(nullptr, kIdentity, QVector3D(), 1.0).isEmpty());
        Qt3DRender::QMesh notLoaded;
        notLoaded.setSource(QUrl::fromLocalFile(dir_.filePath("cube.obj")));
        QVERIFY(tools.bounding_positioin(&notLoaded, kIdentity, QVector3D(), 1.0).isEmpty());
    }

    // Position attributes laid out other than the loader's: offsets, strides, wider
    // vertices, buffers too short for their count and non-float data.
    void positionLayouts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("byteOffset");
        QTest::addColumn<int>("byteStride");
        QTest::addColumn<int>("vertexSize");
        QTest::addColumn<int>("baseType");
        QTest::addColumn<QList<double>>("expected");

        // Rows name the standard position attribute unless stated; vertices (0, 0, 0) and (2, 4,
        // 6) give the same list as box_.
        const QString position = QAttribute::defaultPositionAttributeName();
        const int f = QAttribute::Float;
        const QList<double> box{1, 2, 3, 2, 4, 6, 2, 4, 6};
        const QByteArray packed = floats({0, 0, 0, 2, 4, 6});
        QTest::newRow("packed, stride 0") << position << packed << 2 << 0 << 0 << 3 << f << box;
        QTest::newRow("packed, stride 12") << position << packed << 2 << 0 << 12 << 3 << f << box;
        // Offset 4 skips one float and stride 20 is five floats, so vertex 1 starts at float 6,
        // which holds 2, 4, 6; no -9 may be read.
        QTest::newRow("offset and padded stride")
            << position << floats({-9, 0, 0, 0, -9, -9, 2, 4, 6, -9}) << 2 << 4 << 20 << 3 << f << box;
        // Stride 0 with four components means packed 16-byte vertices; the fourth float is
        // ignored.
        QTest::newRow("four components, stride 0")
            << position << floats({0, 0, 0, 1, 2, 4, 6, 1}) << 2 << 0 << 0 << 4 << f << box;
        // Vertex 1 runs from byte 16 to 28, exactly the seven floats given, and must still be
        // accepted.
        QTest::newRow("last vertex ends at the buffer end")
            << position << floats({0, 0, 0, -9, 2, 4, 6}) << 2 << 0 << 16 << 3 << f << box;
        // Count 0 yields nine zeros, not an empty list.
        QTest::newRow("no vertices") << position << QByteArray() << 0 << 0 << 0 << 3 << f
                                     << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Two packed vertices need 24 bytes; only 20 are there.
        QTest::newRow("buffer one float short")
            << position << floats({0, 0, 0, 2, 4}) << 2 << 0 << 0 << 3 << f << QList<double>{};
        QTest::newRow("count beyond the buffer")
            << position << packed << 3 << 0 << 0 << 3 << f << QList<double>{};
        QTest::newRow("offset beyond the buffer")
            << position << packed << 1 << 24 << 0 << 3 << f << QList<double>{};
        QTest::newRow("two components") << position << packed << 3 << 0 << 0 << 2 << f << QList<double>{};
        QTest::newRow("not floats") << position << packed << 2 << 0 << 0 << 3 << int(QAttribute::Int)
                                    << QList<double>{};
        QTest::newRow("no vertexPosition attribute")
            << QStringLiteral("vertexColor") << packed << 2 << 0 << 0 << 3 << f << QList<double>{};
    }

    void positionLayouts()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        QFETCH(int, byteOffset);
        QFETCH(int, byteStride);
        QFETCH(int, vertexSize);
        QFETCH(int, baseType);
        QFETCH(QList<double>, expected);

        Qt3DRender::QGeometry *geometry = scratch_->geometry();
        // The list is copied first, so removing attributes leaves the loop intact; this also drops
        // the position attribute added by the previous row.
        const auto attributes = geometry->attributes();
        for (QAttribute *attribute : attributes) {
            if (attribute->name() == QAttribute::defaultPositionAttributeName())
                geometry->removeAttribute(attribute);
        }
        auto *buffer = new Qt3DRender::QBuffer(geometry);
        buffer->setData(data);
        auto *attribute = new QAttribute(buffer, name, QAttribute::VertexBaseType(baseType), uint(vertexSize),
                                         uint(count), uint(byteOffset), uint(byteStride), geometry);
        geometry->addAttribute(attribute);

        compareLists(ThreeTools().bounding_positioin(scratch_, kIdentity, QVector3D(), 1.0), expected);
    }

private:
    // Writes the box's OBJ into dir_ and attaches a QMesh to a new child entity of root; nullptr
    // if the file cannot be written.
    Qt3DRender::QMesh *addMesh(Qt3DCore::QEntity *root, const QString &fileName, const QVector3D &low,
                               const QVector3D &high)
    {
        QFile file(dir_.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(boxObj(low, high)) < 0)
            return nullptr;
        file.close();
        auto *entity = new Qt3DCore::QEntity(root);
        auto *mesh = new Qt3DRender::QMesh;
        mesh->setSource(QUrl::fromLocalFile(file.fileName()));
        entity->addComponent(mesh);
        return mesh;
    }

    QTemporaryDir dir_;
    // The renderer may touch the surface until the engine is gone, so it outlives it.
    QOffscreenSurface surface_;
    std::unique_ptr<Qt3DCore::QAspectEngine> engine_;
    Qt3DRender::QMesh *cube_ = nullptr;
    Qt3DRender::QMesh *box_ = nullptr;
    Qt3DRender::QMesh *scratch_ = nullptr;
};

QTEST_MAIN(tst_ThreeTools)
#include "tst_threetools.moc"
