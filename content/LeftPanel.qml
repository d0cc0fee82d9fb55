import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Tabs of the link and protocol panel, the command panel and the widgets panel.
Rectangle {
    id: panel
    color: Theme.panel

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            Layout.fillWidth: true
            background: Rectangle { color: Theme.panelAlt }

            Repeater {
                model: [
                    { text: qsTr("连接"), icon: "qrc:/content/icons/link.svg" },
                    { text: qsTr("命令"), icon: "qrc:/content/icons/commands.svg" },
                    { text: qsTr("控件"), icon: "qrc:/content/icons/widgets.svg" }
                ]
                delegate: TabButton {
                    id: tab
                    implicitHeight: 40
                    contentItem: Row {
                        spacing: 6
                        anchors.centerIn: parent
                        TintedIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            source: modelData.icon
                            color: tab.checked ? Theme.accent : Theme.textDim
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.text
                            color: tab.checked ? Theme.text : Theme.textDim
                            font.pixelSize: Theme.fontSize
                        }
                    }
                    background: Rectangle {
                        color: tab.checked ? Theme.panel : (tab.hovered ? Theme.hover : Theme.panelAlt)
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            color: tab.checked ? Theme.accent : "transparent"
                        }
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            EmptyState {
                icon_source: "qrc:/content/icons/link.svg"
                title: qsTr("协议与连接")
                hint: qsTr("选择协议引擎和连接类型（串口、UDP、TCP 客户端、TCP 服务端或 Demo 数据），设置参数后打开连接。")
            }
            EmptyState {
                icon_source: "qrc:/content/icons/commands.svg"
                title: qsTr("命令列表为空")
                hint: qsTr("在这里整理常用命令和命令组，一键发送或按周期循环发送。")
            }
            EmptyState {
                icon_source: "qrc:/content/icons/widgets.svg"
                title: qsTr("没有可用的控件")
                hint: qsTr("控件插件放在程序目录的 plugins/widgets 文件夹中。")
            }
        }
    }
}
