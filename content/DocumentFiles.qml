import QtQuick 2.15
import "logic/contextdoc.js" as ContextDoc

// Dashboard documents the user saves and opens by hand ("tab", "tabview", "tabviews"),
// and files dropped on the window: a document, or a record of samples (CSV).
Item {
    id: files

    // The main window, which shows the alerts.
    property var window: null
    property var session: null
    property var windows: null
    property var file_dialog: null
    property var file_io: null
    property var confirm_box: null

    function write_document(path, type, ctx) {
        return file_io.write(path, session.document_text(type, ctx))
    }

    // The document `type` of `dashboard` (or of every window for "tabviews").
    function dashboard_document(dashboard, type) {
        if (type === "tab")
            return dashboard.current_tab ? dashboard.current_tab.get_ctx() : null
        if (type === "tabview")
            return dashboard.get_ctx()
        return windows.get_ctx()
    }

    function save_dashboard(dashboard, type) {
        var ctx = dashboard_document(dashboard, type)
        if (!ctx)
            return
        saveTarget.dashboard = dashboard
        saveTarget.type = type
        var filter = type === "tabviews" ? "tabviews (*.tabviews.json)"
                                         : "tab tabview tabviews (*.tab.json *.tabview.json *.tabviews.json)"
        file_dialog.target = saveTarget
        file_dialog.open(qsTr("保存配置文件"), myapp.context_dir_path() + "/untitled." + type + ".json", filter, true,
                         false)
    }

    function ask_open(dashboard) {
        openTarget.dashboard = dashboard
        file_dialog.target = openTarget
        file_dialog.open(qsTr("打开配置文件"), myapp.context_dir_path(),
                         "tab tabview tabviews (*.tab.json *.tabview.json *.tabviews.json)", false, false)
    }

    // A document opened by hand: its own type decides what it becomes, after the user
    // agrees.
    function open_document(path, dashboard) {
        var doc = ContextDoc.parse(file_io.read(path))
        if (!doc)
            return
        var type = ["tab", "tabview", "tabviews"].indexOf(doc.type) >= 0 ? doc.type : "tabviews"
        doc = session.valid_document(doc, type, path)
        if (!doc)
            return
        var view = dashboard || windows.main_dashboard
        if (type === "tab") {
            confirm_box.ask(path + qsTr("\n\n是一个标签配置文件，\n即将在当前窗口加入新标签，\n是否继续?"),
                            function () { view.add_tab_from(doc.ctx) })
        } else if (type === "tabview" && view.is_empty()) {
            confirm_box.ask(path + qsTr("\n\n是一个窗口配置文件，即将把文件内记录的标签，\n载入此空白窗口，\n是否继续?"),
                            function () {
                                view.clear()
                                view.load_tabs(doc.ctx)
                            })
        } else if (type === "tabview") {
            confirm_box.ask(path + qsTr("\n\n是一个窗口配置文件，即将打开一个新窗口，\n把文件内记录的标签载入，\n是否继续?"),
                            function () { windows.open(doc.ctx) })
        } else {
            confirm_box.ask(path + qsTr("\n\n是一个记录所有控件窗口及标签的配置文件，\n载入前会先关闭软件现有的所有控件窗口及标签，\n是否继续?"),
                            function () {
                                windows.close_all()
                                windows.main_dashboard.clear()
                                windows.load(doc.ctx)
                            })
        }
    }

    function open_dropped(url) {
        var path = decodeURIComponent(String(url).replace(/^file:\/\//, ""))
        var name = path.split("/").pop()
        var dot = name.lastIndexOf(".")
        var extension = dot > 0 ? name.slice(dot + 1).toLowerCase() : ""
        if (extension === "csv") {
            confirm_box.ask(path + qsTr("\n\n是一个数据文件，\n载入前将清空现有数据，\n是否继续?"),
                            function () { datahub_global.loadFrom(path) })
        } else if (extension === "json") {
            open_document(path, windows.main_dashboard)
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
            var ctx = files.dashboard_document(dashboard, type)
            if (ctx && !files.write_document(path, type, ctx))
                files.window.alert(qsTr("无法写入文件：") + path)
        }
    }
    QtObject {
        id: openTarget
        property var dashboard: null
        function file_selected(url, name) {
            files.open_document(String(name), dashboard)
        }
    }
}
