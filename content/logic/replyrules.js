.pragma library

// The automatic reply rules as the panel keeps them and the hub's auto_reply takes
// them: { on, match, pattern, reply_hex, reply, checksum, checksum_be, delay_ms,
// per_second }. `match` is "text", "hex" or "regex".

var matchKinds = ["text", "hex", "regex"]
var maxDelayMs = 600000
var maxPerSecond = 1000

function newRule() {
    return {
        on: true,
        match: "text",
        pattern: "",
        reply_hex: false,
        reply: "",
        checksum: "none",
        checksum_be: false,
        delay_ms: 0,
        per_second: 10
    }
}

function field(value, type, fallback) {
    return typeof value === type ? value : fallback
}

function intIn(value, low, high, fallback) {
    if (typeof value !== "number" || !isFinite(value))
        return fallback
    return Math.min(high, Math.max(low, Math.round(value)))
}

// A rule read from a file or the configuration: missing or malformed fields take the
// defaults of a new rule, numbers are held to their ranges.
function normalize(raw) {
    var src = raw !== null && typeof raw === "object" ? raw : {}
    var rule = newRule()
    rule.on = field(src.on, "boolean", rule.on)
    rule.match = matchKinds.indexOf(src.match) >= 0 ? src.match : rule.match
    rule.pattern = field(src.pattern, "string", "")
    rule.reply_hex = field(src.reply_hex, "boolean", false)
    rule.reply = field(src.reply, "string", "")
    rule.checksum = field(src.checksum, "string", "none")
    rule.checksum_be = field(src.checksum_be, "boolean", false)
    rule.delay_ms = intIn(src.delay_ms, 0, maxDelayMs, 0)
    rule.per_second = intIn(src.per_second, 1, maxPerSecond, rule.per_second)
    return rule
}

// The rules of a saved list; anything but a list gives none.
function loaded(list) {
    return Array.isArray(list) ? list.map(normalize) : []
}


// "pattern → reply" for the list, with the kinds that are not plain text marked.
function summary(rule, empty_text) {
    var match = rule.pattern === "" ? empty_text : rule.pattern
    if (rule.match === "hex")
        match = "[HEX] " + match
    else if (rule.match === "regex")
        match = "/" + match + "/"
    return match + "  \u2192  " + (rule.reply_hex ? "[HEX] " : "") + rule.reply
}
