import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.impl 2.15

// The one prominent action of a panel: filled with the accent colour, or outlined in
// the danger colour while it stops something.
Button {
    id: button

    property bool danger: false
    property string tip

    hoverEnabled: true
    implicitHeight: Theme.controlHeight + 2
    leftPadding: 14
    rightPadding: 14
    icon.width: 14
    icon.height: 14
    icon.color: danger ? Theme.danger : Theme.accentText
    Accessible.name: text

    // A press puts the tip away until the pointer (or, from the keyboard, the focus)
    // leaves: the press usually changes what the button does, and the old tip would
    // be left standing.
    property bool tip_dismissed: false
    onPressedChanged: if (pressed) tip_dismissed = true
    onHoveredChanged: if (!hovered) tip_dismissed = false
    onActiveFocusChanged: if (!activeFocus && !hovered) tip_dismissed = false

    ToolTip.visible: tip.length > 0 && (hovered || visualFocus) && !tip_dismissed
    ToolTip.delay: 600
    ToolTip.text: tip

    background: Rectangle {
        radius: Theme.radius
        color: button.danger ? (button.pressed ? Theme.pressed : (button.hovered ? Theme.hover : "transparent"))
                             : (button.pressed ? Qt.darker(Theme.accent, 1.25)
                                               : (button.hovered ? Qt.lighter(Theme.accent, 1.12) : Theme.accent))
        border.color: button.danger ? Theme.danger : (button.visualFocus ? Theme.accentText : "transparent")
        border.width: button.visualFocus ? 2 : 1
        opacity: button.enabled ? 1 : 0.45
    }
    contentItem: IconLabel {
        spacing: 6
        icon: button.icon
        text: button.text
        font: button.font
        color: button.danger ? Theme.danger : Theme.accentText
    }
}
