import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import mine.qt.MyTools 1.0
import "../common/widgetlogic.js" as Logic

// A named value the user sets with a slider. The value goes out when the slider is let
// go or stepped with the arrow keys, not while it is dragged: through a chosen command
// as its argument, or on its own as "name:value" and a line feed (or as the four bytes
// of a float in hexadecimal mode).
WidgetFrame {
    id: root

    readonly property var host: typeof sys_manager !== "undefined" ? sys_manager : null
    readonly property var commands: host && Array.isArray(host.cmds_model) ? host.cmds_model : []

    property string name: "speed"
    property real min_value: 0
    property real max_value: 100
    property real step: 0.1
    property int decimals: 1
    property bool hex_on: false
    property string cmd_name: ""
    property var cmd_position: []
    property alias value: slider.value
    readonly property var command: Logic.findCommand(commands, cmd_name, cmd_position)
    readonly property real sent_value: Logic.rounded(slider.value, decimals)
    readonly property alias slider: slider

    abs_width: 280
    abs_height: 110
    title: qsTr("滑块")
    menu_items: [{ text: qsTr("设置…"), action: function () { settingsPopup.open() } }]

    function choose(cmd) {
        cmd_name = cmd ? cmd.name : ""
        cmd_position = cmd && Array.isArray(cmd.position) ? cmd.position.slice() : []
    }

    function float_to_hex(value) {
        return host && typeof host.float_to_hex === "function" ? host.float_to_hex(value) : tools.float_to_hex(value)
    }

    // Returns whether the value went to the host.
    function send_value() {
        if (!host || !host.check_connected())
            return false
        var v = sent_value
        host.send_command(name, command, Logic.valueArg(v, float_to_hex(v)), hex_on)
        return true
    }

    function get_widget_ctx() {
        var dot = frame_ctx()
        dot.name = name
        dot.min_value = min_value
        dot.max_value = max_value
        dot.step = step
        dot.decimals = decimals
        dot.hex_on = hex_on
        dot.cmd_name = cmd_name
        dot.cmd_position = cmd_position.slice()
        dot.value = slider.value
        return { path: "ValueSlider", type: "custom", ctx: { ".": dot } }
    }

    function set_widget_ctx(ctx) {
        var dot = Logic.dotOf(ctx)
        apply_frame_ctx(dot)
        if (!dot)
            return
        name = Logic.stringOr(dot.name, name)
        min_value = Logic.numberOr(dot.min_value, min_value)
        max_value = Logic.numberOr(dot.max_value, max_value)
        step = Math.max(0, Logic.numberOr(dot.step, step))
        decimals = Logic.indexOr(dot.decimals, decimals, 0, 20)
        hex_on = Logic.boolOr(dot.hex_on, hex_on)
        cmd_name = Logic.stringOr(dot.cmd_name, "")
        cmd_position = Array.isArray(dot.cmd_position) ? dot.cmd_position.filter(function (i) {
            return typeof i === "number"
        }) : []
        slider.value = Logic.numberOr(dot.value, slider.value)
    }

    MyTools { id: tools }

    Rectangle {
        anchors.fill: parent
        color: Theme.panel
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        anchors.topMargin: Theme.margin + 10
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: root.name
                color: Theme.textDim
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }
            Label {
                objectName: "valueText"
                text: root.sent_value.toFixed(Math.max(0, Math.min(20, root.decimals)))
                color: Theme.text
                font.pixelSize: Theme.fontSize + 4
                font.bold: true
            }
        }
        Slider {
            id: slider
            objectName: "slider"
            Layout.fillWidth: true
            from: root.min_value
            to: root.max_value
            stepSize: root.step
            value: 0
            Accessible.name: root.name
            // Dragging moves the value; it goes out once, when the slider is let go.
            onPressedChanged: {
                if (!pressed)
                    root.send_value()
            }
            onMoved: {
                if (!pressed)
                    root.send_value()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: String(root.min_value)
                color: Theme.textDim
                font.pixelSize: Theme.smallFontSize
            }
            Label {
                text: root.command ? root.command.name : (root.hex_on ? qsTr("十六进制") : "")
                color: Theme.textDim
                font.pixelSize: Theme.smallFontSize
            }
            Label {
                text: String(root.max_value)
                color: Theme.textDim
                font.pixelSize: Theme.smallFontSize
            }
        }
    }

    WidgetSettingsPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        widget: root
        min_width: 260
        onOpened: commandCombo.currentIndex = Logic.indexOfCommand(root.commands, root.command) + 1

        GridLayout {
            anchors.fill: parent
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: 4

            FieldLabel { text: qsTr("名称") }
            TextField {
                Layout.fillWidth: true
                text: root.name
                selectByMouse: true
                onEditingFinished: root.name = text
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
            FieldLabel { text: qsTr("步长") }
            TextField {
                Layout.fillWidth: true
                text: String(root.step)
                selectByMouse: true
                validator: DoubleValidator { bottom: 0 }
                onEditingFinished: root.step = Math.max(0, Logic.numberOr(parseFloat(text), root.step))
            }
            FieldLabel { text: qsTr("小数位数") }
            SpinBox {
                Layout.fillWidth: true
                from: 0
                to: 20
                value: root.decimals
                editable: true
                onValueModified: root.decimals = value
            }
            FieldLabel { text: qsTr("命令") }
            ComboBox {
                id: commandCombo
                Layout.fillWidth: true
                model: [qsTr("无（发送 名称:数值）")].concat(root.commands.map(Logic.commandLabel))
                Accessible.name: qsTr("命令")
                onActivated: root.choose(index > 0 ? root.commands[index - 1] : null)
            }
            Item { width: 1; height: 1 }
            CheckBox {
                text: qsTr("十六进制发送（浮点数的四个字节）")
                checked: root.hex_on
                onToggled: root.hex_on = checked
            }
        }
    }
}
