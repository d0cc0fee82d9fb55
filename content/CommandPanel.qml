import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.FileIO 1.0
import MyModules 1.0
import "logic/cmdtree.js" as CmdTree
import "logic/contextdoc.js" as ContextDoc

// The user's prepared commands in nested groups. A click hands a command or a whole
// group to the send buffer; the row being sent lights up as the buffer works through
// the tree.
Item {
    id: panel

    property var host: null
    property var file_dialog: null

    // The top list of nodes; `revision` moves whenever anything in it changes.
    property var cmds: []
    property int revision: 0
    readonly property var rows: {
        revision
        return CmdTree.rows(cmds)
    }
    property var edit_position: null
    // The node a click sent, until its repeated sending ends.
    property var marked_position: null

    readonly property var out_buffer: datahub_global.out_buffer
    readonly property bool sending: out_buffer.repeating || out_buffer.is_sending_file
    readonly property bool sending_cmd: out_buffer.repeating && out_buffer.current_cmd_position.length > 0
    readonly property var current_position: out_buffer.current_cmd_position
    readonly property alias message_box: messageBox

    function touch() {
        revision++
    }

    function node_at(position) {
        return CmdTree.nodeAt(cmds, position)
    }

    function add_command(position) {
        var siblings = CmdTree.childrenAt(cmds, position)
        if (!siblings)
            return null
        var at = CmdTree.append(cmds, position, CmdTree.newCommand(siblings, qsTr("命令%1")))
        expand(position)
        touch()
        return at
    }

    function add_group(position) {
        var siblings = CmdTree.childrenAt(cmds, position)
        if (!siblings)
            return null
        var at = CmdTree.append(cmds, position, CmdTree.newGroup(siblings, qsTr("命令组%1")))
        expand(position)
        touch()
        return at
    }

    function expand(position) {
        var node = node_at(position)
        if (node && node.is_group)
            node.down = true
    }

    function remove(position) {
        if (CmdTree.remove(cmds, position)) {
            edit_position = null
            touch()
        }
    }

    function clear(position) {
        if (CmdTree.clear(cmds, position)) {
            edit_position = null
            touch()
        }
    }

    function toggle_down(position) {
        var node = node_at(position)
        if (node && node.is_group) {
            node.down = !node.down
            touch()
        }
    }

    function send(position) {
        if (!host.check_connected())
            return
        if (sending_cmd) {
            out_buffer.repeating = false
            return
        }
        var node = node_at(position)
        if (!node)
            return
        if (!node.is_group && node.loop_count === 1) {
            out_buffer.repeating = false
            out_buffer.current_cmd_position = position
            if (node.hex_on)
                host.send_hex(node.cmd_hex, null, CmdTree.checkOf(node))
            else
                host.send_string(myapp.hexToString(node.cmd_hex, datahub_global.text_buffer.encoder), null,
                                 CmdTree.checkOf(node))
            flash.restart()
        } else {
            out_buffer.appendRepeatCmd(CmdTree.simpleJson(node), position)
        }
        marked_position = position
    }

    function document_text() {
        return JSON.stringify(CmdTree.document(cmds, myapp.vnumber()), null, 2)
    }

    function save_to(path) {
        var target = /\.json$/i.test(path) ? path : path + ".cmds.json"
        if (!fileIO.write(target, document_text()))
            messageBox.show(qsTr("无法写入文件：") + target)
    }

    // Why a document cannot be loaded as "cmds", in the user's words; "" when it can.
    function document_problem(doc, path) {
        return ContextDoc.problemText(ContextDoc.check(doc, "cmds", myapp.vnumber(), myapp.minimum_vnumber()),
                                      doc, "cmds", path, myapp.vnumber(), myapp.minimum_vnumber())
    }

    // Appends the commands of a "cmds" document; anything else changes nothing.
    function load_text(text, path) {
        var doc = ContextDoc.parse(text)
        if (!doc)
            return false
        var problem = document_problem(doc, path)
        if (problem !== "") {
            messageBox.show(problem)
            return false
        }
        var nodes = CmdTree.loadedNodes(doc.ctx)
        for (var i = 0; i < nodes.length; ++i)
            cmds.push(nodes[i])
        touch()
        return true
    }

    function load_from(path) {
        return load_text(fileIO.read(path), path)
    }

    function ask_save() {
        if (!file_dialog)
            return
        file_dialog.target = saveTarget
        file_dialog.open(qsTr("保存命令列表"), myapp.context_dir_path() + "/pexo+.cmds.json",
                         "cmds (*.cmds.json)", true, false)
    }

    function ask_load() {
        if (!file_dialog)
            return
        file_dialog.target = loadTarget
        file_dialog.open(qsTr("载入命令列表"), myapp.context_dir_path(), "cmds (*.cmds.json)", false, false)
    }

    Connections {
        target: panel.out_buffer
        function onRepeatingChanged() {
            if (!panel.out_buffer.repeating && !flash.running)
                panel.marked_position = null
        }
        function onRepeat_cmd_positionChanged() {
            if (panel.marked_position && !flash.running
                    && !CmdTree.samePosition(panel.marked_position, panel.out_buffer.repeat_cmd_position))
                panel.marked_position = null
        }
    }
    // A command sent once lights up briefly.
    Timer {
        id: flash
        interval: 400
        onTriggered: {
            if (!panel.out_buffer.repeating)
                panel.marked_position = null
        }
    }

    FileIO { id: fileIO }
    MessageBox { id: messageBox }
    QtObject {
        id: saveTarget
        function file_selected(url, name) {
            panel.save_to(url)
        }
    }
    QtObject {
        id: loadTarget
        function file_selected(url, name) {
            panel.load_from(url)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 2

            ToolIconButton {
                objectName: "addCommand"
                icon_source: "qrc:/content/icons/plus.svg"
                tip: qsTr("添加命令")
                onClicked: panel.edit_position = panel.add_command([])
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/folder_plus.svg"
                tip: qsTr("添加命令组")
                onClicked: panel.edit_position = panel.add_group([])
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/clear.svg"
                tip: qsTr("清空命令列表")
                enabled: panel.rows.length > 0
                onClicked: messageBox.ask(qsTr("删除全部命令？"), function () { panel.clear([]) })
            }
            Item { Layout.fillWidth: true }
            ToolIconButton {
                icon_source: "qrc:/content/icons/open.svg"
                tip: qsTr("从文件载入命令（追加到列表）")
                onClicked: panel.ask_load()
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/save.svg"
                tip: qsTr("把命令列表保存到文件")
                onClicked: panel.ask_save()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: panel.rows
            keyNavigationEnabled: true
            activeFocusOnTab: true
            currentIndex: -1
            ScrollBar.vertical: ScrollBar {}

            Keys.onPressed: {
                var row = currentIndex >= 0 ? panel.rows[currentIndex] : null
                if (!row)
                    return
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    panel.send(row.position)
                    event.accepted = true
                } else if (event.key === Qt.Key_Space || event.key === Qt.Key_F2) {
                    panel.edit_position = row.position
                    event.accepted = true
                } else if ((event.key === Qt.Key_Right && row.node.is_group && !row.node.down)
                           || (event.key === Qt.Key_Left && row.node.is_group && row.node.down)) {
                    panel.toggle_down(row.position)
                    event.accepted = true
                } else if (event.key === Qt.Key_Delete) {
                    panel.remove(row.position)
                    event.accepted = true
                }
            }

            delegate: Rectangle {
                id: rowItem

                readonly property var node: modelData.node
                readonly property var position: modelData.position
                readonly property bool lit: (panel.out_buffer.repeating || flash.running)
                                            && CmdTree.samePosition(position, panel.current_position)
                readonly property bool marked: CmdTree.samePosition(position, panel.marked_position)
                readonly property bool sending_inside: node.is_group && !node.down && panel.out_buffer.repeating
                                                       && CmdTree.isBelow(panel.current_position, position)
                readonly property bool editing: CmdTree.samePosition(position, panel.edit_position)

                width: list.width
                height: 32
                color: lit ? Theme.selection
                           : (editing ? Theme.accentSoft
                                      : (rowMouse.containsMouse || ListView.isCurrentItem ? Theme.hover
                                                                                          : "transparent"))

                Rectangle {
                    width: 3
                    height: parent.height
                    color: Theme.accent
                    visible: rowItem.marked
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.color: Theme.accent
                    visible: rowItem.ListView.isCurrentItem && list.activeFocus
                }

                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: {
                        list.currentIndex = index
                        if (mouse.button === Qt.RightButton)
                            nodeMenu.popup()
                        else
                            panel.edit_position = rowItem.position
                    }
                    onDoubleClicked: {
                        if (rowItem.node.is_group)
                            panel.toggle_down(rowItem.position)
                    }

                    ToolTip.visible: containsMouse && ToolTip.text.length > 0
                    ToolTip.delay: 500
                    ToolTip.text: rowItem.sending_inside
                                  ? qsTr("正在发送: ") + CmdTree.sendingPath(panel.cmds, rowItem.position,
                                                                             panel.current_position)
                                  : (rowItem.node.intro_on ? rowItem.node.intro : "")
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6 + modelData.depth * 16
                    anchors.rightMargin: 4
                    spacing: 4

                    ToolIconButton {
                        implicitWidth: 20
                        implicitHeight: 20
                        iconSize: 12
                        visible: rowItem.node.is_group
                        focusPolicy: Qt.NoFocus
                        icon_source: rowItem.node.down ? "qrc:/content/icons/chevron_down.svg"
                                                       : "qrc:/content/icons/chevron_right.svg"
                        onClicked: panel.toggle_down(rowItem.position)
                    }
                    TintedIcon {
                        width: 14
                        height: 14
                        Layout.leftMargin: rowItem.node.is_group ? 0 : 20
                        source: rowItem.node.is_group ? "qrc:/content/icons/folder.svg"
                                                      : "qrc:/content/icons/commands.svg"
                        color: rowItem.node.loop_on ? Theme.textDim : Theme.border
                    }
                    Label {
                        Layout.fillWidth: true
                        text: rowItem.node.name
                        elide: Text.ElideRight
                        color: rowItem.node.loop_on ? Theme.text : Theme.textDim
                        font.strikeout: !rowItem.node.loop_on
                    }
                    Rectangle {
                        visible: rowItem.sending_inside
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.accent
                        SequentialAnimation on opacity {
                            running: rowItem.sending_inside
                            loops: Animation.Infinite
                            NumberAnimation { to: 0.2; duration: 400 }
                            NumberAnimation { to: 1; duration: 400 }
                        }
                    }
                    Label {
                        visible: !rowItem.node.is_group && rowItem.node.hex_on
                        text: "HEX"
                        color: Theme.textDim
                        font.pixelSize: Theme.smallFontSize - 1
                        padding: 2
                        background: Rectangle {
                            radius: 2
                            color: "transparent"
                            border.color: Theme.border
                        }
                    }
                    Label {
                        text: (rowItem.node.loop_count < 0 ? "\u221e" : "\u00d7" + rowItem.node.loop_count)
                              + (rowItem.node.loop_count === 1 && !rowItem.node.is_group
                                 ? "" : " \u00b7 " + rowItem.node.loop_ms + "ms")
                        color: Theme.textDim
                        font.pixelSize: Theme.smallFontSize
                    }
                    ToolIconButton {
                        objectName: "sendNode"
                        implicitWidth: 24
                        implicitHeight: 24
                        iconSize: 12
                        focusPolicy: Qt.NoFocus
                        icon_source: panel.sending_cmd ? "qrc:/content/icons/stop.svg"
                                                       : "qrc:/content/icons/play.svg"
                        iconColor: panel.sending_cmd ? Theme.danger : Theme.accent
                        tip: panel.sending_cmd ? qsTr("停止发送") : qsTr("发送")
                        onClicked: panel.send(rowItem.position)
                    }
                    ToolIconButton {
                        implicitWidth: 20
                        implicitHeight: 24
                        iconSize: 12
                        focusPolicy: Qt.NoFocus
                        icon_source: "qrc:/content/icons/more.svg"
                        tip: qsTr("更多操作")
                        onClicked: nodeMenu.popup()
                    }
                }

                Menu {
                    id: nodeMenu

                    MenuItem {
                        text: qsTr("发送进行中")
                        enabled: false
                        visible: panel.out_buffer.repeating
                        height: visible ? implicitHeight : 0
                    }
                    MenuItem {
                        text: qsTr("继续等待")
                        visible: panel.out_buffer.repeating
                        height: visible ? implicitHeight : 0
                    }
                    MenuItem {
                        text: qsTr("手动终止")
                        visible: panel.out_buffer.repeating
                        height: visible ? implicitHeight : 0
                        onTriggered: panel.out_buffer.repeating = false
                    }
                    MenuItem {
                        text: qsTr("编辑")
                        visible: !panel.out_buffer.repeating
                        height: visible ? implicitHeight : 0
                        onTriggered: panel.edit_position = rowItem.position
                    }
                    MenuItem {
                        text: qsTr("添加命令")
                        visible: !panel.out_buffer.repeating && rowItem.node.is_group
                        height: visible ? implicitHeight : 0
                        onTriggered: panel.edit_position = panel.add_command(rowItem.position)
                    }
                    MenuItem {
                        text: qsTr("添加命令组")
                        visible: !panel.out_buffer.repeating && rowItem.node.is_group
                        height: visible ? implicitHeight : 0
                        onTriggered: panel.edit_position = panel.add_group(rowItem.position)
                    }
                    MenuItem {
                        text: qsTr("清空")
                        visible: !panel.out_buffer.repeating && rowItem.node.is_group
                        height: visible ? implicitHeight : 0
                        onTriggered: panel.clear(rowItem.position)
                    }
                    MenuItem {
                        text: qsTr("删除")
                        visible: !panel.out_buffer.repeating
                        height: visible ? implicitHeight : 0
                        onTriggered: panel.remove(rowItem.position)
                    }
                }
            }

            EmptyState {
                anchors.fill: parent
                visible: panel.rows.length === 0
                icon_source: "qrc:/content/icons/commands.svg"
                title: qsTr("命令列表为空")
                hint: qsTr("用上方的按钮添加命令或命令组；点击 ▶ 发送，组会按顺序发送其中的命令。")
            }
        }

        CommandEditor {
            Layout.fillWidth: true
            visible: node !== null
            node: panel.edit_position ? panel.node_at(panel.edit_position) : null
            onEdited: panel.touch()
            onCloseRequested: panel.edit_position = null
        }
    }
}
