import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import mine.qt.FileIO 1.0
import "qrc:/content"
import "qrc:/content/logic/linkparams.js" as LinkParams

Item {
    width: 900
    height: 700

    LinkPanel {
        id: panel
        width: 320
        height: 700
    }

    ConsoleView {
        id: consoleView
        x: 330
        width: 560
        height: 700
    }

    TestCase {
        id: testCase
        name: "LinkPanel"
        when: windowShown

        readonly property var hub: datahub_global
        readonly property var out_buffer: datahub_global.out_buffer
        property int kind_at_start: -1
        property string link_at_start
        // A kind's inputs before a test loaded settings into them.
        property var settings_before: null

        Component.onCompleted: {
            kind_at_start = panel.link_index
            link_at_start = String(panel.link)
        }

        FileIO { id: fileIO }
        SignalSpy {
            id: updates
            target: datahub_global
            signalName: "need_update"
        }

        function choose_engine(name) {
            var combo = findChild(panel, "engineCombo")
            var index = combo.find(name)
            verify(index >= 0, "engine " + name + " is installed")
            combo.currentIndex = index
            combo.activated(index)
        }

        function open_link() {
            panel.open_or_close()
            tryCompare(panel, "connected", true)
        }

        function cleanup() {
            if (panel.connected)
                panel.open_or_close()
            tryCompare(panel, "connected", false)
            out_buffer.repeating = false
            tryCompare(out_buffer, "is_sending_file", false)
            peers.tcp_close_all()
            peers.server_stop()
            peers.stop_pty()
            hub.text_buffer.if_show_echo = true
            if (settings_before) {
                panel.set_ctx(settings_before)
                settings_before = null
            }
            panel.select_kind(4)
        }

        function click_open_button() {
            mouseClick(findChild(panel, "openButton"))
        }

        // Opens the list of `combo` and clicks its entry `index`.
        function pick(combo, index) {
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            var list = combo.popup.contentItem
            list.positionViewAtIndex(index, ListView.Contain)
            tryVerify(function () { return list.itemAtIndex(index) !== null }, 5000, "entry " + index + " is shown")
            var entry = list.itemAtIndex(index)
            waitForRendering(entry)
            mouseClick(entry)
            tryCompare(combo.popup, "visible", false)
        }

        function type_text(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        // A press puts the tip away; hovering again shows what the button does now.
        function test_open_button_tip_is_never_stale() {
            var button = findChild(panel, "openButton")
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button.ToolTip.toolTip, "visible", true, 3000)
            var closed_tip = button.ToolTip.text
            mouseClick(button)
            tryCompare(panel, "connected", true)
            compare(button.ToolTip.visible, false)
            // Away and back, each move seen before the next, as slow as a hand.
            mouseMove(panel, 5, 5)
            tryCompare(button, "hovered", false)
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "hovered", true)
            tryCompare(button.ToolTip.toolTip, "visible", true, 3000)
            verify(button.ToolTip.toolTip.text !== closed_tip)
            compare(button.ToolTip.toolTip.text, button.ToolTip.text)
            mouseMove(panel, 5, 5)
        }

        // A pseudo-terminal is listed by no system query: its path is typed into the box.
        function test_typed_serial_port_opens() {
            var path = peers.start_pty()
            verify(path !== "", "socat made a pseudo-terminal pair")
            // An engine that shows every received line as text.
            choose_engine("DureRidiv")
            panel.select_kind(0)
            var box = findChild(panel, "serialPort")
            verify(box.editable)
            mouseClick(box.contentItem)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            type_text(path)
            keyClick(Qt.Key_Tab)
            compare(panel.link.port, path)
            // Opening the list reads the ports again; the typed path stays.
            mouseClick(box.indicator)
            tryCompare(box.popup, "opened", true)
            box.popup.close()
            tryCompare(box.popup, "visible", false)
            compare(box.editText, path)
            compare(panel.link.port, path)

            click_open_button()
            tryCompare(panel, "connected", true, 5000)
            hub.text_buffer.if_show_hex = false
            consoleView.clear()
            verify(peers.pty_write("from the device\n"))
            tryVerify(function () { return consoleView.plain_text().indexOf("from the device") >= 0 }, 5000,
                      consoleView.plain_text())
            click_open_button()
            tryCompare(panel, "connected", false)
            compare(panel.get_ctx().serial.port, path, "the typed path is saved")

            // Away to another kind and back, and from a saved context: the path returns.
            panel.select_kind(4)
            panel.select_kind(0)
            compare(findChild(panel, "serialPort").editText, path)
            panel.select_kind(4)
            panel.set_ctx({ link_type_combo: 0, serial: { port: "/dev/serial/by-id/usb-dev-if00" } })
            compare(findChild(panel, "serialPort").editText, "/dev/serial/by-id/usb-dev-if00")
            compare(panel.link.port, "/dev/serial/by-id/usb-dev-if00")
        }

        // The box names the client the link reads from, also after an earlier one leaves.
        function test_current_client_follows_a_departure() {
            choose_engine("DureRidiv")
            panel.select_kind(3)
            var port = peers.free_port()
            var portField = findChild(panel, "serverPort")
            portField.text = String(port)
            click_open_button()
            tryCompare(panel, "connected", true, 5000)
            for (var i = 0; i < 3; ++i)
                compare(peers.tcp_connect(port), i)
            tryCompare(panel.link, "clients_number", 3, 5000)

            var box = findChild(panel, "serverClient")
            pick(box, 2)
            compare(panel.link.current_client_id, 2)
            compare(box.displayText, "client2")

            peers.tcp_close(0)
            tryCompare(panel.link, "clients_number", 2, 5000)
            compare(panel.link.current_client_id, 1)
            // The link's notice crosses from its I/O thread.
            tryCompare(box, "displayText", "client1", 5000)
            compare(box.currentIndex, 1)

            // The data that arrives is the picked client's.
            hub.text_buffer.if_show_hex = false
            consoleView.clear()
            verify(peers.tcp_send(1, "not picked\n"))
            verify(peers.tcp_send(2, "picked\n"))
            tryVerify(function () { return consoleView.plain_text().indexOf("picked") >= 0 }, 5000)
            compare(consoleView.plain_text().indexOf("not picked"), -1)
        }

        // Types `path` into the serial port box, as a user does for a pseudo-terminal.
        function type_port(path) {
            var box = findChild(panel, "serialPort")
            mouseClick(box.contentItem)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            type_text(path)
            keyClick(Qt.Key_Tab)
            compare(panel.link.port, path)
        }

        function console_shows(text) {
            tryVerify(function () { return consoleView.plain_text().indexOf(text) >= 0 }, 10000,
                      "the console shows " + text)
        }

        // The user's script is picked in the panel, decodes what a device sends, and is
        // loaded again when it is edited; its errors reach the console with their line.
        function test_script_engine_decodes_with_the_chosen_file() {
            var script = myapp.config_dir_path() + "/mine.js"
            verify(fileIO.write(script, fileIO.read(myapp.dataengines_path() + "/scripts/keyvalue.js")))
            var combo = findChild(panel, "engineCombo")
            pick(combo, combo.find("Script"))
            compare(panel.protocal, "Script")
            var field = findChild(panel, "engineFile")
            verify(field.visible, "the engine asks for its file")
            mouseClick(field)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            type_text(script)
            keyClick(Qt.Key_Tab)
            compare(hub.data_engine_loader.engine_file, script)

            var path = peers.start_pty()
            verify(path !== "")
            panel.select_kind(0)
            type_port(path)
            hub.clear()
            hub.text_buffer.if_show_hex = false
            consoleView.clear()
            click_open_button()
            tryCompare(panel, "connected", true, 5000)
            verify(!field.enabled, "the file is locked while the link is open")
            verify(peers.pty_write("temp=21.5, hum=40\n"))
            tryCompare(hub, "num_lines", 2, 5000)
            compare(hub.rt_values(), [21.5, 40])

            verify(fileIO.write(script, "// edited\nfunction decode(bytes) {\n  throw new Error('boom')\n}\n"))
            tryVerify(function () {
                peers.pty_write("x=1\n")
                wait(100)
                return consoleView.plain_text().indexOf("Script - mine.js:3: Error: boom") >= 0
            }, 10000, "the edited script runs and its error shows with its line")
            click_open_button()
            tryCompare(panel, "connected", false)

            compare(panel.get_ctx().engine_file, script, "the file is saved")
            panel.set_ctx({ protocol_combo: "Script", engine_file: "/elsewhere/other.js" })
            compare(field.text, "/elsewhere/other.js")
            compare(hub.data_engine_loader.engine_file, "/elsewhere/other.js")
            hub.data_engine_loader.engine_file = ""
            choose_engine("DureRidiv")
            verify(!field.visible)
        }

        function check_reconnecting(option) {
            tryCompare(panel, "reconnecting", true, 5000)
            compare(panel.connected, true, "the link stays open for the user")
            compare(findChild(panel, "openButton").text, "关闭连接")
            verify(findChild(panel, "linkState").text.indexOf("重连中") === 0)
            verify(!option.enabled, "settings stay locked")
            console_shows("连接已断开，正在自动重连")
        }

        // A device that goes away and comes back under the same path is opened again
        // without a click; closing by hand ends the tries.
        function test_serial_link_reconnects_by_itself() {
            var path = peers.start_pty()
            verify(path !== "")
            choose_engine("DureRidiv")
            panel.select_kind(0)
            type_port(path)
            var option = findChild(panel, "serialReconnect")
            if (!option.checked)
                mouseClick(option)
            verify(option.checked)
            hub.text_buffer.if_show_hex = false
            consoleView.clear()
            click_open_button()
            tryCompare(panel, "link_connected", true, 5000)

            peers.stop_pty()
            check_reconnecting(option)
            wait(1200) // a try or two fail while the device is away
            verify(panel.reconnect_attempt >= 1)
            compare(peers.start_pty(), path)
            tryCompare(panel, "link_connected", true, 10000)
            compare(panel.reconnecting, false)
            verify(peers.pty_write("back again\n"))
            console_shows("back again")
            compare(panel.get_ctx().serial.reconnect, true, "the option is saved")

            // Away again; a click closes the link and the returning device stays closed.
            peers.stop_pty()
            tryCompare(panel, "reconnecting", true, 5000)
            click_open_button()
            compare(panel.connected, false)
            compare(panel.reconnecting, false)
            peers.start_pty()
            wait(1500)
            compare(panel.link_connected, false)

            panel.set_ctx({ link_type_combo: 0, serial: { reconnect: false } })
            compare(option.checked, false)
        }

        // A server that stops and starts again is reached again, and data flows.
        function test_tcp_client_reconnects_by_itself() {
            var port = peers.free_port()
            verify(peers.server_listen(port))
            choose_engine("DureRidiv")
            panel.select_kind(2)
            panel.set_ctx({ link_type_combo: 2, tcp_client: { server_ip: "127.0.0.1", server_port: String(port) } })
            var option = findChild(panel, "clientReconnect")
            if (!option.checked)
                mouseClick(option)
            verify(option.checked)
            hub.text_buffer.if_show_hex = false
            consoleView.clear()
            click_open_button()
            tryCompare(panel, "link_connected", true, 5000)
            tryVerify(function () { return peers.server_send("first\n") }, 5000)
            console_shows("first")

            peers.server_stop()
            check_reconnecting(option)
            wait(800)
            verify(peers.server_listen(port))
            tryCompare(panel, "link_connected", true, 10000)
            tryVerify(function () { return peers.server_send("second\n") }, 5000)
            console_shows("second")
            compare(panel.get_ctx().tcp_client.reconnect, true, "the option is saved")
            mouseClick(option) // locked while open: nothing changes
            verify(option.checked)
        }

        function test_starts_on_the_demo_link() {
            compare(kind_at_start, 4)
            compare(link_at_start.indexOf("DebugDemo"), 0)
            compare(panel.link.datahub, hub)
        }

        // The card around the link settings grows with the rows the picture option shows.
        function test_form_card_follows_the_shown_rows() {
            var form = findChild(panel, "demoForm")
            var pictures = findChild(panel, "demoPictures")
            var card = form.parent.parent.parent
            var before = card.height
            pictures.checked = true
            tryVerify(function () { return card.height > before && card.height >= form.height + 20 })
            pictures.checked = false
            tryCompare(card, "height", before)
        }

        function test_demo_format_follows_the_engine_data() {
            return [
                { tag: "VuraDadiz", engine: "VuraDadiz", before: "DureRidiv", expected: "VuraDadiz" },
                { tag: "DureRidiv", engine: "DureRidiv", before: "VuraDadiz", expected: "DureRidiv" },
                { tag: "other engine", engine: "KesaTorin", before: "VuraDadiz", expected: "VuraDadiz" }
            ]
        }

        function test_demo_format_follows_the_engine(data) {
            var format = findChild(panel, "demoFormat")
            format.currentIndex = format.find(data.before)
            choose_engine(data.engine)
            compare(panel.protocal, data.engine)
            compare(format.currentText, data.expected)
            compare(panel.link.protocal, data.expected)
        }

        function test_opening_with_vuradadiz_paints_and_fills_the_store() {
            choose_engine("VuraDadiz")
            hub.clear()
            hub.size = 1000
            updates.clear()
            open_link()
            tryCompare(hub, "num_lines", 5, 5000)
            tryVerify(function () { return hub.effective_size > 10 }, 5000, "samples reach the store")
            tryVerify(function () { return updates.count >= 3 }, 5000, "the display is paced while connected")
            panel.open_or_close()
            tryCompare(panel, "connected", false)
            var settled = updates.count
            wait(200)
            compare(updates.count, settled, "painting stops with the link")
        }

        function test_closing_stops_sending_data() {
            return [
                { tag: "file", file: true },
                { tag: "repeated command", file: false }
            ]
        }

        function test_closing_stops_sending(data) {
            hub.text_buffer.if_show_echo = false
            // Through the view, which shows the emptied buffer at once: the link may close
            // before its next repaint, and the previous row's text would still be read.
            consoleView.clear()
            open_link()
            if (data.file) {
                var path = myapp.config_dir_path() + "/large.txt"
                verify(fileIO.write(path, new Array(400001).join("0123456789")))
                verify(out_buffer.appendFile(path))
                tryVerify(function () { return out_buffer.file_sent_size > 0 }, 5000, "the file is on its way")
            } else {
                out_buffer.appendRepeatCmd({ loop_ms: 20, loop_count: -1, is_group: false, cmd_hex: "41" }, [])
                verify(out_buffer.repeating)
            }
            panel.open_or_close()
            compare(panel.connected, false)
            compare(out_buffer.repeating, false)
            compare(out_buffer.is_sending_file, false)
            // The console shows what arrives at its reading pace.
            var reported = function () { return consoleView.plain_text().indexOf("文件发送中断！") >= 0 }
            if (data.file) {
                tryVerify(reported, 2000, "the interrupted file is reported")
            } else {
                wait(300)
                verify(!reported(), "a stopped repetition is no interruption")
            }
        }

        function test_parameter_sets_survive_a_kind_switch() {
            var demo = panel.get_ctx().demo
            panel.select_kind(1)
            compare(panel.link_type, "UDP")
            panel.link.serverAddr = "10.0.0.9"
            panel.set_ctx({ link_type_combo: 1, udp: { remote_ip: "10.0.0.9", remote_port: "4000", local_port: "" } })
            compare(panel.link.serverAddr, "10.0.0.9")
            compare(panel.link.port_remote, 4000)
            compare(panel.link.port_local, 1347, "an empty saved value keeps the input")
            panel.select_kind(4)
            compare(panel.link.protocal, demo.protocal)
            var ctx = panel.get_ctx()
            compare(ctx.link_type_combo, 4)
            compare(ctx.udp.remote_port, "4000")
            compare(ctx.protocol_combo, panel.protocal)
        }

        // Configurations as saved until now, one per kind: each loads into the kind's
        // inputs and link, and is saved again as it was.
        function test_saved_configuration_loads_data() {
            return [
                { tag: "serial", kind: 0, key: "serial",
                  saved: { port: "/dev/ttyUSB3", baud: "115200", flow_control: "Hard", parity: "Even",
                           databits: "7", stopbits: "2", break_enabled: false, dtr: true, rts: true,
                           reconnect: true },
                  link: { port: "/dev/ttyUSB3", baud: "115200", flow_control: "Hard", parity: "Even",
                          databits: "7", stopbits: "2", break_enabled: false, dtr: true, rts: true },
                  checked: { serialReconnect: true } },
                { tag: "UDP", kind: 1, key: "udp",
                  saved: { remote_ip: "192.168.1.20", remote_port: "5000", local_port: "5001" },
                  link: { serverAddr: "192.168.1.20", port_remote: 5000, port_local: 5001 } },
                { tag: "TCP client", kind: 2, key: "tcp_client",
                  saved: { server_ip: "10.1.2.3", server_port: "2000", banner: "", reconnect: true },
                  link: { serverAddr: "10.1.2.3", port: 2000, banner: "" },
                  checked: { clientReconnect: true } },
                { tag: "TCP server", kind: 3, key: "tcp_server",
                  saved: { listen_port: "4100" },
                  link: { port: 4100 } },
                { tag: "demo", kind: 4, key: "demo",
                  saved: { protocal: "VuraDadiz", timeout: 40, send_picture: true, picture_dir: "/tmp/pics",
                           picture_timeout: 250, send_csv_list: true, csv_dir: "/tmp/csv", csv_timeout: 30 },
                  link: { protocal: "VuraDadiz", timeout: 40, send_picture: true, picture_dir: "/tmp/pics",
                          picture_timeout: 250, send_csv_list: true, csv_dir: "/tmp/csv", csv_timeout: 30 },
                  checked: { demoPictures: true } },
                { tag: "demo, values as text", kind: 4, key: "demo",
                  saved: { protocal: "DureRidiv", timeout: "70", send_picture: "false", picture_dir: "/tmp/p2",
                           picture_timeout: "80", send_csv_list: "false", csv_dir: "/tmp/c2", csv_timeout: "90" },
                  resaved: { protocal: "DureRidiv", timeout: 70, send_picture: false, picture_dir: "/tmp/p2",
                             picture_timeout: 80, send_csv_list: false, csv_dir: "/tmp/c2", csv_timeout: 90 },
                  link: { protocal: "DureRidiv", timeout: 70, send_picture: false, send_csv_list: false,
                          csv_dir: "/tmp/c2", picture_timeout: 80, csv_timeout: 90 },
                  checked: { demoPictures: false } }
            ]
        }

        function test_saved_configuration_loads(data) {
            choose_engine("KesaTorin")
            panel.select_kind(data.kind)
            settings_before = { link_type_combo: data.kind }
            settings_before[data.key] = panel.get_ctx()[data.key]
            var ctx = { link_type_combo: data.kind }
            ctx[data.key] = data.saved
            panel.set_ctx(ctx)
            compare(panel.link_index, data.kind)
            compare(findChild(panel, "kindCombo").currentIndex, data.kind)
            compare(String(panel.link).indexOf(LinkParams.kinds[data.kind].link), 0, String(panel.link))
            for (var name in data.link)
                compare(panel.link[name], data.link[name], name)
            for (var box in data.checked || {})
                compare(findChild(panel, box).checked, data.checked[box], box)
            compare(panel.get_ctx()[data.key], data.resaved || data.saved)
        }

        function test_saved_engine_that_is_missing_is_shown_as_is() {
            choose_engine("DureRidiv")
            panel.set_ctx({ protocol_combo: "NoSuchEngine" })
            compare(findChild(panel, "engineCombo").displayText, "NoSuchEngine")
            compare(panel.protocal, "DureRidiv")
            panel.set_ctx({ protocol_combo: "" })
            compare(panel.missing_engine, "NoSuchEngine", "an empty saved engine changes nothing")
            choose_engine("VuraDadiz")
            panel.missing_engine = ""
        }
    }
}
