import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.FileIO 1.0
import MyModules 1.0
import "logic/replyrules.js" as ReplyRules
import "logic/contextdoc.js" as ContextDoc

// Automatic replies: rules tried in order on everything received; the first that
// matches answers through the open link. The hub's auto_reply does the matching on
// the link's thread; this panel keeps the list and hands it over on every change.
Item {
    id: panel

    property var file_dialog: null

    property var rules: []
    property int revision: 0
    property int edit_index: -1

    readonly property string encoder: datahub_global.text_buffer.encoder
    readonly property var auto_reply: datahub_global.auto_reply
    readonly property alias message_box: messageBox

    // Hands the rules to the matcher; the list redraws.
    function touch() {
        revision++
        auto_reply.set_rules(rules, encoder)
    }

    function add_rule() {
        rules.push(ReplyRules.newRule())
        edit_index = rules.length - 1
        touch()
        return edit_index
    }

    function remove(index) {
        if (index < 0 || index >= rules.length)
            return
        rules.splice(index, 1)
        if (edit_index === index)
            edit_index = -1
        else if (edit_index > index)
            edit_index--
        touch()
    }

    function clear() {
        rules = []
        edit_index = -1
        touch()
    }

    function set_on(index, on) {
        rules[index].on = on
        touch()
    }

    function get_ctx() {
        return rules
    }

    function set_ctx(list) {
        rules = ReplyRules.loaded(list)
        edit_index = -1
        touch()
    }

    function document_text() {
        return JSON.stringify(ContextDoc.envelope("replies", myapp.vnumber(), rules), null, 2)
    }

    function save_to(path) {
        var target = /\.json$/i.test(path) ? path : path + ".replies.json"
        if (!fileIO.write(target, document_text()))
            messageBox.show(qsTr("无法写入文件：") + target)
    }

    // Appends the rules of a "replies" document; anything else changes nothing.
    function load_text(text, path) {
        var doc = ContextDoc.parse(text)
        if (!doc) {
            messageBox.show(qsTr("无法读取回复规则文件：") + path)
            return false
        }
        var problem = ContextDoc.problemText(ContextDoc.check(doc, "replies", myapp.vnumber(),
                                                              myapp.minimum_vnumber()),
                                             doc, "replies", path, myapp.vnumber(), myapp.minimum_vnumber())
        if (problem !== "") {
            messageBox.show(problem)
            return false
        }
        rules = rules.concat(ReplyRules.loaded(doc.ctx))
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
        file_dialog.open(qsTr("保存回复规则"), myapp.context_dir_path() + "/pexo+.replies.json",
                         "replies (*.replies.json)", true, false)
    }

    function ask_load() {
        if (!file_dialog)
            return
        file_dialog.target = loadTarget
        file_dialog.open(qsTr("载入回复规则"), myapp.context_dir_path(), "replies (*.replies.json)", false, false)
    }

    onEncoderChanged: touch()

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
                objectName: "addRule"
                icon_source: "qrc:/content/icons/plus.svg"
                tip: qsTr("添加回复规则")
                onClicked: panel.add_rule()
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/clear.svg"
                tip: qsTr("清空回复规则")
                enabled: panel.rules.length > 0
                onClicked: messageBox.ask(qsTr("删除全部回复规则？"), function () { panel.clear() })
            }
            Item { Layout.fillWidth: true }
            ToolIconButton {
                icon_source: "qrc:/content/icons/open.svg"
                tip: qsTr("从文件载入回复规则（追加到列表）")
                onClicked: panel.ask_load()
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/save.svg"
                tip: qsTr("把回复规则保存到文件")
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
            objectName: "ruleList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: {
                panel.revision
                return panel.rules.length
            }
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: rowItem

                readonly property var rule: {
                    panel.revision
                    return panel.rules[index]
                }
                readonly property bool editing: index === panel.edit_index

                width: list.width
                height: 34
                color: editing ? Theme.accentSoft : (rowMouse.containsMouse ? Theme.hover : "transparent")

                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: panel.edit_index = index
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    spacing: 4

                    Switch {
                        objectName: "ruleSwitch"
                        implicitHeight: 28
                        checked: rowItem.rule.on
                        focusPolicy: Qt.NoFocus
                        onToggled: panel.set_on(index, checked)
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: checked ? qsTr("规则已启用") : qsTr("规则已停用")
                    }
                    Label {
                        Layout.fillWidth: true
                        text: ReplyRules.summary(rowItem.rule, qsTr("（未设置）"))
                        elide: Text.ElideRight
                        font.family: myapp.mono_font
                        color: rowItem.rule.on ? Theme.text : Theme.textDim
                        font.strikeout: !rowItem.rule.on
                    }
                    Label {
                        visible: rowItem.rule.delay_ms > 0
                        text: rowItem.rule.delay_ms + "ms"
                        color: Theme.textDim
                        font.pixelSize: Theme.smallFontSize
                    }
                    ToolIconButton {
                        objectName: "removeRule"
                        implicitWidth: 22
                        implicitHeight: 22
                        iconSize: 12
                        focusPolicy: Qt.NoFocus
                        icon_source: "qrc:/content/icons/trash.svg"
                        tip: qsTr("删除此规则")
                        onClicked: panel.remove(index)
                    }
                }
            }

            EmptyState {
                anchors.fill: parent
                visible: panel.rules.length === 0
                icon_source: "qrc:/content/icons/reply.svg"
                title: qsTr("没有回复规则")
                hint: qsTr("添加规则后，收到与之匹配的数据时自动回复，可用来模拟设备。规则按顺序尝试，第一条匹配的规则回复。")
            }
        }

        ReplyEditor {
            objectName: "replyEditor"
            Layout.fillWidth: true
            visible: rule !== null
            rule: panel.edit_index >= 0 && panel.edit_index < panel.rules.length ? panel.rules[panel.edit_index] : null
            onEdited: panel.touch()
            onCloseRequested: panel.edit_index = -1
        }
    }
}
