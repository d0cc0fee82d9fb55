import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "qrc:/content/logic/placement.js" as Placement

// A tab view of dashboards: the main window's, or one of a detached window. Its
// context is a "tabview" payload: the window's geometry (given by the owner), the
// current and last tab, the file it came from and the tabs.
Rectangle {
    id: view

    property var host: null
    property var tab_items: []
    property int lastIndex: 0
    property string file_url: ""
    readonly property int currentIndex: bar.currentIndex
    readonly property var current_tab: currentIndex >= 0 && currentIndex < tab_items.length ? tab_items[currentIndex] : null
    // Whether the shown tab holds a waveform chart, which the range strip serves.
    readonly property bool shows_chart: current_tab ? current_tab.chart_count > 0 : false
    property bool locked: false

    signal open_requested()
    signal save_requested(string type)

    // Every window that holds a dashboard clears to this colour already; filling it
    // again would cost a pass over the whole area each frame on a software renderer.
    color: "transparent"

    function add_tab(name) {
        var tab = tabComponent.createObject(stack, { name: name || "", number: tab_items.length + 1, host: host })
        tab_items = tab_items.concat([tab])
        bar.currentIndex = tab_items.length - 1
        return tab
    }

    // A widget from the catalogue, at the first free place of the current tab (a new
    // tab when there is none).
    function add_widget(entry) {
        var tab = current_tab || add_tab("")
        var rects = tab.widgets().map(function (w) { return { x: w.x, y: w.y, w: w.width, h: w.height } })
        var widget = tab.add_widget(entry.path, entry.type, 0, 0)
        if (!widget)
            return null
        var spot = Placement.freeSpot(rects, widget.width, widget.height, tab.width, tab.height, 12)
        widget.abs_x = spot.x
        widget.abs_y = spot.y
        return widget
    }

    function remove_tab(index) {
        if (index < 0 || index >= tab_items.length)
            return
        var tab = tab_items[index]
        var rest = tab_items.slice()
        rest.splice(index, 1)
        tab_items = rest
        tab.close()
        bar.currentIndex = Math.min(index, tab_items.length - 1)
    }

    function clear() {
        var old = tab_items
        tab_items = []
        for (var i = 0; i < old.length; ++i)
            old[i].close()
    }

    function is_empty() {
        for (var i = 0; i < tab_items.length; ++i) {
            if (tab_items[i].widgets().length > 0)
                return false
        }
        return true
    }

    function set_current(index) {
        if (index >= 0 && index < tab_items.length)
            bar.currentIndex = index
    }

    function get_ctx() {
        return {
            currentIndex: currentIndex,
            lastIndex: lastIndex,
            file_url: file_url,
            tabs: tab_items.map(function (t) { return t.get_ctx() })
        }
    }

    // Adds the payload's tabs after the current ones, then restores the indices.
    function load_tabs(payload) {
        if (!payload || typeof payload !== "object")
            return
        var tabs = Array.isArray(payload.tabs) ? payload.tabs : []
        for (var i = 0; i < tabs.length; ++i)
            add_tab("").set_ctx(tabs[i])
        if (typeof payload.lastIndex === "number")
            lastIndex = payload.lastIndex
        if (typeof payload.file_url === "string")
            file_url = payload.file_url
        if (typeof payload.currentIndex === "number")
            set_current(payload.currentIndex)
    }

    function add_tab_from(payload) {
        add_tab("").set_ctx(payload)
    }

    onCurrentIndexChanged: {
        if (currentIndex >= 0)
            lastIndex = currentIndex
    }

    Component {
        id: tabComponent
        DashboardTab {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 34
            color: Theme.panelAlt

            RowLayout {
                anchors.fill: parent
                spacing: 2

                TabBar {
                    id: bar
                    Layout.alignment: Qt.AlignBottom
                    background: null
                    Repeater {
                        model: view.tab_items
                        TabButton {
                            id: tabButton
                            objectName: "tabButton" + index
                            text: modelData.title
                            width: implicitWidth + 24
                            implicitHeight: 30
                            contentItem: Text {
                                text: tabButton.text
                                color: tabButton.checked ? Theme.text : Theme.textDim
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.pixelSize: Theme.fontSize
                            }
                            background: Rectangle {
                                color: tabButton.checked ? Theme.window : "transparent"
                                radius: Theme.radius
                                Rectangle {
                                    anchors.top: parent.top
                                    width: parent.width
                                    height: 2
                                    color: tabButton.checked ? Theme.accent : "transparent"
                                }
                            }
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                onTapped: {
                                    tabMenu.tab_index = index
                                    tabMenu.popup()
                                }
                            }
                        }
                    }
                }
                ToolIconButton {
                    objectName: "addTab"
                    icon_source: "qrc:/content/icons/plus.svg"
                    tip: qsTr("新建标签")
                    onClicked: view.add_tab("")
                }
                Item { Layout.fillWidth: true }
                ToolIconButton {
                    icon_source: "qrc:/content/icons/pin.svg"
                    tip: view.locked ? qsTr("解锁布局") : qsTr("锁定布局")
                    checkable: true
                    checked: view.locked
                    onToggled: view.locked = checked
                }
                ToolIconButton {
                    icon_source: "qrc:/content/icons/more.svg"
                    tip: qsTr("标签菜单")
                    onClicked: viewMenu.popup()
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.border
            }
        }

        StackLayout {
            id: stack
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: bar.currentIndex
        }
    }

    EmptyState {
        anchors.centerIn: parent
        visible: view.tab_items.length === 0
        icon_source: "qrc:/content/icons/widgets.svg"
        title: qsTr("没有标签")
        hint: qsTr("点击 + 新建一个标签，再从控件面板把控件拖进来。")
    }

    Menu {
        id: tabMenu
        property int tab_index: -1
        MenuItem {
            text: qsTr("重命名")
            onTriggered: {
                renameDialog.tab_index = tabMenu.tab_index
                renameField.text = view.tab_items[tabMenu.tab_index].title
                renameDialog.open()
            }
        }
        MenuItem {
            objectName: "closeTab"
            text: qsTr("关闭标签")
            onTriggered: view.remove_tab(tabMenu.tab_index)
        }
    }

    Menu {
        id: viewMenu
        MenuItem {
            text: qsTr("打开配置文件…")
            onTriggered: view.open_requested()
        }
        MenuItem {
            text: qsTr("保存当前标签…")
            enabled: view.current_tab !== null
            onTriggered: view.save_requested("tab")
        }
        MenuItem {
            text: qsTr("保存本窗口的标签…")
            onTriggered: view.save_requested("tabview")
        }
        MenuItem {
            text: qsTr("保存所有窗口及标签…")
            onTriggered: view.save_requested("tabviews")
        }
    }

    Popup {
        id: renameDialog
        property int tab_index: -1
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 3) : 0
        modal: true
        focus: true
        padding: 14
        background: Rectangle {
            color: Theme.panel
            border.color: Theme.border
            radius: Theme.radius
        }
        contentItem: RowLayout {
            spacing: Theme.spacing
            TextField {
                id: renameField
                Layout.preferredWidth: 220
                selectByMouse: true
                onAccepted: renameButton.clicked()
            }
            ActionButton {
                id: renameButton
                text: qsTr("确定")
                onClicked: {
                    var tab = view.tab_items[renameDialog.tab_index]
                    if (tab && renameField.text.length > 0)
                        tab.name = renameField.text
                    renameDialog.close()
                }
            }
        }
    }
}
