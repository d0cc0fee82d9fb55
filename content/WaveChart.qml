import QtQuick 2.15
import mine.qt.RingBufferWave 1.0
import mine.qt.GridPainter 1.0
import mine.qt.MarkerPainter 1.0
import MyModules 1.0
import "qrc:/content/chart"
import "qrc:/content/logic/contextdoc.js" as ContextDoc
import "qrc:/content/logic/chartwindow.js" as ChartWindow

// The waveform chart widget: the waveform item with its grid and marker overlay, the
// x axis of the current chart kind, the value axes, the user's cursors and the chart
// menu. Its time window is the colour bar's when the window has one, so that every
// chart shows the same samples; zooming or panning a chart moves that window.
WidgetFrame {
    id: chart

    property var datahub: datahub_global
    readonly property alias rbw: rbw
    readonly property alias mp: mp

    property int font_size: Theme.smallFontSize
    // X-Y mode: the x values come from the channels chosen in x_ch_menu.
    property bool xy_mode: false
    // New channels of the hub are listed as they appear, unless a restored chart
    // listed only some of them.
    property bool follow_channels: true

    readonly property var host: typeof sys_manager !== "undefined" ? sys_manager : null
    readonly property var time_window: host && host.color_bar ? host.color_bar : ownWindow
    readonly property var settings_obj: host ? host.settings_obj : null
    // The channel the settings panel has selected; drags and the wheel then edit it.
    readonly property int selected_line: settings_obj ? settings_obj.selected_line : -1

    readonly property bool kind_wave: chartMenu.wave_check.checked
    readonly property bool kind_bar: chartMenu.bar_check.checked
    readonly property bool kind_histog: chartMenu.histog_check.checked
    readonly property bool kind_freq: chartMenu.freq_check.checked
    readonly property bool simplified: chartMenu.simplify_check.checked
    readonly property bool axis_x_hidden: chartMenu.hide_axis_x_check.checked
    readonly property bool axis_y_hidden: chartMenu.hide_axis_y_check.checked

    // The x axis the pointer works on: the time or 2-D axis while curves are drawn.
    readonly property var active_axis: kind_bar ? barAxis : kind_wave ? (xy_mode ? axis2d : timeAxis)
                                                                     : kind_histog ? histogAxis
                                                                                   : kind_freq ? freqAxis : timeAxis
    readonly property var cursor_axis: xy_mode ? axis2d : timeAxis
    readonly property real plot_width: Math.max(rbw.width - rbw.x_offset_pixel, 1)
    readonly property int axis_height: axis_x_hidden ? 0 : font_size + 14

    property var channel_names: []
    // The listed channels as a plain array: menus and repeaters take no model from
    // the waveform item's own list type.
    readonly property var listed_channels: rbw.line_index_list.slice()
    property var drawn_channels: []
    // Per drawn channel of a bar chart: the value its bar shows in the coming frame.
    readonly property var bar_labels: kind_bar ? rbw.bar_values.slice() : []

    // Saved under their own keys.
    readonly property var axis_x_wave: timeAxis
    readonly property var axis_x_wave2: axis2d
    readonly property var axis_x_histog: histogAxis
    readonly property var axis_x_freq: freqAxis
    readonly property var axis_y_wave: valueAxis
    readonly property var axis_y_bar: barValueAxis
    readonly property var wave_check: chartMenu.wave_check
    readonly property var bar_check: chartMenu.bar_check
    readonly property var histog_check: chartMenu.histog_check
    readonly property var freq_check: chartMenu.freq_check
    readonly property var simplify_check: chartMenu.simplify_check
    readonly property var all_font_on: chartMenu.all_font_on
    readonly property var hide_axis_x_check: chartMenu.hide_axis_x_check
    readonly property var hide_axis_y_check: chartMenu.hide_axis_y_check
    readonly property var hide_border_check: chartMenu.hide_border_check
    readonly property alias auto_bt_menu: autoButton

    // The waveform item's saved state; the item itself is native and has no set_ctx.
    readonly property QtObject ref_rbw: QtObject {
        function get_ctx() {
            return {
                ".": {
                    histog_gap_num: rbw.histog_gap_num,
                    freq_gap_num: rbw.freq_gap_num,
                    lines: rbw.line_index_list.slice(),
                    fake_continuous: rbw.fake_continuous,
                    line_width: rbw.line_width
                }
            }
        }
        function set_ctx(ctx) {
            var dot = ctx ? ctx["."] : null
            if (!dot)
                return
            if (typeof dot.histog_gap_num === "number")
                rbw.histog_gap_num = Math.max(2, dot.histog_gap_num)
            if (typeof dot.freq_gap_num === "number")
                rbw.freq_gap_num = ChartWindow.freqGap(ChartWindow.freqGap(dot.freq_gap_num, true), false)
            if (typeof dot.fake_continuous === "boolean")
                rbw.fake_continuous = dot.fake_continuous
            if (typeof dot.line_width === "number")
                rbw.line_width = Math.max(1, dot.line_width)
            if (Array.isArray(dot.lines)) {
                rbw.remove_all_line()
                for (var i = 0; i < dot.lines.length; ++i)
                    rbw.add_line(dot.lines[i])
                chart.follow_channels = dot.lines.every(function (c, i) { return c === i })
            }
        }
    }

    // The channel that supplies the x values of each listed channel in X-Y mode.
    readonly property QtObject x_ch_menu: QtObject {
        property var indecies: []
        property int x_channel: -1

        function apply() {
            var lines = rbw.line_index_list
            for (var i = 0; i < lines.length && i < indecies.length; ++i)
                rbw.set_line_xindex(lines[i], indecies[i])
            if (indecies.length > 0)
                x_channel = indecies[0]
        }
        onIndeciesChanged: apply()
    }

    // The chart's own line colours.
    readonly property ChartTheme theme: ChartTheme {}

    title: qsTr("波形图")
    abs_width: 640
    abs_height: 360
    focus: true

    function channel_name(c) {
        var e = settings_obj && typeof settings_obj.entry === "function" ? settings_obj.entry(c) : null
        if (e && e.name)
            return e.name
        var names = datahub ? datahub.names : []
        return c < names.length && names[c] ? names[c] : "CH" + (c + 1)
    }

    function refresh_names() {
        var out = []
        for (var c = 0; datahub && c < datahub.num_lines; ++c)
            out.push(channel_name(c))
        channel_names = out
    }

    function list_new_channels() {
        if (!datahub || !follow_channels)
            return
        for (var i = 0; i < datahub.num_lines; ++i) {
            if (rbw.index_local(i) < 0)
                rbw.add_line(i)
        }
    }

    // Reassigned only when the set changes: a new array rebuilds the bar labels.
    function refresh_bars() {
        var drawn = []
        for (var p = 0; p < rbw.num_lines; ++p) {
            if (rbw.visible(p))
                drawn.push(rbw.index(p))
        }
        var same = drawn.length === drawn_channels.length
        for (var i = 0; same && i < drawn.length; ++i)
            same = drawn[i] === drawn_channels[i]
        if (!same)
            drawn_channels = drawn
    }

    function on_frame() {
        if (rbw.auto_mode !== 0) {
            valueAxis.top_value = rbw.top_value
            valueAxis.bottom_value = rbw.bottom_value
            if (xy_mode) {
                axis2d.left_index = rbw.axis_x_begin
                axis2d.right_index = rbw.axis_x_end
            }
            if (kind_histog || kind_freq) {
                rbw.autoBar()
                // The tallest bar stays below the top edge, where it would look cut off.
                if (kind_histog)
                    rbw.histog_top_value = ChartWindow.barHeadroom(rbw.histog_top_value, true)
                if (kind_freq)
                    rbw.freq_top_value = ChartWindow.barHeadroom(rbw.freq_top_value, false)
            }
            if (kind_histog && rbw.max_value >= rbw.min_value) {
                // The newest maximum belongs in the last bin, not past it.
                var span = rbw.max_value - rbw.min_value
                histogAxis.min_value = rbw.min_value
                histogAxis.max_value = rbw.max_value + Math.max(span * 1e-6, 1e-9)
            }
        }
        refresh_bars()
        mp.repaint(false)
    }

    function switch_kind(name, on) {
        var k = ChartWindow.switchKind({ wave: kind_wave, bar: kind_bar, histog: kind_histog, freq: kind_freq },
                                       name, on)
        chartMenu.wave_check.checked = k.wave
        chartMenu.bar_check.checked = k.bar
        chartMenu.histog_check.checked = k.histog
        chartMenu.freq_check.checked = k.freq
        rbw.repaint()
    }

    function use_time_axis() {
        xy_mode = false
        rbw.repaint()
    }

    // X-Y mode with channel `c` giving the x values of every listed channel.
    function choose_x_channel(c) {
        var list = []
        for (var i = 0; i < rbw.num_lines; ++i)
            list.push(c)
        x_ch_menu.indecies = list
        x_ch_menu.x_channel = c
        xy_mode = true
        rbw.repaint()
    }

    function fill_parent() {
        if (!parent)
            return
        abs_x = 0
        abs_y = 0
        abs_width = parent.width
        abs_height = parent.height
    }

    function screenshot() {
        var path = myapp.data_dir_path() + "/WaveChart_" + Qt.formatDateTime(new Date(), "yyyyMMdd_hhmmss_zzz") + ".png"
        return body.grabToImage(function (result) {
            if (!result.saveToFile(path) && host)
                host.error_msg(qsTr("截图保存失败: ") + path)
        })
    }

    // The time axis shows the shared window again; a chart without a colour bar first
    // takes back the window it saved.
    function rebind_time_window(saved) {
        var dot = saved && saved.ctx ? saved.ctx["."] : null
        if (time_window === ownWindow && dot && typeof dot.left_index === "number"
                && typeof dot.right_index === "number")
            ownWindow.set_window(dot.left_index, dot.right_index)
        timeAxis.left_index = Qt.binding(function () { return chart.time_window.left_index })
        timeAxis.right_index = Qt.binding(function () { return chart.time_window.right_index })
    }

    function set_ctx(ctx) {
        apply_frame_ctx(ctx ? ctx["."] : null)
    }

    function get_widget_ctx() {
        function checked(item) { return { checked: item.checked } }
        return {
            path: "WaveChart",
            type: "inside",
            ctx: {
                ".": { ctx: { ".": frame_ctx() }, font_size: font_size, xy_mode: xy_mode },
                rbw: { ctx: ref_rbw.get_ctx() },
                x_ch_menu: { indecies: x_ch_menu.indecies },
                wave_check: checked(wave_check),
                bar_check: checked(bar_check),
                freq_check: checked(freq_check),
                histog_check: checked(histog_check),
                simplify_check: checked(simplify_check),
                all_font_on: checked(all_font_on),
                hide_axis_x_check: checked(hide_axis_x_check),
                hide_axis_y_check: checked(hide_axis_y_check),
                hide_border_check: checked(hide_border_check),
                auto_bt_menu: { locked: autoButton.locked, lock_mode: autoButton.lock_mode },
                axis_x_wave: { ctx: timeAxis.get_ctx() },
                axis_x_wave2: { ctx: axis2d.get_ctx() },
                axis_x_histog: { ctx: histogAxis.get_ctx() },
                axis_x_freq: { ctx: freqAxis.get_ctx() },
                axis_y_wave: { ctx: valueAxis.get_ctx() },
                axis_y_bar: { ctx: barValueAxis.get_ctx() },
                theme: { ctx: theme.get_ctx() }
            }
        }
    }

    function set_widget_ctx(wctx) {
        if (!wctx || !wctx.ctx)
            return
        ContextDoc.apply(chart, wctx.ctx)
        x_ch_menu.apply()
        rebind_time_window(wctx.ctx.axis_x_wave)
        rbw.repaint()
    }

    // The keyboard shortcuts; true when the key was one of them.
    function handle_key(key) {
        var w = time_window
        switch (key) {
        case Qt.Key_W:
        case Qt.Key_S:
            var step = (valueAxis.top_value - valueAxis.bottom_value) / Math.max(rbw.y_grid_num, 1)
            if (key === Qt.Key_S)
                step = -step
            valueAxis.top_value += step
            valueAxis.bottom_value += step
            break
        case Qt.Key_A:
            w.set_window(w.left_index - 1, w.right_index - 1)
            break
        case Qt.Key_D:
            w.set_window(w.left_index + 1, w.right_index + 1)
            break
        case Qt.Key_1:
            w.set_window(Math.max(0, w.left_index - 1), w.right_index)
            break
        case Qt.Key_2:
            w.set_window(Math.min(w.left_index + 1, w.right_index - 1), w.right_index)
            break
        case Qt.Key_3:
            if (datahub)
                datahub.size = Math.max(0, datahub.size - 1)
            break
        case Qt.Key_4:
            if (datahub)
                datahub.size = Math.min(datahub.max_size, datahub.size + 1)
            break
        case Qt.Key_R:
        case Qt.Key_F:
            var up = key === Qt.Key_F
            if (kind_bar)
                rbw.barchart_base_index = ChartWindow.barBase(rbw.barchart_base_index, up)
            else if (kind_histog)
                rbw.histog_top_value = ChartWindow.histogTop(rbw.histog_top_value, up)
            else if (kind_freq)
                rbw.freq_top_value = ChartWindow.freqTop(rbw.freq_top_value, up)
            break
        case Qt.Key_Q:
        case Qt.Key_E:
            if (kind_freq)
                rbw.freq_gap_num = ChartWindow.freqGap(rbw.freq_gap_num, key === Qt.Key_E)
            else
                rbw.histog_gap_num = ChartWindow.histogGap(rbw.histog_gap_num, key === Qt.Key_E)
            break
        default:
            return false
        }
        rbw.repaint()
        return true
    }

    Keys.onPressed: function (event) {
        if (event.modifiers === Qt.NoModifier || event.modifiers === Qt.KeypadModifier)
            event.accepted = handle_key(event.key)
    }

    Component.onCompleted: {
        refresh_names()
        list_new_channels()
    }

    Connections {
        target: chart.datahub
        function onNum_linesChanged() {
            chart.refresh_names()
            chart.list_new_channels()
        }
        function onName_changed() { chart.refresh_names() }
    }

    // The time window of a chart outside a window with a colour bar.
    ColorBar {
        id: ownWindow
        visible: false
    }

    RingBufferWave {
        id: rbw
        anchors.fill: parent
        anchors.bottomMargin: chart.axis_height
        datahub: chart.datahub
        theme_color: chart.theme.lineColor
        // The dashboard's colour beneath it, drawn by the chart itself as one opaque picture.
        background_color: Theme.window
        two_d_mode: chart.xy_mode
        axis_x_index: chart.x_ch_menu.x_channel
        draw_index_begin: Math.trunc(timeAxis.left_index)
        draw_index_end: Math.trunc(timeAxis.right_index)
        top_value: valueAxis.top_value
        bottom_value: valueAxis.bottom_value
        axis_x_begin: axis2d.left_index
        axis_x_end: axis2d.right_index
        unit_a: timeAxis.unit_a
        unit_b: timeAxis.unit_b
        unit_text: timeAxis.unit_text
        if_draw_wave: chart.kind_wave
        if_draw_bar: chart.kind_bar
        if_draw_histog: chart.kind_histog
        if_draw_freq: chart.kind_freq
        histog_range_min: histogAxis.min_value
        histog_range_max: histogAxis.max_value
        histog_left_index: Math.trunc(histogAxis.left_index)
        histog_right_index: Math.ceil(histogAxis.right_index) - 1
        freq_left_index: Math.trunc(freqAxis.left_index)
        freq_right_index: Math.ceil(freqAxis.right_index)
        auto_mode: autoButton.locked ? autoButton.lock_mode : 0
        x_grid_num: 10
        y_grid_num: height < 80 || chart.simplified ? 2 : 10
        y_axis_num: ChartWindow.axisCount(height, chart.font_size)
        x_offset_pixel: chart.axis_y_hidden ? 0 : Math.max(valueAxis.label_width, barValueAxis.label_width) + 8
        width_pixel: chart.plot_width
        barchart_base_pixel: height * barchart_base_index / 10
        max_value: -99999
        min_value: 99999
        fake_continuous: true
        mouse_x_pixel: chartArea.containsMouse ? chartArea.mouseX : -10000
        mouse_y_pixel: chartArea.containsMouse ? chartArea.mouseY : -10000
        mouse_x: chart.active_axis.mouse_index
        mouse_y: valueAxis.value_at(chartArea.mouseY / Math.max(height, 1))

        onUpdated: chart.on_frame()
        onHistog_gap_numChanged: histogAxis.set_window(0, ChartWindow.binEnd("histog", histog_gap_num))
        onFreq_gap_numChanged: freqAxis.set_window(0, ChartWindow.binEnd("freq", freq_gap_num))
    }

    GridPainter {
        id: grid
        anchors.fill: rbw
        anchors.leftMargin: -1
        anchors.topMargin: -1
        color: Theme.border
        hoffset: rbw.x_offset_pixel
        vcount: 10
        hcount: rbw.y_grid_num
        vratio: chart.kind_bar ? 0 : chart.kind_wave && (chart.kind_histog || chart.kind_freq) ? 0.5 : 1
        hratio: 1
    }

    MarkerPainter {
        id: mp
        anchors.left: rbw.left
        anchors.top: rbw.top
        anchors.bottom: rbw.bottom
        width: chart.plot_width
        rbw_ptr: rbw
        mouse_index: chart.cursor_axis.mouse_index
        circle_radius: rbw.line_width + 4
        font_pixel_size: chartMenu.all_font_on.checked ? chart.font_size : Theme.fontSize
        measure_color: chart.theme.lineColor
        label_background: Qt.rgba(Theme.panel.r, Theme.panel.g, Theme.panel.b, 0.85)
        label_color: Theme.text
        visible: mp.marking && rbw.num_lines > 0
                 && (!chart.settings_obj || chart.settings_obj.settings_model.count > 0)
    }

    // Bar chart: the value over each bar.
    Repeater {
        model: chart.kind_bar ? chart.bar_labels : []
        Text {
            readonly property real slot: chart.plot_width / Math.max(chart.bar_labels.length, 1)
            x: ChartWindow.labelX((index + 0.5) * slot, width, chart.plot_width)
            y: ChartWindow.barLabelY(modelData, rbw.top_value, rbw.bottom_value, rbw.barchart_base_index / 10,
                                     rbw.height, height)
            text: modelData.toFixed(ChartWindow.decimalsFor(valueAxis.top_value - valueAxis.bottom_value,
                                                             rbw.y_axis_num))
            color: Theme.text
            font.pixelSize: chart.font_size
        }
    }

    Text {
        anchors.centerIn: rbw
        width: Math.min(parent.width - 40, 420)
        visible: rbw.num_lines === 0
        text: qsTr("打开连接后，收到的数据按通道实时绘制在这里。")
        color: Theme.textDim
        font.pixelSize: Theme.fontSize
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    // A window kept from an earlier run, or zoomed into the empty part of a store that
    // is still filling, would otherwise look like a chart that draws nothing.
    Text {
        objectName: "emptyWindowNote"
        anchors.centerIn: rbw
        width: Math.min(parent.width - 40, 420)
        visible: rbw.num_lines > 0 && chart.kind_wave && !chart.xy_mode && !!chart.datahub
                 && chart.time_window.right_index < chart.datahub.size - chart.datahub.effective_size
        text: qsTr("这段时间窗口里还没有数据。")
        color: Theme.textDim
        font.pixelSize: Theme.fontSize
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    PlotMouseArea {
        id: chartArea
        chart: chart
        value_axis: valueAxis
        chart_menu: chartMenu
        anchors.left: rbw.left
        anchors.top: rbw.top
        anchors.bottom: rbw.bottom
        width: chart.plot_width
    }

    ValueAxis {
        id: valueAxis
        x: chart.plot_width
        width: rbw.x_offset_pixel
        height: rbw.height
        visible: !chart.axis_y_hidden && (chart.kind_wave || chart.kind_bar)
        count: rbw.y_axis_num
        to: chart.kind_wave && (chart.kind_histog || chart.kind_freq) ? 0.5 : 1
        font_size: chart.font_size
        line_color: chart.theme.lineColor
    }

    ValueAxis {
        id: barValueAxis
        x: chart.plot_width
        width: rbw.x_offset_pixel
        height: rbw.height
        visible: !chart.axis_y_hidden && (chart.kind_histog || chart.kind_freq)
        top_value: chart.kind_histog ? rbw.histog_top_value : rbw.freq_top_value
        bottom_value: 0
        count: rbw.y_axis_num
        from: chart.kind_wave ? 0.5 : 0
        guide_lines: !valueAxis.visible
        font_size: chart.font_size
        line_color: chart.theme.lineColor
    }

    XAxis {
        id: timeAxis
        kind: "time"
        chart: chart
        window_target: chart.time_window
        left_index: chart.time_window.left_index
        right_index: chart.time_window.right_index
        decimal: 0
        visible: !chart.axis_x_hidden && chart.active_axis === timeAxis
        pointer_x: chartArea.containsMouse ? chartArea.mouseX : -1e6
    }

    XAxis {
        id: axis2d
        kind: "2d"
        chart: chart
        left_index: -5
        right_index: 5
        visible: !chart.axis_x_hidden && chart.active_axis === axis2d
        pointer_x: chartArea.containsMouse ? chartArea.mouseX : -1e6
    }

    XAxis {
        id: histogAxis
        kind: "histog"
        chart: chart
        left_index: 0
        right_index: 10
        min_value: 0
        max_value: 10
        visible: !chart.axis_x_hidden && chart.active_axis === histogAxis
    }

    XAxis {
        id: freqAxis
        kind: "freq"
        chart: chart
        left_index: 0
        right_index: 256
        decimal: 3
        visible: !chart.axis_x_hidden && chart.active_axis === freqAxis
    }

    XAxis {
        id: barAxis
        kind: "bar"
        chart: chart
        visible: !chart.axis_x_hidden && chart.active_axis === barAxis
    }

    AutoButton {
        id: autoButton
        objectName: "autoButton"
        anchors.right: rbw.right
        anchors.rightMargin: rbw.x_offset_pixel + 4
        anchors.top: rbw.top
        anchors.topMargin: 4
    }

    ChartMenu {
        id: chartMenu
        objectName: "chartMenu"
        chart: chart
    }
}
