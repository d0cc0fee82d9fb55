.pragma library

// Channel settings kept by the settings panel. Entries are plain objects { is_draw,
// color, scale, yoffset, xoffset, decimal, value, name }; the current list has one per
// channel of the data hub, the backup list remembers channels beyond that.

var fields = ["is_draw", "color", "scale", "yoffset", "xoffset", "decimal", "value", "name"]

function defaults(index) {
    return {
        is_draw: true,
        color: "#ffffff",
        scale: 1,
        yoffset: 0,
        xoffset: 0,
        decimal: -7,
        value: 0,
        name: "I" + index
    }
}

function copy(entry) {
    var out = {}
    for (var i = 0; i < fields.length; ++i)
        out[fields[i]] = entry[fields[i]]
    return out
}

// The backup after taking in the current list: entries both lists have are replaced
// (without their values), longer current lists extend the backup as they are.
function backup(current, saved) {
    var out = saved.map(copy)
    for (var i = 0; i < current.length; ++i) {
        var entry = copy(current[i])
        if (i < out.length) {
            entry.value = 0
            out[i] = entry
        } else {
            out.push(entry)
        }
    }
    return out
}

// The lists after the hub's channel count became `n`: { backup, current, created (the
// indices of entries that are new to the current list), selected_line, down_line }.
function rebuild(current, saved, n, selected_line, down_line) {
    var result = {
        backup: backup(current, saved),
        current: [],
        created: [],
        selected_line: selected_line >= n ? -1 : selected_line,
        down_line: down_line
    }
    if (n <= 0) {
        result.down_line = -1
        return result
    }
    result.current = current.slice(0, n).map(copy)
    for (var i = result.current.length; i < n; ++i) {
        result.current.push(i < result.backup.length ? copy(result.backup[i]) : defaults(i))
        result.created.push(i)
    }
    if (result.down_line >= n)
        result.down_line = -1
    return result
}

// Digits after the point: `decimal` - 1 when positive, else the hub's global setting.
function digits(decimal, global_decimal) {
    return decimal > 0 ? decimal - 1 : global_decimal
}

function adjusted(entry) {
    return entry.scale !== 1 || entry.yoffset !== 0 || entry.xoffset !== 0
}

// The value as the list shows it, marked when scale or offsets change what is drawn.
function shownValue(entry, global_decimal) {
    var value = entry.value * entry.scale + entry.yoffset
    var places = Math.min(20, Math.max(0, digits(entry.decimal, global_decimal)))
    return (adjusted(entry) ? "* " : "") + value.toFixed(places)
}

// The line colour of channel `index`; `fallback` when the theme lists none.
function lineColor(index, colors, fallback) {
    if (!colors || colors.length === 0 || !(index >= 0))
        return fallback
    return colors[index % colors.length]
}

// A shift of whole samples within one turn of the ring (the hub's `size`).
function wrapXoffset(value, size) {
    var shift = Math.round(value)
    return size > 0 ? shift % size : shift
}

function shownDecimals(decimal) {
    return Math.abs(decimal) - 1
}

function decimalFromShown(shown) {
    return Math.max(0, Math.round(shown)) + 1
}

function resetNames(list) {
    return list.map(function (entry, i) {
        var out = copy(entry)
        out.name = "I" + i
        return out
    })
}

// Every setting back to its default; `keep_values` keeps the latest values.
function resetSettings(list, keep_values) {
    return list.map(function (entry, i) {
        var out = defaults(i)
        if (keep_values)
            out.value = entry.value
        return out
    })
}

// A saved entry as it comes back: the colour is the theme's anyway, and a decimals
// entry of 0 (which the editor cannot show) means no digits.
function restored(saved, index) {
    var out = defaults(index)
    if (saved === null || typeof saved !== "object")
        return out
    if (typeof saved.is_draw === "boolean")
        out.is_draw = saved.is_draw
    if (typeof saved.scale === "number" && isFinite(saved.scale))
        out.scale = saved.scale
    if (typeof saved.yoffset === "number" && isFinite(saved.yoffset))
        out.yoffset = saved.yoffset
    if (typeof saved.xoffset === "number" && isFinite(saved.xoffset))
        out.xoffset = Math.round(saved.xoffset)
    if (typeof saved.decimal === "number" && isFinite(saved.decimal))
        out.decimal = saved.decimal === 0 ? 1 : Math.round(saved.decimal)
    if (typeof saved.name === "string")
        out.name = saved.name
    return out
}

// The backup list after restoring a saved context: the saved backup (or the present
// one when none was saved), overlaid by the saved current entries.
function restoredBackup(saved_current, saved_backup, present_backup) {
    var base = Array.isArray(saved_backup) ? saved_backup.map(restored) : present_backup.map(copy)
    return backup(saved_current.map(restored), base)
}

function anyVisible(list) {
    for (var i = 0; i < list.length; ++i) {
        if (list[i].is_draw)
            return true
    }
    return false
}
