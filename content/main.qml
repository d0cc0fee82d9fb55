import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import mine.qt.MyWindow 1.0
import mine.qt.FileIO 1.0
import mine.qt.QMLFileDialog 1.0
import mine.qt.Clipboard 1.0
import mine.qt.Mouse 1.0
import mine.qt.MyTools 1.0
import MyModules 1.0

MyWindow {
    id: root

    width: 1440
    height: 900
    minimumWidth: 960
    minimumHeight: 600
    x: Math.max(0, (Screen.desktopAvailableWidth - width) / 2)
    y: Math.max(0, (Screen.desktopAvailableHeight - height) / 2)
    visible: true
    color: Theme.window
    title: "pexo+"

    // Shared by every document the window holds.
    FileIO { id: file_io }
    QMLFileDialog {
        id: fileDialog
        property var target: null
        onFile_url_changed: {
            if (target && target.file_selected)
                target.file_selected(file_url, file_name)
            target = null
        }
    }
    Clipboard { id: clipboard }
    Mouse {
        id: cpp_mouse
        cursorShape: Qt.ArrowCursor
        property var drag_target: null
    }
    MyTools { id: mytools }
    SysManager {
        id: sys_manager
        connected: leftPanel.link_panel.connected
        sending_cmd: leftPanel.command_panel.sending_cmd
        onConnect_hint: leftPanel.point_at_link()
    }

    Pane {
        id: frame
        anchors.fill: parent
        padding: 0
        font.family: myapp.general_font
        font.pixelSize: Theme.fontSize
        palette.window: Theme.panel
        palette.base: Theme.field
        palette.alternateBase: Theme.panelAlt
        palette.text: Theme.text
        palette.windowText: Theme.text
        palette.buttonText: Theme.text
        palette.button: Theme.hover
        palette.mid: Theme.border
        palette.dark: Theme.border
        palette.light: Theme.pressed
        palette.midlight: Theme.hover
        palette.highlight: Theme.accent
        palette.highlightedText: Theme.accentText
        palette.toolTipBase: Theme.titleBar
        palette.toolTipText: Theme.text
        background: Rectangle {
            color: Theme.window
            border.color: root.visibility === Window.Maximized ? "transparent" : Theme.border
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: root.visibility === Window.Maximized ? 0 : 1
            spacing: 0

            TitleBar {
                id: titleBar
                Layout.fillWidth: true
                window: root
                title: "pexo+"
                subtitle: qsTr("串口 / 网络调试与波形显示")
            }

            SplitView {
                id: mainSplit
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: Qt.Horizontal
                handle: Rectangle {
                    implicitWidth: 1
                    color: SplitHandle.hovered || SplitHandle.pressed ? Theme.accent : Theme.border
                }

                LeftPanel {
                    id: leftPanel
                    SplitView.preferredWidth: 310
                    SplitView.minimumWidth: 250
                    host: sys_manager
                    file_dialog: fileDialog
                }
                CenterArea {
                    SplitView.fillWidth: true
                    SplitView.minimumWidth: 400
                    host: sys_manager
                    file_dialog: fileDialog
                }
                ChannelPanel {
                    SplitView.preferredWidth: 270
                    SplitView.minimumWidth: 200
                }
            }

            StatusStrip {
                Layout.fillWidth: true
                connected: leftPanel.link_panel.connected
                link_type: leftPanel.link_panel.link_type
                protocal: leftPanel.link_panel.protocal
            }
        }
    }

    Component.onCompleted: {
        // Long tips (engine descriptions) wrap instead of running across the screen.
        var tip = frame.ToolTip.toolTip
        tip.width = Qt.binding(function () { return Math.min(tip.implicitWidth, 460) })
        myapp.initialized = true
    }
}
