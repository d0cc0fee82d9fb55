import QtQuick 2.15

// Caption strip at the top of a panel.
Rectangle {
    property alias text: label.text
    implicitHeight: 30
    color: Theme.panelAlt

    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.textDim
        font.pixelSize: Theme.smallFontSize
        font.bold: true
        font.letterSpacing: 0.6
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }
}
