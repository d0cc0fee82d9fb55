import QtQuick 2.15
import QtTest 1.15
import MyModules 1.0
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
            out_buffer.repeating = false
            if (linkPanel.connected)
                linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", false)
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
