import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Dashboards above, the receive and send zone below.
SplitView {
    id: center

    property var host: null
    property var file_dialog: null
    readonly property alias zone: zone

    orientation: Qt.Vertical
    handle: Rectangle {
        implicitHeight: 1
        color: SplitHandle.hovered || SplitHandle.pressed ? Theme.accent : Theme.border
    }

    Rectangle {
        SplitView.fillHeight: true
        SplitView.minimumHeight: 200
        color: Theme.window

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 34
                color: Theme.panelAlt

                TabBar {
                    id: dashboardTabs
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    background: null
                    TabButton {
                        id: firstTab
                        text: qsTr("仪表盘 1")
                        width: implicitWidth + 24
                        implicitHeight: 30
                        contentItem: Text {
                            text: firstTab.text
                            color: firstTab.checked ? Theme.text : Theme.textDim
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: Theme.fontSize
                        }
                        background: Rectangle {
                            color: firstTab.checked ? Theme.window : "transparent"
                            radius: Theme.radius
                            Rectangle {
                                anchors.top: parent.top
                                width: parent.width
                                height: 2
                                color: firstTab.checked ? Theme.accent : "transparent"
                            }
                        }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.border
                }
            }

            WaveChart {
                objectName: "waveChart"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    ReceiveSendZone {
        id: zone
        SplitView.preferredHeight: 330
        SplitView.minimumHeight: 200
        host: center.host
        file_dialog: center.file_dialog
    }
}
