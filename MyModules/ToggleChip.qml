import QtQuick 2.15
import QtQuick.Controls 2.15

// A checkable pill for display switches: filled with the accent colour when on.
AbstractButton {
    id: chip

    property string tip

    checkable: true
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 24
    implicitWidth: label.implicitWidth + 20
    Accessible.name: text

    ToolTip.visible: tip.length > 0 && (hovered || visualFocus)
    ToolTip.delay: 500
    ToolTip.text: tip

    background: Rectangle {
        radius: height / 2
        color: chip.checked ? Theme.accentSoft : (chip.hovered ? Theme.hover : "transparent")
        border.color: chip.visualFocus ? Theme.accent : (chip.checked ? Theme.accent : Theme.border)
    }
    contentItem: Text {
        id: label
        text: chip.text
        color: chip.checked ? Theme.text : Theme.textDim
        opacity: chip.enabled ? 1 : 0.4
        font.pixelSize: Theme.smallFontSize + 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
