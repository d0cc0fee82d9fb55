.pragma library

// Context documents: { type, vnumber, ctx }.

// The document in `text`, or null when it is empty or does not parse.
function parse(text) {
    if (!text)
        return null
    try {
        var doc = JSON.parse(text)
        return doc !== null && typeof doc === "object" ? doc : null
    } catch (e) {
        return null
    }
}

// "" when `doc` may be loaded as `expected_type`; otherwise why not: "old" (missing
// members or a format number below `minimum`), "new" (above `current`) or "type".
function check(doc, expected_type, current, minimum) {
    if (!doc || !doc.vnumber || !doc.type || !doc.ctx)
        return "old"
    if (doc.vnumber > current)
        return "new"
    if (doc.vnumber < minimum)
        return "old"
    if (doc.type !== expected_type)
        return "type"
    return ""
}

function envelope(type, vnumber, ctx) {
    return { type: type, vnumber: vnumber, ctx: ctx }
}
