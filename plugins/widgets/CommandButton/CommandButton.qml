import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import mine.qt.MyTools 1.0
import "../common/widgetlogic.js" as Logic

// One button that sends a command or a command group of the command panel. The choice
// is kept by name and position, so it survives the tree being saved and reloaded and
// follows a command that only moved.
WidgetFrame {
    id: root

    readonly property var host: typeof sys_manager !== "undefined" ? sys_manager : null
    readonly property var commands: host && Array.isArray(host.cmds_model) ? host.cmds_model : []

    property string cmd_name: ""
    property var cmd_position: []
    // A caption of the user's own; empty shows the command's name.
    property string caption: ""
    // The argument for "%%" markers in the command.
    property real arg_value: 0
    readonly property var command: Logic.findCommand(commands, cmd_name, cmd_position)

    abs_width: 200
    abs_height: 110
    title: qsTr("命令按钮")
    menu_items: [{ text: qsTr("设置…"), action: function () { settingsPopup.open() } }]

    function choose(cmd) {
        cmd_name = cmd ? cmd.name : ""
        cmd_position = cmd && Array.isArray(cmd.position) ? cmd.position.slice() : []
    }

    function float_to_hex(value) {
        return host && typeof host.float_to_hex === "function" ? host.float_to_hex(value) : tools.float_to_hex(value)
    }

    // Returns whether a command went to the host.
    function send() {
        if (!host || !host.check_connected())
            return false
        var cmd = command
        if (!cmd) {
            host.error_msg(qsTr("命令按钮：未选择命令或命令已不存在"))
            return false
        }
        host.send_command(cmd.name, cmd, Logic.valueArg(arg_value, float_to_hex(arg_value)), false)
        return true
    }

    function get_widget_ctx() {
        var dot = frame_ctx()
        dot.cmd_name = cmd_name
        dot.cmd_position = cmd_position.slice()
        dot.caption = caption
        dot.arg_value = arg_value
        return { path: "CommandButton", type: "custom", ctx: { ".": dot } }
    }

    function set_widget_ctx(ctx) {
        var dot = Logic.dotOf(ctx)
        apply_frame_ctx(dot)
        if (!dot)
            return
        cmd_name = Logic.stringOr(dot.cmd_name, "")
        cmd_position = Array.isArray(dot.cmd_position) ? dot.cmd_position.filter(function (i) {
            return typeof i === "number"
        }) : []
        caption = Logic.stringOr(dot.caption, "")
        arg_value = Logic.numberOr(dot.arg_value, 0)
    }

    MyTools { id: tools }

    Rectangle {
        anchors.fill: parent
        color: Theme.panel
        radius: Theme.radius
    }

    ActionButton {
        id: sendButton
        objectName: "sendButton"
        anchors.fill: parent
        anchors.margins: Theme.margin
        anchors.topMargin: Theme.margin + 12
        text: root.caption !== "" ? root.caption
                                  : (root.command ? root.command.name : qsTr("选择命令"))
        tip: root.command ? (root.command.is_group ? qsTr("发送命令组") : qsTr("发送命令")) : qsTr("在设置中选择要发送的命令")
        font.pixelSize: Theme.fontSize + 2
        onClicked: {
            if (root.command)
                root.send()
            else
                settingsPopup.open()
        }
    }

    WidgetSettingsPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        widget: root
        min_width: 240
        onOpened: commandCombo.currentIndex = Logic.indexOfCommand(root.commands, root.command)

        ColumnLayout {
            anchors.fill: parent
            spacing: Theme.spacing / 2

            FieldLabel { text: qsTr("命令") }
            ComboBox {
                id: commandCombo
                objectName: "commandCombo"
                Layout.fillWidth: true
                model: root.commands.map(Logic.commandLabel)
                displayText: currentIndex >= 0 ? currentText : qsTr("无")
                Accessible.name: qsTr("命令")
                onActivated: root.choose(root.commands[index])
            }
            FieldLabel { text: qsTr("按钮文字（空则显示命令名）") }
            TextField {
                Layout.fillWidth: true
                text: root.caption
                selectByMouse: true
                onEditingFinished: root.caption = text
            }
            FieldLabel { text: qsTr("参数值") }
            TextField {
                Layout.fillWidth: true
                text: String(root.arg_value)
                selectByMouse: true
                validator: DoubleValidator {}
                onEditingFinished: root.arg_value = Logic.numberOr(parseFloat(text), root.arg_value)
            }
        }
    }
}
