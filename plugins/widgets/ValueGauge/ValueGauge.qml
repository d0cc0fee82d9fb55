import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "../common/widgetlogic.js" as Logic

// The newest value of one channel as a big number with the channel's decimals, and an
// arc that fills between a minimum and a maximum. It reads the hub on every display
// update, so it costs nothing while no data arrives.
WidgetFrame {
    id: root

    readonly property var host: typeof sys_manager !== "undefined" ? sys_manager : null
    readonly property var hub: datahub_global

    property int channel: 0
    property real min_value: 0
    property real max_value: 100
    // NaN until the channel has a value.
    property real value: NaN
    property string value_text: "--"
    property string channel_name: "I" + channel
    property color channel_color: Theme.accent

    abs_width: 220
    abs_height: 200
    title: qsTr("仪表")
    menu_items: [{ text: qsTr("设置…"), action: function () { settingsPopup.open() } }]

    function channel_entry(i) {
        var panel = host ? host.settings_obj : null
        return panel && typeof panel.entry === "function" ? panel.entry(i) : null
    }

    function refresh() {
        var values = hub.rt_values()
        var entry = channel_entry(channel)
        var names = hub.names
        channel_name = entry && entry.name ? entry.name : (channel < names.length ? names[channel] : "I" + channel)
        if (channel < 0 || channel >= values.length) {
            value = NaN
            value_text = "--"
            return
        }
        channel_color = hub.color(channel)
        value = values[channel] * hub.scale(channel) + hub.offset(channel)
        value_text = Logic.formatValue(value, hub.decimal(channel), hub.global_decimal)
    }

    function get_widget_ctx() {
        var dot = frame_ctx()
        dot.channel = channel
        dot.min_value = min_value
        dot.max_value = max_value
        return { path: "ValueGauge", type: "custom", ctx: { ".": dot } }
    }

    function set_widget_ctx(ctx) {
        var dot = Logic.dotOf(ctx)
        apply_frame_ctx(dot)
        if (!dot)
            return
        channel = Logic.indexOr(dot.channel, channel, 0, 255)
        min_value = Logic.numberOr(dot.min_value, min_value)
        max_value = Logic.numberOr(dot.max_value, max_value)
        refresh()
    }

    onChannelChanged: refresh()
    Component.onCompleted: refresh()

    Connections {
        target: root.host && typeof root.host.need_update === "function" ? root.host : root.hub
        function onNeed_update() {
            root.refresh()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.panel
        radius: Theme.radius
    }

    Canvas {
        id: arc
        anchors.fill: parent
        anchors.margins: Theme.margin
        anchors.topMargin: Theme.margin + 14
        readonly property real filled: Logic.fraction(root.value, root.min_value, root.max_value)
        readonly property color fill_color: root.channel_color
        onFilledChanged: requestPaint()
        onFill_colorChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var r = Math.max(4, Math.min(width, height * 1.2) / 2 - 8)
            var cx = width / 2
            var cy = height / 2 + r * 0.2
            // A 240 degree sweep with its gap at the bottom.
            var start = Math.PI * 5 / 6
            var sweep = Math.PI * 4 / 3
            ctx.lineWidth = Math.max(4, r / 7)
            ctx.lineCap = "round"
            ctx.strokeStyle = Theme.border
            ctx.beginPath()
            ctx.arc(cx, cy, r, start, start + sweep, false)
            ctx.stroke()
            if (filled > 0) {
                ctx.strokeStyle = fill_color
                ctx.beginPath()
                ctx.arc(cx, cy, r, start, start + sweep * filled, false)
                ctx.stroke()
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: arc
        spacing: 0
        Label {
            objectName: "valueText"
            Layout.alignment: Qt.AlignHCenter
            // Long values shrink to stay inside the arc instead of running over it.
            Layout.maximumWidth: arc.width * 0.8
            text: root.value_text
            color: Theme.text
            font.pixelSize: Math.max(14, Math.min(root.width / 6, root.height / 5))
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            font.bold: true
        }
        Label {
            objectName: "channelName"
            Layout.alignment: Qt.AlignHCenter
            text: root.channel_name
            color: root.channel_color
            font.pixelSize: Theme.fontSize
        }
    }
    Label {
        anchors.left: arc.left
        anchors.bottom: arc.bottom
        text: String(root.min_value)
        color: Theme.textDim
        font.pixelSize: Theme.smallFontSize
    }
    Label {
        anchors.right: arc.right
        anchors.bottom: arc.bottom
        text: String(root.max_value)
        color: Theme.textDim
        font.pixelSize: Theme.smallFontSize
    }

    WidgetSettingsPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        widget: root
        min_width: 240
        onOpened: {
            channelCombo.model = Logic.channelNames(root.hub.names, root.hub.num_lines)
            channelCombo.currentIndex = root.channel < channelCombo.count ? root.channel : -1
        }

        GridLayout {
            anchors.fill: parent
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: 4

            FieldLabel { text: qsTr("通道") }
            ComboBox {
                id: channelCombo
                objectName: "channelCombo"
                Layout.fillWidth: true
                displayText: currentIndex >= 0 ? currentText : qsTr("无数据")
                Accessible.name: qsTr("通道")
                onActivated: root.channel = index
            }
            FieldLabel { text: qsTr("最小值") }
            TextField {
                Layout.fillWidth: true
                text: String(root.min_value)
                selectByMouse: true
                validator: DoubleValidator {}
                onEditingFinished: root.min_value = Logic.numberOr(parseFloat(text), root.min_value)
            }
            FieldLabel { text: qsTr("最大值") }
            TextField {
                Layout.fillWidth: true
                text: String(root.max_value)
                selectByMouse: true
                validator: DoubleValidator {}
                onEditingFinished: root.max_value = Logic.numberOr(parseFloat(text), root.max_value)
            }
        }
    }
}
