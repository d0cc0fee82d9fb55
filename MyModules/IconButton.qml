import QtQuick 2.15
import QtQuick.Controls 2.15

// Flat square button with a tinted icon, used in title bars and tool strips.
AbstractButton {
    id: button
    property url icon_source
    property color hoverColor: Theme.hover
    property color iconColor: Theme.text
    property color hoverIconColor: iconColor
    property int iconSize: 16

    implicitWidth: 40
    implicitHeight: Theme.titleBarHeight
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    // A press puts the tip away until the pointer leaves, so it covers neither a menu
    // the button opens nor shows a text the press made stale.
    property bool tip_dismissed: false
    onPressedChanged: if (pressed) tip_dismissed = true
    onHoveredChanged: if (!hovered) tip_dismissed = false

    ToolTip.visible: hovered && ToolTip.text.length > 0 && !tip_dismissed
    ToolTip.delay: 600

    background: Rectangle {
        color: button.pressed ? Qt.darker(button.hoverColor, 1.15)
                              : (button.hovered || button.checked ? button.hoverColor : "transparent")
    }
    contentItem: Item {
        TintedIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            source: button.icon_source
            color: button.checked ? Theme.accent
                                  : (button.hovered ? button.hoverIconColor : button.iconColor)
        }
    }
}
