.pragma library

// The link panel's kinds, parameter sets and lists.

var demoFormats = ["DureRidiv", "VuraDadiz"]

// The kinds of link, in the order of the kind list. A saved configuration holds the
// kind as its place in this list ("link_type_combo"), so a new kind goes at the end.
//   key       member of the saved configuration that holds the kind's parameter set
//   name      text in the kind list, translated in the panel's context
//   form      document (beside the panel) with the kind's inputs; it creates the link
//   link      type of the link the form creates
//   defaults  parameter set before the first save: every saved member, unset or at
//             the link's own starting value, so the form keeps its starting values
//   reopen    a retry after a drop closes the link first: a serial port that failed to
//             open keeps its thread waiting, where a TCP client ends its thread itself
var kinds = [
    { key: "serial", name: QT_TRANSLATE_NOOP("LinkPanel", "串口"), form: "links/SerialForm.qml",
      link: "DebugSerial", reopen: true,
      defaults: { port: "", baud: "", flow_control: "", parity: "", databits: "", stopbits: "",
                  break_enabled: false, dtr: false, rts: false } },
    { key: "udp", name: "UDP", form: "links/UdpForm.qml", link: "DebugUDP", reopen: false,
      defaults: { remote_ip: "", remote_port: "", local_port: "" } },
    { key: "tcp_client", name: QT_TRANSLATE_NOOP("LinkPanel", "TCP客户端"), form: "links/TcpClientForm.qml",
      link: "DebugClient", reopen: false,
      defaults: { server_ip: "", server_port: "", banner: "" } },
    { key: "tcp_server", name: QT_TRANSLATE_NOOP("LinkPanel", "TCP服务端"), form: "links/TcpServerForm.qml",
      link: "DebugServer", reopen: false,
      defaults: { listen_port: "" } },
    { key: "demo", name: QT_TRANSLATE_NOOP("LinkPanel", "Demo数据"), form: "links/DemoForm.qml",
      link: "DebugDemo", reopen: false,
      defaults: { protocal: "", timeout: "", send_picture: "", picture_dir: "", picture_timeout: "",
                  send_csv_list: "", csv_dir: "", csv_timeout: "" } }
]

// The kind a fresh configuration starts with: demo data needs no device.
var firstKind = kinds.map(function (kind) { return kind.key }).indexOf("demo")

// `value` when it is the place of a kind in the list, else -1.
function validKind(value) {
    return typeof value === "number" && value % 1 === 0 && value >= 0 && value < kinds.length ? value : -1
}

// Every kind's parameter set as the panel starts with it: a copy of its defaults.
function freshParameterSets() {
    var sets = {}
    kinds.forEach(function (kind) {
        sets[kind.key] = copied(kind.defaults)
    })
    return sets
}

// `sets` with the parameter sets a saved configuration holds put in; members that
// are missing or not parameter sets leave the set of their kind.
function loadedParameterSets(sets, saved) {
    var out = {}
    kinds.forEach(function (kind) {
        var set = saved ? saved[kind.key] : undefined
        out[kind.key] = set !== null && typeof set === "object" && !Array.isArray(set) ? set : sets[kind.key]
    })
    return out
}

function copied(object) {
    var out = {}
    for (var key in object)
        out[key] = object[key]
    return out
}

// A saved boolean; older configurations hold some as text.
function isTrue(value) {
    return value === true || value === "true"
}

// A saved parameter is applied only when it holds something.
function isSet(value) {
    return value !== undefined && value !== null && value !== ""
}

// The index a rescanned list starts on: the previous one, kept within the new list
// (-1 for an empty list).
function rescannedIndex(previous, count) {
    return Math.min(Math.max(previous, 0), count - 1)
}

// The demo format that goes with the selected engine: the engine itself when it is
// one of the demo formats, otherwise the format stays.
function demoFormatFor(engine, current) {
    return demoFormats.indexOf(engine) >= 0 ? engine : current
}

function clientNames(count) {
    var names = []
    for (var i = 0; i < count; ++i)
        names.push("client" + i)
    return names
}

function portNumber(text) {
    var value = parseInt(text, 10)
    return isNaN(value) ? 0 : value
}

// The engine's description for the language `language`, or else the "Universal" one:
// { format, example, url }, or null when the description has none of them.
function engineInfo(json_text, language) {
    if (!json_text)
        return null
    var doc
    try {
        doc = JSON.parse(json_text)
    } catch (e) {
        return null
    }
    if (doc === null || typeof doc !== "object")
        return null
    var member = doc[language]
    if (member === null || typeof member !== "object")
        member = doc["Universal"]
    if (member === null || typeof member !== "object")
        return null
    return {
        format: String(member.format !== undefined ? member.format : ""),
        example: String(member.example !== undefined ? member.example : ""),
        url: typeof member.url === "string" ? member.url : ""
    }
}

// The engine tool tip; `labels` gives the translated texts { format, example, notes }.
function engineTip(name, info, labels) {
    return name + "\n\n" + labels.format + info.format + "\n\n" + labels.example + info.example + "\n"
            + new Array(61).join("-") + "\n" + labels.notes
}

// Milliseconds before reconnection attempt `attempt` (0 for the first) of a link that
// dropped: 0.5 s, doubling up to 5 s, so a device back at once is soon found again and
// one that is away for long is not hammered.
function reconnectDelayMs(attempt) {
    var n = Math.max(0, Math.min(Math.floor(attempt), 4))
    return Math.min(500 * Math.pow(2, n), 5000)
}
