import QtQuick 2.15
import "logic/contextdoc.js" as ContextDoc

// What the user arranged, kept across runs: the "config" document (the window and the
// settings its ref_ sections name), the "tabviews" document of every window's
// dashboards, the command list and the record of the samples.
Item {
    id: session

    // The main window: its geometry, multisampling level, open left tab and the
    // sections of the "config" document.
    property var window: null
    property var windows: null
    property var command_panel: null
    property var channel_panel: null
    property var widget_host: null
    property var file_io: null
    property var alert_panel: null
    property var busy: null
    // Start-up has finished restoring; saving waits for it.
    property bool restored: false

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
            window.alert(ContextDoc.problemText(reason, doc, type, path, myapp.vnumber(), myapp.minimum_vnumber()))
            return null
        }
        return doc
    }

    function document_text(type, ctx) {
        return JSON.stringify(ContextDoc.envelope(type, myapp.vnumber(), ctx), null, 1)
    }

    function config_ctx() {
        var hub = datahub_global
        var tb = datahub_global.text_buffer
        return {
            ".": { samples: window.samples, ctx: window.get_ctx(), menu_state: window.menu_state },
            "text_buffer": { encoder: tb.encoder, list_size: tb.list_size },
            "datahub_global": { fps: hub.fps, use_instance: hub.use_instance, timeout_ms: hub.timeout_ms,
                                global_decimal: hub.global_decimal },
            "theme_funcs": { ctx: window.ref_theme_funcs.get_ctx() },
            "g_settings": { ctx: window.ref_g_settings.get_ctx() },
            "wave_view": { ctx: window.ref_wave_view.get_ctx() }
        }
    }

    // The window's multisampling level, the theme's working copy, the context
    // documents and the command list. Each file is rewritten only when its text
    // changed, and atomically, so this runs every second as well as at exit.
    function save_documents() {
        window.saveSamples()
        window.ref_theme_funcs.save_working()
        myapp.update_config("context", "pexo+.config.json", document_text("config", config_ctx()))
        myapp.update_config("context", "pexo+.tabviews.json", document_text("tabviews", windows.get_ctx()))
        myapp.update_config("context", "pexo+.cmds.json", command_panel.document_text())
    }

    // At exit: the documents, then the record of the samples only when there are any.
    // The periodic save stops first, so none runs after this last one.
    function auto_save() {
        saveTimer.stop()
        busy.running = true
        save_documents()
        if (datahub_global.effective_size > 0)
            datahub_global.saveTo(record_path(), channel_panel.entries().map(function (e) { return e.name }), false)
        else
            file_io.remove(record_path())
        busy.running = false
    }

    function restore() {
        var themes = window.ref_theme_funcs
        themes.bind_console(datahub_global.text_buffer)
        themes.bind_hub(datahub_global)
        alert_panel.connect_hub(datahub_global)
        datahub_global.loadFrom(record_path(), false)
        command_panel.load_text(myapp.read_config("context", "pexo+.cmds.json"), config_path("pexo+.cmds.json"))
        window.list_pictures()
        themes.refresh()
        var doc = checked_document(myapp.read_config("context", "pexo+.config.json"), "config",
                                   config_path("pexo+.config.json"))
        if (doc)
            ContextDoc.apply(window, doc.ctx)
        restoreTimer.start()
    }

    // A run that ends without a clean exit (killed, power lost) loses at most the last
    // second or two of changes. Off until the saved state is back, so a half-restored
    // arrangement never replaces the saved one.
    Timer {
        id: saveTimer
        interval: 1000
        repeat: true
        running: session.restored
        onTriggered: session.save_documents()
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
                session.widget_host.build_list()
                var doc = session.checked_document(myapp.read_config("context", "pexo+.tabviews.json"), "tabviews",
                                                   session.config_path("pexo+.tabviews.json"))
                if (doc)
                    session.windows.load(doc.ctx)
                if (session.windows.main_dashboard.tab_items.length === 0)
                    session.windows.first_dashboard()
                interval = 1000
            } else {
                stop()
                session.restored = true
            }
        }
    }
}
