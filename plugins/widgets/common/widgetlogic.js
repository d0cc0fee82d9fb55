.pragma library

// Rules the widget plug-ins share, kept out of their documents so the tests can call
// them with plain values.

// The "." section of a saved widget context, or null.
function dotOf(ctx) {
    if (!ctx || typeof ctx !== "object" || !ctx.ctx || typeof ctx.ctx !== "object")
        return null
    var dot = ctx.ctx["."]
    return dot && typeof dot === "object" ? dot : null
}

function numberOr(value, fallback) {
    return typeof value === "number" && isFinite(value) ? value : fallback
}

function stringOr(value, fallback) {
    return typeof value === "string" ? value : fallback
}

function boolOr(value, fallback) {
    return typeof value === "boolean" ? value : fallback
}

// A whole number within [low, high], or the fallback when `value` is none.
function indexOr(value, fallback, low, high) {
    if (typeof value !== "number" || !isFinite(value))
        return fallback
    return Math.max(low, Math.min(high, Math.round(value)))
}

function samePosition(a, b) {
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length)
        return false
    for (var i = 0; i < a.length; ++i) {
        if (a[i] !== b[i])
            return false
    }
    return true
}

// A command remembered by name and position: the same name at the same place, else
// the first command of that name (the tree was edited since), else nothing.
function findCommand(list, name, position) {
    if (!Array.isArray(list) || typeof name !== "string" || name === "")
        return null
    var byName = null
    for (var i = 0; i < list.length; ++i) {
        var cmd = list[i]
        if (!cmd || cmd.name !== name)
            continue
        if (samePosition(cmd.position, position))
            return cmd
        if (byName === null)
            byName = cmd
    }
    return byName
}

function indexOfCommand(list, cmd) {
    return Array.isArray(list) && cmd ? list.indexOf(cmd) : -1
}

// The command's name indented by its depth in the tree, as the choice lists show it.
function commandLabel(cmd) {
    if (!cmd)
        return ""
    var depth = typeof cmd.depth === "number" ? Math.max(0, cmd.depth) : 0
    return new Array(depth + 1).join("    ") + cmd.name
}

// What send_command takes for one value; `hex` is its hexadecimal form.
function valueArg(value, hex) {
    return { enabled: true, count: 1, value: value, values: [value], hex_value: hex, hex_values: [hex] }
}

// `value` rounded to `decimals` places, as a number, so that 1.4 + 0.1 goes out as 1.5.
function rounded(value, decimals) {
    var places = Math.max(0, Math.min(20, Math.round(decimals)))
    return Number(Number(value).toFixed(places))
}

// Digits after the point of a channel: its decimals entry less one when positive,
// otherwise the hub's global setting.
function channelDigits(decimal, globalDecimal) {
    var digits = decimal > 0 ? decimal - 1 : globalDecimal
    return Math.max(0, Math.min(20, digits))
}

function formatValue(value, decimal, globalDecimal) {
    if (typeof value !== "number" || !isFinite(value))
        return "--"
    return value.toFixed(channelDigits(decimal, globalDecimal))
}

// Where `value` sits between `low` and `high`, clamped to 0 .. 1; 0 for an empty range.
function fraction(value, low, high) {
    if (!(high > low) || typeof value !== "number" || !isFinite(value))
        return 0
    return Math.max(0, Math.min(1, (value - low) / (high - low)))
}

// The tick after the channel gives each new picture a new address, so the image
// cache fetches it again; the provider reads the channel before the "?".
function imageSource(channel, tick) {
    var index = Math.max(0, Math.round(numberOr(channel, 0)))
    return "image://data/" + index + "?" + tick
}

// The unit quaternion { x, y, z, w } of a turn by `degrees` about a unit axis.
function axisQuaternion(axis, degrees) {
    var half = degrees * Math.PI / 360
    var s = Math.sin(half)
    return { x: axis[0] * s, y: axis[1] * s, z: axis[2] * s, w: Math.cos(half) }
}

// Names of the channels for a choice list, at least as many as `count`.
function channelNames(names, count) {
    // A C++ string list arrives as a sequence, which is array-like but no Array.
    var list = names && typeof names.length === "number" ? Array.prototype.slice.call(names) : []
    var out = []
    var n = Math.max(count, list.length)
    for (var i = 0; i < n; ++i)
        out.push(typeof list[i] === "string" && list[i] !== "" ? list[i] : "I" + i)
    return out
}
