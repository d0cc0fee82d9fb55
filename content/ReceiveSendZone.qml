import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.FileIO 1.0
import MyModules 1.0
import "logic/sendbox.js" as SendBox
import "logic/sendhistory.js" as SendHistory

// The console with its display switches, and the send box: text, hexadecimal data or
// a file, sent once or repeatedly, with a history of what was sent.
Rectangle {
    id: zone

    // The widget host; sends go through it as a widget's would.
    property var host: null
    // Picks the file to send; the window's shared dialog.
    property var file_dialog: null

    property bool hex_on: true
    property bool send_hex_on: false
    property bool send_file: false
    property string cmd_hex: ""
    property string send_file_path: ""
    property bool loop_on: false
    property int loop_ms: 1000
    property int loop_count: -1
    property bool enter_to_send: false
    property bool auto_clear: false
    property int send_record_max_count: 30
    property int append_index: 1
    // Added to every send before the append text; see ChecksumPicker.
    property string checksum: "none"
    property bool checksum_be: false
    property var send_records: []

    property bool show_echo: true
    property bool show_wave_packets: true
    property bool show_image_packets: false
    property bool show_tx: true
    property bool show_time: false

    readonly property var text_buffer: datahub_global.text_buffer
    readonly property var out_buffer: datahub_global.out_buffer
    readonly property string encoder: text_buffer.encoder
    readonly property string newline_symbol: myapp.newLineSymbol()
    readonly property string append_text: SendBox.appendText(append_index)
    readonly property bool box_repeating: out_buffer.repeating && out_buffer.repeat_cmd_position.length === 0
    readonly property bool sending_file: out_buffer.is_sending_file
    readonly property string button_state: SendBox.buttonState(send_file, loop_on, box_repeating, sending_file)
    readonly property alias console_view: consolePane.view
    readonly property alias send_box: sendEditor.box
    readonly property alias message_box: messageBox
    readonly property alias completions_popup: sendEditor.completions
    readonly property alias encoder_menu: consolePane.encoder_menu

    property bool updating_box: false
    // Shown under the box after a send was refused; cleared once the text is fixed.
    property string send_problem: ""

    // The box shows cmd_hex in the current mode: the file path, hexadecimal text or text.
    function show_box() {
        updating_box = true
        if (send_file)
            send_box.text = send_file_path
        else if (send_hex_on)
            send_box.text = cmd_hex
        else if (send_box.activeFocus)
            send_box.text = SendBox.editingText(myapp.hexToString(cmd_hex, encoder), newline_symbol)
        else
            send_box.text = myapp.hexToString(cmd_hex, encoder)
        updating_box = false
    }

    function box_changed() {
        if (updating_box)
            return
        if (send_file)
            send_file_path = send_box.text
        else if (send_hex_on)
            cmd_hex = send_box.text
        else
            cmd_hex = myapp.stringToHex(send_box.text, encoder)
        if (send_problem !== "")
            send_problem = problem_of(send_box.text)
        offer_completions()
    }

    // The typed text is what the person means; a new encoding only changes the bytes
    // it becomes, so the box keeps its text and cmd_hex follows.
    function encoder_changed() {
        if (!send_file && !send_hex_on)
            cmd_hex = myapp.stringToHex(send_box.text, encoder)
        if (send_problem !== "")
            send_problem = problem_of(send_box.text)
    }

    function set_mode(hex, file) {
        send_hex_on = hex
        send_file = file
        send_problem = ""
        show_box()
    }

    // Why the box's text cannot be sent as it is, or "".
    function problem_of(text) {
        if (send_file)
            return ""
        if (send_hex_on) {
            var bad = SendBox.hexProblem(text)
            if (!bad)
                return ""
            return bad.kind === "digit" ? qsTr("不是十六进制数字：") + bad.detail
                                        : qsTr("每个字节要两位十六进制数字：") + bad.detail
        }
        var missing = myapp.unencodable(text, encoder)
        return missing === "" ? "" : qsTr("%1 编码无法表示：").arg(encoder) + missing
    }

    function record(content) {
        send_records = SendHistory.add(send_records, SendHistory.entryFor(content, send_hex_on),
                                       send_record_max_count)
    }

    function send() {
        if (out_buffer.repeating) {
            out_buffer.repeating = false
            return
        }
        if (send_file) {
            if (!host.check_connected())
                return
            if (out_buffer.is_sending_file) {
                out_buffer.is_sending_file = false
                return
            }
            if (send_file_path === "")
                messageBox.show(qsTr("文件路径不能为空哦。"))
            else if (!fileIO.exist(send_file_path))
                messageBox.show(qsTr("检测到要发送的文件不存在。"))
            else
                out_buffer.appendFile(send_file_path)
            return
        }
        // The button reads "stop" while a file goes out; it stops from any mode.
        if (out_buffer.is_sending_file) {
            out_buffer.is_sending_file = false
            return
        }
        if (send_box.text === "")
            return
        // Refused before it reaches the history, so a bad entry is not offered again.
        send_problem = problem_of(send_box.text)
        if (send_problem !== "")
            return
        var append_hex = myapp.stringToHex(append_text, encoder)
        var content = send_hex_on ? SendBox.composeHex(send_box.text, append_hex)
                                  : SendBox.composeText(send_box.text, newline_symbol, append_text)
        record(content)
        if (!host.check_connected())
            return
        if (loop_on) {
            out_buffer.appendRepeatCmd(SendBox.repeatCommand(cmd_hex, append_hex, checksum, checksum_be, loop_ms,
                                                             loop_count), [])
            return
        }
        var check = { checksum: checksum, checksum_be: checksum_be, tail: send_hex_on ? append_hex : append_text }
        if (send_hex_on)
            host.send_hex(send_box.text, null, check)
        else
            host.send_string(SendBox.composeText(send_box.text, newline_symbol, ""), null, check)
        if (auto_clear)
            send_box.text = ""
    }

    function typed_comparable() {
        return SendHistory.comparable(send_box.text, send_hex_on, newline_symbol)
    }

    function offer_completions() {
        if (send_file || !send_box.activeFocus) {
            completions_popup.close()
            return
        }
        var found = SendHistory.completions(send_records, typed_comparable(), send_hex_on, append_text,
                                            myapp.stringToHex(append_text, encoder))
        completions_popup.entries = found
        if (found.length > 0)
            completions_popup.open()
        else
            completions_popup.close()
    }

    function choose_record(entry) {
        var text = SendHistory.typedPart(entry, append_text, myapp.stringToHex(append_text, encoder))
        send_hex_on = entry.hex_on
        send_file = false
        updating_box = true
        send_box.text = entry.hex_on ? text : text.replace(/\\n/g, "\n")
        updating_box = false
        cmd_hex = entry.hex_on ? text : myapp.stringToHex(text, encoder)
        if (!send_box.activeFocus)
            show_box()
        completions_popup.close()
        optionsBar.history_menu.close()
    }

    function get_ctx() {
        return {
            hex_on: hex_on, send_hex_on: send_hex_on, send_file: send_file, cmd_hex: cmd_hex,
            send_file_path: send_file_path, loop_on: loop_on, loop_ms: loop_ms, loop_count: loop_count,
            enter_to_send: enter_to_send, auto_clear: auto_clear, send_record_max_count: send_record_max_count,
            append_index: append_index, checksum: checksum, checksum_be: checksum_be,
            send_records: send_records, show_echo: show_echo,
            show_wave_packets: show_wave_packets, show_image_packets: show_image_packets, show_tx: show_tx,
            show_time: show_time, encoders: encoder_menu.entries(), encoder: encoder,
            log: consolePane.log_popup.get_ctx(), search: consolePane.search_bar.get_ctx()
        }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        var flags = ["hex_on", "send_hex_on", "send_file", "loop_on", "enter_to_send", "auto_clear", "show_echo",
                     "show_wave_packets", "show_image_packets", "show_tx", "show_time"]
        for (var i = 0; i < flags.length; ++i) {
            if (typeof ctx[flags[i]] === "boolean")
                zone[flags[i]] = ctx[flags[i]]
        }
        // The encoding first: choosing it re-encodes the box, which must not overwrite
        // the saved contents.
        if (Array.isArray(ctx.encoders))
            encoder_menu.set_entries(ctx.encoders)
        if (typeof ctx.encoder === "string")
            encoder_menu.choose(ctx.encoder)
        if (typeof ctx.cmd_hex === "string")
            cmd_hex = ctx.cmd_hex
        if (typeof ctx.send_file_path === "string")
            send_file_path = ctx.send_file_path
        if (typeof ctx.loop_ms === "number")
            loop_ms = Math.max(1, ctx.loop_ms)
        if (typeof ctx.loop_count === "number")
            loop_count = Math.max(-1, ctx.loop_count)
        if (typeof ctx.send_record_max_count === "number")
            send_record_max_count = Math.max(1, ctx.send_record_max_count)
        if (typeof ctx.append_index === "number" && ctx.append_index >= 0 && ctx.append_index < 5)
            append_index = ctx.append_index
        if (typeof ctx.checksum === "string")
            checksum = ctx.checksum
        if (typeof ctx.checksum_be === "boolean")
            checksum_be = ctx.checksum_be
        if (Array.isArray(ctx.send_records))
            send_records = ctx.send_records.filter(function (e) {
                return e && typeof e.cmd === "string" && typeof e.hex_on === "boolean"
            }).slice(-send_record_max_count)
        consolePane.log_popup.set_ctx(ctx.log)
        consolePane.search_bar.set_ctx(ctx.search)
        show_box()
    }

    color: Theme.panel

    Binding { target: zone.text_buffer; property: "if_show_hex"; value: zone.hex_on }
    Binding { target: zone.text_buffer; property: "if_show_echo"; value: zone.show_echo }
    Binding { target: zone.text_buffer; property: "if_show_tx"; value: zone.show_tx }
    Binding { target: zone.text_buffer; property: "if_show_time"; value: zone.show_time }
    Binding { target: datahub_global; property: "is_hide_wave_text"; value: !zone.show_wave_packets }
    Binding { target: datahub_global; property: "is_hide_image_text"; value: !zone.show_image_packets }
    Binding { target: zone.text_buffer; property: "ansi_time"; value: Theme.ansiTime }
    Binding { target: zone.text_buffer; property: "ansi_rx"; value: Theme.ansiRx }
    Binding { target: zone.text_buffer; property: "ansi_tx"; value: Theme.ansiTx }
    Binding { target: zone.text_buffer; property: "ansi_err"; value: Theme.ansiErr }

    onEncoderChanged: encoder_changed()
    onSend_record_max_countChanged: {
        if (send_records.length > send_record_max_count)
            send_records = send_records.slice(-send_record_max_count)
    }

    Connections {
        target: zone.out_buffer
        function onIs_sending_fileChanged() {
            if (!zone.out_buffer.is_sending_file && zone.out_buffer.sending_progress !== 0)
                progressReset.restart()
        }
    }
    // The finished bar stays a moment before it empties for the next file.
    Timer {
        id: progressReset
        interval: 800
        onTriggered: {
            if (!zone.out_buffer.is_sending_file)
                zone.out_buffer.sending_progress = 0
        }
    }

    Shortcut {
        sequence: "Alt+S"
        onActivated: zone.send()
    }
    Shortcut {
        sequence: StandardKey.Find
        onActivated: consolePane.search_bar.open()
    }

    FileIO { id: fileIO }
    MessageBox { id: messageBox }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ConsolePane {
            id: consolePane
            Layout.fillWidth: true
            Layout.fillHeight: true
            zone: zone
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }

        SendOptionsBar {
            id: optionsBar
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.topMargin: 6
            zone: zone
        }

        SendEditor {
            id: sendEditor
            Layout.fillWidth: true
            zone: zone
        }
    }
}
