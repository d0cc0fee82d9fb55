import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "../common/widgetlogic.js" as Logic

// The latest picture of one image channel of the data hub, fetched again whenever the
// hub reports a processing pass with an image.
WidgetFrame {
    id: root

    readonly property var host: typeof sys_manager !== "undefined" ? sys_manager : null
    readonly property int image_count: host && typeof host.image_count === "number" ? host.image_count : datahub_global.image_count
    readonly property int image_tick: host && typeof host.image_tick === "number" ? host.image_tick : datahub_global.image_tick

    property int channel: 0
    // Stretched to the frame, or fitted with its proportions kept.
    property bool stretch: false
    readonly property alias image: picture
    readonly property bool has_image: channel < image_count

    abs_width: 320
    abs_height: 240
    title: qsTr("图像")
    menu_items: [{ text: qsTr("设置…"), action: function () { settingsPopup.open() } }]

    function get_widget_ctx() {
        var dot = frame_ctx()
        dot.channel = channel
        dot.stretch = stretch
        return { path: "ImageViewer", type: "custom", ctx: { ".": dot } }
    }

    function set_widget_ctx(ctx) {
        var dot = Logic.dotOf(ctx)
        apply_frame_ctx(dot)
        if (!dot)
            return
        channel = Logic.indexOr(dot.channel, channel, 0, 255)
        stretch = Logic.boolOr(dot.stretch, stretch)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.field
        radius: Theme.radius
    }

    Image {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        anchors.margins: 2
        // Without a picture the hub hands out a light placeholder, which would glare
        // in a dark theme; the widget's own background shows instead.
        visible: root.has_image
        cache: false
        smooth: true
        fillMode: root.stretch ? Image.Stretch : Image.PreserveAspectFit
        source: Logic.imageSource(root.channel, root.image_tick)
    }

    Label {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 6
        text: root.has_image ? qsTr("图像通道 %1").arg(root.channel)
                                              : qsTr("图像通道 %1（无图像）").arg(root.channel)
        color: Theme.textDim
        font.pixelSize: Theme.smallFontSize
    }

    WidgetSettingsPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        widget: root
        min_width: 220

        GridLayout {
            anchors.fill: parent
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: 4

            FieldLabel { text: qsTr("图像通道") }
            SpinBox {
                Layout.fillWidth: true
                from: 0
                to: Math.max(0, root.image_count - 1, root.channel)
                value: root.channel
                onValueModified: root.channel = value
            }
            FieldLabel { text: qsTr("显示方式") }
            ComboBox {
                Layout.fillWidth: true
                model: [qsTr("保持比例"), qsTr("拉伸填满")]
                currentIndex: root.stretch ? 1 : 0
                onActivated: root.stretch = index === 1
            }
        }
    }
}
