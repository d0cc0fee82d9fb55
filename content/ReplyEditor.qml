import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "logic/replyrules.js" as ReplyRules

// Edits one automatic reply rule in place: every change is written straight into the
// rule and announced with edited().
Rectangle {
    id: editor

    property var rule: null
    property bool loading: false

    signal edited()
    signal closeRequested()

    function load() {
        if (!rule)
            return
        loading = true
        matchKind.currentIndex = Math.max(0, ReplyRules.matchKinds.indexOf(rule.match))
        matchField.text = rule.pattern
        replyHex.checked = rule.reply_hex
        replyField.text = rule.reply
        checksumPicker.checksum = rule.checksum
        checksumPicker.big_endian = rule.checksum_be
        delay.value = rule.delay_ms
        rate.value = rule.per_second
        loading = false
    }

    function set(field, value) {
        if (loading || !rule)
            return
        rule[field] = value
        edited()
    }

    onRuleChanged: load()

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
                text: qsTr("编辑回复规则")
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

            FieldLabel { text: qsTr("收到") }
            ComboBox {
                id: matchKind
                objectName: "matchKind"
                Layout.fillWidth: true
                implicitHeight: 28
                model: [qsTr("文本"), "HEX", qsTr("正则表达式")]
                onActivated: editor.set("match", ReplyRules.matchKinds[index])
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTr("文本和正则表达式按接收区的编码比较")
            }
            TextField {
                id: matchField
                objectName: "matchField"
                Layout.columnSpan: 2
                Layout.fillWidth: true
                selectByMouse: true
                font.family: myapp.mono_font
                placeholderText: matchKind.currentIndex === 1 ? "01 03 00 0A 00 02 E4 09"
                                 : matchKind.currentIndex === 2 ? "SET (\\w+)=(\\d+);" : "PING\\r\\n"
                onTextEdited: editor.set("pattern", text)
            }

            FieldLabel { text: qsTr("回复") }
            CheckBox {
                id: replyHex
                objectName: "replyHex"
                Layout.alignment: Qt.AlignRight
                text: "HEX"
                onToggled: editor.set("reply_hex", checked)
            }
            TextField {
                id: replyField
                objectName: "replyField"
                Layout.columnSpan: 2
                Layout.fillWidth: true
                selectByMouse: true
                font.family: myapp.mono_font
                placeholderText: replyHex.checked ? "01 03 04 00 2A 00 07" : "OK \\1\\r\\n"
                onTextEdited: editor.set("reply", text)
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTr("%1 放入正则表达式的捕获组，%2 放入整个匹配；文本中可用 %3").arg("\\1 \\2 …").arg("\\0")
                              .arg("\\r \\n \\t")
            }

            FieldLabel { text: qsTr("校验") }
            ChecksumPicker {
                id: checksumPicker
                onChosen: function (name, big_endian) {
                    checksumPicker.checksum = name
                    checksumPicker.big_endian = big_endian
                    editor.set("checksum", name)
                    editor.set("checksum_be", big_endian)
                }
            }

            FieldLabel { text: qsTr("延时") }
            SpinBox {
                id: delay
                objectName: "delaySpin"
                Layout.fillWidth: true
                implicitWidth: 80
                from: 0
                to: ReplyRules.maxDelayMs
                stepSize: 10
                editable: true
                textFromValue: function (v) { return v + " ms" }
                valueFromText: function (t) { var n = parseInt(t, 10); return isNaN(n) ? 0 : n }
                onValueModified: editor.set("delay_ms", value)
            }

            FieldLabel { text: qsTr("每秒最多") }
            SpinBox {
                id: rate
                objectName: "rateSpin"
                Layout.fillWidth: true
                implicitWidth: 80
                from: 1
                to: ReplyRules.maxPerSecond
                editable: true
                textFromValue: function (v) { return v + qsTr(" 次") }
                valueFromText: function (t) { var n = parseInt(t, 10); return isNaN(n) ? 1 : n }
                onValueModified: editor.set("per_second", value)
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTr("超过的匹配不回复，回复自己回显的规则也就不会无休止地来回")
            }
        }
    }
}
