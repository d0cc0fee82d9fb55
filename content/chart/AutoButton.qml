import QtQuick 2.15
import QtQuick.Controls 2.15
import MyModules 1.0

// The automatic-fit button of a chart: while `locked` the value range follows the data
// after every frame, centred (`lock_mode` 1) or filling the height (2). A right click
// chooses the mode.
ToggleChip {
    id: button

    property alias locked: button.checked
    property int lock_mode: 2

    text: lock_mode === 1 ? qsTr("自动居中") : qsTr("自动填充")
    checked: true
    opacity: hovered || !checked ? 1 : 0.6

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: modeMenu.popup()
    }

    Menu {
        id: modeMenu
        MenuItem {
            text: qsTr("自动居中")
            onTriggered: {
                button.lock_mode = 1
                button.locked = true
            }
        }
        MenuItem {
            text: qsTr("自动填充")
            onTriggered: {
                button.lock_mode = 2
                button.locked = true
            }
        }
    }
}
