#pragma once

#include <QList>
#include <QObject>
#include <QVector3D>
#include <QVector4D>
// The full type, not a forward declaration: QML can only pass a mesh to the
// invokables below once the pointer type is registered with the meta-type system.
#include <Qt3DRender/QMesh>

// Quaternion arithmetic and bounding-box measurement for 3D widgets. Quaternions
// are QVector4D values: x, y, z the vector part, w the scalar part.
class ThreeTools : public QObject
{
    Q_OBJECT

public:
    explicit ThreeTools(QObject *parent = nullptr);

    // The quaternion product a·b.
    Q_INVOKABLE QVector4D CrossProduct(QVector4D a, QVector4D b) const;
    // `a` rotated by the unit quaternion q, as q·a·q̄.
    Q_INVOKABLE QVector4D ApplyQuaternion(QVector4D a, QVector4D quaternion) const;

    // Nine values: the centre (x, y, z) and size of the mesh's vertex positions as
    // loaded, then the extent of the mesh centred, rotated by `quaternion` and scaled,
    // widened on each axis by twice the rotated offset. Empty when the mesh is not
    // loaded, has no "vertexPosition" attribute, or that attribute is not at least
    // three floats per vertex that all lie inside its buffer.
    Q_INVOKABLE QList<double> bounding_positioin(Qt3DRender::QMesh *mesh, QVector4D quaternion,
                                                 QVector3D position_offset, double scale) const;
    Q_INVOKABLE QList<double> bounding_positioin(Qt3DRender::QMesh *mesh, QVector4D quaternion,
                                                 QVector3D position_offset) const;
};
