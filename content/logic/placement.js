.pragma library

// Where a new widget of w x h goes in a tab of area_w x area_h that already holds
// `rects` ({x, y, w, h}): the first spot, row by row on a `step` grid from the top
// left, that keeps a gap of `step` to all of them; when the tab is full, a cascade from the top left
// so the new widget still shows.
function freeSpot(rects, w, h, area_w, area_h, step) {
    function overlaps(x, y) {
        for (var i = 0; i < rects.length; ++i) {
            var r = rects[i]
            if (x < r.x + r.w + step && r.x < x + w + step && y < r.y + r.h + step && r.y < y + h + step)
                return true
        }
        return false
    }
    for (var y = step; y + h <= area_h; y += step) {
        for (var x = step; x + w <= area_w; x += step) {
            if (!overlaps(x, y))
                return { x: x, y: y }
        }
    }
    var offset = step * (1 + rects.length % 8)
    return { x: offset, y: offset }
}
