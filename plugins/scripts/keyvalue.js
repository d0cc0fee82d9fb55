// Text lines of key=value pairs, one channel per pair in the order they come:
//
//   temp=21.5, hum=40.2, fan=1\n   ->  21.5, 40.2, 1
//
// Pairs are separated by commas, semicolons or spaces; the keys are for the reader
// and are not checked. A line without a single number is shown as text, and so is a
// line longer than MAX_LINE, so a stream without line ends cannot pile up.

var MAX_LINE = 4096
var PAIR = /([A-Za-z_][\w.]*)\s*=\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)/g

function decode(bytes) {
    var frames = []
    var start = 0
    for (var i = 0; i < bytes.length; ++i) {
        if (bytes[i] !== 10) // "\n"
            continue
        var line = ""
        for (var c = start; c < i; ++c)
            line += String.fromCharCode(bytes[c])
        var values = []
        var match
        PAIR.lastIndex = 0
        while ((match = PAIR.exec(line)) !== null)
            values.push(Number(match[2]))
        if (values.length > 0)
            frames.push({ start: start, end: i + 1, values: values })
        start = i + 1
    }
    // Lines without numbers lie between the frames and are shown as text; an endless
    // line is given up on.
    if (bytes.length - start > MAX_LINE)
        start = bytes.length
    return { frames: frames, consumed: start }
}
