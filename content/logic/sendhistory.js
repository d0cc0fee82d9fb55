.pragma library

// The send box's history: entries { hex_on, cmd }, oldest first. Text entries keep
// their line feeds as the two characters backslash and n, so one entry is one line.

function entryFor(content, hex_on) {
    return { hex_on: hex_on, cmd: hex_on ? content : content.replace(/\n/g, "\\n") }
}

// A copy of `history` with `entry` at the end: an equal entry of the same kind moves
// there instead of being repeated, and the oldest entries go beyond `max_count`.
function add(history, entry, max_count) {
    var out = history.filter(function (e) {
        return !(e.hex_on === entry.hex_on && e.cmd === entry.cmd)
    })
    out.push({ hex_on: entry.hex_on, cmd: entry.cmd })
    var limit = Math.max(1, max_count)
    while (out.length > limit)
        out.shift()
    return out
}

// An entry's text as the user typed it: without the append text (`text_tail` for text
// entries, the hexadecimal `hex_tail` and the space before it for hexadecimal ones).
function typedPart(entry, text_tail, hex_tail) {
    var cmd = entry.cmd
    var tail = entry.hex_on ? hex_tail : text_tail
    if (tail.length > 0 && cmd.length >= tail.length && cmd.slice(cmd.length - tail.length) === tail) {
        cmd = cmd.slice(0, cmd.length - tail.length)
        if (entry.hex_on && cmd.slice(-1) === " ")
            cmd = cmd.slice(0, -1)
    }
    return cmd
}

// What the box's text would be as a history entry of its kind, for comparing.
function comparable(box_text, hex_on, newline_symbol) {
    if (hex_on)
        return box_text
    return box_text.split(newline_symbol).join("\n").replace(/\n/g, "\\n")
}

// Entries of the box's kind that continue what has been typed, newest first, each
// as { index, text } with the text the box would take.
function completions(history, typed, hex_on, text_tail, hex_tail) {
    var out = []
    if (typed.length === 0)
        return out
    for (var i = history.length - 1; i >= 0; --i) {
        var e = history[i]
        if (e.hex_on !== hex_on)
            continue
        var text = typedPart(e, text_tail, hex_tail)
        if (text.length > typed.length && text.indexOf(typed) === 0)
            out.push({ index: i, text: text })
    }
    return out
}
