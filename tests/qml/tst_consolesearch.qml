import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import MyModules 1.0
import "qrc:/content"

Item {
    id: root
    width: 1200
    height: 700

    LinkPanel {
        id: linkPanel
        width: 300
        height: 700
    }

    SysManager {
        id: host
        connected: linkPanel.connected
    }

    ReceiveSendZone {
        id: zone
        x: 310
        width: 880
        height: 500
        host: host
    }

    TestCase {
        id: testCase
        name: "ConsoleSearch"
        when: windowShown

        readonly property var bar: findChild(zone, "consoleSearchBar")
        readonly property var area: findChild(zone, "consoleText")
        readonly property var field: findChild(zone, "consoleSearchField")

        function init() {
            zone.show_echo = true
            zone.show_time = false
            zone.hex_on = false
            bar.case_sensitive = false
            var path = peers.start_pty()
            verify(path !== "", "socat made a pseudo-terminal pair")
            linkPanel.set_ctx({ link_type_combo: 0, serial: { port: path } })
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true, 5000)
            zone.console_view.clear()
        }

        function cleanup() {
            if (bar.visible)
                keyClick(Qt.Key_Escape)
            field.text = ""
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", false)
            peers.stop_pty()
            zone.show_time = true
            zone.hex_on = true
        }

        function console_text() {
            return zone.console_view.plain_text()
        }

        function receive(text, last) {
            verify(peers.pty_write(text))
            tryVerify(function () { return console_text().indexOf(last) >= 0 }, 5000)
        }

        // Scrolled up to the top, where a new search starts looking. Reaching the top
        // pulls in older text above, so it may take a few tries.
        function scroll_to_top() {
            var flick = area.parent.parent
            tryVerify(function () {
                flick.contentY = 1
                flick.contentY = 0
                return flick.contentY === 0 && !zone.console_view.follow
            }, 5000)
        }

        function click(name) {
            var item = findChild(bar, name)
            waitForRendering(item)
            mouseClick(item)
        }

        function open_and_type(query) {
            keyClick(Qt.Key_F, Qt.ControlModifier)
            verify(bar.visible)
            verify(field.activeFocus)
            for (var i = 0; i < query.length; ++i)
                keyClick(query[i])
            compare(field.text, query)
        }

        function count() {
            return findChild(bar, "consoleSearchCount").text
        }

        function current_text() {
            return console_text().substring(bar.search.current_start, bar.search.current_end)
        }

        // The line of the console the current match is on.
        function current_line() {
            var text = console_text()
            var start = text.lastIndexOf("\n", bar.search.current_start - 1) + 1
            var end = text.indexOf("\n", bar.search.current_end)
            return text.substring(start, end < 0 ? text.length : end)
        }

        function visible_in_console(position) {
            var flick = area.parent.parent
            var r = area.positionToRectangle(position)
            return r.y >= flick.contentY && r.y + r.height <= flick.contentY + flick.height
        }

        // How many pixels of the current match's box on screen are in the colour the
        // current match is drawn with.
        function current_colour_pixels() {
            var start = area.positionToRectangle(bar.search.current_start)
            var end = area.positionToRectangle(bar.search.current_end)
            var from = area.mapToItem(root, start.x, start.y)
            var to = area.mapToItem(root, end.x, start.y + start.height)
            var image = grabImage(root)
            var found = 0
            for (var x = Math.ceil(from.x); x < to.x; ++x) {
                for (var y = Math.ceil(from.y); y < to.y; ++y) {
                    if (Qt.colorEqual(image.pixel(x, y), Theme.warn))
                        ++found
                }
            }
            return found
        }

        function test_find_text() {
            var lines = ""
            for (var i = 0; i < 30; ++i)
                lines += (i % 10 === 3 ? "Alpha " : i % 10 === 7 ? "alpha " : "beta ") + i + "\n"
            receive(lines, "beta 29")
            scroll_to_top()

            open_and_type("alpha")
            compare(count(), "1/6")
            compare(current_text(), "Alpha")
            compare(current_line(), "Alpha 3")
            tryVerify(function () { return current_colour_pixels() > 20 }, 5000, "the current match is drawn in its colour")
            keyClick(Qt.Key_Return)
            compare(count(), "2/6")
            compare(current_line(), "alpha 7")
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            compare(count(), "1/6")
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            compare(count(), "6/6", "wraps round to the last")
            compare(current_line(), "alpha 27")
            verify(visible_in_console(bar.search.current_start))
            keyClick(Qt.Key_F3)
            compare(count(), "1/6")
            keyClick(Qt.Key_F3, Qt.ShiftModifier)
            compare(count(), "6/6")

            click("consoleSearchNext")
            compare(current_line(), "Alpha 3")
            verify(visible_in_console(bar.search.current_start), "scrolled back up to it")
            click("consoleSearchPrevious")
            compare(current_line(), "alpha 27")

            click("consoleSearchCase")
            verify(bar.case_sensitive)
            compare(count(), "3/3", "the current match still matches and stays")
            compare(current_line(), "alpha 27")
            var saved = zone.get_ctx()
            compare(saved.search.case_sensitive, true, "the case choice is saved")
            bar.case_sensitive = false
            zone.set_ctx(saved)
            verify(bar.case_sensitive, "and restored")

            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_X)
            compare(count(), "无结果")
            compare(current_text(), "")

            keyClick(Qt.Key_Escape)
            verify(!bar.visible)
            verify(area.activeFocus, "the console has the focus back")

            // Opening again selects the query, ready to be typed over.
            keyClick(Qt.Key_F, Qt.ControlModifier)
            verify(field.activeFocus)
            compare(field.selectedText, "alphx")
        }

        // Line ends make the link hand each write to the console as it comes.
        function test_find_bytes_in_hex_view() {
            zone.hex_on = true
            zone.show_time = true
            receive("\u0001A\n", "01 41 0A")
            receive("U\u0002\n", "55 02 0A")
            receive("A\nU\n", "41 0A 55 0A")
            open_and_type("41 0a 55")
            compare(count(), "1/2")
            verify(/^41 0A\s[\s\S]*55$/.test(current_text()), "across two records: " + current_text())
            keyClick(Qt.Key_Return)
            compare(count(), "2/2")
            compare(current_text(), "41 0A 55")
            verify(!findChild(bar, "consoleSearchCase").enabled, "bytes have no case")

            field.selectAll()
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_2)
            compare(count(), "1/1")
            keyClick(Qt.Key_Backspace)
            compare(count(), "不是十六进制字节")
        }

        // Data arriving between two steps neither moves nor loses the current match.
        function test_arriving_data_keeps_the_current_match() {
            var lines = ""
            for (var i = 0; i < 30; ++i)
                lines += "line " + i + " mark\n"
            receive(lines, "line 29 mark")
            scroll_to_top()
            open_and_type("mark")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(count(), "3/30")
            var y = area.positionToRectangle(bar.search.current_start).y - area.parent.parent.contentY

            verify(peers.pty_write("line 30 mark\nline 31 mark\n"))
            tryVerify(function () { return datahub_global.text_buffer.updated }, 5000)
            compare(current_line(), "line 2 mark")
            compare(area.positionToRectangle(bar.search.current_start).y - area.parent.parent.contentY, y,
                    "the match stays where it is on screen")
            keyClick(Qt.Key_Return)
            compare(current_line(), "line 3 mark")

            // Back at the bottom the console follows again and shows the new lines;
            // the current match is found again in the rebuilt text.
            var flick = area.parent.parent
            tryVerify(function () {
                flick.contentY = flick.contentHeight - flick.height
                return console_text().indexOf("line 31 mark") >= 0
            }, 10000)
            tryVerify(function () { return count() === "4/32" }, 10000, count())
            compare(current_line(), "line 3 mark")
            keyClick(Qt.Key_Return)
            compare(current_line(), "line 4 mark")
        }
    }
}
