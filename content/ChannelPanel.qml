import QtQuick 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Per-channel name, colour, scale, offset, shift, decimals and visibility.
Rectangle {
    color: Theme.panel

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PanelHeader {
            Layout.fillWidth: true
            text: qsTr("通道设置")
        }
        EmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            title: qsTr("还没有通道")
            hint: qsTr("打开连接并收到数据后，这里会列出每个通道。")
        }
    }
}
