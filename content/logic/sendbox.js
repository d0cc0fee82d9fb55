.pragma library

// The text appended to every send, as escape pairs the send buffer understands.
var appendTexts = ["", "\\n", "\\r", "\\n\\r", "\\r\\n"]

function appendText(index) {
    return appendTexts[index] !== undefined ? appendTexts[index] : ""
}

// Hexadecimal box text followed by the append text's hexadecimal form, one space apart.
function composeHex(box_text, append_hex) {
    return box_text + (box_text.slice(-1) === " " ? "" : " ") + append_hex
}

// Text box contents with each new-line symbol turned into a line feed, then the append
// text.
function composeText(box_text, newline_symbol, append_text) {
    return box_text.split(newline_symbol).join("\n") + append_text
}

// While the box is edited the new-line symbol is a plain line break ...
function editingText(text, newline_symbol) {
    return text.split(newline_symbol).join("\n")
}

// ... and once editing ends, typed backslash-n pairs and line breaks show the symbol.
function displayText(text, newline_symbol) {
    return editingText(text, newline_symbol).replace(/\\n/g, "\n").split("\n").join(newline_symbol)
}

// What keeps hexadecimal box text from being bytes: null when it is groups of digit
// pairs between white space, else { kind: "digit", detail: the first character that
// is no hexadecimal digit } or { kind: "odd", detail: the first group with an odd
// number of digits }.
function hexProblem(text) {
    var stray = /[^0-9A-Fa-f\s]/.exec(text)
    if (stray)
        return { kind: "digit", detail: stray[0] }
    var groups = text.split(/\s+/)
    for (var i = 0; i < groups.length; ++i) {
        if (groups[i].length % 2 !== 0)
            return { kind: "odd", detail: groups[i] }
    }
    return null
}

// The repeated command of the send box: a leaf whose bytes are the box's, their
// checksum and the append text's.
function repeatCommand(box_hex, append_hex, checksum, checksum_be, loop_ms, loop_count) {
    return {
        loop_ms: loop_ms,
        loop_count: loop_count,
        is_group: false,
        cmd_hex: box_hex,
        checksum: checksum,
        checksum_be: checksum_be,
        tail_hex: append_hex
    }
}

// "stop" while the box's own repeated command or a file is being sent, "repeat" when
// the button starts repeated sending, else "send".
function buttonState(file_mode, loop_on, box_repeating, sending_file) {
    if (box_repeating || sending_file)
        return "stop"
    if (loop_on && !file_mode)
        return "repeat"
    return "send"
}

function progressText(sending_file, sent_bytes, file_bytes, done, count) {
    if (sending_file)
        return sent_bytes + "/" + file_bytes
    return done + "/" + (count < 0 ? "\u221e" : count)
}
