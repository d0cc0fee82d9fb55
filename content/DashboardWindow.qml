import QtQuick 2.15
import QtQuick.Window 2.15
import MyModules 1.0

// A detached window of dashboards, opened from a "tabview" document or restored at
// start. Closing it drops its tabs.
Window {
    id: win

    property alias dashboard: dashboard
    property var widget_host: null

    signal open_requested(var dashboard)
    signal save_requested(var dashboard, string type)

    width: 900
    height: 600
    color: Theme.window
    title: "pexo+"

    function get_ctx() {
        var payload = dashboard.get_ctx()
        payload.window = { x: win.x, y: win.y, width: win.width, height: win.height }
        return payload
    }

    function set_window_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        var keys = ["x", "y", "width", "height"]
        for (var i = 0; i < keys.length; ++i) {
            if (typeof ctx[keys[i]] === "number")
                win[keys[i]] = ctx[keys[i]]
        }
    }

    // The tabs and their widgets go with the window.
    function discard() {
        dashboard.clear()
        win.destroy()
    }

    onClosing: discard()

    Dashboard {
        id: dashboard
        anchors.fill: parent
        host: win.widget_host
        onOpen_requested: win.open_requested(dashboard)
        onSave_requested: function (type) { win.save_requested(dashboard, type) }
    }
}
