import QtQuick 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Link state on the left, program version on the right.
Rectangle {
    property bool connected: false
    // The link dropped and is being opened again; it still counts as connected.
    property bool reconnecting: false
    property string link_type
    property string protocal

    implicitHeight: 24
    color: Theme.titleBar

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: reconnecting ? Theme.warn : connected ? Theme.ok : Theme.textDim
        }
        Text {
            objectName: "statusLinkState"
            text: reconnecting ? qsTr("重连中…") + " · " + link_type
                               : connected ? qsTr("已连接") + " · " + link_type : qsTr("未连接")
            color: reconnecting ? Theme.warn : connected ? Theme.text : Theme.textDim
            font.pixelSize: Theme.smallFontSize
        }
        Text {
            visible: protocal !== ""
            text: qsTr("协议") + ": " + protocal
            color: Theme.textDim
            font.pixelSize: Theme.smallFontSize
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "versionText"
            text: qsTr("版本") + " " + myapp.version() + "  ·  Qt " + myapp.qt_runtime_version()
            color: Theme.textDim
            font.pixelSize: Theme.smallFontSize
        }
    }
}
