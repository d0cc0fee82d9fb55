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
    property var detached_windows: []
    property bool restored: false
    // Background pictures the user keeps in the data folder.
    property var bg_pictures: []

    function alert(text) {
        alert_panel.show_alert(text)
    }

    function config_path(name) {
        return myapp.get_config_file("context", name, false)
    }

    function record_path() {
        return myapp.get_config_file("..", "pexo+.datas.csv", false)
    }

    // The parsed document when it may be loaded as `type`; null after the alert that
    // says why not, or silently when the text is empty or does not parse.
    function checked_document(text, type, path) {
        return valid_document(ContextDoc.parse(text), type, path)
    }

    // `doc` when it may be loaded as `type`; null after the alert that says why not.
    function valid_document(doc, type, path) {
        if (!doc)
            return null
        var reason = ContextDoc.check(doc, type, myapp.vnumber(), myapp.minimum_vnumber())
        if (reason !== "") {
            alert(ContextDoc.problemText(reason, doc, type, path, myapp.vnumber(), myapp.minimum_vnumber()))
            return null
        }
        return doc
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

    function config_ctx() {
        var hub = datahub_global
        var tb = datahub_global.text_buffer
        return {
            ".": { samples: root.samples, ctx: get_ctx(), menu_state: menu_state },
            "text_buffer": { encoder: tb.encoder, list_size: tb.list_size },
            "datahub_global": { fps: hub.fps, use_instance: hub.use_instance, timeout_ms: hub.timeout_ms,
                                global_decimal: hub.global_decimal },
            "theme_funcs": { ctx: theme_funcs.get_ctx() },
            "g_settings": { ctx: g_settings.get_ctx() },
            "wave_view": { ctx: frame.get_ctx() }
        }
    }

    function tabviews_ctx() {
        var main_view = centerArea.dashboard.get_ctx()
        main_view.window = get_ctx()
        var out = [main_view]
        for (var i = 0; i < detached_windows.length; ++i)
            out.push(detached_windows[i].get_ctx())
        return out
    }

    function open_window(payload) {
        var win = detachedComponent.createObject(null, { widget_host: widget_host })
        detached_windows = detached_windows.concat([win])
        if (payload) {
            win.set_window_ctx(payload.window)
            win.dashboard.load_tabs(payload)
        }
        win.show()
        win.raise()
        return win
    }

    function close_windows() {
        var list = detached_windows
        detached_windows = []
        // Hidden at once, destroyed later: a window still shown when the main window
        // closes keeps the program from quitting, and its later destruction does not.
        for (var i = 0; i < list.length; ++i) {
            list[i].hide()
            list[i].discard()
        }
    }

    // Element 0 is the main tab view, each further one a detached window.
    function load_tabviews(list) {
        if (!Array.isArray(list))
            return
        for (var i = 0; i < list.length; ++i) {
            if (!list[i] || typeof list[i] !== "object")
                continue
            if (i === 0)
                centerArea.dashboard.load_tabs(list[i])
            else
                open_window(list[i])
        }
    }

    function document_text(type, ctx) {
        return JSON.stringify(ContextDoc.envelope(type, myapp.vnumber(), ctx), null, 1)
    }

    function write_document(path, type, ctx) {
        return file_io.write(path, document_text(type, ctx))
    }

    // The document `type` of `dashboard` (or of every window for "tabviews").
    function dashboard_document(dashboard, type) {
        if (type === "tab")
            return dashboard.current_tab ? dashboard.current_tab.get_ctx() : null
        if (type === "tabview")
            return dashboard.get_ctx()
        return tabviews_ctx()
    }

    function save_dashboard(dashboard, type) {
        var ctx = dashboard_document(dashboard, type)
        if (!ctx)
            return
        saveTarget.dashboard = dashboard
        saveTarget.type = type
        var filter = type === "tabviews" ? "tabviews (*.tabviews.json)"
                                         : "tab tabview tabviews (*.tab.json *.tabview.json *.tabviews.json)"
        fileDialog.target = saveTarget
        fileDialog.open(qsTr("保存配置文件"), myapp.context_dir_path() + "/untitled." + type + ".json", filter, true, false)
    }

    function ask_open(dashboard) {
        openTarget.dashboard = dashboard
        fileDialog.target = openTarget
        fileDialog.open(qsTr("打开配置文件"), myapp.context_dir_path(),
                        "tab tabview tabviews (*.tab.json *.tabview.json *.tabviews.json)", false, false)
    }

    // A document opened by hand: its own type decides what it becomes, after the user
    // agrees.
    function open_document(path, dashboard) {
        var doc = ContextDoc.parse(file_io.read(path))
        if (!doc)
            return
        var type = ["tab", "tabview", "tabviews"].indexOf(doc.type) >= 0 ? doc.type : "tabviews"
        doc = valid_document(doc, type, path)
        if (!doc)
            return
        var view = dashboard || centerArea.dashboard
        if (type === "tab") {
            confirmBox.ask(path + qsTr("\n\n是一个标签配置文件，\n即将在当前窗口加入新标签，\n是否继续?"),
                           function () { view.add_tab_from(doc.ctx) })
        } else if (type === "tabview" && view.is_empty()) {
            confirmBox.ask(path + qsTr("\n\n是一个窗口配置文件，即将把文件内记录的标签，\n载入此空白窗口，\n是否继续?"),
                           function () {
                               view.clear()
                               view.load_tabs(doc.ctx)
                           })
        } else if (type === "tabview") {
            confirmBox.ask(path + qsTr("\n\n是一个窗口配置文件，即将打开一个新窗口，\n把文件内记录的标签载入，\n是否继续?"),
                           function () { open_window(doc.ctx) })
        } else {
            confirmBox.ask(path + qsTr("\n\n是一个记录所有控件窗口及标签的配置文件，\n载入前会先关闭软件现有的所有控件窗口及标签，\n是否继续?"),
                           function () {
                               close_windows()
                               centerArea.dashboard.clear()
                               load_tabviews(doc.ctx)
                           })
        }
    }

    function open_dropped(url) {
        var path = decodeURIComponent(String(url).replace(/^file:\/\//, ""))
        var name = path.split("/").pop()
        var dot = name.lastIndexOf(".")
        var extension = dot > 0 ? name.slice(dot + 1).toLowerCase() : ""
        if (extension === "csv") {
            confirmBox.ask(path + qsTr("\n\n是一个数据文件，\n载入前将清空现有数据，\n是否继续?"),
                           function () { datahub_global.loadFrom(path) })
        } else if (extension === "json") {
            open_document(path, centerArea.dashboard)
        }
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

    // What the user arranged: the window's multisampling level, the theme's working copy,
    // the context documents and the command list. Each file is rewritten only when its
    // text changed, and atomically, so this runs every second as well as at exit.
    function save_documents() {
        root.saveSamples()
        theme_funcs.save_working()
        myapp.update_config("context", "pexo+.config.json", document_text("config", config_ctx()))
        myapp.update_config("context", "pexo+.tabviews.json", document_text("tabviews", tabviews_ctx()))
        myapp.update_config("context", "pexo+.cmds.json", leftPanel.command_panel.document_text())
    }

    // At exit: the documents, then the record of the samples only when there are any.
    function auto_save() {
        busy.running = true
        save_documents()
        if (datahub_global.effective_size > 0)
            datahub_global.saveTo(record_path(), channelPanel.entries().map(function (e) { return e.name }), false)
        else
            file_io.remove(record_path())
        busy.running = false
    }

    // A run that ends without a clean exit (killed, power lost) loses at most the last
    // second or two of changes. Off until the saved state is back, so a half-restored
    // arrangement never replaces the saved one.
    Timer {
        id: saveTimer
        interval: 1000
        repeat: true
        running: root.restored
        onTriggered: root.save_documents()
    }

    function restore() {
        theme_funcs.bind_console(datahub_global.text_buffer)
        theme_funcs.bind_hub(datahub_global)
        alert_panel.connect_hub(datahub_global)
        datahub_global.loadFrom(record_path(), false)
        leftPanel.command_panel.load_text(myapp.read_config("context", "pexo+.cmds.json"),
                                          config_path("pexo+.cmds.json"))
        list_pictures()
        theme_funcs.refresh()
        var doc = checked_document(myapp.read_config("context", "pexo+.config.json"), "config",
                                   config_path("pexo+.config.json"))
        if (doc)
            ContextDoc.apply(root, doc.ctx)
        restoreTimer.start()
    }

    // Widgets come after the window has settled: first the list and the saved tabs,
    // then one more beat before start-up counts as finished.
    Timer {
        id: restoreTimer
        interval: 500
        repeat: true
        property int runs: 0
        onTriggered: {
            if (++runs === 1) {
                widget_host.build_list()
                var doc = root.checked_document(myapp.read_config("context", "pexo+.tabviews.json"), "tabviews",
                                                root.config_path("pexo+.tabviews.json"))
                if (doc)
                    root.load_tabviews(doc.ctx)
                if (centerArea.dashboard.tab_items.length === 0)
                    root.first_dashboard()
                interval = 1000
            } else {
                stop()
                root.restored = true
            }
        }
    }

    // The left panel in a window of its own; closing that window puts it back.
    function detach_left_panel() {
        if (leftPanel.detached)
            return
        var item = mainSplit.takeItem(0)
        item.parent = leftWindow.contentItem
        item.anchors.fill = leftWindow.contentItem
        leftPanel.detached = true
        leftWindow.show()
        leftWindow.raise()
    }

    function attach_left_panel() {
        if (!leftPanel.detached)
            return
        leftPanel.anchors.fill = undefined
        mainSplit.insertItem(0, leftPanel)
        leftPanel.detached = false
        leftWindow.hide()
    }

    Window {
        id: leftWindow
        width: 340
        height: 760
        minimumWidth: 260
        minimumHeight: 400
        title: "pexo+"
        color: Theme.panel
        onClosing: root.attach_left_panel()
    }

    // A first run gets one tab with a chart filling it.
    function first_dashboard() {
        var tab = centerArea.dashboard.add_tab("")
        var chart = tab.add_widget("WaveChart", "inside", 0, 0)
        if (chart) {
            chart.abs_width = Qt.binding(function () { return tab.width })
            chart.abs_height = Qt.binding(function () { return tab.height })
        }
    }

    QtObject {
        id: saveTarget
        property var dashboard: null
        property string type: ""
        function file_selected(url, name) {
            var path = String(name)
            var suffix = "." + type + ".json"
            if (path.slice(-suffix.length) !== suffix)
                path = path.replace(/(\.(tab|tabview|tabviews))?\.json$/, "") + suffix
            var ctx = root.dashboard_document(dashboard, type)
            if (ctx && !root.write_document(path, type, ctx))
                root.alert(qsTr("无法写入文件：") + path)
        }
    }
    QtObject {
        id: openTarget
        property var dashboard: null
        function file_selected(url, name) {
            root.open_document(String(name), dashboard)
        }
    }
    Component {
        id: detachedComponent
        DashboardWindow {
            id: detached
            onOpen_requested: function (view) { root.ask_open(view) }
            onSave_requested: function (view, type) { root.save_dashboard(view, type) }
            onClosing: {
                var rest = root.detached_windows.slice()
                rest.splice(rest.indexOf(detached), 1)
                root.detached_windows = rest
            }
        }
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
                    onDetach_toggled: leftPanel.detached ? root.attach_left_panel() : root.detach_left_panel()
                }
                CenterArea {
                    id: centerArea
                    SplitView.fillWidth: true
                    SplitView.minimumWidth: 400
                    host: sys_manager
                    widget_host: widget_host
                    file_dialog: fileDialog
                    dashboard.onOpen_requested: root.ask_open(centerArea.dashboard)
                    dashboard.onSave_requested: function (type) { root.save_dashboard(centerArea.dashboard, type) }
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
        saveTimer.stop()
        auto_save()
        if (leftPanel.link_panel.connected)
            leftPanel.link_panel.open_or_close()
        close_windows()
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
        restore()
    }
}
