import QtQuick 2.15
import QtTest 1.15
import mine.qt.DebugDemo 1.0
import mine.qt.FileIO 1.0
import MyModules 1.0
import "qrc:/content"
import "../../plugins/widgets/common/widgetlogic.js" as Logic

// The widget plug-ins, each created from its document in the run tree the way the
// dashboard creates them, with a host object named as the window names it.
Item {
    id: area
    width: 1200
    height: 800

    SysManager {
        id: sys_manager
        connected: true
        cmds_obj: QtObject {
            property int revision: 0
            property var cmds: [
                { name: "go", is_group: false, hex_on: true, cmd_hex: "A1 B2", loop_on: true, loop_ms: 10,
                  loop_count: 1, subCmds: [] },
                { name: "pair", is_group: true, hex_on: false, cmd_hex: "", loop_on: true, loop_ms: 10,
                  loop_count: 1, subCmds: [
                      { name: "c1", is_group: false, hex_on: true, cmd_hex: "C1", loop_on: true, loop_ms: 10,
                        loop_count: 1, subCmds: [] },
                      { name: "c2", is_group: false, hex_on: true, cmd_hex: "C2", loop_on: true, loop_ms: 10,
                        loop_count: 1, subCmds: [] }
                  ] }
            ]
        }
    }

    QtObject {
        id: lockedDashboard
        property bool locked: true
    }

    // A real link for what must travel: it takes the send buffer's commands on its tick
    // and echoes what it writes to the console, and with pictures on it feeds the hub
    // image frames.
    DebugDemo {
        id: demo
        datahub: datahub_global
    }

    // A dashboard tab of its own for what must stay inside the tab.
    Item {
        id: smallTab
        x: 40
        y: 420
        width: 500
        height: 300
    }

    ConsoleView {
        id: consoleView
        x: 700
        width: 500
        height: 300
    }

    TestCase {
        id: testCase
        name: "Widgets"
        when: windowShown

        readonly property var hub: datahub_global
        readonly property var out_buffer: datahub_global.out_buffer
        readonly property var text_buffer: datahub_global.text_buffer

        FileIO { id: fileIO }

        function create(name) {
            var component = Qt.createComponent("file://" + myapp.widgets_path() + "/" + name + "/" + name + ".qml")
            verify(component.status === Component.Ready, name + ": " + component.errorString())
            var widget = createTemporaryObject(component, area, { abs_x: 20, abs_y: 30 })
            verify(widget, name + " is created")
            return widget
        }

        function hex(buffer) {
            var bytes = new Uint8Array(buffer)
            var out = []
            for (var i = 0; i < bytes.length; ++i)
                out.push((bytes[i] < 16 ? "0" : "") + bytes[i].toString(16).toUpperCase())
            return out.join(" ")
        }

        function text(buffer) {
            var bytes = new Uint8Array(buffer)
            var out = ""
            for (var i = 0; i < bytes.length; ++i)
                out += String.fromCharCode(bytes[i])
            return out
        }

        // The hexadecimal records the console shows as sent, oldest first.
        function sent_hex() {
            var out = []
            var re = /\[\d\d:\d\d:\d\d\.\d\d\d\]\s*([0-9A-F ]+)/g
            var text = consoleView.plain_text()
            var m
            while ((m = re.exec(text)) !== null)
                out.push(m[1].trim())
            return out
        }

        function open_demo(pictures) {
            demo.send_picture = pictures
            demo.picture_dir = myapp.run_path() + "/demo/pictures"
            demo.picture_timeout = 20
            demo.open()
            tryCompare(demo, "connected", true, 5000)
            // What earlier tests left queued goes out first.
            tryVerify(function () { return out_buffer.datas.byteLength === 0 }, 5000)
        }

        function select_engine(name) {
            var loader = hub.data_engine_loader
            loader.loadEngines()
            var index = loader.name_list().indexOf(name)
            verify(index >= 0, name + " is installed")
            loader.selectEngine(index)
        }

        function cleanup() {
            out_buffer.repeating = false
            if (demo.connected) {
                demo.close()
                tryCompare(demo, "connected", false, 5000)
            }
            sys_manager.connected = true
            sys_manager.lock_source = null
            text_buffer.if_show_echo = true
        }

        // The pointer enters from the empty part of the test window.
        function hover(widget, x, y) {
            mouseMove(area, 5, 5)
            mouseMove(widget, x, y)
        }

        function open_menu(widget) {
            hover(widget, widget.width / 2, widget.height / 2)
            var strip = findChild(widget, "widgetStrip")
            verify(strip.visible, "the strip shows over the middle of the widget")
            mouseClick(findChild(widget, "widgetMenu"))
        }

        // The menu's entries live in its list in the window's overlay.
        function click_menu_entry(widget, name) {
            tryVerify(function () { return widget.menu.opened }, 2000)
            var entry = findChild(widget.menu.contentItem, name)
            verify(entry, name)
            tryVerify(function () { return entry.visible && entry.width > 0 }, 2000)
            mouseClick(entry)
        }

        function test_settings_entry_opens_the_settings_data() {
            return [{ tag: "ValueGauge" }, { tag: "ValueSlider" }, { tag: "CommandButton" }, { tag: "ImageViewer" },
                    { tag: "Attitude3D" }]
        }

        function test_settings_entry_opens_the_settings(data) {
            var widget = create(data.tag)
            open_menu(widget)
            click_menu_entry(widget, "widgetMenuEntry0")
            var popup = findChild(widget, "settingsPopup")
            tryVerify(function () { return popup.opened }, 2000)
            popup.close()
        }

        // Over a control inside the widget (the slider, a button, the 3D view) as much
        // as over its empty parts and its edge.
        function test_strip_shows_while_the_pointer_is_over_the_widget_data() {
            return [
                { tag: "slider middle", widget: "ValueSlider", x: 0.5, y: 0.6, shown: true },
                { tag: "button middle", widget: "CommandButton", x: 0.5, y: 0.6, shown: true },
                { tag: "3D view", widget: "Attitude3D", x: 0.5, y: 0.5, shown: true },
                { tag: "bottom edge", widget: "ValueGauge", x: 0.3, y: 0.98, shown: true },
                { tag: "outside", widget: "ValueGauge", x: 1.1, y: 0.5, shown: false }
            ]
        }

        function test_strip_shows_while_the_pointer_is_over_the_widget(data) {
            var widget = create(data.widget)
            var strip = findChild(widget, "widgetStrip")
            hover(widget, widget.width * data.x, widget.height * data.y)
            compare(strip.visible, data.shown)
            mouseMove(area, 5, 5)
            verify(!strip.visible, "gone once the pointer leaves")
        }

        function test_strip_keeps_off_the_chart_controls_and_deletes_from_its_menu() {
            var component = Qt.createComponent("qrc:/content/WaveChart.qml")
            var chart = createTemporaryObject(component, area, { abs_x: 20, abs_y: 30 })
            hover(chart, chart.width / 2, chart.height / 2)
            var strip = findChild(chart, "widgetStrip")
            var auto = findChild(chart, "autoButton")
            verify(strip.visible && auto.visible)
            var s = strip.mapToItem(area, 0, 0, strip.width, strip.height)
            var a = auto.mapToItem(area, 0, 0, auto.width, auto.height)
            verify(s.x + s.width < a.x || a.x + a.width < s.x || s.y + s.height < a.y || a.y + a.height < s.y,
                   "strip " + JSON.stringify(s) + " over auto fit " + JSON.stringify(a))
            // Auto fit still takes its click with the strip shown.
            var locked = auto.locked
            mouseClick(auto)
            compare(auto.locked, !locked)
            compare(findChild(chart, "widgetClose"), null, "no delete button beside the chart's controls")

            var removed = false
            chart.removing.connect(function () { removed = true })
            open_menu(chart)
            click_menu_entry(chart, "widgetDelete")
            verify(removed)
        }

        // The lock freezes the layout, not the widgets' own settings.
        function test_grip_and_menu_under_the_lock_data() {
            return [
                { tag: "unlocked", lock: null, deletable: true, position: [76, 62] },
                { tag: "locked", lock: lockedDashboard, deletable: false, position: [20, 30] }
            ]
        }

        function test_grip_and_menu_under_the_lock(data) {
            sys_manager.lock_source = data.lock
            var widget = create("ValueGauge")
            open_menu(widget)
            tryVerify(function () { return widget.menu.opened }, 2000)
            compare(findChild(widget.menu.contentItem, "widgetDelete").enabled, data.deletable)
            click_menu_entry(widget, "widgetMenuEntry0")
            var popup = findChild(widget, "settingsPopup")
            tryVerify(function () { return popup.opened }, 2000)
            popup.close()
            tryVerify(function () { return !popup.visible }, 2000)
            // In the window's terms: the grip moves with the widget it drags.
            var grip = findChild(widget, "widgetMove").mapToItem(area, 4, 8)
            mousePress(area, grip.x, grip.y)
            mouseMove(area, grip.x + 20, grip.y + 10)
            mouseMove(area, grip.x + 56, grip.y + 32)
            mouseRelease(area, grip.x + 56, grip.y + 32)
            compare([widget.abs_x, widget.abs_y], data.position)
        }

        function test_settings_stay_inside_the_tab_data() {
            return [
                { tag: "gauge at the bottom", widget: "ValueGauge", x: 20, y: 180 },
                { tag: "slider at the right", widget: "ValueSlider", x: 380, y: 40 },
                { tag: "3D view at the bottom right", widget: "Attitude3D", x: 300, y: 150 }
            ]
        }

        function test_settings_stay_inside_the_tab(data) {
            var component = Qt.createComponent("file://" + myapp.widgets_path() + "/" + data.widget + "/"
                                               + data.widget + ".qml")
            var widget = createTemporaryObject(component, smallTab, { abs_x: data.x, abs_y: data.y })
            open_menu(widget)
            click_menu_entry(widget, "widgetMenuEntry0")
            var popup = findChild(widget, "settingsPopup")
            tryVerify(function () { return popup.opened }, 2000)
            var r = popup.contentItem.parent.mapToItem(smallTab, 0, 0, popup.width, popup.height)
            verify(r.x >= 0 && r.y >= 0 && r.x + r.width <= smallTab.width + 0.5
                   && r.y + r.height <= smallTab.height + 0.5, JSON.stringify(r))
            popup.close()
        }

        // Before any picture arrives the viewer shows its own dark background, not the
        // hub's light placeholder.
        function test_image_viewer_without_pictures_keeps_the_theme() {
            var viewer = create("ImageViewer")
            viewer.channel = 9
            mouseMove(area, 5, 5)
            waitForRendering(viewer)
            var shot = grabImage(viewer)
            var background = Theme.field
            var at = shot.pixel(viewer.width / 2, viewer.height / 2)
            verify(Math.abs(at.r - background.r) < 0.05 && Math.abs(at.g - background.g) < 0.05
                   && Math.abs(at.b - background.b) < 0.05, at + " instead of " + background)
        }

        function test_context_round_trip_data() {
            return [
                { tag: "CommandButton", changes: { cmd_name: "c2", cmd_position: [1, 1], caption: "run", arg_value: 2.5,
                                                   abs_width: 240 } },
                { tag: "ValueSlider", changes: { name: "torque", min_value: -5, max_value: 5, step: 0.5, decimals: 2,
                                                 hex_on: true, cmd_name: "go", cmd_position: [0], value: -2.5 } },
                { tag: "ValueGauge", changes: { channel: 3, min_value: -10, max_value: 250, abs_height: 180 } },
                { tag: "ImageViewer", changes: { channel: 2, stretch: true, abs_x: 70 } },
                { tag: "Attitude3D", changes: { roll_channel: 4, pitch_channel: -1, yaw_channel: 0, abs_y: 90 } }
            ]
        }

        function test_context_round_trip(data) {
            var first = create(data.tag)
            for (var key in data.changes)
                first[key] = data.changes[key]
            var ctx = JSON.parse(JSON.stringify(first.get_widget_ctx()))
            compare(ctx.path, data.tag)
            compare(ctx.type, "custom")

            var second = create(data.tag)
            second.set_widget_ctx(ctx)
            for (key in data.changes)
                compare(second[key], data.changes[key], key)
            compare(JSON.stringify(second.get_widget_ctx()), JSON.stringify(ctx))
        }

        function test_context_with_wrong_types_keeps_the_defaults() {
            var slider = create("ValueSlider")
            slider.set_widget_ctx({ path: "ValueSlider", type: "custom",
                                    ctx: { ".": { name: 3, min_value: "x", decimals: null, abs_width: 300 } } })
            compare(slider.name, "speed")
            compare(slider.min_value, 0)
            compare(slider.decimals, 1)
            compare(slider.abs_width, 300)
            slider.set_widget_ctx({})
            compare(slider.name, "speed")
        }

        function test_slider_sends_its_name_and_value_data() {
            return [
                { tag: "arrow key", connected: true, expected: "speed:1.5\n" },
                { tag: "no link", connected: false, expected: "" }
            ]
        }

        function test_slider_sends_its_name_and_value(data) {
            sys_manager.connected = data.connected
            var widget = create("ValueSlider")
            widget.value = 1.4
            var before = text(out_buffer.datas)
            widget.slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(widget.sent_value, 1.5)
            compare(text(out_buffer.datas), before + data.expected)
        }

        function test_slider_sends_once_when_let_go() {
            var widget = create("ValueSlider")
            widget.max_value = 10
            widget.step = 0
            var before = text(out_buffer.datas)
            var slider = widget.slider
            mousePress(slider, slider.width * 0.2, slider.height / 2)
            mouseMove(slider, slider.width * 0.5, slider.height / 2)
            mouseMove(slider, slider.width * 0.7, slider.height / 2)
            compare(text(out_buffer.datas), before, "nothing goes out while dragging")
            mouseRelease(slider, slider.width * 0.7, slider.height / 2)
            verify(widget.sent_value > 5)
            compare(text(out_buffer.datas), before + "speed:" + widget.sent_value + "\n")
        }

        function test_slider_in_hex_mode_sends_the_float_bytes() {
            var widget = create("ValueSlider")
            widget.hex_on = true
            widget.value = 1.5
            var before = hex(out_buffer.datas)
            verify(widget.send_value())
            compare(hex(out_buffer.datas), (before ? before + " " : "") + "00 00 C0 3F")
        }

        function test_command_button_sends_the_chosen_command_data() {
            return [
                { tag: "command", name: "go", position: [0], bytes: ["A1 B2"] },
                { tag: "group", name: "pair", position: [1], bytes: ["C1", "C2"] },
                { tag: "moved command", name: "c2", position: [5, 5], bytes: ["C2"] }
            ]
        }

        function test_command_button_sends_the_chosen_command(data) {
            var widget = create("CommandButton")
            widget.set_widget_ctx({ path: "CommandButton", type: "custom",
                                    ctx: { ".": { cmd_name: data.name, cmd_position: data.position } } })
            verify(widget.command, "the command is found")
            // Only what is sent reaches the console, in hexadecimal with time stamps.
            text_buffer.if_show_echo = false
            text_buffer.if_show_hex = true
            text_buffer.if_show_time = true
            open_demo(false)
            consoleView.clear()
            mouseClick(findChild(widget, "sendButton"))
            tryVerify(function () { return !out_buffer.repeating }, 5000)
            tryVerify(function () { return sent_hex().length >= data.bytes.length }, 5000, consoleView.plain_text())
            compare(sent_hex(), data.bytes)
        }

        function test_command_button_without_command_sends_nothing() {
            var widget = create("CommandButton")
            widget.cmd_name = "gone"
            verify(!widget.send())
            verify(!out_buffer.repeating)
        }

        function test_gauge_shows_the_channel_value() {
            hub.clear()
            var path = myapp.config_dir_path() + "/gauge.csv"
            verify(fileIO.write(path, "speed,torque\r\n1,2\r\n3,40.25\r\n"))
            verify(hub.loadFrom(path, false))
            tryVerify(function () { return !hub.record_busy() && hub.num_lines === 2 }, 5000)
            hub.set_decimal(1, 3)
            hub.set_scale(1, 2)
            hub.set_offset(1, 1)

            var gauge = create("ValueGauge")
            gauge.channel = 1
            gauge.min_value = 0
            gauge.max_value = 163
            sys_manager.need_update()
            compare(gauge.value_text, "81.50")
            compare(gauge.channel_name, "torque")
            compare(findChild(gauge, "valueText").text, "81.50")
            compare(Logic.fraction(gauge.value, gauge.min_value, gauge.max_value), 0.5)

            gauge.channel = 5
            compare(gauge.value_text, "--", "a channel the hub does not have")
            hub.set_decimal(1, 0)
            hub.set_scale(1, 1)
            hub.set_offset(1, 0)
            hub.clear()
        }

        // The channel list of the settings names channels as the channel panel does.
        function test_gauge_settings_list_the_channel_names() {
            hub.clear()
            var path = myapp.config_dir_path() + "/names.csv"
            verify(fileIO.write(path, "speed,torque\r\n1,2\r\n"))
            verify(hub.loadFrom(path, false))
            tryVerify(function () { return !hub.record_busy() && hub.num_lines === 2 }, 5000)
            var gauge = create("ValueGauge")
            open_menu(gauge)
            click_menu_entry(gauge, "widgetMenuEntry0")
            var popup = findChild(gauge, "settingsPopup")
            tryVerify(function () { return popup.opened }, 2000)
            var combo = findChild(gauge, "channelCombo")
            compare(combo.count, 2)
            compare(combo.textAt(0), "speed")
            compare(combo.textAt(1), "torque")
            popup.close()
        }

        function test_image_source_follows_the_image_tick() {
            var viewer = create("ImageViewer")
            viewer.channel = 1
            var channelSource = /^image:\/\/data\/1\?\d+$/
            verify(channelSource.test(String(viewer.image.source)), String(viewer.image.source))
            select_engine("DureRidiv")
            demo.protocal = "DureRidiv"
            var tick = hub.image_tick
            var source = String(viewer.image.source)
            open_demo(true)
            tryVerify(function () { return hub.image_tick > tick }, 10000)
            tryVerify(function () { return String(viewer.image.source) !== source }, 5000)
            verify(channelSource.test(String(viewer.image.source)), String(viewer.image.source))
        }

        function test_attitude_turns_with_its_channels_data() {
            return [
                { tag: "level", roll: 0, pitch: 0, yaw: 0, nose: [1, 0, 0], wing: [0, 0, 1] },
                { tag: "roll right", roll: 90, pitch: 0, yaw: 0, nose: [1, 0, 0], wing: [0, -1, 0] },
                { tag: "nose up", roll: 0, pitch: 90, yaw: 0, nose: [0, 1, 0], wing: [0, 0, 1] },
                { tag: "nose right", roll: 0, pitch: 0, yaw: 90, nose: [0, 0, 1], wing: [-1, 0, 0] },
                { tag: "yaw before pitch", roll: 0, pitch: 90, yaw: 90, nose: [0, 1, 0], wing: [-1, 0, 0] }
            ]
        }

        function test_attitude_turns_with_its_channels(data) {
            var view = create("Attitude3D")
            view.roll = data.roll
            view.pitch = data.pitch
            view.yaw = data.yaw
            var q = view.attitude
            var quaternion = Qt.vector4d(q.x, q.y, q.z, q.scalar)
            var tools = view.tools
            var axes = { nose: [1, 0, 0], wing: [0, 0, 1] }
            for (var key in axes) {
                var a = axes[key]
                var turned = tools.ApplyQuaternion(Qt.vector4d(a[0], a[1], a[2], 0), quaternion)
                var got = [turned.x, turned.y, turned.z]
                for (var i = 0; i < 3; ++i)
                    fuzzyCompare(got[i], data[key][i], 1e-5, key + " " + JSON.stringify(got))
            }
        }

        function test_attitude_frames_its_mesh() {
            var view = create("Attitude3D")
            verify(view.scene_shown, "Scene3D is up under the X server")
            // The shipped model is 2.9 long nose to tail.
            tryVerify(function () { return Math.abs(view.model_size - 2.9) < 1e-3 }, 10000,
                      "model size " + view.model_size)
        }
    }
}
