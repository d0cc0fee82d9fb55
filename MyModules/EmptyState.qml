import QtQuick 2.15

// Centred icon, title and hint shown where a panel has nothing to show yet.
Item {
    property alias icon_source: icon.source
    property alias title: titleText.text
    property alias hint: hintText.text

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        spacing: 10

        TintedIcon {
            id: icon
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            color: Theme.border
            visible: source != ""
        }
        Text {
            id: titleText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.text
            font.pixelSize: Theme.fontSize + 1
            wrapMode: Text.WordWrap
        }
        Text {
            id: hintText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textDim
            font.pixelSize: Theme.smallFontSize + 1
            wrapMode: Text.WordWrap
            lineHeight: 1.2
        }
    }
}
