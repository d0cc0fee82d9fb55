import QtQuick 2.15
import "qrc:/content/logic/cmdtree.js" as CmdTree

// The host object widgets reach as `sys_manager`: sending through the send buffer on
// their behalf, the console's error lines and the link state.
//
// The argument object of send_command: { enabled, count, value, values, hex_value,
// hex_values } - `value`/`hex_value` when count is 1, the arrays otherwise.
QtObject {
    id: host

    readonly property var out_buffer: datahub_global.out_buffer
    readonly property var text_buffer: datahub_global.text_buffer

    // A file is being sent or a repeated command runs.
    readonly property bool sending: out_buffer.repeating || out_buffer.is_sending_file
    // The command panel sends one of its commands or groups.
    property bool sending_cmd: false
    // A link is open.
    property bool connected: false

    // Asks the window to point the user at the link panel.
    signal connect_hint()

    function send_string(data, arg) {
        if (!connected)
            return
        var text = String(data).replace(new RegExp(myapp.newLineSymbolReg(), "g"), "\n")
        if (arg === undefined || arg === null)
            out_buffer.appendString(text, text_buffer.encoder)
        else
            out_buffer.appendString(text, text_buffer.encoder, parseFloat(arg))
    }

    function send_hex(data, arg) {
        if (!connected)
            return
        if (arg === undefined || arg === null)
            out_buffer.appendHex(String(data))
        else
            out_buffer.appendHex(String(data), String(arg))
    }

    function values_of(arg, hex) {
        if (arg.count > 1)
            return (hex ? arg.hex_values : arg.values) || []
        return [hex ? arg.hex_value : arg.value]
    }

    function send_command(name, cmd, arg, arg_hex_on) {
        if (!connected || !arg || !arg.enabled)
            return
        if (cmd && cmd.is_group) {
            out_buffer.appendRepeatCmd(CmdTree.simpleJson(cmd), cmd.position)
        } else if (cmd) {
            var json = CmdTree.simpleJson(cmd)
            if (cmd.hex_on) {
                json.cmd_hex = String(out_buffer.applyHexArgs(json.cmd_hex, values_of(arg, true).map(String)))
            } else {
                var encoder = text_buffer.encoder
                var text = myapp.hexToString(json.cmd_hex, encoder)
                text = text.replace(new RegExp(myapp.newLineSymbolReg(), "g"), "\n")
                var values = values_of(arg, false).map(parseFloat)
                json.cmd_hex = myapp.stringToHex(String(out_buffer.applyStrArgs(text, encoder, values)), encoder)
            }
            out_buffer.appendRepeatCmd(json, cmd.position)
        } else if (arg_hex_on) {
            send_hex(values_of(arg, true).join(" "))
        } else {
            send_string(name + ":" + values_of(arg, false).join(",") + "\n")
        }
    }

    function error_msg(msg) {
        // The hub tells the console view to refresh once the line is in.
        datahub_global.PutErrorData(String(msg))
    }

    function check_connected() {
        if (!connected && myapp.initialized)
            connect_hint()
        return connected
    }
}
