.pragma library

// The command panel's tree: plain nodes { name, intro, intro_on, hex_on, loop_on,
// loop_ms, loop_count, cmd_hex, checksum, checksum_be, is_group, down, subCmds }. A position is the list of
// indices from the top list down to a node; the empty position stands for the top
// list itself.

function newCommand(siblings, name_pattern) {
    return {
        name: name_pattern.arg(siblings.length + 1),
        intro: "",
        intro_on: true,
        hex_on: false,
        loop_on: true,
        loop_ms: 100,
        loop_count: 1,
        cmd_hex: "31 32 33 34",
        checksum: "none",
        checksum_be: false,
        is_group: false,
        down: false,
        subCmds: []
    }
}

function newGroup(siblings, name_pattern) {
    var group = newCommand(siblings, name_pattern)
    group.cmd_hex = ""
    group.is_group = true
    group.down = true
    return group
}

// The node at `position`, or null (also for the empty position).
function nodeAt(list, position) {
    var node = null
    var children = list
    for (var i = 0; i < position.length; ++i) {
        if (!children || position[i] < 0 || position[i] >= children.length)
            return null
        node = children[position[i]]
        children = node.is_group ? node.subCmds : null
    }
    return node
}

// The list that holds the children of `position`: the top list for the empty
// position, a group's subCmds, or null for a command or a missing node.
function childrenAt(list, position) {
    if (position.length === 0)
        return list
    var node = nodeAt(list, position)
    return node && node.is_group ? node.subCmds : null
}

// Appends `node` to the list at `position`; its new position, or null.
function append(list, position, node) {
    var children = childrenAt(list, position)
    if (!children)
        return null
    children.push(node)
    return position.concat([children.length - 1])
}

function remove(list, position) {
    if (position.length === 0)
        return false
    var children = childrenAt(list, position.slice(0, -1))
    var index = position[position.length - 1]
    if (!children || index < 0 || index >= children.length)
        return false
    children.splice(index, 1)
    return true
}

function clear(list, position) {
    var children = childrenAt(list, position)
    if (!children)
        return false
    children.splice(0, children.length)
    return true
}

// What the send buffer receives: children left out of a group send stand in as
// { loop_on: false }, so the positions of their later siblings stay aligned.
function simpleJson(node) {
    var json = {
        loop_ms: node.loop_ms,
        loop_count: node.loop_count,
        cmd_hex: node.cmd_hex,
        checksum: node.checksum,
        checksum_be: node.checksum_be,
        is_group: node.is_group,
        subCmds: []
    }
    if (node.is_group) {
        for (var i = 0; i < node.subCmds.length; ++i) {
            var child = node.subCmds[i]
            json.subCmds.push(child.loop_on ? simpleJson(child) : { loop_on: false })
        }
    }
    return json
}

// The whole list as the node that stands for it in a "cmds" document.
function topNode(list) {
    return {
        name: "group",
        intro_on: true,
        intro: "",
        hex_on: false,
        loop_on: true,
        loop_ms: 100,
        loop_count: 1,
        cmd_hex: "",
        is_group: true,
        down: true,
        subCmds: list
    }
}

// What a single send of `node` adds to its bytes (see the host's send_hex).
function checkOf(node) {
    return { checksum: node.checksum || "none", checksum_be: node.checksum_be === true, tail: "" }
}

function document(list, vnumber) {
    return { type: "cmds", vnumber: vnumber, ctx: topNode(list) }
}

function field(value, type, fallback) {
    return typeof value === type ? value : fallback
}

// A node read from a file, with every field of the right type: missing or malformed
// fields take the defaults of a new command, and nesting stops at `depth_left`.
function normalize(raw, depth_left) {
    var src = raw !== null && typeof raw === "object" ? raw : {}
    var node = {
        name: field(src.name, "string", ""),
        intro: field(src.intro, "string", ""),
        intro_on: field(src.intro_on, "boolean", true),
        hex_on: field(src.hex_on, "boolean", false),
        loop_on: field(src.loop_on, "boolean", true),
        loop_ms: Math.max(1, Math.round(field(src.loop_ms, "number", 100))),
        loop_count: Math.round(field(src.loop_count, "number", 1)),
        cmd_hex: field(src.cmd_hex, "string", ""),
        checksum: field(src.checksum, "string", "none"),
        checksum_be: field(src.checksum_be, "boolean", false),
        is_group: field(src.is_group, "boolean", false),
        down: field(src.down, "boolean", false),
        subCmds: []
    }
    if (node.is_group && depth_left > 0 && Array.isArray(src.subCmds)) {
        for (var i = 0; i < src.subCmds.length; ++i)
            node.subCmds.push(normalize(src.subCmds[i], depth_left - 1))
    }
    return node
}

// The nodes a loaded top node contributes to the list.
function loadedNodes(top) {
    var nodes = []
    if (top && Array.isArray(top.subCmds)) {
        for (var i = 0; i < top.subCmds.length; ++i)
            nodes.push(normalize(top.subCmds[i], 32))
    }
    return nodes
}

// The rows the panel shows: every node whose ancestors are all expanded, in order.
function rows(list) {
    var out = []
    function walk(children, prefix, depth) {
        for (var i = 0; i < children.length; ++i) {
            var node = children[i]
            var position = prefix.concat([i])
            out.push({ node: node, position: position, depth: depth })
            if (node.is_group && node.down)
                walk(node.subCmds, position, depth + 1)
        }
    }
    walk(list, [], 0)
    return out
}

function samePosition(a, b) {
    if (!a || !b || a.length !== b.length)
        return false
    for (var i = 0; i < a.length; ++i) {
        if (a[i] !== b[i])
            return false
    }
    return true
}

// Whether `position` lies inside the node at `ancestor` (strictly below it).
function isBelow(position, ancestor) {
    if (!position || !ancestor || position.length <= ancestor.length)
        return false
    for (var i = 0; i < ancestor.length; ++i) {
        if (position[i] !== ancestor[i])
            return false
    }
    return true
}

// The names from the group at `group_position` down to the node at `position`,
// joined as the sending tool tip shows them.
function sendingPath(list, group_position, position) {
    var names = []
    for (var depth = group_position.length; depth <= position.length; ++depth) {
        var node = nodeAt(list, position.slice(0, depth))
        if (!node)
            break
        names.push(node.name)
    }
    return names.join(" >")
}
