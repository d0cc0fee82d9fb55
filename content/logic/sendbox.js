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
