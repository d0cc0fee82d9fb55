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

// The alert for a document `check` refused as `reason`, or "" when it did not.
function problemText(reason, doc, expected_type, path, current, minimum) {
    if (reason === "")
        return ""
    var tail = "\n\n" + (path ? path + "\n\n" : "")
    if (reason === "type")
        return expected_type + qsTr("脚本类型不对，无法加载。") + tail + qsTr("要求类型: ") + expected_type
                + qsTr(", 当前类型: ") + doc.type
    var versions = qsTr("要求版本: ") + minimum + "~" + current + ", " + qsTr("此脚本版本: ")
            + (doc && doc.vnumber !== undefined ? doc.vnumber : "")
    return expected_type + (reason === "new" ? qsTr("脚本版本太新，无法加载。") : qsTr("脚本版本太旧，无法加载。"))
            + tail + versions
}

// The object a section key names on `item`: the item itself for "" and "."; else the
// child the item's lazy loader exposes as "ref_<key>", the item's own "ref_<key>", or
// the item's property <key>. Null when the key names nothing.
function sectionTarget(item, loader, key) {
    if (key === "" || key === ".")
        return item
    var ref = "ref_" + key
    if (loader && loader.item && loader.item[ref])
        return loader.item[ref]
    if (item[ref])
        return item[ref]
    var value = item[key]
    return value !== null && typeof value === "object" ? value : null
}

// Applies a stored section object to live objects: each key picks a target, each
// member is assigned to the target's property of that name or, for `ctx`, handed to
// its set_ctx. Whatever names nothing is skipped, so documents from other layouts
// load as far as they match.
function apply(item, section) {
    if (!item || !section || typeof section !== "object")
        return
    var loader = item.ref_loader || null
    var activated = false
    if (loader && !loader.active) {
        loader.active = true
        activated = true
    }
    var keys = Object.keys(section)
    for (var k = 0; k < keys.length; ++k) {
        var target = sectionTarget(item, loader, keys[k])
        var members = section[keys[k]]
        if (!target || !members || typeof members !== "object")
            continue
        var names = Object.keys(members)
        for (var m = 0; m < names.length; ++m) {
            var name = names[m]
            var value = members[name]
            if (name in target && typeof target[name] !== "function") {
                try {
                    target[name] = value
                } catch (e) {
                    // A read-only or wrongly typed member keeps its value.
                }
            } else if (name === "ctx" && typeof target.set_ctx === "function" && value !== null
                       && value !== undefined) {
                target.set_ctx(value)
            }
        }
    }
    if (activated)
        loader.active = false
}
