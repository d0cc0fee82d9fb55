import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Edits one node of the command list in place. Every change is written straight into
// the node and announced with edited(), so the list redraws.
Rectangle {
    id: editor

    property var node: null
    readonly property bool is_group: node !== null && node.is_group
    readonly property string encoder: datahub_global.text_buffer.encoder
    property bool loading: false

    signal edited()
    signal closeRequested()

    function content_text() {
        if (!node)
            return ""
        return node.hex_on ? node.cmd_hex : myapp.hexToString(node.cmd_hex, encoder)
    }

    function load() {
        loading = true
        if (node) {
            nameField.text = node.name
            introField.text = node.intro
            introOn.checked = node.intro_on
            hexOn.checked = node.hex_on
            content.text = content_text()
            loopOn.checked = node.loop_on
            loopMs.value = node.loop_ms
            loopCount.value = node.loop_count
            checksumPicker.checksum = node.checksum || "none"
            checksumPicker.big_endian = node.checksum_be === true
        }
        loading = false
    }

    function set(field, value) {
        if (loading || !node)
            return
        node[field] = value
        edited()
    }

    onNodeChanged: load()
    onEncoderChanged: load()

    color: Theme.panelAlt
    implicitHeight: form.implicitHeight + 20
    clip: true

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }

    ColumnLayout {
        id: form
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: editor.is_group ? qsTr("编辑命令组") : qsTr("编辑命令")
                color: Theme.textDim
                font.pixelSize: Theme.smallFontSize
                font.bold: true
                font.letterSpacing: 0.5
            }
            ToolIconButton {
                implicitWidth: 22
                implicitHeight: 22
                iconSize: 12
                icon_source: "qrc:/content/icons/close.svg"
                tip: qsTr("关闭编辑")
                onClicked: editor.closeRequested()
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: 6

            FieldLabel { text: qsTr("名称") }
            TextField {
                id: nameField
                Layout.fillWidth: true
                selectByMouse: true
                onTextEdited: editor.set("name", text)
            }

            FieldLabel { text: qsTr("说明") }
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                TextField {
                    id: introField
                    Layout.fillWidth: true
                    implicitWidth: 60
                    selectByMouse: true
                    placeholderText: qsTr("鼠标悬停时显示")
                    onTextEdited: editor.set("intro", text)
                }
                CheckBox {
                    id: introOn
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: qsTr("把说明显示为提示")
                    onToggled: editor.set("intro_on", checked)
                }
            }

            FieldLabel {
                visible: !editor.is_group
                text: qsTr("内容")
            }
            CheckBox {
                id: hexOn
                visible: !editor.is_group
                Layout.alignment: Qt.AlignRight
                text: "HEX"
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTr("以十六进制编辑和发送")
                onToggled: {
                    editor.set("hex_on", checked)
                    editor.loading = true
                    content.text = editor.content_text()
                    editor.loading = false
                }
            }
            ScrollView {
                Layout.columnSpan: 2
                Layout.fillWidth: true
                Layout.preferredHeight: 54
                visible: !editor.is_group
                background: Rectangle {
                    color: Theme.field
                    radius: Theme.radius
                    border.color: content.activeFocus ? Theme.accent : Theme.border
                }
                TextArea {
                    id: content
                    wrapMode: TextEdit.WrapAnywhere
                    selectByMouse: true
                    font.family: myapp.mono_font
                    color: Theme.text
                    selectionColor: Theme.selection
                    background: null
                    placeholderText: hexOn.checked ? "31 32 33 34" : qsTr("文本，%f 处填入控件的数值")
                    onTextChanged: {
                        if (editor.loading || !editor.node)
                            return
                        editor.set("cmd_hex", editor.node.hex_on ? text : myapp.stringToHex(text, editor.encoder))
                    }
                }
            }

            FieldLabel {
                visible: !editor.is_group
                text: qsTr("校验")
            }
            ChecksumPicker {
                id: checksumPicker
                visible: !editor.is_group
                onChosen: function (name, big_endian) {
                    checksumPicker.checksum = name
                    checksumPicker.big_endian = big_endian
                    editor.set("checksum", name)
                    editor.set("checksum_be", big_endian)
                }
            }

            FieldLabel { text: qsTr("间隔") }
            SpinBox {
                id: loopMs
                Layout.fillWidth: true
                implicitWidth: 80
                from: 1
                to: 3600000
                editable: true
                textFromValue: function (v) { return v + " ms" }
                valueFromText: function (t) { return parseInt(t, 10) }
                onValueModified: editor.set("loop_ms", value)
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTr("每次发送后的间隔")
            }

            FieldLabel { text: qsTr("次数") }
            SpinBox {
                id: loopCount
                Layout.fillWidth: true
                implicitWidth: 80
                from: -1
                to: 1000000
                editable: true
                textFromValue: function (v) { return v < 0 ? "\u221e" : String(v) }
                valueFromText: function (t) { var n = parseInt(t, 10); return isNaN(n) ? -1 : n }
                onValueModified: editor.set("loop_count", value)
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: editor.is_group ? qsTr("循环次数，∞ 表示不停止") : qsTr("发送次数，∞ 表示不停止")
            }

            Item { implicitWidth: 1 }
            CheckBox {
                id: loopOn
                text: qsTr("参与组发送")
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTr("关闭后发送所在的组时跳过此项")
                onToggled: editor.set("loop_on", checked)
            }
        }
    }
}
