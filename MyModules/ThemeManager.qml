import QtQuick 2.15
import mine.qt.FileIO 1.0

// The window's theme functions: which themes exist, which one is current, and the
// user's working copy of it.
//
// A theme is a file <name>.json in the program's theme folder; `select` resets Theme to
// its initial values, applies the file and then the user's working copy of that theme,
// if one was saved. The working copy is the whole theme object as the user left it
// (line colours written back by the channel panel, background, ...), kept per theme in
// the configuration store as "themes/<name>/theme.swap.json", in the envelope of the
// other context documents with the type "theme".
//
// The "theme_funcs" section holds get_ctx(): the current theme's name and the members in
// which the live theme differs from the theme's file. set_ctx() loads that file and
// applies exactly those members, without the working copy, so it reads back what was
// written. There is no separate default-theme object: Theme itself starts as the dark
// theme and this manager is the only thing that changes it, so the "defaultAppTheme"
// section is not needed.
QtObject {
    id: manager

    // One element per theme file, with the role `name`, in file-name order.
    property ListModel themes: ListModel {}
    property string current: ""

    // The current theme as its file gave it; what get_ctx() compares against.
    property var base: ({})

    readonly property string working_file: "theme.swap.json"

    property FileIO io: FileIO {}

    function is_name(name) {
        return typeof name === "string" && name.length > 0 && name !== "." && name !== ".."
                && !/[\/\\]/.test(name)
    }

    function theme_path(name) {
        return myapp.themes_path() + "/" + name + ".json"
    }

    function working_dir(name) {
        return "themes/" + name
    }

    function parse_object(text) {
        if (!text)
            return null
        try {
            var obj = JSON.parse(text)
            return obj && typeof obj === "object" && !Array.isArray(obj) ? obj : null
        } catch (e) {
            return null
        }
    }

    function refresh() {
        themes.clear()
        var files = io.filesInDirectory(myapp.themes_path())
        for (var i = 0; i < files.length; ++i) {
            var match = /^([^.].*)\.json$/.exec(files[i])
            if (match)
                themes.append({ name: match[1] })
        }
    }

    function index_of(name) {
        for (var i = 0; i < themes.count; ++i) {
            if (themes.get(i).name === name)
                return i
        }
        return -1
    }

    // The working copy's theme object, or null when there is none or it does not fit.
    function read_working(name) {
        var doc = parse_object(myapp.read_config(working_dir(name), working_file))
        if (!doc || doc.type !== "theme" || typeof doc.vnumber !== "number"
                || doc.vnumber < myapp.minimum_vnumber() || doc.vnumber > myapp.vnumber())
            return null
        return doc.ctx && typeof doc.ctx === "object" ? doc.ctx : null
    }

    function load(name, with_working) {
        if (!is_name(name))
            return false
        var obj = parse_object(io.read(theme_path(name)))
        if (!obj)
            return false
        Theme.reset()
        Theme.apply(obj)
        Theme.name = name
        base = Theme.to_object()
        current = name
        if (with_working) {
            Theme.apply(read_working(name))
            Theme.name = name
        }
        return true
    }

    // Switches to the theme file `name` and the user's working copy of it. A missing or
    // unreadable file changes nothing and gives false.
    function select(name) {
        return load(name, true)
    }

    function save_working() {
        if (!is_name(current))
            return false
        var doc = { type: "theme", vnumber: myapp.vnumber(), ctx: Theme.to_object() }
        return myapp.update_config(working_dir(current), working_file, JSON.stringify(doc, null, 4))
    }

    // Drops the working copy: the current theme looks as its file says again.
    function revert_working() {
        if (!is_name(current))
            return false
        myapp.remove_config(working_dir(current), working_file)
        return load(current, false)
    }

    function changes() {
        var now = Theme.to_object()
        var out = {}
        for (var key in now) {
            if (key !== "name" && JSON.stringify(now[key]) !== JSON.stringify(base[key]))
                out[key] = now[key]
        }
        return out
    }

    function get_ctx() {
        return { current: current, changes: changes() }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object" || !load(ctx.current, false))
            return
        if (ctx.changes && typeof ctx.changes === "object")
            Theme.apply(ctx.changes)
        Theme.name = current
    }

    // The console's colour settings follow the current theme from now on.
    function bind_console(text_buffer) {
        text_buffer.ansi_time = Qt.binding(function () { return Theme.ansiTime })
        text_buffer.ansi_rx = Qt.binding(function () { return Theme.ansiRx })
        text_buffer.ansi_tx = Qt.binding(function () { return Theme.ansiTx })
        text_buffer.ansi_err = Qt.binding(function () { return Theme.ansiErr })
    }

    // The hub's colour for channels it has none for follows the current theme.
    function bind_hub(datahub) {
        datahub.theme_color = Qt.binding(function () { return Theme.hubColor })
    }

    Component.onCompleted: {
        // Theme starts as the dark theme; until something is selected that is current.
        current = Theme.name
        base = Theme.to_object()
        refresh()
    }
}
