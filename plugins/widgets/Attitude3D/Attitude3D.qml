import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import QtQuick.Scene3D 2.15
import Qt3D.Core 2.15
import Qt3D.Render 2.15
import Qt3D.Extras 2.15
import MyModules 1.0
import mine.qt.ThreeTools 1.0
import "../common/widgetlogic.js" as Logic

// A model aircraft turned by three channels read as roll, pitch and yaw in degrees.
// The model's axes: nose along +x, up along +y, right wing along +z. Positive roll
// lowers the right wing, positive pitch raises the nose, positive yaw turns the nose
// to the right; yaw is applied first, then pitch, then roll, as aircraft attitudes are.
//
// The 3D view needs OpenGL; without it the widget shows the three angles as text.
WidgetFrame {
    id: root

    readonly property var host: typeof sys_manager !== "undefined" ? sys_manager : null
    readonly property var hub: datahub_global
    readonly property var tools: host && host.three_tools ? host.three_tools : localTools

    // -1 leaves that angle at 0.
    property int roll_channel: 0
    property int pitch_channel: 1
    property int yaw_channel: 2
    property real roll: 0
    property real pitch: 0
    property real yaw: 0
    readonly property quaternion attitude: attitude_of(roll, pitch, yaw)
    // Largest side of the model's bounding box and its centre, measured once it loads.
    property real model_size: 3
    property vector3d model_centre: Qt.vector3d(0, 0, 0)
    readonly property bool scene_shown: sceneLoader.status === Loader.Ready

    abs_width: 320
    abs_height: 260
    min_width: 140
    min_height: 120
    title: qsTr("三维姿态")
    menu_items: [{ text: qsTr("设置…"), action: function () { settingsPopup.open() } }]

    function product(a, b) {
        return tools.CrossProduct(Qt.vector4d(a.x, a.y, a.z, a.w), Qt.vector4d(b.x, b.y, b.z, b.w))
    }

    function attitude_of(r, p, y) {
        var q = product(product(Logic.axisQuaternion([0, 1, 0], -y), Logic.axisQuaternion([0, 0, 1], p)),
                        Logic.axisQuaternion([1, 0, 0], r))
        return Qt.quaternion(q.w, q.x, q.y, q.z)
    }

    // Frames the camera on the loaded mesh: the bounding box comes back as centre
    // (0 .. 2) and size (3 .. 5); an empty answer keeps the previous framing.
    function measure(mesh) {
        var box = tools.bounding_positioin(mesh, Qt.vector4d(0, 0, 0, 1), Qt.vector3d(0, 0, 0), 1.0)
        if (!box || box.length < 6)
            return
        model_centre = Qt.vector3d(box[0], box[1], box[2])
        model_size = Math.max(0.001, box[3], box[4], box[5])
    }

    function angle(values, i) {
        return i >= 0 && i < values.length ? values[i] * hub.scale(i) + hub.offset(i) : 0
    }

    function refresh() {
        var values = hub.rt_values()
        roll = angle(values, roll_channel)
        pitch = angle(values, pitch_channel)
        yaw = angle(values, yaw_channel)
    }

    function get_widget_ctx() {
        var dot = frame_ctx()
        dot.roll_channel = roll_channel
        dot.pitch_channel = pitch_channel
        dot.yaw_channel = yaw_channel
        return { path: "Attitude3D", type: "custom", ctx: { ".": dot } }
    }

    function set_widget_ctx(ctx) {
        var dot = Logic.dotOf(ctx)
        apply_frame_ctx(dot)
        if (!dot)
            return
        roll_channel = Logic.indexOr(dot.roll_channel, roll_channel, -1, 255)
        pitch_channel = Logic.indexOr(dot.pitch_channel, pitch_channel, -1, 255)
        yaw_channel = Logic.indexOr(dot.yaw_channel, yaw_channel, -1, 255)
        refresh()
    }

    Component.onCompleted: refresh()

    Connections {
        target: root.host && typeof root.host.need_update === "function" ? root.host : root.hub
        function onNeed_update() {
            root.refresh()
        }
    }

    ThreeTools { id: localTools }

    Rectangle {
        anchors.fill: parent
        color: Theme.field
        radius: Theme.radius
    }

    Loader {
        id: sceneLoader
        anchors.fill: parent
        anchors.margins: 1
        // Scene3D renders through OpenGL only; under any other scene graph back end
        // it would fail inside the render thread.
        //
        // It also exists only while it can be drawn. Its 3D engine blocks the GUI thread
        // until the frame it prepared has been rendered, so on a hidden tab, in a
        // minimised window or in one that has just been closed it would wait for good
        // (the window then never exits). Leaving and coming back rebuilds the scene.
        active: GraphicsInfo.api === GraphicsInfo.OpenGL && root.visible && root.Window.visibility !== Window.Hidden
                && root.Window.visibility !== Window.Minimized
        sourceComponent: sceneComponent
    }

    Label {
        anchors.centerIn: parent
        visible: !root.scene_shown
        text: qsTr("三维视图不可用（需要 OpenGL）")
        color: Theme.textDim
        font.pixelSize: Theme.smallFontSize
    }

    Label {
        objectName: "angles"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 6
        text: qsTr("横滚 %1°  俯仰 %2°  偏航 %3°").arg(root.roll.toFixed(1)).arg(root.pitch.toFixed(1)).arg(root.yaw.toFixed(1))
        color: Theme.textDim
        font.pixelSize: Theme.smallFontSize
    }

    Component {
        id: sceneComponent

        Scene3D {
            aspects: ["render"]
            cameraAspectRatioMode: Scene3D.AutomaticAspectRatio
            multisample: true

            Entity {
                components: [
                    RenderSettings {
                        renderPolicy: RenderSettings.OnDemand
                        activeFrameGraph: ForwardRenderer {
                            camera: camera
                            clearColor: Theme.field
                        }
                    }
                ]

                // Behind, above and to the right of the model, far enough to keep it
                // whole in any attitude.
                Camera {
                    id: camera
                    projectionType: CameraLens.PerspectiveProjection
                    fieldOfView: 40
                    nearPlane: root.model_size * 0.05
                    farPlane: root.model_size * 20
                    position: Qt.vector3d(-1.6, 0.9, 1.2).times(root.model_size)
                    upVector: Qt.vector3d(0, 1, 0)
                    viewCenter: Qt.vector3d(0, 0, 0)
                }

                Entity {
                    components: [
                        DirectionalLight {
                            worldDirection: Qt.vector3d(0.4, -1, -0.6).normalized()
                            intensity: 0.9
                        }
                    ]
                }

                Entity {
                    components: [
                        Transform {
                            rotation: root.attitude
                        }
                    ]

                    // Turns about the model's own centre.
                    Entity {
                        components: [
                            Mesh {
                                id: aircraftMesh
                                source: Qt.resolvedUrl("aircraft.obj")
                                onStatusChanged: {
                                    if (status === Mesh.Ready)
                                        root.measure(aircraftMesh)
                                }
                            },
                            PhongMaterial {
                                ambient: Qt.darker(Theme.accent, 2.2)
                                diffuse: Theme.accent
                                specular: "#404040"
                                shininess: 40
                            },
                            Transform {
                                translation: root.model_centre.times(-1)
                            }
                        ]
                    }
                }
            }
        }
    }

    WidgetSettingsPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        widget: root
        min_width: 240
        onOpened: {
            var names = [qsTr("无")].concat(Logic.channelNames(root.hub.names, root.hub.num_lines))
            rollCombo.model = names
            pitchCombo.model = names
            yawCombo.model = names
            rollCombo.currentIndex = Math.min(root.roll_channel + 1, names.length - 1)
            pitchCombo.currentIndex = Math.min(root.pitch_channel + 1, names.length - 1)
            yawCombo.currentIndex = Math.min(root.yaw_channel + 1, names.length - 1)
        }

        GridLayout {
            anchors.fill: parent
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: 4

            FieldLabel { text: qsTr("横滚通道") }
            ComboBox {
                id: rollCombo
                Layout.fillWidth: true
                onActivated: {
                    root.roll_channel = index - 1
                    root.refresh()
                }
            }
            FieldLabel { text: qsTr("俯仰通道") }
            ComboBox {
                id: pitchCombo
                Layout.fillWidth: true
                onActivated: {
                    root.pitch_channel = index - 1
                    root.refresh()
                }
            }
            FieldLabel { text: qsTr("偏航通道") }
            ComboBox {
                id: yawCombo
                Layout.fillWidth: true
                onActivated: {
                    root.yaw_channel = index - 1
                    root.refresh()
                }
            }
        }
    }
}
