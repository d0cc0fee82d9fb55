pragma Singleton
import QtQuick 2.15

// Colours and sizes of the current theme; every document takes its looks from here.
// The initial values are the dark theme. A theme file (plugins/themes/<name>.json) is
// one flat object with the keys of to_object(); apply() takes such an object and keeps
// the current value of every key it lacks or gives in an unusable form, so a damaged
// or partial file can never leave a colour undefined or smuggle an escape sequence
// into the console. Sizes are not part of a theme: the general settings own them.
QtObject {
    id: theme

    property string name: "dark"

    property color window: "#1b1f24"
    property color titleBar: "#15181c"
    property color panel: "#22272e"
    property color panelAlt: "#1e2329"
    property color field: "#161a1f"
    property color border: "#323a44"
    property color hover: "#2d343d"
    property color pressed: "#39424d"
    property color text: "#d6dce3"
    property color textDim: "#8a95a3"
    property color accent: "#3d9bff"
    property color accentText: "#ffffff"
    property color danger: "#e5484d"
    property color ok: "#3fb950"
    property color warn: "#d29922"

    property color selection: "#24466f"
    property color accentSoft: "#1d3550"

    // What the data hub answers for a channel it has no colour for.
    property color hubColor: "#d6dce3"

    // Line colours of the channels, in channel order (wrapping round). The settings
    // panel writes a colour back when the data hub reports one.
    property var lineColors: ["#ff007f", "#008000", "#0000ff", "#ffa500", "#800080", "#ffc0cb", "#ffff00"]

    // SGR parameters of the console's time stamps, received, sent and error text.
    property string ansiTime: "38;2;92;156;230"
    property string ansiRx: "38;2;140;210;150"
    property string ansiTx: "38;2;230;180;100"
    property string ansiErr: "38;2;240;100;100"

    // Background of the dashboards: a colour, an optional picture (a URL or file path,
    // empty for none) and the picture's opacity from 0 to 1.
    property var bgProperties: ({ color: "#1b1f24", image: "", opacity: 1.0 })

    // Controls that cannot be used just now, such as link settings while the link is open.
    property real disabledOpacity: 0.5

    property int titleBarHeight: 38
    property int radius: 4
    property int fontSize: 13
    property int smallFontSize: 11
    property int spacing: 8
    property int margin: 10
    property int controlHeight: 28
    property int rowHeight: 28

    readonly property var colorKeys: ["window", "titleBar", "panel", "panelAlt", "field", "border", "hover",
        "pressed", "text", "textDim", "accent", "accentText", "danger", "ok", "warn", "selection",
        "accentSoft", "hubColor"]
    readonly property var ansiKeys: ["ansiTime", "ansiRx", "ansiTx", "ansiErr"]

    // The theme as it was before anything was applied: what reset() returns to. Taken
    // once; a binding would follow every later change.
    property var defaults: null

    // Hexadecimal forms and plain colour names only; anything else (numbers, objects,
    // misspelt names) would turn into an invalid colour.
    function is_color(value) {
        if (typeof value !== "string")
            return false
        if (/^#([0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})$/i.test(value))
            return true
        if (!/^[a-z]+$/i.test(value))
            return false
        try {
            return Qt.colorEqual(value, value)
        } catch (e) {
            return false
        }
    }

    // The console puts these between an escape and an "m"; only digits and separators
    // keep that sequence well formed.
    function is_sgr(value) {
        return typeof value === "string" && /^[0-9]{1,3}(;[0-9]{1,3})*$/.test(value)
    }

    function merged_background(current, given) {
        var out = { color: current.color, image: current.image, opacity: current.opacity }
        if (is_color(given.color))
            out.color = given.color
        if (typeof given.image === "string")
            out.image = given.image
        if (typeof given.opacity === "number" && isFinite(given.opacity))
            out.opacity = Math.max(0, Math.min(1, given.opacity))
        return out
    }

    // Takes a parsed theme object; keys it lacks, or gives in an unusable form, keep
    // their current values. Returns false when `obj` is not an object at all.
    function apply(obj) {
        if (!obj || typeof obj !== "object" || Array.isArray(obj))
            return false
        if (typeof obj.name === "string" && obj.name.length > 0)
            name = obj.name
        for (var i = 0; i < colorKeys.length; ++i) {
            if (is_color(obj[colorKeys[i]]))
                theme[colorKeys[i]] = obj[colorKeys[i]]
        }
        for (var j = 0; j < ansiKeys.length; ++j) {
            if (is_sgr(obj[ansiKeys[j]]))
                theme[ansiKeys[j]] = obj[ansiKeys[j]]
        }
        if (Array.isArray(obj.lineColors) && obj.lineColors.length > 0 && obj.lineColors.every(is_color))
            lineColors = obj.lineColors.slice()
        if (obj.bgProperties && typeof obj.bgProperties === "object")
            bgProperties = merged_background(bgProperties, obj.bgProperties)
        return true
    }

    function reset() {
        apply(defaults)
    }

    // Plain values only, so the object can be written as JSON and applied again.
    function to_object() {
        var out = { name: name }
        for (var i = 0; i < colorKeys.length; ++i)
            out[colorKeys[i]] = theme[colorKeys[i]].toString()
        for (var j = 0; j < ansiKeys.length; ++j)
            out[ansiKeys[j]] = theme[ansiKeys[j]]
        out.lineColors = []
        for (var k = 0; k < lineColors.length; ++k)
            out.lineColors.push(lineColors[k].toString())
        out.bgProperties = merged_background(bgProperties, {})
        return out
    }

    Component.onCompleted: defaults = to_object()
}
