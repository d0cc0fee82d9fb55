import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A modal message in the middle of the window: show(text) informs, ask(text, action)
// runs `action` only when the user confirms.
Popup {
    id: box

    property alias text: message.text
    property bool asking: false
    property var action: null

    function show(msg) {
        text = msg
        asking = false
        action = null
        open()
    }

    function ask(msg, on_yes) {
        text = msg
        asking = true
        action = on_yes
        open()
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Math.min(440, parent ? parent.width - 40 : 440)
    modal: true
    focus: true
    padding: 18
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        color: Theme.panel
        border.color: Theme.border
        radius: Theme.radius + 2
    }
    Overlay.modal: Rectangle { color: "#80000000" }

    contentItem: ColumnLayout {
        spacing: 16

        Label {
            id: message
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: Theme.text
            font.pixelSize: Theme.fontSize
            lineHeight: 1.2
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.spacing

            Button {
                text: qsTr("取消")
                visible: box.asking
                onClicked: box.close()
            }
            Button {
                id: okButton
                text: qsTr("确定")
                highlighted: true
                focus: true
                onClicked: {
                    var todo = box.asking ? box.action : null
                    box.close()
                    if (todo)
                        todo()
                }
            }
        }
    }
    onOpened: okButton.forceActiveFocus()
}
