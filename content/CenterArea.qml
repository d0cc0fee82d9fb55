import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Dashboards above, the receive and send zone below.
SplitView {
    id: center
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

            EmptyState {
                Layout.fillWidth: true
                Layout.fillHeight: true
                icon_source: "qrc:/content/icons/wave.svg"
                title: qsTr("此仪表盘还没有图表")
                hint: qsTr("从控件面板添加波形图或其他控件；收到的数据按通道实时绘制。")
            }
        }
    }

    Rectangle {
        SplitView.preferredHeight: 280
        SplitView.minimumHeight: 140
        color: Theme.panel

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            PanelHeader {
                Layout.fillWidth: true
                text: qsTr("接收区")
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: Theme.field

                Text {
                    anchors.fill: parent
                    anchors.margins: 10
                    text: qsTr("打开连接后，收到和发出的数据显示在这里。")
                    color: Theme.textDim
                    font.family: myapp.mono_font
                    font.pixelSize: Theme.fontSize
                    wrapMode: Text.WordWrap
                }
            }
            Rectangle {
                Layout.fillWidth: true
                height: 1
                color: Theme.border
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                spacing: 8

                TextField {
                    id: sendField
                    Layout.fillWidth: true
                    placeholderText: qsTr("输入要发送的文本")
                    font.family: myapp.mono_font
                    selectByMouse: true
                }
                Button {
                    text: qsTr("发送")
                    enabled: false
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("请先打开连接")
                }
            }
        }
    }
}
