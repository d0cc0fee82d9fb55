.pragma library

// Window arithmetic of the chart's axes: plain numbers in, plain numbers out.

// The window the wheel leaves: a tenth of the width more (towards the user) or less on
// each side, shifted so that the point at `fraction` of the width (0 left edge, 1 right
// edge) stays under the pointer. Null when the window would collapse.
function zoom(left, right, fraction, towards_user) {
    var step = (right - left) / 10
    var new_left = towards_user ? left - step : left + step
    var new_right = towards_user ? right + step : right - step
    if (!(new_right > new_left))
        return null
    var shift = (left + fraction * (right - left)) - (new_left + fraction * (new_right - new_left))
    return { left: new_left + shift, right: new_right + shift }
}

// The window moved by `pixels` of a plot `width` pixels wide; a drag to the right
// brings lower values into view.
function pan(left, right, pixels, width) {
    var amount = pixels / Math.max(width, 1) * (right - left)
    return { left: left - amount, right: right - amount }
}

// The window kept inside [lo, hi]: it keeps its width while it fits, and shrinks to
// the whole range otherwise. Null for a window narrower than `min_width` or an empty
// range, which the caller leaves as it was.
function clamp(left, right, lo, hi, min_width) {
    var width = right - left
    if (!(width >= min_width) || !(hi - lo >= min_width))
        return null
    if (width >= hi - lo)
        return { left: lo, right: hi }
    if (left < lo)
        return { left: lo, right: lo + width }
    if (right > hi)
        return { left: hi - width, right: hi }
    return { left: left, right: right }
}

// The window after the store changed to `size` samples: a following window keeps its
// width at the newest sample, another one is only kept inside the store.
function refit(left, right, size, follow) {
    var newest = Math.max(size - 1, 0)
    var width = Math.min(right - left, newest)
    if (follow || right > newest)
        return { left: Math.max(0, newest - width), right: newest }
    return { left: Math.max(0, left), right: right }
}

// Digits after the point that tell the labels of a range divided in `count` apart: one
// more than the step's leading digit needs when the step does not end there (0.36 is
// not 0.4).
function decimalsFor(range, count) {
    var step = Math.abs(range) / Math.max(count, 1)
    if (!(step > 0) || !isFinite(step))
        return 0
    var decimals = Math.max(0, Math.ceil(-Math.log(step) / Math.LN10 - 1e-9))
    var scaled = step * Math.pow(10, decimals)
    if (Math.abs(scaled - Math.round(scaled)) > 0.05)
        ++decimals
    return Math.min(6, decimals)
}

function roundTo(value, decimals) {
    var f = Math.pow(10, Math.max(0, decimals))
    return Math.round(value * f) / f
}

// Bin axes. A histogram's `bins` bins divide [min_value, max_value] evenly. A
// spectrum's `bins` bins are those of a transform of 2 * (bins - 1) samples, so they
// run from 0 to half the sample rate `max_value` (samples per unit of the axis).

// The value one bin is wide on a bin axis of `kind` ("histog" or "freq").
function binStep(kind, bins, min_value, max_value) {
    if (kind === "histog")
        return (max_value - min_value) / Math.max(bins, 1)
    return max_value / Math.max(2 * (bins - 1), 1)
}

// The value at (fractional) bin `bin`: a histogram bin's lower edge, a spectrum bin's
// frequency.
function binValue(kind, bin, bins, min_value, max_value) {
    return (kind === "histog" ? min_value : 0) + bin * binStep(kind, bins, min_value, max_value)
}

// The right end of a bin axis's window: a histogram's window ends after its last bin,
// a spectrum's at its last bin, the one at half the sample rate.
function binEnd(kind, bins) {
    return kind === "histog" ? bins : bins - 1
}

// The x of a label `label_width` wide centred on `at`, kept inside [0, width].
function labelX(at, label_width, width) {
    return Math.max(0, Math.min(width - label_width, at - label_width / 2))
}

// Value-axis label count that leaves each label three font heights of room.
function axisCount(height, font_size) {
    if (height >= 10 * 3 * font_size)
        return 10
    if (height >= 5 * 3 * font_size)
        return 5
    return 2
}

// Spectrum bins stay of the form 2^k + 1 so that the transform length is a power of
// two; the cap keeps the length within what one frame can transform.
var maxFreqGap = 65537

function freqGap(g, up) {
    if (up)
        return Math.min(maxFreqGap, (g - 1) * 2 + 1)
    return Math.max(2, Math.floor((g - 1) / 2) + 1)
}

function histogGap(g, up) {
    return up ? g + 1 : Math.max(2, g - 1)
}

// Histogram top count a tenth lower or higher; a small count still moves by one, and
// it never reaches 0, where the bars would have no scale.
function histogTop(top, up) {
    if (up)
        return Math.max(top + 1, Math.round(top * 1.1))
    return Math.max(1, Math.min(top - 1, Math.round(top * 0.9)))
}

// Spectrum top amplitude in steps of 0.5; it stops at 0.5 because a top of 0 leaves the
// bars no scale.
function freqTop(top, up) {
    return up ? top + 0.5 : Math.max(0.5, top - 0.5)
}

function barBase(base, up) {
    return Math.max(0, Math.min(10, base + (up ? 1 : -1)))
}

// The chart kinds after switching `name` ("wave", "bar", "histog", "freq") to `on`:
// bar, histogram and spectrum exclude each other, the bar chart also excludes the
// waveform, and a chart left with no kind shows the waveform.
function switchKind(kinds, name, on) {
    var k = { wave: kinds.wave, bar: kinds.bar, histog: kinds.histog, freq: kinds.freq }
    k[name] = on
    if (on && name !== "wave") {
        var others = ["bar", "histog", "freq"]
        for (var i = 0; i < others.length; ++i) {
            if (others[i] !== name)
                k[others[i]] = false
        }
        if (name === "bar")
            k.wave = false
    }
    if (on && name === "wave")
        k.bar = false
    if (!k.wave && !k.bar && !k.histog && !k.freq)
        k.wave = true
    return k
}

// Whole samples a channel moves for a horizontal drag of `pixels` over a window of
// `samples` shown in `width` pixels.
function sampleShift(pixels, width, samples) {
    return Math.round(pixels / Math.max(width, 1) * samples)
}

// Whether a label from `left` to `left + width` comes within `gap` pixels of one of
// `spans` ({ left, right }, the labels of the cursors on the same axis).
function overlapsAny(left, width, spans, gap) {
    for (var i = 0; i < spans.length; ++i) {
        if (left < spans[i].right + gap && left + width + gap > spans[i].left)
            return true
    }
    return false
}

// The y of value label `j` of `count` divisions on an axis `height` high, centred on
// its division but kept inside the band from fraction `from` to `to` of the height
// that this axis labels, so that two axes sharing the strip meet without overlapping.
function valueLabelY(j, count, height, label_height, from, to) {
    var y = j * height / Math.max(count, 1) - label_height / 2
    var top = from * height
    var bottom = to * height - label_height
    return Math.max(top, Math.min(bottom, y))
}

// The y of a bar's value label `label_height` high: beyond the bar's end, above it for
// a bar growing up from the base line (at fraction `base` of the height from the top)
// and below it for one growing down, kept inside the plot. The end is where the bar
// chart draws it: `top` at the top edge, `bottom` at the bottom edge.
function barLabelY(value, top, bottom, base, height, label_height) {
    var span = top - bottom
    var end = span === 0 ? 0 : (top - value) / span * height
    var y = end < base * height ? end - label_height : end
    return Math.max(0, Math.min(height - label_height, y))
}

// A fitted bar top with a twentieth of room above the tallest bar; a histogram counts
// whole samples, so its top stays whole and at least one more than the tallest bar.
function barHeadroom(top, whole) {
    if (whole)
        return Math.max(Math.ceil(top * 1.05), top + 1)
    return top * 1.05
}
