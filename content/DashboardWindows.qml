import QtQuick 2.15

// The dashboards of every window: the main window's and those detached into windows
// of their own. The "tabviews" document lists them, the main one first.
Item {
    id: windows

    property var main_dashboard: null
    // The main window, whose geometry goes with the main dashboard.
    property var main_window: null
    property var widget_host: null
    // The detached windows, in the order they were opened.
    property var list: []

    signal open_requested(var dashboard)
    signal save_requested(var dashboard, string type)

    function open(payload) {
        var win = detachedComponent.createObject(null, { widget_host: widget_host })
        list = list.concat([win])
        if (payload) {
            win.set_window_ctx(payload.window)
            win.dashboard.load_tabs(payload)
        }
        win.show()
        win.raise()
        return win
    }

    function close_all() {
        var closing = list
        list = []
        // Hidden at once, destroyed later: a window still shown when the main window
        // closes keeps the program from quitting, and its later destruction does not.
        for (var i = 0; i < closing.length; ++i) {
            closing[i].hide()
            closing[i].discard()
        }
    }

    function get_ctx() {
        var main_view = main_dashboard.get_ctx()
        main_view.window = main_window.get_ctx()
        var out = [main_view]
        for (var i = 0; i < list.length; ++i)
            out.push(list[i].get_ctx())
        return out
    }

    // Element 0 is the main tab view, each further one a detached window.
    function load(views) {
        if (!Array.isArray(views))
            return
        for (var i = 0; i < views.length; ++i) {
            if (!views[i] || typeof views[i] !== "object")
                continue
            if (i === 0)
                main_dashboard.load_tabs(views[i])
            else
                open(views[i])
        }
    }

    // A first run gets one tab with a chart filling it.
    function first_dashboard() {
        var tab = main_dashboard.add_tab("")
        var chart = tab.add_widget("WaveChart", "inside", 0, 0)
        if (chart) {
            chart.abs_width = Qt.binding(function () { return tab.width })
            chart.abs_height = Qt.binding(function () { return tab.height })
        }
    }

    Component {
        id: detachedComponent
        DashboardWindow {
            id: detached
            onOpen_requested: function (view) { windows.open_requested(view) }
            onSave_requested: function (view, type) { windows.save_requested(view, type) }
            onClosing: {
                var rest = windows.list.slice()
                rest.splice(rest.indexOf(detached), 1)
                windows.list = rest
            }
        }
    }
}
