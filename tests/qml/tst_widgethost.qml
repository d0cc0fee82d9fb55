import QtQuick 2.15
import QtTest 1.15
import mine.qt.FileIO 1.0
import MyModules 1.0
import "qrc:/content"
import "qrc:/content/logic/contextdoc.js" as ContextDoc

// The widget host: plug-in discovery in a folder of our own, creation from saved
// contexts, stacking, sends without a link, and the rule that applies stored sections.
Item {
    id: top
    width: 800
    height: 600

    FileIO { id: files }
    SysManager {
        id: sys_manager
        color_dialog: picker
    }
    ColorPickerPopup {
        id: picker
        parent: top
    }
    QtObject {
        id: tinted
        property color tint: "black"
    }
    WidgetHost {
        id: host
        widgets_dir: myapp.temp_dir_path() + "/widgethost-test"
    }
    Item {
        id: tab
        anchors.fill: parent
    }
    DashboardTab {
        id: dashboardTab
        width: 300
        height: 200
        host: host
    }

    readonly property string dir: host.widgets_dir

    function write_widget(name, text) {
        return files.mkdir(dir + "/" + name) && files.write(dir + "/" + name + "/" + name + ".qml", text)
    }

    readonly property string good_widget: "import QtQuick 2.15\nItem {\n"
        + "    property real abs_x\n    property real abs_y\n    property string current_directory\n"
        + "    property string word: \"\"\n"
        + "    function get_widget_ctx() { return { path: \"Good\", type: \"custom\", ctx: { \".\": { word: word, abs_x: abs_x } } } }\n"
        + "    function set_widget_ctx(c) { word = c.ctx[\".\"].word; abs_x = c.ctx[\".\"].abs_x }\n}\n"

    TestCase {
        name: "WidgetHost"
        when: windowShown

        function initTestCase() {
            files.removeDir(top.dir)
            verify(files.mkdir(top.dir))
            verify(top.write_widget("Good", top.good_widget))
            verify(top.write_widget("Broken", "import QtQuick 2.15\nItem { this is not qml }\n"))
            // A folder whose document has another name is no widget.
            verify(files.mkdir(top.dir + "/Lonely"))
            verify(files.write(top.dir + "/Lonely/Other.qml", "import QtQuick 2.15\nItem {}\n"))
            host.build_list()
        }

        function cleanup() {
            for (var i = tab.children.length - 1; i >= 0; --i)
                tab.children[i].destroy()
            wait(0)
        }

        function test_catalogue() {
            var rows = []
            for (var i = 0; i < host.catalogue.count; ++i) {
                var row = host.catalogue.get(i)
                rows.push(row.path + ":" + row.type + (row.type === "custom" ? ":" + row.index : ""))
            }
            // Plug-ins are numbered in listing order, whichever that is.
            rows.sort()
            verify(rows[0] === "Broken:custom:1" && rows[1] === "Good:custom:2"
                   || rows[0] === "Broken:custom:2" && rows[1] === "Good:custom:1", rows.join(","))
            compare(rows[2], "WaveChart:inside")
            compare(rows.length, 3)
            // Listing again adds nothing.
            host.build_list()
            compare(host.catalogue.count, 3)
        }

        function test_create_from_context_and_failure() {
            var ctx = { path: "Good", type: "custom", ctx: { ".": { word: "kept", abs_x: 40 } } }
            var widget = host.create(tab, 5, 6, "ignored", "inside", ctx)
            verify(widget)
            compare(widget.word, "kept")
            compare(widget.abs_x, 40)
            compare(widget.current_directory, top.dir + "/Good")
            compare(widget.z, 0)
            ignoreWarning(new RegExp(".*Broken.*"))
            compare(host.create(tab, 0, 0, "Broken", "custom", null), null)
            var second = host.create(tab, 7, 8, "Good", "custom", null)
            compare(second.abs_y, 8)
            compare(second.z, 1)
        }

        function test_widget_dropped_at_an_edge_stays_inside() {
            var widget = dashboardTab.add_widget("Good", "custom", 280, 190)
            widget.width = 100
            widget.height = 50
            dashboardTab.place(widget)
            compare([widget.abs_x, widget.abs_y], [200, 150])
            compare(dashboardTab.get_ctx().widgets.length, 1)
            dashboardTab.clear()
        }

        function test_raise_keeps_the_others_order() {
            var a = host.create(tab, 0, 0, "Good", "custom", null)
            var b = host.create(tab, 0, 0, "Good", "custom", null)
            var c = host.create(tab, 0, 0, "Good", "custom", null)
            a.z = 5
            b.z = 9
            c.z = 7
            sys_manager.increase_to_top(a)
            compare([a.z, b.z, c.z], [2, 1, 0])
            verify(sys_manager.max_z >= 2)
        }

        function test_colour_dialog_sets_the_widget_property() {
            sys_manager.open_color_dialog(tinted, "tint", "#ff0000")
            verify(picker.visible)
            picker.current = "#00ff00"
            picker.accept()
            verify(Qt.colorEqual(tinted.tint, "#00ff00"))
            verify(!picker.visible)
        }

        function test_sends_need_a_link() {
            var hints = 0
            var count = function () { ++hints }
            sys_manager.connect_hint.connect(count)
            var before = datahub_global.out_buffer.pending_size
            sys_manager.connected = false
            myapp.initialized = true
            sys_manager.send_command("speed", null, { enabled: true, count: 1, value: 1.5 }, false)
            verify(!sys_manager.check_connected())
            verify(!sys_manager.check_connected())
            compare(hints, 2)
            compare(datahub_global.out_buffer.pending_size, before)
            sys_manager.connect_hint.disconnect(count)
        }
    }

    QtObject {
        id: target
        property int number: 1
        property string word: "a"
        property var received: null
        function set_ctx(ctx) { received = ctx }
        readonly property QtObject ref_child: QtObject {
            property int depth: 0
        }
    }

    TestCase {
        name: "ApplyContext"
        when: windowShown

        function test_apply_rule() {
            ContextDoc.apply(target, {
                ".": { number: 7, unknown: 3, ctx: { x: 1 } },
                "child": { depth: 4 },
                "removed_panel": { number: 99 }
            })
            compare(target.number, 7)
            compare(target.ref_child.depth, 4)
            // A property named ctx would be assigned; without one set_ctx takes the value.
            compare(target.received.x, 1)
            ContextDoc.apply(target, { ".": { ctx: null, word: "b" } })
            compare(target.received.x, 1)
            compare(target.word, "b")
        }

        function test_alert_texts_data() {
            return [
                { tag: "too new", doc: { type: "config", vnumber: 141, ctx: {} }, expected: "config",
                  text: "config脚本版本太新，无法加载。\n\n/p\n\n要求版本: 140~140, 此脚本版本: 141" },
                { tag: "too old", doc: { type: "config", vnumber: 139, ctx: {} }, expected: "config",
                  text: "config脚本版本太旧，无法加载。\n\n/p\n\n要求版本: 140~140, 此脚本版本: 139" },
                { tag: "type", doc: { type: "tab", vnumber: 140, ctx: {} }, expected: "tabviews",
                  text: "tabviews脚本类型不对，无法加载。\n\n/p\n\n要求类型: tabviews, 当前类型: tab" }
            ]
        }

        function test_alert_texts(data) {
            var reason = ContextDoc.check(data.doc, data.expected, 140, 140)
            compare(ContextDoc.problemText(reason, data.doc, data.expected, "/p", 140, 140), data.text)
        }
    }
}
