import QtQuick 2.15
import mine.qt.FileIO 1.0

// Finds the widget plug-ins beside the program and creates widgets, built-in or
// plug-in, in a dashboard tab. Plug-in documents are created from here, so the names
// of the window (sys_manager above all) resolve inside them.
QtObject {
    id: widgetHost

    // One row per widget: { name, path, type, index }; the built-in chart first.
    property ListModel catalogue: ListModel {
        ListElement { name: ""; path: "WaveChart"; type: "inside"; index: 0 }
    }

    property FileIO files: FileIO {}
    // Where plug-ins are looked for: beside the program.
    property string widgets_dir: myapp.widgets_path()

    function widget_document(path) {
        return widgets_dir + "/" + path + "/" + path + ".qml"
    }

    // Lists the plug-ins once: only while the built-in entry is all there is.
    function build_list() {
        catalogue.setProperty(0, "name", qsTr("波形图"))
        if (catalogue.count > 1)
            return
        var entries = files.dirsInDirectory(widgets_dir)
        var next = 1
        for (var i = 0; i < entries.length; ++i) {
            var entry = entries[i]
            if (entry === "." || entry === "..")
                continue
            if (!files.exist(widget_document(entry)))
                continue
            catalogue.append({ name: entry, path: entry, type: "custom", index: next++ })
        }
    }

    // The new widget, or null when its document does not compile (logged) or the type
    // is unknown. A saved context's path and type win over the requested ones.
    function create(parent_item, x, y, path, type, ctx) {
        if (ctx) {
            path = ctx.path
            type = ctx.type
        }
        var widget = null
        if (type === "inside") {
            var inside = Qt.createComponent("qrc:/content/" + path + ".qml")
            if (inside.status !== Component.Ready) {
                console.warn("widget", path, inside.errorString())
                return null
            }
            widget = inside.createObject(parent_item, { abs_x: x, abs_y: y })
            if (!widget)
                return null
            if (ctx)
                widget.set_widget_ctx(ctx)
            widget.z = parent_item.children.length - 1
        } else if (type === "custom") {
            // "file:///" before an absolute Unix path would make its first folder the host.
            var file = widget_document(path)
            var custom = Qt.createComponent((file.charAt(0) === "/" ? "file://" : "file:///") + file)
            if (custom.status !== Component.Ready) {
                console.warn("widget", path, custom.errorString())
                return null
            }
            widget = custom.createObject(parent_item, { abs_x: x, abs_y: y })
            if (!widget)
                return null
            if (widget.current_directory !== undefined)
                widget.current_directory = widgets_dir + "/" + path
            widget.z = parent_item.children.length - 1
            if (ctx) {
                widget.set_widget_ctx(ctx)
            } else {
                widget.abs_x = x
                widget.abs_y = y
            }
        }
        if (widget)
            sys_manager.max_z = Math.max(sys_manager.max_z, widget.z)
        return widget
    }
}
