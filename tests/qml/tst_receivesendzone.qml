import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import MyModules 1.0
import mine.qt.FileIO 1.0
import "qrc:/content"

Item {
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
        height: 400
        host: host
    }

    FileIO { id: fileIO }

    // Stands in for the platform's modal dialog: "chooses" `path` at once.
    QtObject {
        id: choosingDialog
        property var target: null
        property string path: ""
        function open(caption, dir, filter, save, folder) {
            target.file_selected(path, path)
        }
    }

    TestCase {
        id: testCase
        name: "ReceiveSendZone"
        when: windowShown

        readonly property var out_buffer: datahub_global.out_buffer

        function type_into_box(text) {
            zone.send_box.forceActiveFocus()
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function press_send() {
            mouseClick(findChild(zone, "sendButton"))
        }

        function console_text() {
            return zone.console_view.plain_text()
        }

        function init() {
            zone.set_mode(false, false)
            zone.send_box.text = ""
            zone.send_records = []
            zone.send_record_max_count = 30
            zone.append_index = 0
            zone.checksum = "none"
            zone.checksum_be = false
            zone.loop_on = false
            // Only what is sent reaches the console.
            zone.show_echo = false
            zone.hex_on = true
            zone.console_view.clear()
        }

        function cleanup() {
            datahub_global.console_logger.stop()
            out_buffer.repeating = false
            if (linkPanel.connected)
                linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", false)
            peers.stop_pty()
            linkPanel.select_kind(4)
            zone.encoder_menu.choose("UTF-8")
        }

        // The serial link on a fresh pseudo-terminal pair: what is sent arrives at
        // peers.pty_read(), what peers.pty_write() writes is received.
        function open_pty_link() {
            var path = peers.start_pty()
            verify(path !== "", "socat made a pseudo-terminal pair")
            linkPanel.set_ctx({ link_type_combo: 0, serial: { port: path } })
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true, 5000)
        }

        function arrived_at_peer(expected) {
            var got = ""
            tryVerify(function () { got += peers.pty_read(); return got === expected }, 5000,
                      "expected " + expected + ", got " + got)
        }

        function choose_encoder(name) {
            mouseClick(findChild(zone, "encoderButton"))
            var menu = zone.encoder_menu
            tryCompare(menu, "opened", true)
            var list = findChild(menu.contentItem, "encoderList")
            tryVerify(function () { return list.count > 0 && list.itemAtIndex(list.count - 1) !== null })
            waitForRendering(list)
            for (var i = 0; i < list.count; ++i) {
                var row = list.itemAtIndex(i)
                if (row && row.entry_name === name) {
                    mouseClick(row)
                    compare(datahub_global.text_buffer.encoder, name)
                    menu.close()
                    return
                }
            }
            fail("no entry " + name)
        }

        function console_lines() {
            return console_text().split("\n")
        }

        // A control of the logging popup, which the toolbar's button opens.
        function log_control(name) {
            var popup = findChild(zone, "logPopup")
            if (!popup.opened) {
                mouseClick(findChild(zone, "logButton"))
                tryCompare(popup, "opened", true)
            }
            var item = findChild(popup.contentItem, name)
            verify(item, name)
            return item
        }

        function test_logging_through_the_toolbar_data() {
            var stamp = "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] "
            return [
                { tag: "raw", format: 0, sent: false, expected: "^pong\\n$" },
                { tag: "raw with sent", format: 0, sent: true, expected: "^pingpong\\n$" },
                { tag: "text with sent", format: 1, sent: true,
                  expected: "^" + stamp + "TX: ping\\n" + stamp + "RX: pong\\n$" }
            ]
        }

        function test_logging_through_the_toolbar(data) {
            var logger = datahub_global.console_logger
            var path = myapp.context_dir_path() + "/log-" + data.tag.replace(/ /g, "-") + ".txt"

            var field = log_control("logFile")
            mouseClick(field)
            field.selectAll()
            for (var i = 0; i < path.length; ++i)
                keyClick(path[i])
            compare(logger.file, path)
            choose(log_control("logFormat"), data.format)
            compare(logger.raw, data.format === 0)
            var sent = log_control("logSent")
            if (sent.checked !== data.sent)
                mouseClick(sent)
            compare(logger.log_sent, data.sent)
            mouseClick(log_control("logStartButton"))
            verify(logger.running)
            keyClick(Qt.Key_Escape)
            tryCompare(findChild(zone, "logPopup"), "visible", false)

            open_pty_link()
            type_into_box("ping")
            press_send()
            arrived_at_peer("70 69 6E 67")
            verify(peers.pty_write("pong\n"))
            // Written within a second, while logging goes on.
            tryVerify(function () { return fileIO.read(path).indexOf("pong") >= 0 }, 3000)

            mouseClick(log_control("logStartButton"))
            verify(!logger.running)
            keyClick(Qt.Key_Escape)
            var logged = fileIO.read(path)
            verify(new RegExp(data.expected).test(logged), JSON.stringify(logged))
            compare(zone.get_ctx().log.file, path)
        }

        function test_save_console_writes_what_it_shows() {
            var path = myapp.context_dir_path() + "/console.txt"
            datahub_global.PutErrorData("saved line")
            tryVerify(function () { return console_text().indexOf("saved line") >= 0 })
            choosingDialog.path = path
            zone.file_dialog = choosingDialog
            try {
                mouseClick(log_control("saveConsoleButton"))
                compare(fileIO.read(path), console_text())
                tryCompare(findChild(zone, "logPopup"), "visible", false)
            } finally {
                zone.file_dialog = null
            }
        }

        // The person's text stays as typed; the encoding only decides its bytes.
        function test_encoding_switch_keeps_the_typed_text() {
            open_pty_link()
            zone.hex_on = false
            type_into_box("Hi ")
            // What an input method commits.
            zone.send_box.insert(zone.send_box.cursorPosition, "你好 ✓ é")
            compare(zone.send_box.text, "Hi 你好 ✓ é")
            choose_encoder("GBK")
            compare(zone.send_box.text, "Hi 你好 ✓ é")

            // GBK has no check mark: the box says so and nothing goes out.
            press_send()
            var problem = findChild(zone, "sendProblem")
            verify(problem.visible)
            verify(problem.text.indexOf("✓") >= 0, problem.text)
            compare(zone.send_records.length, 0)

            zone.send_box.forceActiveFocus()
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Backspace)
            compare(zone.send_box.text, "Hi 你好  é")
            compare(problem.visible, false, "fixed text clears the note")
            press_send()
            arrived_at_peer("48 69 20 C4 E3 BA C3 20 20 A8 A6")
            choose_encoder("UTF-8")
            compare(zone.send_box.text, "Hi 你好  é")
            press_send()
            arrived_at_peer("48 69 20 E4 BD A0 E5 A5 BD 20 20 C3 A9")
        }

        function test_invalid_hex_is_refused_data() {
            return [
                { tag: "letters", typed: "zz", shown: "z" },
                { tag: "odd digits", typed: "41 4", shown: "4" },
                { tag: "argument marker", typed: "41 %%", shown: "%" }
            ]
        }

        function test_invalid_hex_is_refused(data) {
            open_pty_link()
            mouseClick(findChild(zone, "sendHexChip"))
            verify(zone.send_hex_on)
            type_into_box(data.typed)
            press_send()
            var problem = findChild(zone, "sendProblem")
            verify(problem.visible)
            verify(problem.text.indexOf(data.shown) >= 0, problem.text)
            compare(zone.send_records.length, 0, "kept out of the history")
            wait(200)
            compare(peers.pty_read(), "", "nothing sent")

            zone.send_box.text = ""
            type_into_box("41 42")
            compare(problem.visible, false)
            press_send()
            arrived_at_peer("41 42")
            compare(zone.send_records.length, 1)
        }

        // The note under the send box takes height from the console; its newest line
        // stays whole in sight, in the text view and in the dump.
        function test_refused_hex_keeps_the_last_console_line_in_sight_data() {
            return [
                { tag: "text", hex_view: false },
                { tag: "hex", hex_view: true }
            ]
        }

        function test_refused_hex_keeps_the_last_console_line_in_sight(data) {
            zone.hex_on = data.hex_view
            zone.show_echo = true
            zone.show_wave_packets = true
            open_pty_link()
            var view = zone.console_view
            var area = findChild(view, "consoleText")
            // Line by line until the console is full, then a last one to look for.
            for (var i = 0; i < 100 && area.contentHeight < view.height * 1.5; ++i) {
                var count = console_text().length
                verify(peers.pty_write("line " + i + "\n"))
                tryVerify(function () { return console_text().length > count }, 5000)
            }
            verify(peers.pty_write("last\n"))
            var last = data.hex_view ? "6C 61 73 74" : "last"
            tryVerify(function () { return console_text().indexOf(last) >= 0 }, 5000)
            verify(area.height > view.height, "the console is full")
            function last_line_bottom() {
                var r = area.positionToRectangle(console_text().trim().length - 1)
                return area.mapToItem(view, 0, r.y + r.height).y
            }
            tryVerify(function () { return last_line_bottom() <= view.height }, 2000)
            var before = view.height

            mouseClick(findChild(zone, "sendHexChip"))
            type_into_box("zz")
            press_send()
            verify(findChild(zone, "sendProblem").visible)
            tryVerify(function () { return view.height < before }, 2000, "the note took room")
            waitForRendering(view)
            verify(last_line_bottom() <= view.height, last_line_bottom() + " > " + view.height)
        }

        // Every record starts on a line of its own, without an empty line before it.
        function test_console_records_keep_their_lines() {
            zone.hex_on = false
            zone.show_echo = true
            zone.show_wave_packets = true
            zone.append_index = 1
            // An error line from a port that cannot open, then received text.
            linkPanel.set_ctx({ link_type_combo: 0, serial: { port: "/nonexistent/tty" } })
            mouseClick(findChild(linkPanel, "openButton"))
            tryVerify(function () { return console_text().indexOf("DebugSerial - ") >= 0 }, 5000)
            open_pty_link()
            verify(peers.pty_write("demo:7,8,9\n"))
            tryVerify(function () { return console_text().indexOf("demo:7,8,9") >= 0 }, 5000, console_text())
            var lines = console_lines()
            verify(lines.indexOf("demo:7,8,9") >= 0, console_text())

            // Sent text and a command, each right below what came before.
            type_into_box("typed")
            press_send()
            tryVerify(function () { return console_text().indexOf("typed") >= 0 }, 5000)
            host.send_string("command\n")
            tryVerify(function () { return console_text().indexOf("command") >= 0 }, 5000)
            verify(peers.pty_write("reply\n"))
            tryVerify(function () { return console_text().indexOf("reply") >= 0 }, 5000)
            var text = console_text()
            verify(text.indexOf("demo:7,8,9\ntyped\ncommand\nreply") >= 0, JSON.stringify(text))
        }

        // Lines streaming in refresh the console at a reading pace, not at the window's
        // frame rate, and once the stream ends every line shows, in order.
        function test_streaming_lines_refresh_at_a_reading_pace() {
            zone.hex_on = false
            zone.show_echo = true
            zone.show_wave_packets = true
            open_pty_link()
            var view = zone.console_view
            var refreshes = 0
            var count = function () { ++refreshes }
            view.refreshed_at_msChanged.connect(count)
            var started = Date.now()
            var lines = 80
            for (var i = 0; i < lines; ++i) {
                verify(peers.pty_write("line " + i + "\n"))
                wait(20)
            }
            var streamed = Date.now() - started
            var last = "line " + (lines - 1)
            tryVerify(function () { return console_text().indexOf(last) >= 0 }, 5000, console_text())
            view.refreshed_at_msChanged.disconnect(count)
            // The console keeps about twice what it shows: the oldest lines may have
            // scrolled out, but from the first it still holds on, none is missing.
            var text = console_text()
            var first = Number(/line (\d+)/.exec(text)[1])
            verify(first < lines / 2, JSON.stringify(text))
            var at = -1
            for (var k = first; k < lines; ++k) {
                var next = text.indexOf("line " + k + (k + 1 < lines ? "\n" : ""))
                verify(next > at, "line " + k + " in order: " + JSON.stringify(text))
                at = next
            }
            // One refresh per min_refresh_ms of streaming, one at its start and the
            // last one caught up after it.
            verify(refreshes >= 2, refreshes + " refreshes")
            verify(refreshes <= Math.ceil(streamed / view.min_refresh_ms) + 2,
                   refreshes + " refreshes in " + streamed + " ms")
        }

        // A long received line in the HEX view wraps between bytes, never inside one.
        function test_hex_view_wraps_between_bytes() {
            zone.show_echo = true
            zone.show_wave_packets = true
            open_pty_link()
            verify(peers.pty_write(new Array(60).join("0123456789") + "\n"))
            tryVerify(function () { return console_text().split(" ").length > 500 }, 5000)
            var area = findChild(zone, "consoleText")
            var text = console_text()
            var lines = {}
            for (var i = 0; i + 1 < text.length; ++i) {
                var top = area.positionToRectangle(i).y
                lines[top] = true
                if (/[0-9A-F]{2}/.test(text.substr(i, 2)))
                    compare(area.positionToRectangle(i + 1).y, top, "byte at " + i + " split")
            }
            verify(Object.keys(lines).length > 3, "the dump wrapped")
        }

        // Trimming old text from the top of the console keeps the colours of what stays.
        function test_sent_lines_keep_their_colour_after_trimming() {
            zone.hex_on = false
            zone.show_echo = true
            zone.append_index = 1
            open_pty_link()
            var buffer = datahub_global.text_buffer
            var sent = "#" + buffer.ansi_tx.split(";").slice(2).map(function (v) {
                return ("0" + Number(v).toString(16)).slice(-2)
            }).join("")
            for (var i = 0; i < 30; ++i) {
                zone.send_box.text = ""
                type_into_box("sent" + i)
                press_send()
                tryVerify(function () { return console_text().indexOf("sent" + i + "\n") >= 0 }, 5000)
                verify(peers.pty_write("received " + i + " " + new Array(40).join("-") + "\n"))
                tryVerify(function () { return console_text().indexOf("received " + i + " ") >= 0 }, 5000)
            }
            var doc = findChild(zone.console_view, "consoleText").textDocument
            var text = console_text()
            verify(text.indexOf("sent0\n") < 0, "the oldest lines were trimmed")
            var checked = 0
            for (var k = 0; k < 30; ++k) {
                if (text.indexOf("\nsent" + k + "\n") < 0)
                    continue
                compare(peers.colour_of(doc, "sent" + k), sent, "sent" + k)
                ++checked
            }
            verify(checked >= 3, text)
        }

        function test_sent_text_carries_the_append_text_data() {
            return [
                { tag: "nothing", append: 0, hex: "61 62 63 ", text: "abc" },
                { tag: "\\n", append: 1, hex: "61 62 63 0A ", text: "abc\n" },
                { tag: "\\r\\n", append: 4, hex: "61 62 63 0D 0A ", text: "abc\n" }
            ]
        }

        function test_sent_text_carries_the_append_text(data) {
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true)
            zone.append_index = data.append
            type_into_box("abc")
            press_send()
            tryVerify(function () { return console_text().indexOf(data.hex) >= 0 }, 5000, console_text())
            compare(console_text().split("61 62 63").length, 2, "sent once")
            // The same record in the text view: the carriage return is not shown.
            zone.hex_on = false
            tryVerify(function () { return console_text().indexOf(data.text) >= 0 }, 3000, console_text())
        }

        function test_history_data() {
            return [
                { tag: "the same text twice leaves one entry", sends: ["abc", "abc"], capacity: 30,
                  expected: ["abc"] },
                { tag: "a repeated entry moves to the end", sends: ["abc", "def", "abc"], capacity: 30,
                  expected: ["def", "abc"] },
                { tag: "capacity 1 keeps the newest", sends: ["abc", "def"], capacity: 1, expected: ["def"] },
                { tag: "oldest go first", sends: ["a", "b", "c", "d"], capacity: 3, expected: ["b", "c", "d"] }
            ]
        }

        function test_history(data) {
            zone.send_record_max_count = data.capacity
            for (var i = 0; i < data.sends.length; ++i) {
                zone.send_box.text = ""
                type_into_box(data.sends[i])
                press_send()
            }
            compare(zone.send_records.map(function (e) { return e.cmd }), data.expected)
        }

        function test_history_keeps_kinds_apart() {
            zone.append_index = 1
            type_into_box("41")
            press_send()
            zone.set_mode(true, false)
            compare(zone.send_box.text, "34 31")
            zone.send_box.text = "41"
            press_send()
            compare(zone.send_records, [{ hex_on: false, cmd: "41\\n" }, { hex_on: true, cmd: "41 0A" }])

            // Typing offers the earlier entries of the box's kind, without their append text.
            zone.set_mode(false, false)
            zone.send_box.text = ""
            type_into_box("4")
            tryCompare(zone.completions_popup, "opened", true)
            compare(zone.completions_popup.entries.map(function (e) { return e.text }), ["41"])
            zone.choose_record(zone.send_records[zone.completions_popup.entries[0].index])
            compare(zone.send_box.text, "41")
            compare(zone.cmd_hex, "34 31")
        }

        // The history's tip goes away when its list opens, so no entry is covered.
        function test_history_tip_leaves_the_list_uncovered() {
            type_into_box("abc")
            press_send()
            var button = findChild(zone, "historyButton")
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button.ToolTip.toolTip, "visible", true, 3000)
            mouseClick(button)
            var menu = findChild(button, "historyMenu")
            tryCompare(menu, "opened", true)
            wait(button.ToolTip.delay + 200)
            compare(button.ToolTip.toolTip.visible, false)
            menu.close()
            mouseMove(zone, 5, 5)
        }

        function test_empty_box_sends_nothing() {
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true)
            press_send()
            compare(out_buffer.datas.byteLength, 0)
            compare(zone.send_records.length, 0)
            // A marker sent afterwards is the first thing the console shows.
            host.send_hex("EE")
            tryVerify(function () { return console_text().indexOf("EE") >= 0 }, 5000)
            compare(console_text().trim(), "EE")
        }

        // Picks entry `index` of a combo box the way a person does: open the list and
        // click the entry.
        function choose(combo, index) {
            // The row may just have changed its layout.
            waitForRendering(zone)
            mouseClick(combo)
            // On a heavily loaded machine the list has been seen to stay closed after
            // the first click; like a person, click once more.
            for (var t = 0; t < 40 && !combo.popup.visible; ++t)
                wait(50)
            if (!combo.popup.visible)
                mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            var list = combo.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(index) !== null })
            mouseClick(list.itemAtIndex(index))
            tryCompare(combo.popup, "visible", false)
        }

        // The checksum sits between the message and the append text, in the chosen
        // order, and every repeated send carries it.
        function test_checksum_chosen_in_the_box_data() {
            return [
                { tag: "once", loop: false, count: 1 },
                { tag: "repeated", loop: true, count: 3 }
            ]
        }

        function test_checksum_chosen_in_the_box(data) {
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true)
            var picker = findChild(zone, "sendChecksum")
            var order = findChild(picker, "checksumOrderCombo")
            verify(!order.visible)
            choose(findChild(picker, "checksumCombo"), 4)
            compare(zone.checksum, "crc16-modbus")
            verify(order.visible)
            choose(order, 1)
            compare(zone.checksum_be, true)
            zone.append_index = 1
            zone.loop_on = data.loop
            zone.loop_ms = 20
            zone.loop_count = data.count
            zone.set_mode(true, false)
            type_into_box("01 03 00 0A 00 02")
            press_send()
            tryCompare(out_buffer, "repeating", false, 5000)
            tryVerify(function () { return console_text().split("01 03 00 0A 00 02 09 E4 0A").length === data.count + 1 },
                      3000, console_text())
        }

        // What a widget plug-in asks of the host: the checksum covers the message with
        // its argument filled in, and comes before the tail.
        function test_widget_sends_with_a_checksum_data() {
            return [
                { tag: "hex", hex: true, data: "01 03 00 %% 00 02", arg: "0a",
                  check: { checksum: "crc16-modbus" }, sent: "01 03 00 0A 00 02 E4 09 " },
                { tag: "text with an argument", hex: false, data: "V=%.1f", arg: 2.25,
                  check: { checksum: "xor8", tail: "\\r\\n" }, sent: "56 3D 32 2E 32 45 0D 0A " },
                { tag: "unknown name adds nothing", hex: true, data: "AB", arg: null,
                  check: { checksum: "crc99", tail: "0A" }, sent: "AB 0A " }
            ]
        }

        function test_widget_sends_with_a_checksum(data) {
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true)
            if (data.hex)
                host.send_hex(data.data, data.arg, data.check)
            else
                host.send_string(data.data, data.arg, data.check)
            tryVerify(function () { return console_text().indexOf(data.sent) >= 0 }, 5000, console_text())
        }

        function test_repeated_send_counts_and_stops() {
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true)
            zone.loop_on = true
            zone.loop_ms = 20
            zone.loop_count = 3
            zone.set_mode(true, false)
            zone.send_box.text = "AA"
            compare(zone.button_state, "repeat")
            var button = findChild(zone, "sendButton")
            verify(button.width >= button.implicitWidth, "the longest label is not cut")
            press_send()
            tryCompare(out_buffer, "repeating", false, 5000)
            tryVerify(function () { return console_text().split("AA").length === 4 }, 3000, "sent three times")
            zone.loop_count = -1
            press_send()
            compare(zone.button_state, "stop")
            press_send()
            compare(out_buffer.repeating, false)
        }
    }
}
