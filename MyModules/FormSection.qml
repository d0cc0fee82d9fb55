import QtQuick 2.15
import QtQuick.Controls 2.15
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
    // A control sizes itself from its content in C++: a height bound to the content's
    // in QML loops when a language switch re-reads every binding.
    Pane {
        Layout.fillWidth: true
        padding: 10
        background: Rectangle {
            radius: Theme.radius + 1
            color: Theme.panelAlt
            border.color: Theme.border
        }
        contentItem: ColumnLayout {
            id: body
            spacing: Theme.spacing
        }
    }
}
