import QtQuick 2.15
import QtTest 1.15
import "qrc:/content/logic/chartwindow.js" as ChartWindow

// The chart's window and label arithmetic, called directly.
TestCase {
    name: "ChartLogic"

    function test_zoom_data() {
        return [
            { tag: "collapsed window", left: 5, right: 5, fraction: 0.5, away: true, result: null },
            { tag: "narrow", left: 0, right: 10, fraction: 0.5, away: true, result: { left: 1, right: 9 } },
            { tag: "widen at the right", left: 0, right: 10, fraction: 1, away: false,
              result: { left: -2, right: 10 } }
        ]
    }

    function test_zoom(data) {
        var w = ChartWindow.zoom(data.left, data.right, data.fraction, !data.away)
        if (data.result === null) {
            compare(w, null)
            return
        }
        fuzzyCompare(w.left, data.result.left, 1e-9)
        fuzzyCompare(w.right, data.result.right, 1e-9)
    }

    function test_clamp_keeps_the_width_inside_the_store() {
        compare(ChartWindow.clamp(-50, 50, 0, 999, 1), { left: 0, right: 100 })
        compare(ChartWindow.clamp(950, 1050, 0, 999, 1), { left: 899, right: 999 })
        compare(ChartWindow.clamp(-10, 2000, 0, 999, 1), { left: 0, right: 999 })
        compare(ChartWindow.clamp(10, 10.5, 0, 999, 1), null, "narrower than a sample")
        compare(ChartWindow.clamp(0, 5, 0, 0, 1), null, "an empty store")
    }

    function test_refit_follows_the_newest_sample() {
        compare(ChartWindow.refit(500, 999, 2000, true), { left: 1500, right: 1999 })
        compare(ChartWindow.refit(500, 900, 2000, false), { left: 500, right: 900 })
        compare(ChartWindow.refit(500, 900, 600, false), { left: 199, right: 599 })
    }

    function test_bins_map_to_values_data() {
        // A histogram of 10 bins over [-5, 15]; a spectrum of 257 bins (a 512-sample
        // transform) at 1000 samples per second.
        return [
            { tag: "first histogram edge", kind: "histog", bin: 0, bins: 10, lo: -5, hi: 15, value: -5, step: 2 },
            { tag: "histogram bin edge", kind: "histog", bin: 3, bins: 10, lo: -5, hi: 15, value: 1, step: 2 },
            { tag: "histogram window end", kind: "histog", bin: 10, bins: 10, lo: -5, hi: 15, value: 15, step: 2 },
            { tag: "between histogram edges", kind: "histog", bin: 2.5, bins: 10, lo: -5, hi: 15, value: 0, step: 2 },
            { tag: "no histogram bins", kind: "histog", bin: 1, bins: 0, lo: 0, hi: 4, value: 4, step: 4 },
            { tag: "spectrum's constant bin", kind: "freq", bin: 0, bins: 257, lo: 0, hi: 1000, value: 0,
              step: 1000 / 512 },
            { tag: "spectrum bin", kind: "freq", bin: 64, bins: 257, lo: 0, hi: 1000, value: 125, step: 1000 / 512 },
            { tag: "last spectrum bin is half the rate", kind: "freq", bin: 256, bins: 257, lo: 0, hi: 1000,
              value: 500, step: 1000 / 512 },
            { tag: "single spectrum bin", kind: "freq", bin: 1, bins: 1, lo: 0, hi: 1000, value: 1000, step: 1000 }
        ]
    }

    function test_bins_map_to_values(data) {
        fuzzyCompare(ChartWindow.binValue(data.kind, data.bin, data.bins, data.lo, data.hi), data.value, 1e-9)
        fuzzyCompare(ChartWindow.binStep(data.kind, data.bins, data.lo, data.hi), data.step, 1e-9)
    }

    function test_bin_windows_end_at_the_last_bin() {
        compare(ChartWindow.binEnd("histog", 10), 10, "after the last histogram bin")
        compare(ChartWindow.binEnd("freq", 257), 256, "at the last spectrum bin")
    }

    function test_switch_kind_data() {
        var wave = { wave: true, bar: false, histog: false, freq: false }
        return [
            { tag: "histogram joins the waveform", from: wave, name: "histog", on: true,
              kinds: { wave: true, bar: false, histog: true, freq: false } },
            { tag: "spectrum replaces the histogram", from: { wave: true, bar: false, histog: true, freq: false },
              name: "freq", on: true, kinds: { wave: true, bar: false, histog: false, freq: true } },
            { tag: "bar chart stands alone", from: { wave: true, bar: false, histog: true, freq: false },
              name: "bar", on: true, kinds: { wave: false, bar: true, histog: false, freq: false } },
            { tag: "waveform ends the bar chart", from: { wave: false, bar: true, histog: false, freq: false },
              name: "wave", on: true, kinds: wave },
            { tag: "nothing left shows the waveform", from: wave, name: "wave", on: false, kinds: wave }
        ]
    }

    function test_switch_kind(data) {
        compare(ChartWindow.switchKind(data.from, data.name, data.on), data.kinds)
    }

    function test_spectrum_bins_stay_a_power_of_two_plus_one() {
        compare(ChartWindow.freqGap(3, false), 2)
        compare(ChartWindow.freqGap(2, false), 2)
        var g = 257
        for (var i = 0; i < 40; ++i)
            g = ChartWindow.freqGap(g, true)
        compare(g, ChartWindow.maxFreqGap, "repeated doubling stops at the cap instead of overflowing")
        compare((g - 1) & (g - 2), 0)
    }

    function test_small_tops_still_move() {
        compare(ChartWindow.histogTop(3, true), 4)
        compare(ChartWindow.histogTop(3, false), 2)
        compare(ChartWindow.histogTop(1, false), 1, "a histogram top never reaches 0")
        compare(ChartWindow.freqTop(0.5, false), 0.5, "a spectrum top never reaches 0")
    }

    function test_value_labels_show_the_step_data() {
        return [
            { tag: "whole step", range: 20, count: 10, decimals: 0 },
            { tag: "tenths", range: 2, count: 10, decimals: 1 },
            { tag: "step between tenths", range: 3.6, count: 10, decimals: 2 },
            { tag: "empty range", range: 0, count: 10, decimals: 0 }
        ]
    }

    function test_value_labels_show_the_step(data) {
        compare(ChartWindow.decimalsFor(data.range, data.count), data.decimals)
    }

    function test_tick_labels_stand_aside_for_cursor_labels_data() {
        var cursors = [{ left: 100, right: 140 }, { left: 300, right: 330 }]
        return [
            { tag: "far from every cursor", left: 200, width: 30, spans: cursors, covered: false },
            { tag: "under a cursor label", left: 110, width: 20, spans: cursors, covered: true },
            { tag: "reaching into one from the left", left: 70, width: 28, spans: cursors, covered: true },
            { tag: "just clear on the right", left: 144, width: 30, spans: cursors, covered: false },
            { tag: "around a narrow one", left: 290, width: 60, spans: cursors, covered: true },
            { tag: "no cursors", left: 110, width: 20, spans: [], covered: false }
        ]
    }

    function test_tick_labels_stand_aside_for_cursor_labels(data) {
        compare(ChartWindow.overlapsAny(data.left, data.width, data.spans, 4), data.covered)
    }

    function test_value_labels_stay_in_their_band_data() {
        // 10 divisions of a 200-pixel strip, labels 14 high.
        return [
            { tag: "top label of a full axis", j: 0, from: 0, to: 1, y: 0 },
            { tag: "middle label of a full axis", j: 5, from: 0, to: 1, y: 93 },
            { tag: "bottom label of a full axis", j: 10, from: 0, to: 1, y: 186 },
            { tag: "waveform's lowest label sits above the middle", j: 5, from: 0, to: 0.5, y: 86 },
            { tag: "lower chart's top label sits below it", j: 5, from: 0.5, to: 1, y: 100 },
            { tag: "next label of the lower chart", j: 6, from: 0.5, to: 1, y: 113 }
        ]
    }

    function test_value_labels_stay_in_their_band(data) {
        compare(ChartWindow.valueLabelY(data.j, 10, 200, 14, data.from, data.to), data.y)
    }

    function test_bar_labels_sit_beyond_the_bar_end_data() {
        // A 200-pixel plot from 10 (top) to -10 (bottom), labels 14 high.
        return [
            { tag: "a bar up from the middle", value: 5, base: 0.5, y: 36 },
            { tag: "a bar down from the middle", value: -5, base: 0.5, y: 150 },
            { tag: "a bar up from the bottom", value: -5, base: 1, y: 136 },
            { tag: "a full bar keeps its label in the plot", value: 10, base: 1, y: 0 },
            { tag: "a bar down to the bottom", value: -10, base: 0, y: 186 },
            { tag: "beyond the range", value: 30, base: 1, y: 0 }
        ]
    }

    function test_bar_labels_sit_beyond_the_bar_end(data) {
        compare(ChartWindow.barLabelY(data.value, 10, -10, data.base, 200, 14), data.y)
    }

    function test_fitted_bars_leave_room_at_the_top_data() {
        return [
            { tag: "a histogram count", top: 631, whole: true, result: 663 },
            { tag: "a small count still gains one", top: 3, whole: true, result: 4 },
            { tag: "a spectrum amplitude", top: 0.2, whole: false, result: 0.21 }
        ]
    }

    function test_fitted_bars_leave_room_at_the_top(data) {
        fuzzyCompare(ChartWindow.barHeadroom(data.top, data.whole), data.result, 1e-9)
    }
}
