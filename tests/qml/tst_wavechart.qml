import QtQuick 2.15
import QtTest 1.15
import "qrc:/content"

Item {
    width: 1100
    height: 600

    LinkPanel {
        id: panel
        width: 320
        height: 600
    }

    WaveChart {
        id: chart
        x: 330
        width: 760
        height: 400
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
            var index = combo.find(name)
            verify(index >= 0, "engine " + name + " is installed")
            combo.currentIndex = index
            combo.activated(index)
        }

        function init() {
            chart.span = -1
            chart.end_gap = 0
        }

        function cleanup() {
            if (panel.connected)
                panel.open_or_close()
            tryCompare(panel, "connected", false)
        }

        function test_draws_every_channel_of_a_live_link() {
            choose_engine("VuraDadiz")
            hub.clear()
            hub.size = 1000
            frames.clear()
            panel.open_or_close()
            tryCompare(panel, "connected", true)
            tryCompare(chart.rbw, "num_lines", 5, 5000)
            compare(chart.rbw.line_index_list, [0, 1, 2, 3, 4])
            tryVerify(function () { return frames.count >= 3 }, 5000, "frames follow the hub's pace")
            compare(chart.rbw.draw_index_end, hub.size - 1)
            compare(chart.rbw.draw_index_begin, 0)
            tryVerify(function () { return chart.rbw.top_value > chart.rbw.bottom_value }, 5000,
                      "the value range fits the data")
            verify(chart.rbw.x_offset_pixel > 8, "the value labels have room")
        }

        function test_value_labels_show_the_step_data() {
            return [
                { tag: "whole step", range: 20, count: 10, decimals: 0 },
                { tag: "tenths", range: 2, count: 10, decimals: 1 },
                { tag: "step between tenths", range: 3.6, count: 10, decimals: 2 },
                { tag: "empty range", range: 0, count: 10, decimals: 0 }
            ]
        }

        function test_value_labels_show_the_step(data) {
            compare(chart.decimals_for(data.range, data.count), data.decimals)
        }

        function test_double_click_on_the_time_axis_adds_a_cursor() {
            hub.size = 1000
            chart.set_window(500, 999)
            verify(!chart.mp.select_cursor(0), "no cursor yet")
            mouseDoubleClickSequence(chart, chart.plot_width / 2, chart.height - 4)
            verify(chart.mp.select_cursor(0), "the double-click placed a cursor")
        }

        function test_wheel_zooms_the_time_window_around_the_pointer_data() {
            return [
                { tag: "narrow at the right edge", towards: false, x: 1.0 },
                { tag: "narrow in the middle", towards: false, x: 0.5 },
                { tag: "widen past the stored samples", towards: true, x: 0.5 }
            ]
        }

        function test_wheel_zooms_the_time_window_around_the_pointer(data) {
            hub.size = 1000
            chart.set_window(0, 998)
            compare(chart.span, 998)
            var left = chart.left_index
            var right = chart.right_index
            var x = data.x * chart.plot_width
            var under = chart.index_at(x)
            chart.zoom_at(x, data.towards)
            verify(chart.right_index <= hub.size - 1, "the window ends at the newest sample at most")
            verify(chart.left_index >= 0, "the window starts at the oldest sample at least")
            if (data.towards) {
                verify(chart.right_index - chart.left_index >= right - left)
            } else {
                verify(chart.right_index - chart.left_index < right - left)
                fuzzyCompare(chart.index_at(x), under, 1e-6)
            }
        }

        function test_drag_pans_and_stops_at_the_newest_sample() {
            hub.size = 1000
            chart.set_window(500, 999)
            compare(chart.end_gap, 0)
            var area = chart.rbw
            mouseDrag(area, 100, 100, 200, 0)
            verify(chart.end_gap > 0, "dragging right shows older samples")
            compare(chart.rbw.draw_index_end, Math.trunc(chart.right_index))
            mouseDrag(area, 100, 100, -600, 0)
            compare(chart.end_gap, 0)
            compare(chart.rbw.draw_index_end, hub.size - 1)
        }
    }
}
