// Binary packets: AA 55, a length byte n, n bytes of payload holding little-endian
// 32-bit floats (one per channel), and a CRC-16/MODBUS of everything before it, low
// byte first. Anything that is not such a packet (noise, a packet with a bad CRC) is
// skipped a byte at a time and shown as text, so decoding picks up again at the next
// good header.
//
//   AA 55 08 | 00 00 C0 3F  00 00 20 C1 | CRC lo CRC hi   ->  1.5, -10

var HEADER = 2, OVERHEAD = HEADER + 1 + 2

// The CRC table is built once, when the script is loaded. A plain array read through
// a local name is the quickest lookup for the engine's interpreter.
var TABLE = []
for (var i = 0; i < 256; ++i) {
    var c = i
    for (var k = 0; k < 8; ++k)
        c = c & 1 ? (c >>> 1) ^ 0xA001 : c >>> 1
    TABLE.push(c)
}

function crc16(bytes, from, to) {
    var table = TABLE
    var crc = 0xFFFF
    for (var i = from; i < to; ++i)
        crc = (crc >>> 8) ^ table[(crc ^ bytes[i]) & 0xFF]
    return crc
}

function decode(bytes) {
    var frames = []
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length)
    var at = 0
    while (at < bytes.length) {
        if (bytes[at] !== 0xAA || (at + 1 < bytes.length && bytes[at + 1] !== 0x55)) {
            ++at
            continue
        }
        if (at + HEADER + 1 > bytes.length)
            break // the header has begun: wait for the rest
        var length = bytes[at + HEADER]
        var end = at + length + OVERHEAD
        if (end > bytes.length)
            break
        var crc = bytes[end - 2] | bytes[end - 1] << 8
        if (length % 4 !== 0 || crc16(bytes, at, end - 2) !== crc) {
            ++at // not a packet after all: look for the next header
            continue
        }
        var values = []
        for (var v = at + HEADER + 1; v < end - 2; v += 4)
            values.push(view.getFloat32(v, true))
        frames.push({ start: at, end: end, values: values })
        at = end
    }
    return { frames: frames, consumed: at }
}
