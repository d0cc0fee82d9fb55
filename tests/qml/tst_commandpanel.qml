import QtQuick 2.15
import QtTest 1.15
import mine.qt.FileIO 1.0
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
    CommandPanel {
        id: commands
        x: 310
        width: 320
        height: 700
        host: host
    }
    ConsoleView {
        id: consoleView
        x: 640
        width: 560
        height: 700
    }

    TestCase {
        id: testCase
        name: "CommandPanel"
        when: windowShown

        readonly property var out_buffer: datahub_global.out_buffer
        readonly property var text_buffer: datahub_global.text_buffer
        property var positions_seen: []

        FileIO { id: fileIO }
        Connections {
            target: datahub_global.out_buffer
            function onCurrent_cmd_position_changed() {
                testCase.positions_seen.push(JSON.stringify(datahub_global.out_buffer.current_cmd_position))
            }
        }

        // The stamped hexadecimal records of the console that hold `hex`, as
        // milliseconds of the day.
        function send_times(hex) {
            var times = []
            var re = /\[(\d\d):(\d\d):(\d\d)\.(\d\d\d)\]\s*([0-9A-F ]+)/g
            var m
            var text = consoleView.plain_text()
            while ((m = re.exec(text)) !== null) {
                if (m[5].trim() === hex)
                    times.push(((+m[1] * 60 + +m[2]) * 60 + +m[3]) * 1000 + +m[4])
            }
            return times
        }

        // Waits until a marker sent after everything else shows, so all that was queued
        // before it has been written.
        function settle() {
            tryVerify(function () { return !out_buffer.repeating && out_buffer.datas.byteLength === 0 }, 5000)
            host.send_hex("EE")
            tryVerify(function () { return send_times("EE").length > 0 }, 5000, consoleView.plain_text())
        }

        function command(hex, loop_count, loop_ms) {
            var at = commands.add_command([])
            var node = commands.node_at(at)
            node.hex_on = true
            node.cmd_hex = hex
            node.loop_count = loop_count
            node.loop_ms = loop_ms
            commands.touch()
            return at
        }

        function init() {
            commands.clear([])
            text_buffer.if_show_echo = false
            text_buffer.if_show_hex = true
            text_buffer.if_show_time = true
            consoleView.clear()
            positions_seen = []
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true)
        }

        function cleanup() {
            out_buffer.repeating = false
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", false)
            text_buffer.if_show_echo = true
        }

        function test_new_nodes_have_their_defaults() {
            commands.add_command([])
            var group = commands.add_group([])
            commands.add_command(group)
            compare(commands.node_at([0]).name, "命令1")
            compare(commands.node_at([1]).name, "命令组2")
            compare(commands.node_at([1, 0]).name, "命令1")
            compare(commands.node_at([0]).cmd_hex, "31 32 33 34")
            compare(commands.node_at([1]).cmd_hex, "")
            compare(commands.node_at([1]).down, true)
        }

        function test_command_sent_once_goes_at_once() {
            var at = command("A1", 1, 500)
            commands.send(at)
            compare(out_buffer.repeating, false)
            compare(out_buffer.current_cmd_position, at)
            settle()
            compare(send_times("A1").length, 1)
        }

        function test_command_repeats_loop_ms_apart() {
            var at = command("A3", 3, 200)
            commands.send(at)
            verify(out_buffer.repeating)
            verify(commands.sending_cmd)
            tryCompare(out_buffer, "repeating", false, 5000)
            settle()
            var times = send_times("A3")
            compare(times.length, 3)
            for (var i = 1; i < times.length; ++i)
                verify(times[i] - times[i - 1] >= 150, "sent " + (times[i] - times[i - 1]) + " ms apart")
        }

        // The checksum picked in the editor goes out with the command, sent once or
        // repeated.
        function test_checksum_chosen_in_the_editor_data() {
            return [
                { tag: "once", count: 1 },
                { tag: "repeated", count: 2 }
            ]
        }

        function test_checksum_chosen_in_the_editor(data) {
            var at = command("01 03 00 0A 00 02", data.count, 20)
            compare(commands.node_at(at).checksum, "none")
            commands.edit_position = at
            var combo = findChild(commands, "checksumCombo")
            tryCompare(combo, "visible", true)
            waitForRendering(commands)
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            var list = combo.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(4) !== null })
            mouseClick(list.itemAtIndex(4))
            tryCompare(combo.popup, "visible", false)
            compare(commands.node_at(at).checksum, "crc16-modbus")
            waitForRendering(commands)
            mouseClick(findChild(commands, "sendNode"))
            settle()
            compare(send_times("01 03 00 0A 00 02 E4 09").length, data.count)
            commands.edit_position = null
        }

        function test_send_while_sending_stops() {
            var at = command("A5", -1, 50)
            commands.send(at)
            verify(commands.sending_cmd)
            commands.send(command("A6", 1, 10))
            compare(out_buffer.repeating, false)
            settle()
            compare(send_times("A6").length, 0)
        }

        function test_group_skips_children_left_out() {
            var group = commands.add_group([])
            commands.add_command(group)
            commands.add_command(group)
            commands.add_command(group)
            var hexes = ["B1", "B2", "B3"]
            for (var i = 0; i < 3; ++i) {
                var node = commands.node_at([0, i])
                node.hex_on = true
                node.cmd_hex = hexes[i]
                node.loop_ms = 100
            }
            commands.node_at([0, 1]).loop_on = false
            commands.node_at(group).loop_ms = 10
            commands.send(group)
            tryCompare(out_buffer, "repeating", false, 5000)
            settle()
            compare(send_times("B1").length, 1)
            compare(send_times("B2").length, 0)
            compare(send_times("B3").length, 1)
            verify(positions_seen.indexOf("[0,2]") >= 0, positions_seen.join(" "))
            compare(positions_seen.indexOf("[0,1]"), -1)
        }

        function test_loading_a_file_data() {
            var two = JSON.stringify({ type: "cmds", vnumber: myapp.vnumber(), ctx: {
                name: "group", is_group: true, subCmds: [
                    { name: "a", cmd_hex: "61", is_group: false },
                    { name: "g", is_group: true, subCmds: [{ name: "b", cmd_hex: "62" }] }
                ] } })
            return [
                { tag: "the same file twice appends twice", text: two, loads: 2, count: 4, alert: false },
                { tag: "another document type", loads: 1, count: 0, alert: true,
                  text: JSON.stringify({ type: "tab", vnumber: myapp.vnumber(), ctx: {} }) },
                { tag: "a newer format", loads: 1, count: 0, alert: true,
                  text: JSON.stringify({ type: "cmds", vnumber: myapp.vnumber() + 1, ctx: {} }) },
                { tag: "not a document", text: "{ nope", loads: 1, count: 0, alert: false },
                { tag: "empty file", text: "", loads: 1, count: 0, alert: false }
            ]
        }

        function test_loading_a_file(data) {
            var path = myapp.config_dir_path() + "/test.cmds.json"
            verify(fileIO.write(path, data.text))
            for (var i = 0; i < data.loads; ++i)
                commands.load_from(path)
            compare(commands.cmds.length, data.count)
            if (data.count > 0) {
                compare(commands.node_at([2]).name, "a")
                compare(commands.node_at([3, 0]).cmd_hex, "62")
                // Written before commands had checksums: they send plain bytes.
                compare(commands.node_at([2]).checksum, "none")
            }
            compare(commands.message_box.opened || commands.message_box.visible, data.alert)
            commands.message_box.close()
        }

        function test_saved_list_loads_back() {
            command("C1", 2, 30)
            commands.add_group([])
            var path = myapp.config_dir_path() + "/saved"
            commands.save_to(path)
            verify(fileIO.exist(path + ".cmds.json"))
            var saved = JSON.parse(fileIO.read(path + ".cmds.json"))
            compare(saved.type, "cmds")
            compare(saved.ctx.name, "group")
            compare(saved.ctx.subCmds.length, 2)
            commands.clear([])
            commands.load_from(path + ".cmds.json")
            compare(commands.node_at([0]).cmd_hex, "C1")
            compare(commands.node_at([0]).loop_count, 2)
            compare(commands.node_at([1]).is_group, true)
        }
    }
}
