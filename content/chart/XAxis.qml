import QtQuick 2.15
import mine.qt.AxisPainter 1.0
import MyModules 1.0
import "qrc:/content/logic/contextdoc.js" as ContextDoc
import "qrc:/content/logic/chartwindow.js" as ChartWindow

// One x axis of a chart: its window, tick marks and labels, and, on the time and 2-D
// axes, the user's cursor elements. `kind` says what the window counts:
// "time" sample indices, "2d" x values, "histog" histogram bins (right end exclusive),
// "freq" spectrum bins, "bar" nothing (one label per drawn channel).
Item {
    id: axis

    property string kind: "time"
    property var chart
    readonly property var rbw: chart ? chart.rbw : null
    readonly property var mp: chart ? chart.mp : null
    readonly property var hub: chart ? chart.datahub : null

    property real left_index: 0
    property real right_index: 10
    // Limits of the window for the bin axes; the histogram's value range; the
    // spectrum's sample rate (samples per unit of `unit_text`).
    property real min_value: 0
    property real max_value: 1
    property string unit_text: ""
    // Label digits; below 0 the step of the window decides.
    property int decimal: -1
    property real unit_a: 1
    property real unit_b: 0

    property int count: 10
    property real plot_width: chart ? chart.plot_width : width
    property real pointer_x: -1e6
    property int font_size: chart ? chart.font_size : Theme.smallFontSize
    property color line_color: chart ? chart.theme.lineColor : Theme.textDim
    // How far the cursor lines reach up over the plot.
    property real line_height: rbw ? rbw.height : 0
    // Moves the window; a time axis hands this to the shared time window.
    property var window_target: null

    readonly property real map_left: kind === "time" ? Math.trunc(left_index) : left_index
    readonly property real map_right: kind === "time" ? Math.trunc(right_index) : right_index
    readonly property real mouse_index: index_at(pointer_x)
    readonly property int label_decimals: decimal >= 0 ? decimal : ChartWindow.decimalsFor(value_span(), count)
    readonly property bool has_cursors: kind === "time" || kind === "2d"
    readonly property alias container: container
    // The position labels of the cursor elements, { left, right } in pixels.
    readonly property var cursor_spans: {
        var spans = []
        var list = container.children
        for (var i = 0; i < list.length; ++i) {
            if (list[i].label_width > 0)
                spans.push({ left: list[i].label_left, right: list[i].label_left + list[i].label_width })
        }
        return spans
    }

    // Along the bottom of the chart, under the plot.
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: chart ? chart.axis_height : 0

    function index_at(px) {
        return map_left + px / Math.max(plot_width, 1) * (map_right - map_left)
    }

    function x_of(v) {
        var span = map_right - map_left
        return span === 0 ? 0 : (v - map_left) / span * plot_width
    }

    function value_span() {
        if (is_bin_axis())
            return (right_index - left_index) * ChartWindow.binStep(kind, bins(), min_value, max_value)
        return (right_index - left_index) * (kind === "time" ? unit_a : 1)
    }

    function is_bin_axis() {
        return kind === "histog" || kind === "freq"
    }

    function bins() {
        if (!rbw)
            return 1
        return kind === "histog" ? rbw.histog_gap_num : rbw.freq_gap_num
    }

    function value_of(v) {
        if (kind === "time")
            return v * unit_a + unit_b
        if (is_bin_axis())
            return ChartWindow.binValue(kind, v, bins(), min_value, max_value)
        return v
    }

    function label_of(v) {
        return value_of(v).toFixed(label_decimals) + unit_text
    }

    // Moves the window; bin windows stay within their bins, the time window within the
    // store. A collapsed window is not taken.
    function set_window(left, right) {
        if (!(right > left))
            return false
        if (window_target)
            return window_target.set_window(left, right)
        if (is_bin_axis()) {
            var w = ChartWindow.clamp(left, right, 0, ChartWindow.binEnd(kind, bins()), 1)
            if (!w)
                return false
            left = w.left
            right = w.right
        }
        left_index = left
        right_index = right
        return true
    }

    function zoom_at(px, towards_user) {
        var w = ChartWindow.zoom(left_index, right_index, px / Math.max(plot_width, 1), towards_user)
        return w ? set_window(w.left, w.right) : false
    }

    function pan_by(pixels) {
        var w = ChartWindow.pan(left_index, right_index, pixels, plot_width)
        return set_window(w.left, w.right)
    }

    function elements() {
        var out = []
        for (var i = 0; i < container.children.length; ++i)
            out.push(container.children[i])
        return out
    }

    function element_of(id, type) {
        var list = elements()
        for (var i = 0; i < list.length; ++i) {
            if (list[i].cursor_id === id && list[i].type === type)
                return list[i]
        }
        return null
    }

    function create_element(props) {
        props.axis = axis
        return elementComponent.createObject(container, props)
    }

    // A double click: a cursor at the pointer, on the data only. Returns the element.
    function add_cursor_at(px) {
        if (!mp)
            return null
        var element = null
        if (kind === "time") {
            var at = Math.round(index_at(px))
            if (!hub || at < 0 || at >= hub.size)
                return null
            var id = mp.add_cursor(at, -1)
            if (id >= 0)
                element = create_element({ type: 0, cursor_id: id, point_index: at })
        } else if (kind === "2d") {
            var x = ChartWindow.roundTo(index_at(px), label_decimals)
            var id2 = mp.add_cursor_f(x, -1)
            if (id2 >= 0)
                element = create_element({ type: 1, cursor_id: id2, cursor_x: x })
        }
        mp.repaint()
        return element
    }

    function refresh_highlight() {
        if (!mp)
            return
        var ids = kind === "2d" ? mp.get_selected_cursor2d_id() : mp.get_selected_cursor_id()
        var list = elements()
        for (var i = 0; i < list.length; ++i) {
            var on = false
            for (var k = 0; k < ids.length; ++k)
                on = on || ids[k] === list[i].cursor_id
            list[i].highlighted = on
        }
    }

    function select_element(element) {
        if (element.type === 0)
            mp.select_cursor(element.cursor_id)
        else
            mp.select_cursor2d(element.cursor_id)
        refresh_highlight()
        rbw.repaint()
    }

    function move_element(element, px) {
        if (element.type === 0) {
            var at = Math.round(index_at(px))
            if (!hub || at < 0 || at >= hub.size || at === element.point_index)
                return
            mp.set_cursor_point_index(element.cursor_id, at)
            element.point_index = at
        } else {
            var x = ChartWindow.roundTo(index_at(px), label_decimals)
            mp.set_cursor_cursor_x(element.cursor_id, x)
            element.cursor_x = x
        }
        rbw.repaint()
    }

    function remove_element(element) {
        if (!element)
            return
        if (element.type === 0)
            mp.remove_cursor(element.cursor_id)
        else
            mp.remove_cursor_f(element.cursor_id)
        // Out of the list now: the destruction itself waits for the event loop.
        element.parent = null
        element.destroy()
        refresh_highlight()
        rbw.repaint()
    }

    function set_element_line(element, line) {
        mp.set_cursor_line_index(element.cursor_id, line, element.type)
        element.line_index = line
        rbw.repaint()
    }

    function set_element_hide_point(element, value) {
        mp.set_cursor_hide_point(element.cursor_id, value, element.type)
        element.hide_point = value
        rbw.repaint()
    }

    function set_element_hide_text(element, value) {
        mp.set_cursor_hide_text(element.cursor_id, value, element.type)
        element.hide_text = value
        rbw.repaint()
    }

    function open_cursor_menu(element, x, y) {
        cursorMenu.open_for(element, x, y)
    }

    function clear_cursors() {
        var list = elements()
        for (var i = 0; i < list.length; ++i)
            remove_element(list[i])
    }

    // Re-creates saved cursors through the overlay; their ids are the overlay's new ones.
    function restore_cursors(list) {
        clear_cursors()
        if (!mp || !list)
            return
        for (var i = 0; i < list.length; ++i) {
            var dot = list[i] ? list[i]["."] : null
            if (!dot)
                continue
            var type = dot.type === 1 ? 1 : 0
            var line = typeof dot.line_index === "number" ? dot.line_index : -1
            var id = type === 0 ? mp.add_cursor(dot.point_index || 0, line) : mp.add_cursor_f(dot.cursor_x || 0, line)
            if (id < 0)
                continue
            mp.set_cursor_hide_point(id, dot.hide_point === true, type)
            mp.set_cursor_hide_text(id, dot.hide_text === true, type)
            create_element({
                type: type,
                cursor_id: id,
                point_index: dot.point_index || 0,
                cursor_x: dot.cursor_x || 0,
                line_index: line,
                hide_point: dot.hide_point === true,
                hide_text: dot.hide_text === true,
                hide_line: dot.hide_line === true,
                hide_x: dot.hide_x === true
            })
        }
        mp.repaint()
    }

    function set_ctx(ctx) {
        ContextDoc.apply(axis, ctx)
    }

    function get_ctx() {
        var dot = {
            max_value: max_value,
            min_value: min_value,
            left_index: left_index,
            right_index: right_index,
            unit_text: unit_text
        }
        if (kind !== "2d")
            dot.decimal = decimal
        return { ".": dot, container: { ctx: elements().map(function (e) { return e.get_ctx() }) } }
    }

    Component {
        id: elementComponent
        CursorElement {}
    }

    AxisPainter {
        anchors.fill: parent
        color: axis.line_color
        vcount: axis.kind === "bar" ? 0 : axis.count
        right_offset: axis.width - axis.plot_width
        big_stick_height: 5
        small_stick_height: 2
        mark_on: true
    }

    Repeater {
        model: axis.kind === "bar" ? 0 : axis.count + 1
        Text {
            x: ChartWindow.labelX(index * axis.plot_width / axis.count, width, axis.plot_width)
            visible: !ChartWindow.overlapsAny(x, width, axis.cursor_spans, 4)
            anchors.bottom: parent.bottom
            text: axis.label_of(axis.map_left + index * (axis.map_right - axis.map_left) / axis.count)
            color: Theme.textDim
            font.pixelSize: axis.font_size
        }
    }

    // Bar chart: the name of each drawn channel under its bar.
    Repeater {
        id: barLabels
        model: axis.kind === "bar" && axis.chart ? axis.chart.drawn_channels : []
        Text {
            readonly property real slot: axis.plot_width / Math.max(barLabels.count, 1)
            x: ChartWindow.labelX((index + 0.5) * slot, width, axis.plot_width)
            anchors.bottom: parent.bottom
            text: axis.chart.channel_names[modelData] || "CH" + (modelData + 1)
            color: Theme.textDim
            font.pixelSize: axis.font_size
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: axis.has_cursors
        onDoubleClicked: function (mouse) { axis.add_cursor_at(mouse.x) }
    }

    Item {
        id: container
        width: axis.plot_width
        height: axis.height
        clip: false

        function set_ctx(list) {
            axis.restore_cursors(list)
        }
    }

    CursorMenu {
        id: cursorMenu
        objectName: "cursorMenu"
        axis: axis
        channels: axis.chart ? axis.chart.listed_channels : []
        names: axis.chart ? axis.chart.channel_names : []
    }
}
