/*
 * Provides Hamilton quaternion arithmetic and a bounding measurement of Qt 3D meshes for QML.
 * bounding_positioin finds the mesh's position attribute and copies each vertex's x, y, z out of
 * its buffer. It takes the raw axis-aligned box first. Then it rotates each vertex about that
 * box's centre with ApplyQuaternion, scales it, and boxes the placed mesh. The four-argument
 * overload uses a scale of 1.
 */
#include "threetools.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QMesh>

#include <cmath>
#include <cstring>

namespace {

// For a unit quaternion the conjugate is the inverse, which the q·a·q̄ rotation needs.
QVector4D conjugate(const QVector4D &q)
{
    return QVector4D(-q.x(), -q.y(), -q.z(), q.w());
}

Qt3DRender::QAttribute *positionAttribute(Qt3DRender::QGeometry *geometry)
{
    const auto attributes = geometry->attributes();
    for (Qt3DRender::QAttribute *attribute : attributes) {
        // The match is by name only; the first such attribute is taken, and readPositions then
        // checks its type and size.
        if (attribute->name() == Qt3DRender::QAttribute::defaultPositionAttributeName())
            return attribute;
    }
    return nullptr;
}

// Reads x, y, z of every vertex. Other vertex layouts are accepted as long as the
// first three components are floats; anything that would read outside the buffer
// rejects the whole attribute rather than measuring part of the mesh.
bool readPositions(const Qt3DRender::QAttribute &attribute, QVector<QVector3D> *positions)
{
    constexpr quint64 kPositionBytes = 3 * sizeof(float);
    if (!attribute.buffer() || attribute.vertexBaseType() != Qt3DRender::QAttribute::Float ||
        attribute.vertexSize() < 3)
        return false;
    const QByteArray data = attribute.buffer()->data();
    const quint64 count = attribute.count();
    const quint64 offset = attribute.byteOffset();
    // A stride of 0 means the vertices are packed one after the other.
    const quint64 stride =
        attribute.byteStride() ? attribute.byteStride() : attribute.vertexSize() * sizeof(float);
    if (count == 0)
        return true;
    // The last vertex starts at offset + (count−1)·stride and needs 12 bytes. For example, 100
    // packed xyz vertices at offset 0 need 99·12 + 12 = 1200 bytes. quint64 keeps the product from
    // overflowing.
    const quint64 end = offset + (count - 1) * stride + kPositionBytes;
    if (end > quint64(data.size()))
        return false;
    positions->reserve(int(count));
    for (quint64 i = 0; i < count; ++i) {
        float xyz[3];
        // memcpy is used instead of a pointer cast, because offset and stride need not leave the
        // floats aligned.
        std::memcpy(xyz, data.constData() + offset + i * stride, kPositionBytes);
        positions->append(QVector3D(xyz[0], xyz[1], xyz[2]));
    }
    return true;
}

struct Bounds
{
    QVector3D min;
    QVector3D max;
    bool empty = true;

    void add(const QVector3D &p)
    {
        // The first point sets both corners, so the default (0,0,0) never widens the box to
        // include the origin.
        if (empty) {
            min = max = p;
            empty = false;
            return;
        }
        for (int axis = 0; axis < 3; ++axis) {
            min[axis] = qMin(min[axis], p[axis]);
            max[axis] = qMax(max[axis], p[axis]);
        }
    }
};

} // namespace

ThreeTools::ThreeTools(QObject *parent) : QObject(parent) {}

QVector4D ThreeTools::CrossProduct(QVector4D a, QVector4D b) const
{
    // This is the Hamilton product with w as the scalar: the vector part is a.w·b.v + b.w·a.v +
    // a.v×b.v, and the scalar is a.w·b.w − a.v·b.v. It is not commutative, so argument order
    // matters.
    return QVector4D(a.w() * b.x() + a.x() * b.w() + a.y() * b.z() - a.z() * b.y(),
                     a.w() * b.y() + a.y() * b.w() + a.z() * b.x() - a.x() * b.z(),
                     a.w() * b.z() + a.z() * b.w() + a.x() * b.y() - a.y() * b.x(),
                     a.w() * b.w() - a.x() * b.x() - a.y() * b.y() - a.z() * b.z());
}

QVector4D ThreeTools::ApplyQuaternion(QVector4D a, QVector4D quaternion) const
{
    // This evaluates q·(a·q̄). For a vector with w = 0 and a unit q, x, y, z come out rotated. For
    // example, q = (0, 0, sin45°, cos45°) turns (1,0,0) into (0,1,0).
    return CrossProduct(quaternion, CrossProduct(a, conjugate(quaternion)));
}

QList<double> ThreeTools::bounding_positioin(Qt3DRender::QMesh *mesh, QVector4D quaternion,
                                             QVector3D position_offset) const
{
    return bounding_positioin(mesh, quaternion, position_offset, 1.0);
}

QList<double> ThreeTools::bounding_positioin(Qt3DRender::QMesh *mesh, QVector4D quaternion,
                                             QVector3D position_offset, double scale) const
{
    // A status of None means nothing has been loaded, so there is nothing to measure.
    if (!mesh || mesh->status() == Qt3DRender::QMesh::None || !mesh->geometry())
        return {};
    const Qt3DRender::QAttribute *attribute = positionAttribute(mesh->geometry());
    QVector<QVector3D> positions;
    if (!attribute || !readPositions(*attribute, &positions))
        return {};

    // With no vertices, both boxes keep their zero corners, so the first six values are 0 and the
    // last three are twice the rotated offset.
    Bounds raw;
    for (const QVector3D &p : qAsConst(positions))
        raw.add(p);
    // Example: x running from −1 to 3 gives a centre of 1 and a size of 4.
    const QVector3D centre = (raw.max + raw.min) / 2;
    const QVector3D size = raw.max - raw.min;
    QList<double> result{centre.x(), centre.y(), centre.z(), size.x(), size.y(), size.z()};

    // The offset is rotated like the vertices but is not scaled.
    const QVector3D offset = ApplyQuaternion(QVector4D(position_offset, 0), quaternion).toVector3D();
    Bounds placed;
    for (const QVector3D &p : qAsConst(positions)) {
        // Centring before rotating turns the mesh about its own box centre rather than the model
        // origin.
        const QVector3D rotated = ApplyQuaternion(QVector4D(p - centre, 0), quaternion).toVector3D();
        placed.add(
            QVector3D(float(rotated.x() * scale), float(rotated.y() * scale), float(rotated.z() * scale)));
    }
    const QVector3D extent = placed.max - placed.min;
    for (int axis = 0; axis < 3; ++axis)
        result.append(2.0 * std::abs(offset[axis]) + extent[axis]);
    return result;
}
