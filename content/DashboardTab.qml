import QtQuick 2.15
import MyModules 1.0

// One dashboard: a free layout of widgets. Widgets from the widgets panel are dropped
// here; the tab's context lists every widget's own context in stacking order.
Item {
    id: tab

    // The name the user gave; empty for a tab still called by its number, whose title
    // then follows the interface language.
    property string name: ""
    property int number: 1
    readonly property string title: name !== "" ? name : qsTr("仪表盘 ") + number
    property string file_url: ""
    property bool locked: false
    property var bg: ({})
    property var host: null
    // Waveform charts in the tab; the range strip under the dashboards serves them.
    property int chart_count: 0

    function widgets() {
        var out = []
        for (var i = 0; i < children.length; ++i) {
            if (typeof children[i].get_widget_ctx === "function")
                out.push(children[i])
        }
        out.sort(function (a, b) { return a.z - b.z })
        return out
    }

    // The waveform chart is the one widget with a waveform item.
    function count_charts() {
        var n = 0
        for (var i = 0; i < children.length; ++i) {
            if (children[i].rbw !== undefined)
                ++n
        }
        chart_count = n
    }

    onChildrenChanged: count_charts()

    // A stored name that is the default title of a number, in the language the
    // document was written in (Chinese, or the current one), makes the tab numbered.
    function take_name(stored) {
        var m = /^(.*) (\d+)$/.exec(stored)
        if (m && (m[1] + " " === "仪表盘 " || m[1] + " " === qsTr("仪表盘 "))) {
            name = ""
            number = parseInt(m[2])
        } else {
            name = stored
        }
    }

    function get_ctx() {
        return {
            name: name,
            number: number,
            widgets: widgets().map(function (w) { return w.get_widget_ctx() }),
            file_url: file_url,
            locked: locked,
            bg: bg
        }
    }

    function set_ctx(ctx) {
        if (!ctx)
            return
        if (typeof ctx.number === "number" && ctx.number >= 1)
            number = Math.round(ctx.number)
        if (typeof ctx.name === "string")
            take_name(ctx.name)
        if (typeof ctx.file_url === "string")
            file_url = ctx.file_url
        if (typeof ctx.locked === "boolean")
            locked = ctx.locked
        if (ctx.bg && typeof ctx.bg === "object")
            bg = ctx.bg
        var list = Array.isArray(ctx.widgets) ? ctx.widgets : []
        for (var i = 0; i < list.length; ++i) {
            if (list[i] && typeof list[i] === "object")
                host.create(tab, 0, 0, "", "", list[i])
        }
    }

    function clear() {
        var list = widgets()
        for (var i = 0; i < list.length; ++i)
            list[i].destroy()
    }

    // Widgets are the tab's children as items only, not as objects: destroying the tab
    // alone would leave them without a parent, their bindings running on null until
    // the collector takes them. So they go first, each on its own.
    function close() {
        clear()
        destroy()
    }

    function add_widget(path, type, x, y) {
        return host.create(tab, x, y, path, type, null)
    }

    // Keeps a widget dropped near an edge whole inside the tab, so its strip and its
    // corner stay in reach.
    function place(widget) {
        if (!widget)
            return
        widget.abs_x = Math.max(0, Math.min(widget.abs_x, width - widget.width))
        widget.abs_y = Math.max(0, Math.min(widget.abs_y, height - widget.height))
    }

    clip: true

    DropArea {
        anchors.fill: parent
        keys: ["pexo/widget"]
        onDropped: function (drop) {
            var entry = drop.source ? drop.source.entry : null
            if (entry && !sys_manager.locked)
                tab.place(tab.add_widget(entry.path, entry.type, drop.x, drop.y))
            drop.accept()
        }
    }
}
