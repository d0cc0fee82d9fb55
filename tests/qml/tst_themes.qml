import QtQuick 2.15
import QtTest 1.15
import mine.qt.MyWindow 1.0
import MyModules 1.0
import "qrc:/content"

Item {
    id: top
    width: 800
    height: 600

    ThemeManager { id: manager }

    MyWindow {
        id: main_window
        width: 200
        height: 100
        visible: false
    }

    SettingsWindow {
        id: settings
        main_window: main_window
        theme_funcs: manager
        alert_panel: panel
    }

    AlertPanel {
        id: panel
        anchors.fill: parent
    }

    TestCase {
        id: testCase
        name: "Themes"
        when: windowShown

        readonly property var text_buffer: datahub_global.text_buffer

        function same(a, b) {
            return JSON.stringify(a) === JSON.stringify(b)
        }

        function init() {
            panel.close_all()
            verify(manager.select("dark"))
        }

        function cleanupTestCase() {
            settings.close()
        }

        function test_theme_files_are_listed() {
            manager.refresh()
            verify(manager.index_of("dark") >= 0, "dark")
            verify(manager.index_of("light") >= 0, "light")
        }

        function test_dark_file_is_the_initial_theme() {
            verify(manager.select("light"))
            verify(manager.select("dark"))
            var now = Theme.to_object()
            verify(same(now, Theme.defaults), JSON.stringify(now))
        }

        function test_light_file_changes_the_colours() {
            verify(manager.select("light"))
            compare(Theme.name, "light")
            compare(manager.current, "light")
            verify(!Qt.colorEqual(Theme.window, Theme.defaults.window))
            verify(!Qt.colorEqual(Theme.text, Theme.defaults.text))
            verify(Theme.ansiTime !== Theme.defaults.ansiTime)
            verify(!same(Theme.lineColors, Theme.defaults.lineColors))
            verify(Theme.bgProperties.color !== Theme.defaults.bgProperties.color)
        }

        function test_unknown_theme_changes_nothing_data() {
            return [
                { tag: "missing file", name: "no such theme" },
                { tag: "outside the folder", name: "../themes/light" },
                { tag: "empty", name: "" },
                { tag: "not a name", name: 7 }
            ]
        }

        function test_unknown_theme_changes_nothing(data) {
            verify(!manager.select(data.name))
            compare(manager.current, "dark")
            verify(same(Theme.to_object(), Theme.defaults))
        }

        // Theme files come from outside the program: unusable members must keep the
        // current values, and nothing but SGR parameters may reach the console.
        function test_apply_keeps_what_it_cannot_use_data() {
            return [
                { tag: "partial", obj: { panel: "#010203" }, key: "panel", expect: "#010203" },
                { tag: "colour name", obj: { panel: "teal" }, key: "panel", expect: "#008080" },
                { tag: "number colour", obj: { panel: 42 }, key: "panel", expect: "#22272e" },
                { tag: "misspelt colour", obj: { panel: "blurple" }, key: "panel", expect: "#22272e" },
                { tag: "sgr", obj: { ansiRx: "1;31" }, key: "ansiRx", expect: "1;31" },
                { tag: "escape in sgr", obj: { ansiRx: "31m\u001b[5" }, key: "ansiRx", expect: "38;2;140;210;150" },
                { tag: "empty sgr", obj: { ansiErr: "" }, key: "ansiErr", expect: "38;2;240;100;100" },
                { tag: "line colours", obj: { lineColors: ["#111111", "red"] }, key: "lineColors",
                  expect: ["#111111", "red"] },
                { tag: "empty line colours", obj: { lineColors: [] }, key: "lineColors",
                  expect: ["#ff007f", "#008000", "#0000ff", "#ffa500", "#800080", "#ffc0cb", "#ffff00"] },
                { tag: "bad line colour", obj: { lineColors: ["#111111", null] }, key: "lineColors",
                  expect: ["#ff007f", "#008000", "#0000ff", "#ffa500", "#800080", "#ffc0cb", "#ffff00"] },
                { tag: "background member", obj: { bgProperties: { opacity: 0.25 } }, key: "bgProperties",
                  expect: { color: "#1b1f24", image: "", opacity: 0.25 } },
                { tag: "background out of range", obj: { bgProperties: { opacity: 7, color: 5 } },
                  key: "bgProperties", expect: { color: "#1b1f24", image: "", opacity: 1 } }
            ]
        }

        function test_apply_keeps_what_it_cannot_use(data) {
            Theme.reset()
            verify(Theme.apply(data.obj))
            var now = Theme.to_object()
            compare(JSON.stringify(now[data.key]), JSON.stringify(data.expect))
            for (var key in now) {
                if (key !== data.key)
                    compare(JSON.stringify(now[key]), JSON.stringify(Theme.defaults[key]), key)
            }
        }

        function test_manager_context_reads_back_unchanged() {
            verify(manager.select("light"))
            Theme.lineColors = ["#123456", "#abcdef"]
            Theme.apply({ bgProperties: { image: "file:///pictures/a.png", opacity: 0.5 } })
            var ctx = JSON.parse(JSON.stringify(manager.get_ctx()))
            compare(ctx.current, "light")
            verify(same(ctx.changes.lineColors, ["#123456", "#abcdef"]))
            verify(ctx.changes.window === undefined, "unchanged members stay out")

            verify(manager.select("dark"))
            manager.set_ctx(ctx)
            verify(same(manager.get_ctx(), ctx), JSON.stringify(manager.get_ctx()))
            compare(Theme.name, "light")
            verify(same(Theme.lineColors, ["#123456", "#abcdef"]))
        }

        function test_working_copy_comes_back_with_its_theme() {
            verify(manager.select("light"))
            Theme.ansiRx = "1;35"
            verify(manager.save_working())
            verify(manager.select("dark"))
            compare(Theme.ansiRx, Theme.defaults.ansiRx)
            verify(manager.select("light"))
            compare(Theme.ansiRx, "1;35")

            verify(manager.revert_working())
            compare(Theme.ansiRx, "32")
            verify(manager.select("light"))
            compare(Theme.ansiRx, "32")
        }

        function test_console_and_hub_follow_the_theme() {
            manager.bind_console(text_buffer)
            manager.bind_hub(datahub_global)
            verify(manager.select("light"))
            compare(text_buffer.ansi_time, "38;2;0;125;255")
            compare(text_buffer.ansi_rx, "32")
            compare(text_buffer.ansi_tx, "38;2;0;0;255")
            compare(text_buffer.ansi_err, "91")
            verify(Qt.colorEqual(datahub_global.theme_color, "#1f2328"))
            verify(Qt.colorEqual(datahub_global.color(-1), "#1f2328"))

            verify(manager.select("dark"))
            compare(text_buffer.ansi_time, Theme.defaults.ansiTime)
            compare(text_buffer.ansi_err, Theme.defaults.ansiErr)
            verify(Qt.colorEqual(datahub_global.theme_color, Theme.defaults.hubColor))
        }

        function test_settings_context_reads_back_unchanged() {
            var before = settings.get_ctx()
            var families = Qt.fontFamilies()
            verify(families.length > 0)
            var written = { general_font: families[families.length - 1], mono_font: families[0], font_size: 17 }
            settings.set_ctx(written)
            compare(Theme.fontSize, 17)
            compare(Theme.smallFontSize, 15)
            var ctx = JSON.parse(JSON.stringify(settings.get_ctx()))
            verify(same(ctx, written), JSON.stringify(ctx))

            settings.set_ctx({ general_font: "", mono_font: 3, font_size: 400 })
            verify(same(settings.get_ctx(), written), "unusable members are ignored")

            settings.set_ctx({ general_font: families[0], mono_font: families[0], font_size: 13 })
            settings.set_ctx(ctx)
            verify(same(settings.get_ctx(), written))
            settings.set_ctx(before)
        }

        function test_settings_window_sets_the_frame_rate() {
            settings.show()
            tryVerify(function () { return settings.active || settings.visible }, 5000)
            datahub_global.fps = 30
            var box = findChild(settings.contentItem, "fpsBox")
            verify(box)
            compare(box.value, 30)
            waitForRendering(box)
            mouseClick(box.up.indicator)
            tryCompare(datahub_global, "fps", 31, 5000)
            mouseClick(box.down.indicator)
            mouseClick(box.down.indicator)
            tryCompare(datahub_global, "fps", 29, 5000)
            datahub_global.fps = 30
            compare(box.value, 30)
            settings.close()
        }

        function test_settings_window_closes_from_its_title_strip() {
            settings.show()
            tryCompare(settings, "visible", true)
            var close = findChild(settings.header, "settingsCloseButton")
            verify(close)
            waitForRendering(close)
            mouseClick(close)
            tryCompare(settings, "visible", false)
        }

        // The language list does not open while a link is open.
        function test_settings_language_waits_for_the_link() {
            settings.connected = true
            settings.show()
            tryCompare(settings, "visible", true)
            var box = findChild(settings.contentItem, "languageBox")
            waitForRendering(box)
            mouseClick(box)
            wait(100)
            compare(box.popup.visible, false)
            settings.connected = false
            mouseClick(box)
            tryCompare(box.popup, "visible", true)
            box.popup.close()
            settings.close()
        }

        // With the note under the language list, everything down to the theme row
        // still shows without scrolling.
        function test_settings_fit_while_a_link_is_open() {
            settings.connected = true
            settings.show()
            tryCompare(settings, "visible", true)
            var scroller = findChild(settings.contentItem, "settingsScroller")
            waitForRendering(scroller)
            verify(scroller.contentHeight <= scroller.availableHeight,
                   "content " + scroller.contentHeight + " in " + scroller.availableHeight)
            settings.connected = false
            settings.close()
        }

        function test_settings_window_switches_the_theme() {
            var box = findChild(settings.contentItem, "themeBox")
            verify(box)
            compare(box.textAt(box.currentIndex), "dark")
            verify(manager.select("light"))
            compare(box.textAt(box.currentIndex), "light")
        }

        function test_alerts_show_one_after_another() {
            panel.show_alert("first")
            panel.show_alert("second\nwith a second line")
            tryCompare(panel, "showing", true, 5000)
            compare(panel.current_text, "first")
            compare(panel.pending, 1)

            var ok = findChild(panel, "alertOk")
            verify(ok)
            waitForRendering(ok)
            mouseClick(ok)
            compare(panel.current_text, "second\nwith a second line")
            compare(panel.pending, 0)
            verify(panel.showing)
            compare(findChild(panel, "alertText").text, "second\nwith a second line")

            mouseClick(ok)
            tryCompare(panel, "showing", false, 5000)
            compare(panel.current_text, "")
        }

        function test_close_all_drops_the_queue() {
            panel.show_alert("one")
            panel.show_alert("two")
            panel.show_line("short")
            panel.close_all()
            tryCompare(panel, "showing", false, 5000)
            compare(panel.pending, 0)
            verify(!panel.line_visible)
            panel.show_alert("three")
            tryCompare(panel, "current_text", "three", 5000)
        }

        function test_single_line_goes_away_by_itself() {
            panel.line_duration = 200
            panel.show_line("saved")
            verify(panel.line_visible)
            compare(panel.line_text, "saved")
            verify(!panel.showing)
            tryCompare(panel, "line_visible", false, 5000)
            panel.line_duration = 3000
        }

        function test_hub_alerts_reach_the_panel() {
            panel.connect_hub(datahub_global)
            var missing = myapp.get_config_file("records", "missing.csv")
            datahub_global.loadFrom(missing)
            tryVerify(function () { return panel.current_text.indexOf(missing) >= 0 }, 5000)
            datahub_global.alert_single_line("one line")
            tryCompare(panel, "line_text", "one line", 5000)
            verify(panel.line_visible)
        }
    }
}
