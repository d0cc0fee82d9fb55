.pragma library

// Applies a saved section object to live objects: each key names a target ("" or "."
// the item itself, else its "ref_" child or its property of that name); each member
// is assigned to the target's property of that name, or, for `ctx`, handed to the
// target's set_ctx. Keys and members that name nothing are skipped: documents of
// other layouts load as far as they match.
function target(item, key) {
    if (key === "" || key === ".")
        return item
    var ref = item["ref_" + key]
    if (ref !== undefined && ref !== null)
        return ref
    var value = item[key]
    return value !== null && typeof value === "object" ? value : null
}

function apply(item, section) {
    if (!item || !section || typeof section !== "object")
        return
    for (var key in section) {
        var t = target(item, key)
        var members = section[key]
        if (!t || !members || typeof members !== "object")
            continue
        for (var name in members) {
            var value = members[name]
            if (name in t && typeof t[name] !== "function")
                t[name] = value
            else if (name === "ctx" && typeof t.set_ctx === "function" && value !== null && value !== undefined)
                t.set_ctx(value)
        }
    }
}
