import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/MyModules"

// Shown while the main document compiles; hides once the main window says it is ready.
Window {
    id: splash
    width: 420
    height: 240
    x: (Screen.width - width) / 2
    y: (Screen.height - height) / 2
    flags: Qt.SplashScreen | Qt.FramelessWindowHint
    color: Theme.titleBar
    visible: !myapp.initialized

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: Theme.border
    }
    Column {
        anchors.centerIn: parent
        spacing: 14

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            sourceSize: Qt.size(128, 128)
            source: "qrc:/content/icons/logo.svg"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "pexo+"
            color: Theme.text
            font.pixelSize: 26
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("正在加载…") + "  " + myapp.version()
            color: Theme.textDim
            font.pixelSize: Theme.smallFontSize + 1
        }
    }
}
