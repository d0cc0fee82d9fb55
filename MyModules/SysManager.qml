import QtQuick 2.15
import mine.qt.MyTools 1.0
import "qrc:/content/logic/cmdtree.js" as CmdTree

// The host object widgets reach as `sys_manager`: sending through the send buffer on
// their behalf, the console's error lines, the link state, the channel settings and
// command tree of the panels, and the stacking order of the dashboard.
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
    // The dashboard's lock, owned by the window.
    property var lock_source: null
    readonly property bool locked: lock_source ? lock_source.locked === true : false

    readonly property int image_count: datahub_global.image_count
    readonly property int image_tick: datahub_global.image_tick

    // The channel settings panel and its list.
    property var settings_obj: null
    readonly property var settings_model: settings_obj ? settings_obj.settings_model : null
    property var themes_obj: null
    property var bgProperties: null
    property var color_dialog: null
    // The strip whose window of shown samples the charts follow.
    property var color_bar: null

    // The command panel; its commands as objects carrying the node fields, `position`
    // and `depth`, in the panel's order.
    property var cmds_obj: null
    readonly property var cmds_obj2: out_buffer
    readonly property var cmds_model: cmds_obj ? command_list(cmds_obj.cmds, cmds_obj.revision) : []
    readonly property var cmd_groups: cmds_model.filter(function (c) { return c.is_group })

    property var file_reader: null
    property var three_tools: null
    readonly property string config_path: myapp.config_dir_path() + "/context"
    readonly property string data_path: myapp.config_dir_path() + "/datas"

    property int max_z: 0
    property bool hide_complex_effect: false

    signal name_changed(int index, string name)
    signal color_changed(int index, color color)
    signal need_update()
    // Asks the window to point the user at the link panel.
    signal connect_hint()

    property MyTools tools: MyTools {}
    property Timer effect_timer: Timer {
        interval: 500
        onTriggered: host.hide_complex_effect = false
    }
    property Connections hub_relay: Connections {
        target: datahub_global
        function onName_changed(index, name) { host.name_changed(index, name) }
        function onColor_changed(index, color) { host.color_changed(index, color) }
    }
    property Connections settings_relay: Connections {
        target: host.settings_obj
        ignoreUnknownSignals: true
        function onValues_taken() { host.need_update() }
    }

    // Every command, folded groups included; `revision` only makes bindings re-run.
    function command_list(list, revision) {
        var out = []
        function walk(children, prefix) {
            for (var i = 0; i < children.length; ++i) {
                var cmd = Object.assign({}, children[i])
                cmd.position = prefix.concat([i])
                cmd.depth = prefix.length
                out.push(cmd)
                if (children[i].is_group)
                    walk(children[i].subCmds || [], cmd.position)
            }
        }
        walk(list || [], [])
        return out
    }

    // `check`, when given, is { checksum, checksum_be, tail }: a name of
    // out_buffer.checksum_names(), its byte order, and the line end that follows it
    // (text for send_string, hexadecimal text for send_hex). The checksum covers the
    // message after its argument is filled in.
    function send_string(data, arg, check) {
        if (!connected)
            return
        var encoder = text_buffer.encoder
        var text = String(data).replace(new RegExp(myapp.newLineSymbolReg(), "g"), "\n")
        if (arg !== undefined && arg !== null)
            text = out_buffer.applyStrArg(text, encoder, parseFloat(arg))
        if (check)
            out_buffer.appendStringChecked(text, encoder, String(check.checksum || "none"), check.checksum_be === true,
                                           String(check.tail || ""))
        else
            out_buffer.appendString(text, encoder)
    }

    function send_hex(data, arg, check) {
        if (!connected)
            return
        var hex = String(data)
        if (arg !== undefined && arg !== null)
            hex = out_buffer.applyHexArg(hex, String(arg))
        if (check)
            out_buffer.appendHexChecked(hex, String(check.checksum || "none"), check.checksum_be === true,
                                        String(check.tail || ""))
        else
            out_buffer.appendHex(hex)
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

    // Focus first; raising only on an unlocked dashboard, keeping the others' order.
    function increase_to_top(item) {
        if (!item)
            return
        focus_on(item)
        if (locked || !item.parent)
            return
        var siblings = []
        var children = item.parent.children
        for (var i = 0; i < children.length; ++i) {
            if (children[i] !== item && children[i].z !== undefined)
                siblings.push(children[i])
        }
        siblings.sort(function (a, b) { return a.z - b.z })
        for (var k = 0; k < siblings.length; ++k)
            siblings[k].z = k
        item.z = siblings.length
        max_z = Math.max(max_z, item.z)
    }

    function open_color_dialog(target, parameter, color) {
        if (color_dialog)
            color_dialog.open_for(target, parameter, color)
    }

    function float_to_hex(value) {
        return tools.float_to_hex(value)
    }

    function fixFloat(value, decimal) {
        var number = parseFloat(value)
        if (!isFinite(number))
            return 0
        return decimal === undefined ? number : parseFloat(number.toFixed(Math.max(0, Math.min(20, decimal))))
    }

    // Outermost first, so each focus scope on the way takes the focus chain in turn.
    function focus_on(item) {
        var chain = []
        for (var at = item; at; at = at.parent)
            chain.unshift(at)
        for (var i = 0; i < chain.length - 1; ++i) {
            if (chain[i].focus !== undefined)
                chain[i].focus = true
        }
        item.forceActiveFocus()
    }

    function handle_complex_opration() {
        hide_complex_effect = true
        effect_timer.restart()
    }
}
