import QtQuick 2.15
import QtQuick.Layouts 1.15

// A titled group of inputs on a slightly raised card.
ColumnLayout {
    id: section

    property alias title: caption.text
    default property alias content: body.data

    spacing: 6

    Text {
        id: caption
        color: Theme.textDim
        font.pixelSize: Theme.smallFontSize
        font.bold: true
        font.letterSpacing: 0.5
        Layout.leftMargin: 2
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 20
        radius: Theme.radius + 1
        color: Theme.panelAlt
        border.color: Theme.border

        ColumnLayout {
            id: body
            anchors.fill: parent
            anchors.margins: 10
            spacing: Theme.spacing
        }
    }
}
