.pragma library

// The link panel's parameter sets and lists.

var demoFormats = ["DureRidiv", "VuraDadiz"]

// A saved parameter is applied only when it holds something.
function isSet(value) {
    return value !== undefined && value !== null && value !== ""
}

// The saved members of `saved` over `defaults`: only those that are set.
function merged(defaults, saved) {
    var out = {}
    for (var key in defaults)
        out[key] = defaults[key]
    if (saved) {
        for (var name in saved) {
            if (isSet(saved[name]))
                out[name] = saved[name]
        }
    }
    return out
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
