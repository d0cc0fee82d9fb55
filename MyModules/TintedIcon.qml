import QtQuick 2.15
import QtGraphicalEffects 1.15

// A single-colour SVG icon drawn in the colour the theme asks for.
Item {
    id: icon
    property alias source: image.source
    property color color: Theme.text
    implicitWidth: 16
    implicitHeight: 16

    Image {
        id: image
        anchors.fill: parent
        sourceSize: Qt.size(width * 2, height * 2)
        smooth: true
        visible: false
    }
    ColorOverlay {
        anchors.fill: image
        source: image
        color: icon.color
    }
}
