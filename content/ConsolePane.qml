import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// The console and its toolbar: which data it shows and how, its encoding, its
// settings, recording to a file and clearing.
ColumnLayout {
    id: pane

    // The zone whose display switches the toolbar sets.
    property var zone: null
    readonly property alias view: consoleView
    readonly property alias encoder_menu: encoderMenu
    readonly property alias log_popup: logPopup
    readonly property alias search_bar: searchBar

    spacing: 0

    // Console header: what is shown and how.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 36
        color: Theme.panelAlt

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 6
            spacing: 6

            Text {
                text: qsTr("接收区")
                color: Theme.textDim
                font.pixelSize: Theme.smallFontSize
                font.bold: true
                font.letterSpacing: 0.6
            }
            Item { implicitWidth: 6 }
            ToggleChip {
                text: qsTr("显示接收数据")
                checked: pane.zone.show_echo
                onToggled: pane.zone.show_echo = checked
            }
            ToggleChip {
                visible: pane.zone.show_echo
                text: qsTr("采样数据包")
                tip: qsTr("显示解析为通道数据的数据包")
                checked: pane.zone.show_wave_packets
                onToggled: pane.zone.show_wave_packets = checked
            }
            ToggleChip {
                visible: pane.zone.show_echo
                text: qsTr("图片数据包")
                tip: qsTr("显示图片数据包的摘要")
                checked: pane.zone.show_image_packets
                onToggled: pane.zone.show_image_packets = checked
            }
            ToggleChip {
                objectName: "consoleSentChip"
                text: qsTr("显示已发送数据")
                checked: pane.zone.show_tx
                onToggled: pane.zone.show_tx = checked
            }
            Item { Layout.fillWidth: true }
            ToolIconButton {
                objectName: "consoleSearchButton"
                icon_source: "qrc:/content/icons/search.svg"
                tip: qsTr("查找 (Ctrl+F)")
                onClicked: searchBar.open()
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/clock.svg"
                tip: qsTr("时间戳")
                checkable: true
                checked: pane.zone.show_time
                onToggled: pane.zone.show_time = checked
            }
            ToggleChip {
                objectName: "consoleHexChip"
                text: "HEX"
                tip: qsTr("以十六进制显示收发数据")
                checked: pane.zone.hex_on
                onToggled: pane.zone.hex_on = checked
            }
            AbstractButton {
                id: encoderButton
                objectName: "encoderButton"
                implicitHeight: 26
                implicitWidth: encoderRow.implicitWidth + 16
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTr("显示和发送使用的文本编码")
                ToolTip.visible: (hovered || visualFocus) && !encoderMenu.visible
                ToolTip.delay: 500
                ToolTip.text: qsTr("显示和发送使用的文本编码")
                onClicked: encoderMenu.open()
                background: Rectangle {
                    radius: Theme.radius
                    color: encoderButton.pressed ? Theme.pressed : (encoderButton.hovered ? Theme.hover : "transparent")
                    border.color: encoderButton.visualFocus ? Theme.accent : "transparent"
                }
                contentItem: Item {
                    RowLayout {
                        id: encoderRow
                        anchors.centerIn: parent
                        spacing: 4
                        Text {
                            text: pane.zone.encoder
                            color: Theme.text
                            font.pixelSize: Theme.fontSize
                        }
                        TintedIcon {
                            width: 10
                            height: 10
                            source: "qrc:/content/icons/chevron_down.svg"
                            color: Theme.textDim
                        }
                    }
                }

                EncoderMenu {
                    id: encoderMenu
                    y: parent.height + 4
                    x: parent.width - width
                }
            }
            ToolIconButton {
                id: consoleSettingsButton
                icon_source: "qrc:/content/icons/settings.svg"
                tip: qsTr("接收区设置")
                onClicked: consoleSettings.open()

                Popup {
                    id: consoleSettings
                    y: parent.height + 4
                    x: parent.width - width
                    padding: 12
                    background: Rectangle {
                        color: Theme.panel
                        border.color: Theme.border
                        radius: Theme.radius
                    }
                    contentItem: GridLayout {
                        columns: 2
                        columnSpacing: 10
                        rowSpacing: 8

                        FieldLabel { text: qsTr("超时时间(ms):") }
                        SpinBox {
                            from: 0
                            to: 100000
                            editable: true
                            value: datahub_global.timeout_ms
                            onValueModified: datahub_global.timeout_ms = Math.max(0, value)
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: qsTr("间隔小于此时间的数据合并处理和显示")
                        }
                        FieldLabel { text: qsTr("文本缓存页数:") }
                        SpinBox {
                            from: 2
                            to: 10000
                            editable: true
                            value: pane.zone.text_buffer.list_size
                            onValueModified: pane.zone.text_buffer.list_size = value
                        }
                        Button {
                            Layout.columnSpan: 2
                            Layout.fillWidth: true
                            text: qsTr("清空接收框")
                            onClicked: {
                                consoleView.clear()
                                consoleSettings.close()
                            }
                        }
                    }
                }
            }
            ToolIconButton {
                objectName: "logButton"
                icon_source: "qrc:/content/icons/record.svg"
                tip: logPopup.logger.running ? qsTr("正在记录到文件") : qsTr("记录到文件")
                iconColor: logPopup.logger.running ? Theme.danger : Theme.text
                onClicked: logPopup.open()

                ConsoleLogPopup {
                    id: logPopup
                    y: parent.height + 4
                    x: parent.width - width
                    file_dialog: pane.zone.file_dialog
                    console_view: consoleView
                    encoder: pane.zone.encoder
                }
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/clear.svg"
                tip: qsTr("清空接收框")
                onClicked: consoleView.clear()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.border
        }
    }

    ConsoleSearchBar {
        id: searchBar
        Layout.fillWidth: true
        console_view: consoleView
    }
    ConsoleView {
        id: consoleView
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
