import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "logic/sendbox.js" as SendBox

// The send box, or the path of the file to send, with the send button and the reason
// a send was refused; earlier sends that continue the typed text pop up over the box.
ColumnLayout {
    id: editor

    property var zone: null
    readonly property alias box: box
    readonly property alias completions: completions

    spacing: 0

    // The box and the send button.
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: Theme.margin
        Layout.topMargin: 6
        Layout.bottomMargin: editor.zone.send_problem !== "" ? 2 : Theme.margin
        spacing: Theme.spacing

        ScrollView {
            id: boxScroll
            Layout.fillWidth: true
            Layout.preferredHeight: 58
            visible: !editor.zone.send_file
            background: Rectangle {
                color: Theme.field
                radius: Theme.radius
                border.color: box.activeFocus ? Theme.accent : Theme.border
            }

            TextArea {
                id: box
                objectName: "sendBox"
                wrapMode: TextEdit.WrapAnywhere
                selectByMouse: true
                font.family: myapp.mono_font
                font.pixelSize: Theme.fontSize
                color: Theme.text
                selectionColor: Theme.selection
                background: null
                placeholderText: editor.zone.send_hex_on ? qsTr("十六进制数据，例如 AA 55 01 02")
                                                  : qsTr("要发送的文本；") + (editor.zone.enter_to_send
                                                      ? qsTr("回车发送") : qsTr("Ctrl+回车发送"))
                Accessible.name: qsTr("发送框")
                onTextChanged: editor.zone.box_changed()
                onActiveFocusChanged: {
                    if (editor.zone.send_file || editor.zone.send_hex_on)
                        return
                    editor.zone.updating_box = true
                    text = activeFocus ? SendBox.editingText(text, editor.zone.newline_symbol)
                                       : SendBox.displayText(text, editor.zone.newline_symbol)
                    editor.zone.updating_box = false
                    if (!activeFocus)
                        completions.close()
                }
                Keys.onPressed: {
                    if (completions.visible && (event.key === Qt.Key_Down || event.key === Qt.Key_Up)) {
                        completions.move(event.key === Qt.Key_Down ? 1 : -1)
                        event.accepted = true
                        return
                    }
                    if (event.key === Qt.Key_Escape && completions.visible) {
                        completions.close()
                        event.accepted = true
                        return
                    }
                    if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                        return
                    var ctrl = (event.modifiers & Qt.ControlModifier) !== 0
                    if (completions.visible && completions.current >= 0 && !ctrl) {
                        var chosen = completions.entries[completions.current]
                        editor.zone.choose_record(editor.zone.send_records[chosen.index])
                        event.accepted = true
                        return
                    }
                    if (ctrl === !editor.zone.enter_to_send) {
                        editor.zone.send()
                        event.accepted = true
                    } else if (ctrl) {
                        insert(cursorPosition, "\n")
                        event.accepted = true
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 58
            visible: editor.zone.send_file
            spacing: 4

            TextField {
                id: pathField
                Layout.fillWidth: true
                text: editor.zone.send_file_path
                selectByMouse: true
                placeholderText: qsTr("要发送的文件")
                onTextEdited: editor.zone.send_file_path = text
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/open.svg"
                tip: qsTr("选择文件")
                enabled: editor.zone.file_dialog !== null
                onClicked: {
                    editor.zone.file_dialog.target = fileTarget
                    editor.zone.file_dialog.open(qsTr("选择要发送的文件"), editor.zone.send_file_path, "", false,
                                                 false)
                }
            }
        }

        ActionButton {
            id: sendButton
            objectName: "sendButton"
            // Wide enough for the longest of its labels in any language.
            Layout.preferredWidth: Math.max(124, implicitWidth)
            Layout.preferredHeight: 58
            danger: editor.zone.button_state === "stop"
            text: editor.zone.button_state === "stop" ? qsTr("终止")
                  : (editor.zone.button_state === "repeat" ? qsTr("连续发送") : qsTr("发送")) + "(S)"
            icon.source: editor.zone.button_state === "stop" ? "qrc:/content/icons/stop.svg"
                                                      : "qrc:/content/icons/send.svg"
            tip: editor.zone.button_state === "stop" ? qsTr("停止发送") : qsTr("发送 (Alt+S)")
            onClicked: editor.zone.send()

            // Sent/total bytes of a file, or done/total repetitions.
            Label {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 5
                anchors.horizontalCenter: parent.horizontalCenter
                visible: editor.zone.button_state === "stop"
                font.pixelSize: Theme.smallFontSize
                color: Theme.text
                text: {
                    var cmd = editor.zone.out_buffer.repeatCmd
                    return SendBox.progressText(editor.zone.sending_file, editor.zone.out_buffer.file_sent_size,
                                                editor.zone.out_buffer.file_size, cmd ? cmd.loop_current_count : 0,
                                                cmd ? cmd.loop_count : 0)
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 1
                height: 3
                radius: 1
                color: Theme.accent
                visible: editor.zone.sending_file || editor.zone.out_buffer.sending_progress > 0
                width: (parent.width - 2) * editor.zone.out_buffer.sending_progress / 100
            }
        }
    }

    Label {
        id: problemLabel
        objectName: "sendProblem"
        Layout.fillWidth: true
        Layout.leftMargin: Theme.margin
        Layout.rightMargin: Theme.margin
        Layout.bottomMargin: 6
        visible: editor.zone.send_problem !== ""
        text: editor.zone.send_problem
        color: Theme.danger
        elide: Text.ElideRight
        font.pixelSize: Theme.smallFontSize + 1
    }

    // Earlier entries that continue what is being typed, just above the box.
    Popup {
        id: completions

        property var entries: []
        property int current: -1

        function move(step) {
            current = Math.max(-1, Math.min(entries.length - 1, current + step))
        }

        onEntriesChanged: current = -1
        parent: boxScroll
        y: -height - 4
        width: boxScroll.width
        padding: 4
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle {
            color: Theme.panel
            border.color: Theme.border
            radius: Theme.radius
        }
        contentItem: ListView {
            implicitHeight: Math.min(contentHeight, 160)
            clip: true
            model: completions.entries
            delegate: ItemDelegate {
                width: ListView.view.width
                height: 26
                highlighted: index === completions.current
                text: modelData.text
                font.family: myapp.mono_font
                onClicked: editor.zone.choose_record(editor.zone.send_records[modelData.index])
            }
        }
    }

    QtObject {
        id: fileTarget
        function file_selected(url, name) {
            editor.zone.send_file_path = url
            editor.zone.show_box()
        }
    }
}
