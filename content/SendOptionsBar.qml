import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// The row over the send box: what the box sends (text, hexadecimal data or a file),
// what is added to each send, repetition, the history and the send options.
RowLayout {
    id: bar

    property var zone: null
    readonly property alias history_menu: historyMenu
    // The append choice survives the combo's model being rebuilt for a new language.
    property int append_before_language_change: 1

    spacing: 6

    Connections {
        target: dyntranslator
        function onLanguage_index_start_change() {
            bar.append_before_language_change = bar.zone.append_index
        }
        function onLanguage_index_changed() {
            appendCombo.currentIndex = bar.append_before_language_change
        }
    }

    ButtonGroup { id: modeGroup }
    ToggleChip {
        text: qsTr("文本")
        ButtonGroup.group: modeGroup
        tip: qsTr("按当前编码发送文本")
        checked: !bar.zone.send_hex_on && !bar.zone.send_file
        onClicked: bar.zone.set_mode(false, false)
    }
    ToggleChip {
        objectName: "sendHexChip"
        text: "HEX"
        ButtonGroup.group: modeGroup
        tip: qsTr("发送十六进制数据，例如 AA 55 01")
        checked: bar.zone.send_hex_on && !bar.zone.send_file
        onClicked: bar.zone.set_mode(true, false)
    }
    ToggleChip {
        text: qsTr("文件")
        ButtonGroup.group: modeGroup
        tip: qsTr("发送一个文件的全部内容")
        checked: bar.zone.send_file
        onClicked: bar.zone.set_mode(bar.zone.send_hex_on, true)
    }
    Rectangle {
        implicitWidth: 1
        implicitHeight: 18
        color: Theme.border
    }
    FieldLabel {
        text: qsTr("追加")
        visible: !bar.zone.send_file
    }
    ComboBox {
        id: appendCombo
        visible: !bar.zone.send_file
        implicitWidth: 96
        implicitHeight: 26
        model: [qsTr("无追加"), "\\n", "\\r", "\\n\\r", "\\r\\n"]
        currentIndex: bar.zone.append_index
        onActivated: bar.zone.append_index = index
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("每次发送时追加在末尾")
    }
    ChecksumPicker {
        objectName: "sendChecksum"
        visible: !bar.zone.send_file
        checksum: bar.zone.checksum
        big_endian: bar.zone.checksum_be
        onChosen: function (name, big_endian) {
            bar.zone.checksum = name
            bar.zone.checksum_be = big_endian
        }
    }
    RepeatControls {
        zone: bar.zone
    }
    Item { Layout.fillWidth: true }
    ToolIconButton {
        objectName: "historyButton"
        icon_source: "qrc:/content/icons/history.svg"
        tip: qsTr("发送历史")
        enabled: bar.zone.send_records.length > 0
        onClicked: historyMenu.open()

        Menu {
            id: historyMenu
            objectName: "historyMenu"
            y: -height - 4
            width: 360
            Instantiator {
                model: bar.zone.send_records.slice().reverse()
                delegate: MenuItem {
                    text: (modelData.hex_on ? "HEX  " : "") + modelData.cmd
                    font.family: myapp.mono_font
                    onTriggered: bar.zone.choose_record(modelData)
                }
                onObjectAdded: historyMenu.insertItem(index, object)
                onObjectRemoved: historyMenu.removeItem(object)
            }
            onClosed: bar.zone.send_box.forceActiveFocus()
        }
    }
    ToolIconButton {
        icon_source: "qrc:/content/icons/more.svg"
        tip: qsTr("发送选项")
        onClicked: sendOptions.open()

        Popup {
            id: sendOptions
            y: -height - 4
            x: parent.width - width
            padding: 12
            background: Rectangle {
                color: Theme.panel
                border.color: Theme.border
                radius: Theme.radius
            }
            contentItem: ColumnLayout {
                spacing: 6
                CheckBox {
                    text: qsTr("回车发送（Ctrl+回车换行）")
                    checked: bar.zone.enter_to_send
                    onToggled: bar.zone.enter_to_send = checked
                }
                CheckBox {
                    text: qsTr("发送后清空输入框")
                    checked: bar.zone.auto_clear
                    onToggled: bar.zone.auto_clear = checked
                }
                RowLayout {
                    spacing: 8
                    FieldLabel { text: qsTr("历史记录条数") }
                    SpinBox {
                        from: 1
                        to: 1000
                        editable: true
                        value: bar.zone.send_record_max_count
                        onValueModified: bar.zone.send_record_max_count = value
                    }
                }
                Button {
                    Layout.fillWidth: true
                    text: qsTr("清空发送历史")
                    enabled: bar.zone.send_records.length > 0
                    onClicked: bar.zone.send_records = []
                }
            }
        }
    }
}
