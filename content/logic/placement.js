.pragma library

// Where a new widget of w x h goes in a tab of area_w x area_h that already holds
// `rects` ({x, y, w, h}): the first spot, row by row on a `step` grid from the top
// left, that keeps a gap of `step` to all of them. A widget covering most of the tab,
// such as the chart a first run starts with, is the others' background: when nothing
// is free beside it, new widgets go over it, beside each other, clear of the band at
// its top that holds its strip and, on a chart, the auto fit button. When even that is full, the
// spot where the others cover the least of it, so that it hides little and shows much; when every
// spot is covered all over, a cascade from the top left so the new widget still shows.
function freeSpot(rects, w, h, area_w, area_h, step) {
    function firstFree(list) {
        function overlaps(x, y) {
            for (var i = 0; i < list.length; ++i) {
                var r = list[i]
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
        return null
    }
    var spot = firstFree(rects)
    if (spot)
        return spot
    var front = []
    var backgrounds = 0
    for (var i = 0; i < rects.length; ++i) {
        var r = rects[i]
        if (r.w * r.h < area_w * area_h / 2) {
            front.push(r)
        } else {
            ++backgrounds
            front.push({ x: r.x, y: r.y, w: r.w, h: 32 })
        }
    }
    if (backgrounds > 0) {
        spot = firstFree(front)
        if (spot)
            return spot
    }
    var least = null
    var leastCovered = w * h
    for (var y = step; y + h <= area_h; y += step) {
        for (var x = step; x + w <= area_w; x += step) {
            var covered = 0
            for (var j = 0; j < front.length; ++j) {
                var o = front[j]
                covered += Math.max(0, Math.min(x + w, o.x + o.w) - Math.max(x, o.x)) *
                           Math.max(0, Math.min(y + h, o.y + o.h) - Math.max(y, o.y))
            }
            if (covered < leastCovered) {
                least = { x: x, y: y }
                leastCovered = covered
            }
        }
    }
    if (least)
        return least
    var offset = 2 * step * (1 + rects.length % 8)
    return { x: offset, y: offset }
}
