import QtQuick 2.15
import QtTest 1.15
import MyModules 1.0
import "qrc:/content"

Item {
    id: root
    width: 1100
    height: 640

    // The host and the colour bar the window gives its charts.
    SysManager {
        id: sys_manager
        color_bar: bar
        color_dialog: picker
    }
    ColorPickerPopup { id: picker }

    LinkPanel {
        id: panel
        width: 320
        height: 600
    }

    Item {
        id: tab
        x: 330
        width: 770
        height: 600

        WaveChart {
            id: chart
            abs_width: 760
            abs_height: 400
        }
    }

    ChannelPanel {
        id: channels
        x: 1100
        width: 300
        height: 600
    }

    ColorBar {
        id: bar
        x: 330
        y: 610
        width: 760
    }

    TestCase {
        name: "WaveChart"
        when: windowShown

        readonly property var hub: datahub_global

        SignalSpy {
            id: frames
            target: chart.rbw
            signalName: "updated"
        }

        function choose_engine(name) {
            var combo = findChild(panel, "engineCombo")
            tryVerify(function () { return combo.find(name) >= 0 }, 5000, "engine " + name + " is installed")
            var index = combo.find(name)
            combo.currentIndex = index
            combo.activated(index)
        }

        // A chart made the way the dashboard makes one.
        function new_chart() {
            var component = Qt.createComponent("qrc:/content/WaveChart.qml")
            compare(component.status, Component.Ready, component.errorString())
            var made = component.createObject(tab, { abs_x: 20, abs_y: 420 })
            verify(made)
            return made
        }

        // The hub lists at least `n` channels, from the demo link.
        function ensure_channels(n) {
            if (hub.num_lines < n) {
                choose_engine("VuraDadiz")
                panel.open_or_close()
                tryVerify(function () { return hub.num_lines >= n }, 5000, "the demo link lists its channels")
                panel.open_or_close()
                tryCompare(panel, "connected", false)
            }
            // The hub announces its channels from the link's thread.
            tryVerify(function () { return chart.rbw.num_lines >= n }, 5000, "the chart lists them")
        }

        // Opens the chart menu with a right click on the plot, then each submenu of
        // `path` (their objectNames) by clicking the entry that carries it.
        function open_chart_menu(path) {
            mouseClick(chart.rbw, 20, 20, Qt.RightButton)
            return open_submenus(findChild(chart, "chartMenu"), chart, path)
        }

        function open_submenus(menu, owner, path) {
            tryCompare(menu, "opened", true)
            for (var p = 0; p < path.length; ++p) {
                var sub = findChild(owner, path[p])
                var entry = null
                for (var i = 0; i < menu.count && !entry; ++i) {
                    if (menu.itemAt(i).subMenu === sub)
                        entry = menu.itemAt(i)
                }
                verify(entry, path[p] + " has an entry")
                pick(entry)
                tryCompare(sub, "opened", true)
                menu = sub
            }
            return menu
        }

        // A menu entry as a person picks it: the pointer comes to rest on it first.
        function pick(item) {
            mouseMove(item)
            waitForRendering(item)
            mouseClick(item)
        }

        // Types `text` into the shared colour dialog and accepts it.
        function choose_color(text) {
            tryCompare(picker, "opened", true)
            var field = findChild(picker.contentItem, "colorField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
            mouseClick(findChild(picker.contentItem, "colorAccept"))
            tryCompare(picker, "opened", false)
        }

        function elements_of(axis) {
            return axis.elements()
        }

        function init() {
            hub.size = 1000
            verify(bar.set_window(0, hub.size - 1))
            bar.auto_fit = true
            chart.auto_bt_menu.locked = false
            chart.switch_kind("wave", true)
            chart.use_time_axis()
        }

        function cleanup() {
            if (panel.connected)
                panel.open_or_close()
            tryCompare(panel, "connected", false)
            chart.axis_x_wave.clear_cursors()
            chart.axis_x_wave2.clear_cursors()
        }

        function test_draws_every_channel_of_a_live_link() {
            chart.auto_bt_menu.locked = true
            choose_engine("VuraDadiz")
            hub.clear()
            frames.clear()
            panel.open_or_close()
            tryCompare(panel, "connected", true)
            tryCompare(chart.rbw, "num_lines", 5, 5000)
            compare(chart.rbw.line_index_list, [0, 1, 2, 3, 4])
            tryVerify(function () { return frames.count >= 3 }, 5000, "frames follow the hub's pace")
            compare(chart.rbw.draw_index_end, hub.size - 1)
            compare(chart.rbw.draw_index_begin, 0)
            tryVerify(function () { return chart.rbw.top_value > chart.rbw.bottom_value + 1e-3 }, 5000,
                      "the value range fits the data")
            tryCompare(chart.axis_y_wave, "top_value", chart.rbw.top_value, 5000,
                       "the value axis takes the fitted range")
            verify(chart.rbw.x_offset_pixel > 8, "the value labels have room")
        }

        function test_keyboard_data() {
            // Before each key: value range [-1, 1] with 10 grid steps, window [500, 899]
            // of a 1000-sample store, bar base 5, histogram top 100 over 10 bins,
            // spectrum top 1 over 257 bins.
            return [
                { tag: "W", key: Qt.Key_W, kind: "wave", of: "value", prop: "top_value", expected: 1.2 },
                { tag: "S", key: Qt.Key_S, kind: "wave", of: "value", prop: "bottom_value", expected: -1.2 },
                { tag: "A", key: Qt.Key_A, kind: "wave", of: "window", prop: "left_index", expected: 499 },
                { tag: "D", key: Qt.Key_D, kind: "wave", of: "window", prop: "right_index", expected: 900 },
                { tag: "1", key: Qt.Key_1, kind: "wave", of: "window", prop: "left_index", expected: 499 },
                { tag: "2", key: Qt.Key_2, kind: "wave", of: "window", prop: "left_index", expected: 501 },
                { tag: "3", key: Qt.Key_3, kind: "wave", of: "hub", prop: "size", expected: 999 },
                { tag: "4", key: Qt.Key_4, kind: "wave", of: "hub", prop: "size", expected: 1001 },
                { tag: "R bar", key: Qt.Key_R, kind: "bar", of: "rbw", prop: "barchart_base_index", expected: 4 },
                { tag: "F bar", key: Qt.Key_F, kind: "bar", of: "rbw", prop: "barchart_base_index", expected: 6 },
                { tag: "R histogram", key: Qt.Key_R, kind: "histog", of: "rbw", prop: "histog_top_value",
                  expected: 90 },
                { tag: "F histogram", key: Qt.Key_F, kind: "histog", of: "rbw", prop: "histog_top_value",
                  expected: 110 },
                { tag: "R spectrum", key: Qt.Key_R, kind: "freq", of: "rbw", prop: "freq_top_value", expected: 0.5 },
                { tag: "F spectrum", key: Qt.Key_F, kind: "freq", of: "rbw", prop: "freq_top_value", expected: 1.5 },
                { tag: "Q spectrum", key: Qt.Key_Q, kind: "freq", of: "rbw", prop: "freq_gap_num", expected: 129 },
                { tag: "E spectrum", key: Qt.Key_E, kind: "freq", of: "rbw", prop: "freq_gap_num", expected: 513 },
                { tag: "Q histogram", key: Qt.Key_Q, kind: "histog", of: "rbw", prop: "histog_gap_num", expected: 9 },
                { tag: "E waveform", key: Qt.Key_E, kind: "wave", of: "rbw", prop: "histog_gap_num", expected: 11 }
            ]
        }

        function test_keyboard(data) {
            var rbw = chart.rbw
            chart.switch_kind(data.kind, true)
            chart.axis_y_wave.top_value = 1
            chart.axis_y_wave.bottom_value = -1
            verify(bar.set_window(500, 899))
            rbw.barchart_base_index = 5
            rbw.histog_top_value = 100
            rbw.freq_top_value = 1
            rbw.freq_gap_num = 257
            rbw.histog_gap_num = 10
            compare(rbw.y_grid_num, 10)
            var target = { value: chart.axis_y_wave, window: bar, hub: hub, rbw: rbw }[data.of]
            chart.forceActiveFocus()
            keyClick(data.key)
            fuzzyCompare(target[data.prop], data.expected, 1e-9)
        }

        function test_keys_keep_the_window_in_the_store() {
            verify(bar.set_window(0, 400))
            chart.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_1)
            compare(bar.left_index, 0)
            compare(bar.right_index, 400)
            verify(bar.set_window(600, 999))
            bar.auto_fit = true
            keyClick(Qt.Key_D)
            compare(bar.right_index, 999)
            verify(bar.auto_fit, "a window at the newest sample keeps following it")
            keyClick(Qt.Key_A)
            compare(bar.right_index, 998)
            verify(!bar.auto_fit, "leaving the newest sample stops following it")
        }

        // Resizing the store keeps its newest samples at the end; a window that does not
        // follow them moves along and keeps showing the same samples.
        function test_resized_store_keeps_the_window_on_its_samples_data() {
            return [
                { tag: "two more", keys: [Qt.Key_4, Qt.Key_4], size: 0, left: 602, right: 902 },
                { tag: "three fewer", keys: [Qt.Key_3, Qt.Key_3, Qt.Key_3], size: 0, left: 597, right: 897 },
                { tag: "laid out larger", keys: [], size: 5000, left: 4600, right: 4900 },
                { tag: "shrunk past it", keys: [], size: 250, left: 0, right: 249 }
            ]
        }

        function test_resized_store_keeps_the_window_on_its_samples(data) {
            verify(bar.set_window(600, 900))
            verify(!bar.auto_fit)
            chart.forceActiveFocus()
            for (var i = 0; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            if (data.size > 0)
                hub.size = data.size
            tryCompare(bar, "left_index", data.left)
            compare(bar.right_index, data.right)
            compare(chart.rbw.draw_index_begin, data.left)
            verify(!bar.auto_fit)
        }

        // A window with no samples in it says so, until the samples come.
        function test_a_window_without_samples_says_so() {
            ensure_channels(1)
            hub.clear()
            var note = findChild(chart, "emptyWindowNote")
            verify(bar.set_window(0, 100))
            tryCompare(note, "visible", true)
            mouseClick(findChild(bar, "autoFit"))
            verify(bar.auto_fit)
            panel.open_or_close()
            tryCompare(note, "visible", false, 5000)
        }

        function test_wheel_zooms_around_the_pointer_data() {
            // Window [200, 700]: a step of 50 on each side, shifted to keep the sample
            // under the pointer in place.
            return [
                { tag: "narrow at the left edge", fraction: 0, away: true, left: 200, right: 600 },
                { tag: "narrow in the middle", fraction: 0.5, away: true, left: 250, right: 650 },
                { tag: "narrow at the right edge", fraction: 0.999, away: true, left: 300, right: 700 },
                { tag: "widen in the middle", fraction: 0.5, away: false, left: 150, right: 750 },
                { tag: "widen past the store", fraction: 0, away: false, left: 200, right: 800 }
            ]
        }

        function test_wheel_zooms_around_the_pointer(data) {
            verify(bar.set_window(200, 700))
            chart.axis_y_wave.top_value = 1
            chart.axis_y_wave.bottom_value = -1
            var x = data.fraction * chart.plot_width
            mouseWheel(chart.rbw, x, chart.rbw.height / 2, 0, data.away ? 120 : -120)
            // The pointer lands on a whole pixel: a pixel is worth under 0.2 samples here.
            fuzzyCompare(bar.left_index, data.left, 0.2)
            fuzzyCompare(bar.right_index, data.right, 0.2)
            compare(chart.rbw.draw_index_begin, Math.trunc(bar.left_index))
            compare(chart.rbw.draw_index_end, Math.trunc(bar.right_index))
            var span = chart.axis_y_wave.top_value - chart.axis_y_wave.bottom_value
            fuzzyCompare(span, data.away ? 1.6 : 2.4, 1e-9, "without automatic fit the value axis zooms too")
        }

        function test_wheel_leaves_a_fitted_value_axis_alone() {
            verify(bar.set_window(200, 700))
            chart.auto_bt_menu.locked = true
            chart.axis_y_wave.top_value = 1
            chart.axis_y_wave.bottom_value = -1
            mouseWheel(chart.rbw, chart.plot_width / 2, chart.rbw.height / 2, 0, 120)
            fuzzyCompare(bar.right_index - bar.left_index, 400, 1e-6)
            compare(chart.axis_y_wave.top_value, 1)
        }

        function test_wheel_at_a_store_edge_stays_in_the_store() {
            verify(bar.set_window(0, 999))
            mouseWheel(chart.rbw, chart.plot_width / 2, 10, 0, -120)
            compare(bar.left_index, 0)
            compare(bar.right_index, 999)
        }

        function test_pointer_over_the_plot_shows_the_marker_overlay() {
            ensure_channels(1)
            mouseMove(chart.rbw, chart.plot_width / 2, chart.rbw.height / 2)
            tryCompare(chart.mp, "visible", true)
            verify(chart.mp.mouse_index >= 0)
            mouseMove(chart.axis_x_wave, chart.plot_width / 2, chart.axis_x_wave.height / 2)
            tryCompare(chart.mp, "visible", false)
        }

        function test_double_click_on_the_time_axis_adds_a_cursor_element() {
            verify(bar.set_window(100, 600))
            var axis = chart.axis_x_wave
            verify(axis.visible)
            var x = chart.plot_width / 2
            mouseDoubleClickSequence(axis, x, axis.height / 2)
            var list = elements_of(axis)
            compare(list.length, 1)
            verify(chart.mp.visible, "the overlay shows the cursor's marks")
            compare(list[0].type, 0)
            compare(list[0].point_index, 350)
            mouseDoubleClickSequence(axis, chart.plot_width / 4, axis.height / 2)
            list = elements_of(axis)
            compare(list.length, 2)
            compare(list.map(function (e) { return e.cursor_id }), [0, 1], "the ids the overlay returned")

            // A freed id is reused by the overlay, and the new element carries it.
            axis.open_cursor_menu(list[0])
            var remove = findChild(axis, "cursorDelete")
            verify(remove)
            remove.triggered()
            list = elements_of(axis)
            compare(list.length, 1)
            compare(list[0].cursor_id, 1)
            verify(!chart.mp.select_cursor(0), "the overlay's cursor went with its element")
            mouseDoubleClickSequence(axis, chart.plot_width * 3 / 4, axis.height / 2)
            list = elements_of(axis)
            compare(list.length, 2)
            compare(list[1].cursor_id, 0)
            compare(list[1].point_index, 475)
        }

        function test_clicking_a_cursor_highlights_the_selected_ones() {
            verify(bar.set_window(100, 600))
            var axis = chart.axis_x_wave
            var first = axis.add_cursor_at(chart.plot_width / 5)
            var second = axis.add_cursor_at(chart.plot_width / 2)
            axis.select_element(second)
            verify(second.highlighted)
            verify(!first.highlighted)
            axis.remove_element(second)
            verify(!first.highlighted, "removing a selected cursor clears the selection")
        }

        function test_x_axis_menu_switches_to_a_channel_and_back() {
            ensure_channels(3)
            var channels = open_chart_menu(["xAxisMenu", "xChannelMenu"])
            compare(channels.count, chart.rbw.num_lines, "one entry per listed channel")
            compare(channels.itemAt(2).text, chart.channel_names[2])
            pick(channels.itemAt(2))
            verify(chart.xy_mode)
            compare(chart.rbw.two_d_mode, true)
            compare(chart.rbw.axis_x_index, 2)
            verify(chart.axis_x_wave2.visible && !chart.axis_x_wave.visible, "the 2-D axis is shown")
            tryCompare(findChild(chart, "chartMenu"), "opened", false)

            // 2-D cursors come from the axis now shown.
            var axis = chart.axis_x_wave2
            mouseDoubleClickSequence(axis, chart.plot_width / 2, axis.height / 2)
            compare(elements_of(axis).length, 1)
            compare(elements_of(axis)[0].type, 1)

            channels = open_chart_menu(["xAxisMenu", "xChannelMenu"])
            verify(channels.itemAt(2).checked, "the chosen channel is marked")
            channels.close()
            open_chart_menu(["xAxisMenu"])
            pick(findChild(chart, "useTimeAxis"))
            verify(!chart.xy_mode)
            verify(chart.axis_x_wave.visible)
            open_chart_menu(["xAxisMenu"])
            verify(findChild(chart, "useTimeAxis").checked)
            findChild(chart, "chartMenu").close()
        }

        function test_line_colour_menu_recolours_a_channel_and_the_marks() {
            ensure_channels(2)
            var before = hub.color(1)
            var colors = open_chart_menu(["lineColorMenu"])
            compare(colors.itemAt(1).text, chart.channel_names[1])
            pick(colors.itemAt(1))
            choose_color("#12ab34")
            verify(Qt.colorEqual(hub.color(1), "#12ab34"), "the channel's colour reached the hub")
            verify(!Qt.colorEqual(hub.color(0), "#12ab34"), "the other channels keep theirs")

            open_chart_menu(["lineColorMenu"])
            pick(findChild(chart, "markColor"))
            choose_color("#abcdef")
            verify(Qt.colorEqual(chart.theme.lineColor, "#abcdef"))
            verify(Qt.colorEqual(chart.mp.measure_color, "#abcdef"))
            hub.set_color(1, before)
        }

        function test_cursor_menu_binds_a_cursor_to_one_channel() {
            ensure_channels(3)
            verify(bar.set_window(100, 600))
            var axis = chart.axis_x_wave
            mouseDoubleClickSequence(axis, chart.plot_width / 2, axis.height / 2)
            var element = elements_of(axis)[0]
            mouseClick(element, element.width / 2, element.height - 4, Qt.RightButton)
            var channels = open_submenus(findChild(axis, "cursorMenu"), axis, ["cursorChannelMenu"])
            compare(channels.count, 2 + chart.rbw.num_lines, "None, All and each listed channel")
            pick(channels.itemAt(3))
            compare(element.line_index, chart.listed_channels[1])
            tryCompare(findChild(axis, "cursorMenu"), "opened", false)
        }

        function test_context_round_trips_through_a_fresh_chart() {
            var a = new_chart()
            var b = new_chart()
            a.rbw.remove_all_line()
            a.rbw.add_line(1)
            a.rbw.add_line(3)
            a.rbw.fake_continuous = false
            a.rbw.line_width = 3
            a.rbw.histog_gap_num = 12
            a.abs_width = 500
            a.font_size = 15
            a.switch_kind("histog", true)
            a.simplify_check.checked = true
            a.hide_border_check.checked = true
            a.auto_bt_menu.locked = false
            a.auto_bt_menu.lock_mode = 1
            a.theme.lineColor = "#3fb950"
            a.axis_y_wave.top_value = 7
            a.axis_y_wave.bottom_value = -3
            verify(bar.set_window(300, 800))
            var time_cursor = a.axis_x_wave.add_cursor_at(a.plot_width / 2)
            a.axis_x_wave.set_element_line(time_cursor, 3)
            a.axis_x_wave.set_element_hide_text(time_cursor, true)
            time_cursor.hide_line = true
            a.choose_x_channel(3)
            var plane_cursor = a.axis_x_wave2.add_cursor_at(a.plot_width / 4)
            a.axis_x_wave2.set_element_hide_point(plane_cursor, true)

            var saved = JSON.parse(JSON.stringify(a.get_widget_ctx()))
            compare(saved.path, "WaveChart")
            compare(saved.type, "inside")
            b.set_widget_ctx(saved)

            compare(b.rbw.line_index_list, [1, 3])
            verify(b.xy_mode)
            compare(b.rbw.two_d_mode, true)
            compare(b.x_ch_menu.indecies, [3, 3])
            compare(b.rbw.axis_x_index, 3)
            verify(b.kind_wave && b.kind_histog && !b.kind_bar)
            compare(b.rbw.histog_gap_num, 12)
            compare(b.rbw.fake_continuous, false)
            compare(b.rbw.auto_mode, 0)
            compare(b.rbw.top_value, 7)
            compare(b.abs_width, 500)
            var times = elements_of(b.axis_x_wave)
            compare(times.length, 1)
            compare(times[0].point_index, time_cursor.point_index)
            compare(times[0].line_index, 3)
            verify(times[0].hide_text && times[0].hide_line && !times[0].hide_point)
            verify(b.mp.select_cursor(times[0].cursor_id), "the overlay holds the restored time cursor")
            var planes = elements_of(b.axis_x_wave2)
            compare(planes.length, 1)
            compare(planes[0].cursor_x, plane_cursor.cursor_x)
            verify(planes[0].hide_point)
            verify(b.mp.select_cursor2d(planes[0].cursor_id))
            compare(JSON.stringify(b.get_widget_ctx()), JSON.stringify(saved), "what is restored saves the same")

            bar.set_window(100, 200)
            compare(b.axis_x_wave.left_index, 100, "the restored time axis follows the colour bar again")
            a.destroy()
            b.destroy()
        }

        function test_dragging_a_selected_channel_moves_it() {
            if (hub.num_lines < 2) {
                choose_engine("VuraDadiz")
                panel.open_or_close()
                tryVerify(function () { return hub.num_lines >= 2 }, 5000, "the demo link lists its channels")
                panel.open_or_close()
                tryCompare(panel, "connected", false)
            }
            tryVerify(function () { return channels.entry(1) !== null }, 5000)
            channels.set_xoffset(1, 4)
            channels.set_yoffset(1, 0.5)
            channels.set_scale(1, 2)
            channels.selected_line = 1
            sys_manager.settings_obj = channels
            verify(bar.set_window(0, 500))
            chart.axis_y_wave.top_value = 1
            chart.axis_y_wave.bottom_value = -1
            var h = chart.rbw.height
            mouseDrag(chart.rbw, 100, h / 2, chart.plot_width / 10, -h / 4)
            compare(channels.entry(1).xoffset, 54, "a tenth of a 500-sample window")
            fuzzyCompare(channels.entry(1).yoffset, 1.0, 0.05)
            compare(bar.left_index, 0, "the window stays")
            mouseWheel(chart.rbw, 100, h / 2, 0, 120)
            fuzzyCompare(channels.entry(1).scale, 2.2, 1e-9)
            compare(bar.right_index, 500, "the x axis stays")
            channels.selected_line = -1
            sys_manager.settings_obj = null
        }
    }
}
