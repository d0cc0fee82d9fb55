import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Tabs of the link and protocol panel, the command panel, the widgets panel and the
// automatic replies.
Rectangle {
    id: panel

    property var host: null
    property var file_dialog: null
    property var widget_host: null
    property Item drag_layer: null
    readonly property alias link_panel: linkPanel
    readonly property alias command_panel: commandPanel
    readonly property alias widgets_panel: widgetsPanel
    readonly property alias reply_panel: replyPanel
    property alias current_tab: tabs.currentIndex
    // Shown in a window of its own instead of beside the dashboards.
    property bool detached: false

    signal detach_toggled()

    function get_ctx() {
        return { link: linkPanel.get_ctx(), current_tab: tabs.currentIndex, width: panel.width,
                 replies: replyPanel.get_ctx() }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        linkPanel.set_ctx(ctx.link)
        if (typeof ctx.current_tab === "number" && ctx.current_tab >= 0 && ctx.current_tab < 4)
            tabs.currentIndex = ctx.current_tab
        if (ctx.replies !== undefined)
            replyPanel.set_ctx(ctx.replies)
        if (typeof ctx.width === "number" && ctx.width > 0)
            panel.SplitView.preferredWidth = ctx.width
    }

    // Brings the link panel forward and points at its open button.
    function point_at_link() {
        tabs.currentIndex = 0
        linkPanel.point_at_open()
    }

    color: Theme.panel

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            TabBar {
                id: tabs
                Layout.fillWidth: true
                // Icons only when every tab has room for its icon and its whole label,
                // so the tabs look alike.
                readonly property bool show_icons: count > 0 && wanted_width(true) <= width
                // Each tab is as wide as its label (and icon) asks, plus an even share of
                // the room left, so a long label such as "Commands" is not elided beside
                // short ones with room to spare. Only when even that does not fit are
                // all of them narrowed alike, and a label elided.
                readonly property real natural_sum: wanted_width(show_icons)

                function wanted_width(with_icons) {
                    var sum = 0
                    for (var i = 0; i < count; ++i) {
                        var tab = itemAt(i)
                        if (tab)
                            sum += with_icons ? tab.full_width : tab.label_width
                    }
                    return sum
                }
                background: Rectangle { color: Theme.panelAlt }

                Repeater {
                    model: [
                        { text: qsTr("连接"), icon: "qrc:/content/icons/link.svg" },
                        { text: qsTr("命令"), icon: "qrc:/content/icons/commands.svg" },
                        { text: qsTr("控件"), icon: "qrc:/content/icons/widgets.svg" },
                        { text: qsTr("回复"), icon: "qrc:/content/icons/reply.svg" }
                    ]
                    delegate: TabButton {
                        id: tab
                        objectName: "tab" + index
                        implicitHeight: 40
                        leftPadding: 6
                        rightPadding: 6
                        readonly property real full_width: leftPadding + rightPadding + contentItem.implicitWidth
                        readonly property real label_width: leftPadding + rightPadding + tabLabel.implicitWidth
                        width: {
                            var natural = tabs.show_icons ? full_width : label_width
                            if (tabs.natural_sum <= 0)
                                return tabs.width / Math.max(1, tabs.count)
                            if (tabs.natural_sum <= tabs.width)
                                return natural + (tabs.width - tabs.natural_sum) / tabs.count
                            return tabs.width * natural / tabs.natural_sum
                        }
                        // The label stays within its own tab: in a narrow panel the icons
                        // go first, then a label is elided.
                        contentItem: Item {
                            clip: true
                            implicitWidth: tabIcon.width + tabRow.spacing + tabLabel.implicitWidth
                            Row {
                                id: tabRow
                                spacing: 6
                                anchors.centerIn: parent
                                TintedIcon {
                                    id: tabIcon
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: tabs.show_icons
                                    source: modelData.icon
                                    color: tab.checked ? Theme.accent : Theme.textDim
                                }
                                Text {
                                    id: tabLabel
                                    objectName: "tabLabel"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, tab.availableWidth - (tabIcon.visible
                                                                                         ? tabIcon.width + tabRow.spacing : 0))
                                    text: modelData.text
                                    elide: Text.ElideRight
                                    color: tab.checked ? Theme.text : Theme.textDim
                                    font.pixelSize: Theme.fontSize
                                }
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
            ToolIconButton {
                objectName: "detachButton"
                Layout.preferredHeight: tabs.height
                icon_source: "qrc:/content/icons/open.svg"
                tip: panel.detached ? qsTr("放回主窗口") : qsTr("分离为独立窗口")
                onClicked: panel.detach_toggled()
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            LinkPanel {
                id: linkPanel
                objectName: "linkPanel"
                file_dialog: panel.file_dialog
            }
            CommandPanel {
                id: commandPanel
                objectName: "commandPanel"
                host: panel.host
                file_dialog: panel.file_dialog
            }
            WidgetsPanel {
                id: widgetsPanel
                objectName: "widgetsPanel"
                widget_host: panel.widget_host
                drag_layer: panel.drag_layer
            }
            ReplyPanel {
                id: replyPanel
                objectName: "replyPanel"
                file_dialog: panel.file_dialog
            }
        }
    }
}
