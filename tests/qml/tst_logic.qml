import QtQuick 2.15
import QtTest 1.15
import "qrc:/content/logic/channelsettings.js" as Settings
import "qrc:/content/logic/cmdtree.js" as CmdTree
import "qrc:/content/logic/contextdoc.js" as ContextDoc
import "qrc:/content/logic/linkparams.js" as LinkParams
import "qrc:/content/logic/placement.js" as Placement
import "qrc:/content/logic/sendbox.js" as SendBox
import "qrc:/content/logic/sendhistory.js" as SendHistory

// The panels' rules, called directly.
TestCase {
    name: "PanelLogic"

    function entry(name, scale, value) {
        var e = Settings.defaults(0)
        e.name = name
        e.scale = scale
        e.value = value
        return e
    }

    function test_rebuild_keeps_vanished_channels() {
        var three = [entry("a", 2, 5), entry("b", 3, 6), entry("c", 4, 7)]
        var down = Settings.rebuild(three, [], 1, 2, 2)
        compare(down.current.map(function (e) { return e.name }), ["a"])
        compare(down.backup.map(function (e) { return e.value }), [5, 6, 7], "entries beyond keep their values")
        compare(down.selected_line, -1)
        compare(down.down_line, -1)
        var up = Settings.rebuild(down.current, down.backup, 4, -1, -1)
        compare(up.current.map(function (e) { return e.name + e.scale }), ["a2", "b3", "c4", "I31"])
        compare(up.created, [1, 2, 3])
        compare(up.backup[0].value, 0, "backed-up entries both lists have lose their values")
        compare(Settings.rebuild(three, [], 0, 1, 1).current.length, 0)
    }

    function test_shown_value_data() {
        return [
            { tag: "global decimals", e: { value: 1.5, scale: 1, yoffset: 0, xoffset: 0, decimal: -7 }, g: 3,
              shown: "1.500" },
            { tag: "own decimals", e: { value: 1.25, scale: 1, yoffset: 0, xoffset: 0, decimal: 2 }, g: 6,
              shown: "1.3" },
            { tag: "scaled and offset", e: { value: 2, scale: 3, yoffset: 1, xoffset: 0, decimal: 1 }, g: 6,
              shown: "* 7" },
            { tag: "shifted", e: { value: 2, scale: 1, yoffset: 0, xoffset: 5, decimal: 1 }, g: 6, shown: "* 2" }
        ]
    }

    function test_shown_value(data) {
        compare(Settings.shownValue(data.e, data.g), data.shown)
    }

    function test_channel_numbers_data() {
        return [
            { tag: "x offset beyond the ring", got: Settings.wrapXoffset(1200, 1000), expected: 200 },
            { tag: "x offset without a ring", got: Settings.wrapXoffset(1200, 0), expected: 1200 },
            { tag: "negative x offset", got: Settings.wrapXoffset(-1500, 1000), expected: -500 },
            { tag: "ninth line colour", got: Settings.lineColor(8, ["#ff007f", "#008000", "#0000ff", "#ffa500",
                                                                    "#800080", "#ffc0cb", "#ffff00"], "x"),
              expected: "#008000" },
            { tag: "no line colours", got: Settings.lineColor(2, [], "#fff"), expected: "#fff" },
            { tag: "decimals shown", got: Settings.shownDecimals(-7), expected: 6 },
            { tag: "decimals stored", got: Settings.decimalFromShown(2), expected: 3 }
        ]
    }

    function test_channel_numbers(data) {
        compare(data.got, data.expected)
    }

    function test_simple_json_keeps_positions() {
        var group = CmdTree.newGroup([], "g%1")
        group.subCmds = [CmdTree.newCommand([], "a%1"), CmdTree.newCommand([], "b%1"), CmdTree.newCommand([], "c%1")]
        group.subCmds[1].loop_on = false
        var json = CmdTree.simpleJson(group)
        compare(json.subCmds.length, 3)
        compare(json.subCmds[1], { loop_on: false })
        compare(json.subCmds[2].cmd_hex, "31 32 33 34")
        compare(Object.keys(json).sort(), ["checksum", "checksum_be", "cmd_hex", "is_group", "loop_count", "loop_ms",
                                           "subCmds"])
    }

    function test_tree_edits() {
        var list = []
        var g = CmdTree.append(list, [], CmdTree.newGroup(list, "g%1"))
        var c = CmdTree.append(list, g, CmdTree.newCommand(CmdTree.childrenAt(list, g), "c%1"))
        compare(c, [0, 0])
        compare(CmdTree.append(list, c, CmdTree.newCommand([], "x%1")), null, "a command holds no children")
        compare(CmdTree.sendingPath(list, [0], [0, 0]), "g1 >c1")
        verify(CmdTree.remove(list, [0, 0]))
        compare(list[0].subCmds.length, 0)
        verify(!CmdTree.remove(list, [3]))
    }

    function test_loaded_nodes_are_sound() {
        var nodes = CmdTree.loadedNodes({ subCmds: [null, { name: 5, loop_ms: -3, is_group: true,
                                                            subCmds: "x" }] })
        compare(nodes.length, 2)
        compare(nodes[0].name, "")
        compare(nodes[1].loop_ms, 1)
        compare(nodes[1].subCmds, [])
        compare(CmdTree.loadedNodes({}).length, 0)
    }

    function test_document_check_data() {
        return [
            { tag: "fine", doc: { type: "cmds", vnumber: 140, ctx: {} }, reason: "" },
            { tag: "missing ctx", doc: { type: "cmds", vnumber: 140 }, reason: "old" },
            { tag: "too new", doc: { type: "cmds", vnumber: 141, ctx: {} }, reason: "new" },
            { tag: "too old", doc: { type: "cmds", vnumber: 139, ctx: {} }, reason: "old" },
            { tag: "other type", doc: { type: "tab", vnumber: 140, ctx: {} }, reason: "type" }
        ]
    }

    function test_document_check(data) {
        compare(ContextDoc.check(data.doc, "cmds", 140, 140), data.reason)
    }

    function test_engine_description_data() {
        var both = JSON.stringify({ English: { format: "f", example: "e", url: "u" },
                                    Universal: { format: "uf", example: "ue" } })
        return [
            { tag: "language member", text: both, language: "English", format: "f" },
            { tag: "universal member", text: both, language: "SimplifiedChinese", format: "uf" },
            { tag: "no usable member", text: "{\"x\": 1}", language: "English", format: null },
            { tag: "not JSON", text: "{", language: "English", format: null },
            { tag: "no file", text: "", language: "English", format: null }
        ]
    }

    function test_engine_description(data) {
        var info = LinkParams.engineInfo(data.text, data.language)
        compare(info ? info.format : null, data.format)
    }

    function test_engine_list_index() {
        compare(LinkParams.rescannedIndex(0, 0), -1, "an empty list selects -1")
        compare(LinkParams.rescannedIndex(5, 3), 2)
        compare(LinkParams.rescannedIndex(-1, 3), 0)
    }

    function test_link_kinds_keep_their_saved_places() {
        compare(LinkParams.kinds.map(function (kind) { return kind.key }),
                ["serial", "udp", "tcp_client", "tcp_server", "demo"],
                "saved configurations name the kind by its place")
        compare(LinkParams.kinds[LinkParams.firstKind].key, "demo")
    }

    function test_saved_link_kind_data() {
        return [
            { tag: "first", value: 0, kind: 0 },
            { tag: "last", value: 4, kind: 4 },
            { tag: "past the end", value: 5, kind: -1 },
            { tag: "negative", value: -1, kind: -1 },
            { tag: "fraction", value: 1.5, kind: -1 },
            { tag: "text", value: "2", kind: -1 },
            { tag: "missing", value: undefined, kind: -1 }
        ]
    }

    function test_saved_link_kind(data) {
        compare(LinkParams.validKind(data.value), data.kind)
    }

    function test_fresh_parameter_sets_are_copies_of_the_defaults() {
        var sets = LinkParams.freshParameterSets()
        LinkParams.kinds.forEach(function (kind) {
            compare(sets[kind.key], kind.defaults, kind.key)
            verify(sets[kind.key] !== kind.defaults, kind.key + " is a copy")
        })
    }

    function test_loaded_parameter_sets_data() {
        var kept = { remote_ip: "kept" }
        return [
            { tag: "parameter set", saved: { udp: { remote_ip: "10.0.0.1" } }, udp: { remote_ip: "10.0.0.1" } },
            { tag: "missing", saved: { serial: {} }, udp: kept },
            { tag: "null", saved: { udp: null }, udp: kept },
            { tag: "text", saved: { udp: "10.0.0.1" }, udp: kept },
            { tag: "list", saved: { udp: ["10.0.0.1"] }, udp: kept },
            { tag: "no configuration", saved: null, udp: kept }
        ]
    }

    function test_loaded_parameter_sets(data) {
        var sets = LinkParams.freshParameterSets()
        sets.udp = { remote_ip: "kept" }
        var loaded = LinkParams.loadedParameterSets(sets, data.saved)
        compare(loaded.udp, data.udp)
        compare(loaded.tcp_server, sets.tcp_server, "other kinds keep their sets")
    }

    function test_reconnect_backs_off_to_five_seconds() {
        var delays = []
        for (var attempt = 0; attempt < 8; ++attempt)
            delays.push(LinkParams.reconnectDelayMs(attempt))
        compare(delays, [500, 1000, 2000, 4000, 5000, 5000, 5000, 5000])
        compare(LinkParams.reconnectDelayMs(1e9), 5000)
    }

    function test_completions_leave_out_the_append_text() {
        var history = [{ hex_on: false, cmd: "abc\\r\\n" }, { hex_on: true, cmd: "61 62 0D 0A" },
                       { hex_on: false, cmd: "abd\\r\\n" }, { hex_on: false, cmd: "ab\\r\\n" }]
        var found = SendHistory.completions(history, "ab", false, "\\r\\n", "0D 0A")
        compare(found.map(function (f) { return f.text }), ["abd", "abc"])
        compare(SendHistory.completions(history, "61", true, "\\r\\n", "0D 0A")[0].text, "61 62")
        compare(SendHistory.completions(history, "", false, "", "").length, 0)
    }

    function test_newline_symbol_round_trip() {
        var symbol = "\n[\\n]"
        var shown = SendBox.displayText("a\nb\\nc", symbol)
        compare(shown, "a" + symbol + "b" + symbol + "c")
        compare(SendBox.editingText(shown, symbol), "a\nb\nc")
        compare(SendBox.composeText(shown, symbol, "\\r\\n"), "a\nb\nc\\r\\n")
        compare(SendBox.composeHex("AA BB", "0D 0A"), "AA BB 0D 0A")
        compare(SendBox.composeHex("AA ", "0D 0A"), "AA 0D 0A")
    }

    function test_free_spot_data() {
        return [
            { tag: "empty tab", rects: [], expected: { x: 10, y: 10 } },
            { tag: "beside the first", rects: [{ x: 10, y: 10, w: 100, h: 50 }], expected: { x: 120, y: 10 } },
            { tag: "next row when the row is full",
              rects: [{ x: 10, y: 10, w: 100, h: 50 }, { x: 110, y: 0, w: 200, h: 60 }], expected: { x: 10, y: 70 } },
            { tag: "over a chart filling the tab, below its top band", rects: [{ x: 0, y: 0, w: 300, h: 200 }],
              expected: { x: 10, y: 50 } },
            { tag: "beside the first over that chart",
              rects: [{ x: 0, y: 0, w: 300, h: 200 }, { x: 10, y: 50, w: 100, h: 50 }], expected: { x: 120, y: 50 } },
            { tag: "full tab: where the others cover the least",
              rects: [{ x: 0, y: 0, w: 300, h: 95 }, { x: 0, y: 105, w: 300, h: 95 }], expected: { x: 10, y: 60 } },
            { tag: "full over a chart: the least covered beside the others",
              rects: [{ x: 0, y: 0, w: 300, h: 200 }, { x: 10, y: 50, w: 200, h: 140 }], expected: { x: 200, y: 40 } },
            { tag: "covered all over cascades",
              rects: [{ x: 0, y: 0, w: 300, h: 70 }, { x: 0, y: 70, w: 300, h: 70 }, { x: 0, y: 140, w: 300, h: 60 }],
              expected: { x: 80, y: 80 } }
        ]
    }

    function test_free_spot(data) {
        compare(Placement.freeSpot(data.rects, 100, 50, 300, 200, 10), data.expected)
    }
}
