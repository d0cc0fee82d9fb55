import QtQuick 2.15
import QtTest 1.15
import MyModules 1.0
import "qrc:/content"

// The dashboards with the widget catalogue beside them, wired as the main window wires
// them, with the widget plug-ins of the run tree.
Item {
    id: top
    width: 1200
    height: 700

    SysManager {
        id: sys_manager
        lock_source: dashboard
    }
    WidgetHost {
        id: widgetHost
    }
    WidgetsPanel {
        id: panel
        width: 260
        height: parent.height
        widget_host: widgetHost
        drag_layer: top
        onAdd_requested: function (entry) { dashboard.add_widget(entry) }
    }
    Dashboard {
        id: dashboard
        x: 260
        width: 900
        height: 600
        host: widgetHost
    }

    TestCase {
        name: "Dashboard"
        when: windowShown

        function initTestCase() {
            widgetHost.build_list()
            tryVerify(function () { return findChild(panel, "addWidget_ValueSlider") !== null })
        }

        function init() {
            dashboard.clear()
        }

        // A first run's tab: one chart filling it.
        function chart_tab() {
            var tab = dashboard.add_tab("")
            tryVerify(function () { return tab.width > 0 && tab.height > 0 })
            var chart = tab.add_widget("WaveChart", "inside", 0, 0)
            chart.abs_width = Qt.binding(function () { return tab.width })
            chart.abs_height = Qt.binding(function () { return tab.height })
            return tab
        }

        function test_closing_a_tab_takes_its_widgets() {
            chart_tab()
            mouseClick(findChild(panel, "addWidget_ValueGauge"))
            mouseClick(findChild(dashboard, "tabButton0"), 10, 10, Qt.RightButton)
            var entry = findChild(dashboard, "closeTab")
            tryVerify(function () { return entry.visible && entry.width > 0 }, 2000)
            mouseClick(entry)
            compare(dashboard.tab_items.length, 0)
            wait(0)
        }

        // Closed from its title bar, a detached window takes its tabs and widgets along.
        function test_closing_a_detached_window() {
            var component = Qt.createComponent("qrc:/content/DashboardWindow.qml")
            var win = component.createObject(top, { widget_host: widgetHost })
            win.show()
            tryVerify(function () { return win.visible })
            var tab = win.dashboard.add_tab("")
            tryVerify(function () { return tab.width > 0 })
            tab.add_widget("WaveChart", "inside", 0, 0)
            tab.add_widget("ValueGauge", "custom", 300, 10)
            var gone = false
            win.Component.destruction.connect(function () { gone = true })
            win.close()
            tryVerify(function () { return gone }, 2000)
        }

        function test_plus_puts_widgets_side_by_side() {
            var tab = chart_tab()
            var names = ["ValueGauge", "ValueSlider", "CommandButton", "ImageViewer"]
            for (var i = 0; i < names.length; ++i) {
                var button = findChild(panel, "addWidget_" + names[i])
                verify(button, names[i])
                mouseClick(button)
            }
            var added = tab.widgets().filter(function (w) { return w.rbw === undefined })
            compare(added.length, names.length)
            // The chart's own strip and auto fit button stay in reach.
            var chart = tab.widgets()[0]
            var strip = findChild(chart, "widgetStrip")
            var auto = findChild(chart, "autoButton")
            added.push({ x: chart.x + strip.x, y: chart.y + strip.y, width: strip.width, height: strip.height })
            added.push({ x: chart.x + auto.x, y: chart.y + auto.y, width: auto.width, height: auto.height })
            for (i = 0; i < added.length; ++i) {
                var a = added[i]
                verify(a.x >= 0 && a.y >= 0 && a.x + a.width <= tab.width && a.y + a.height <= tab.height,
                       [a.x, a.y, a.width, a.height] + " in " + [tab.width, tab.height])
                for (var j = i + 1; j < added.length; ++j) {
                    var b = added[j]
                    verify(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y
                           || b.y + b.height <= a.y,
                           "overlap " + [a.x, a.y, a.width, a.height] + " / " + [b.x, b.y, b.width, b.height])
                }
            }
        }

        function test_range_strip_serves_tabs_with_a_chart() {
            chart_tab()
            verify(dashboard.shows_chart)
            mouseClick(findChild(dashboard, "addTab"))
            compare(dashboard.currentIndex, 1)
            verify(!dashboard.shows_chart, "a new tab holds no chart")
            mouseClick(findChild(panel, "addWidget_WaveChart"))
            verify(dashboard.shows_chart)
            mouseClick(findChild(dashboard, "tabButton0"))
            verify(dashboard.shows_chart)
        }

        // A tab saved under its default title is numbered, not named, so its title can
        // follow the language (the end-to-end test reads it in English).
        function test_numbered_tabs_keep_their_number() {
            dashboard.load_tabs({ tabs: [{ name: "仪表盘 1", widgets: [] }, { name: "Motor", widgets: [] }] })
            mouseClick(findChild(dashboard, "addTab"))
            var titles = function () {
                return [0, 1, 2].map(function (i) { return findChild(dashboard, "tabButton" + i).text })
            }
            compare(titles(), ["仪表盘 1", "Motor", "仪表盘 3"])
            var saved = dashboard.get_ctx().tabs
            compare(saved.map(function (t) { return t.name }), ["", "Motor", ""])
            dashboard.clear()
            dashboard.load_tabs({ tabs: saved })
            compare(titles(), ["仪表盘 1", "Motor", "仪表盘 3"])
        }
    }
}
