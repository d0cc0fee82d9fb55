import QtQuick 2.15
import QtQuick.Controls 2.15

// A small flat icon button for tool strips: reachable with Tab, shows its tip on hover
// and on keyboard focus, and greys out when disabled.
AbstractButton {
    id: button

    property url icon_source
    property string tip
    property color iconColor: Theme.text
    property color activeColor: Theme.accent
    property int iconSize: 16

    implicitWidth: Theme.controlHeight
    implicitHeight: Theme.controlHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: tip

    // A press puts the tip away until the pointer (or, from the keyboard, the focus)
    // leaves: what the button opens stays uncovered, and a tip whose text the press
    // changed is not left standing.
    property bool tip_dismissed: false
    onPressedChanged: if (pressed) tip_dismissed = true
    onHoveredChanged: if (!hovered) tip_dismissed = false
    onActiveFocusChanged: if (!activeFocus && !hovered) tip_dismissed = false

    ToolTip.visible: tip.length > 0 && (hovered || visualFocus) && !tip_dismissed
    ToolTip.delay: 500
    ToolTip.text: tip

    background: Rectangle {
        radius: Theme.radius
        color: button.pressed ? Theme.pressed : (button.hovered || button.checked ? Theme.hover : "transparent")
        border.color: button.visualFocus ? Theme.accent : "transparent"
    }
    contentItem: Item {
        TintedIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            source: button.icon_source
            opacity: button.enabled ? 1 : 0.35
            color: button.checked ? button.activeColor : button.iconColor
        }
    }
}
