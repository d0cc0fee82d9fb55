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
import mine.qt.ThreeTools 1.0
import MyModules 1.0
import "logic/contextdoc.js" as ContextDoc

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
    ThreeTools { id: three_tools }
    SysManager {
        id: sys_manager
        connected: leftPanel.link_panel.connected
        sending_cmd: leftPanel.command_panel.sending_cmd
        lock_source: centerArea.dashboard
        settings_obj: channelPanel
        cmds_obj: leftPanel.command_panel
        file_reader: file_io
        three_tools: three_tools
        color_bar: centerArea.color_bar
        color_dialog: color_dialog
        themes_obj: theme_funcs
        bgProperties: Theme.bgProperties
        onConnect_hint: leftPanel.point_at_link()
    }
    WidgetHost { id: widget_host }
    ThemeManager { id: theme_funcs }
    SettingsWindow {
        id: g_settings
        main_window: root
        theme_funcs: theme_funcs
        connected: leftPanel.link_panel.connected
        alert_panel: alert_panel
    }
    MessageBox { id: confirmBox }
    ColorPickerPopup { id: color_dialog }

    // Sections of the "config" document, by the names it stores them under.
    readonly property var ref_text_buffer: datahub_global.text_buffer
    readonly property var ref_datahub_global: datahub_global
    readonly property var ref_wave_view: frame
    readonly property var ref_theme_funcs: theme_funcs
    readonly property var ref_g_settings: g_settings
    // The left panel's open tab.
    property alias menu_state: leftPanel.current_tab
    // The detached dashboard windows; start-up has finished restoring.
    readonly property alias detached_windows: windows.list
    readonly property alias restored: session.restored
    // Background pictures the user keeps in the data folder.
    property var bg_pictures: []

    function alert(text) {
        alert_panel.show_alert(text)
    }

    function get_ctx() {
        return { x: root.x, y: root.y, width: root.width, height: root.height, maximized: root.visibility === Window.Maximized }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        if (typeof ctx.width === "number" && ctx.width >= root.minimumWidth)
            root.width = ctx.width
        if (typeof ctx.height === "number" && ctx.height >= root.minimumHeight)
            root.height = ctx.height
        if (typeof ctx.x === "number")
            root.x = ctx.x
        if (typeof ctx.y === "number")
            root.y = ctx.y
        if (ctx.maximized === true)
            root.showMaximized()
    }

    function open_dropped(url) {
        documents.open_dropped(url)
    }

    function add_widget(entry) {
        centerArea.dashboard.add_widget(entry)
    }

    function list_pictures() {
        var folder = myapp.config_dir_path() + "/datas/pictures"
        bg_pictures = file_io.filesInDirectory(folder).filter(function (name) {
            var parts = name.split(".")
            return parts.length > 1 && ["gif", "jpg", "png"].indexOf(parts[1].toLowerCase()) >= 0
        }).map(function (name) { return folder + "/" + name })
    }

    SessionStore {
        id: session
        window: root
        windows: windows
        command_panel: leftPanel.command_panel
        channel_panel: channelPanel
        widget_host: widget_host
        file_io: file_io
        alert_panel: alert_panel
        busy: busy
    }
    DashboardWindows {
        id: windows
        main_dashboard: centerArea.dashboard
        main_window: root
        widget_host: widget_host
        onOpen_requested: function (view) { documents.ask_open(view) }
        onSave_requested: function (view, type) { documents.save_dashboard(view, type) }
    }
    DocumentFiles {
        id: documents
        window: root
        session: session
        windows: windows
        file_dialog: fileDialog
        file_io: file_io
        confirm_box: confirmBox
    }
    LeftPanelWindow {
        id: leftWindow
        split: mainSplit
        panel: leftPanel
    }

    Pane {
        id: frame

        property bool locked: centerArea.dashboard.locked
        property bool bgVisible: false
        readonly property var ref_main_split_view: mainSplit
        readonly property var ref_center_split_view: centerArea
        readonly property var ref_tx_rx_zone: centerArea.zone
        readonly property var ref_left_panel: leftPanel
        readonly property var ref_settingsPanel: channelPanel
        readonly property var ref_color_bar: centerArea.color_bar

        function get_ctx() {
            return {
                ".": { locked: locked, bgVisible: bgVisible },
                "main_split_view": { ctx: mainSplit.get_ctx() },
                "center_split_view": { ctx: centerArea.get_ctx() },
                "tx_rx_zone": { ctx: centerArea.zone.get_ctx() },
                "left_panel": { ctx: leftPanel.get_ctx() },
                "settingsPanel": { ctx: channelPanel.get_ctx() },
                "color_bar": { ctx: centerArea.color_bar.get_ctx() }
            }
        }

        function set_ctx(ctx) {
            ContextDoc.apply(frame, ctx)
            centerArea.dashboard.locked = locked
        }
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
        // The window clears to the same colour, and the panels cover nearly all of
        // it: only the edge is drawn, not a second fill of the whole window.
        background: Rectangle {
            color: "transparent"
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
                connected: leftPanel.link_panel.connected
                onLanguage_refused: root.alert(qsTr("请先关闭连接，再切换语言。"))
                onSettings_requested: {
                    if (!g_settings.visible) {
                        g_settings.x = root.x + Math.max(0, (root.width - g_settings.width) / 2)
                        g_settings.y = root.y + Math.max(0, (root.height - g_settings.height) / 3)
                    }
                    g_settings.show()
                    g_settings.raise()
                    g_settings.requestActivate()
                }
                subtitle: qsTr("串口 / 网络调试与波形显示")
            }

            SplitView {
                id: mainSplit
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: Qt.Horizontal

                function get_ctx() {
                    return { right_width: channelPanel.width }
                }
                function set_ctx(ctx) {
                    if (ctx && typeof ctx.right_width === "number" && ctx.right_width > 0)
                        channelPanel.SplitView.preferredWidth = ctx.right_width
                }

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
                    widget_host: widget_host
                    drag_layer: frame
                    widgets_panel.onAdd_requested: function (entry) { root.add_widget(entry) }
                    onDetach_toggled: leftPanel.detached ? leftWindow.attach() : leftWindow.detach()
                }
                CenterArea {
                    id: centerArea
                    SplitView.fillWidth: true
                    SplitView.minimumWidth: 400
                    host: sys_manager
                    widget_host: widget_host
                    file_dialog: fileDialog
                    dashboard.onOpen_requested: documents.ask_open(centerArea.dashboard)
                    dashboard.onSave_requested: function (type) { documents.save_dashboard(centerArea.dashboard, type) }
                }
                ChannelPanel {
                    id: channelPanel
                    objectName: "channelPanel"
                    SplitView.preferredWidth: 270
                    SplitView.minimumWidth: 200
                }
            }

            StatusStrip {
                Layout.fillWidth: true
                connected: leftPanel.link_panel.connected
                reconnecting: leftPanel.link_panel.reconnecting
                link_type: leftPanel.link_panel.link_type
                protocal: leftPanel.link_panel.protocal
            }
        }
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: function (drop) {
            for (var i = 0; i < drop.urls.length; ++i)
                root.open_dropped(drop.urls[i])
            drop.accept(Qt.CopyAction)
        }
    }

    AlertPanel {
        id: alert_panel
        objectName: "alertPanel"
        anchors.fill: parent
        z: 90
    }

    BusyIndicator {
        id: busy
        anchors.centerIn: parent
        running: false
        z: 100
    }

    onClosing: {
        session.auto_save()
        if (leftPanel.link_panel.connected)
            leftPanel.link_panel.open_or_close()
        windows.close_all()
        leftWindow.close()
        g_settings.close()
        alert_panel.close_all()
        color_dialog.close()
        confirmBox.close()
    }

    Component.onCompleted: {
        // Long tips (engine descriptions) wrap instead of running across the screen.
        var tip = frame.ToolTip.toolTip
        tip.width = Qt.binding(function () { return Math.min(tip.implicitWidth, 460) })
        myapp.initialized = true
        session.restore()
    }
}
