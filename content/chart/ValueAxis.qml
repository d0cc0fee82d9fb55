import QtQuick 2.15
import mine.qt.AxisPainter 1.0
import MyModules 1.0
import "qrc:/content/logic/contextdoc.js" as ContextDoc
import "qrc:/content/logic/chartwindow.js" as ChartWindow

// A value axis in the strip right of the plot: `count` divisions of the range from
// `top_value` (top edge) to `bottom_value` (bottom edge), labelled only between the
// fractions `from` and `to` of the height, where this axis's drawing lies.
Item {
    id: axis

    property real top_value: 1
    property real bottom_value: -1
    property int count: 2
    property real from: 0
    property real to: 1
    property bool guide_lines: true
    property int font_size: Theme.smallFontSize
    property color line_color: Theme.border

    readonly property int decimals: ChartWindow.decimalsFor(top_value - bottom_value, count)
    readonly property real measured_width: Math.max(topMetrics.advanceWidth, bottomMetrics.advanceWidth)
    // Widens at once but narrows only by more than a digit, so that the plot does not
    // twitch while the automatic range changes a label's last digit.
    property real label_width: 0

    function value_at(fraction) {
        return top_value - fraction * (top_value - bottom_value)
    }

    function label(j) {
        return value_at(j / Math.max(count, 1)).toFixed(decimals)
    }

    function shown(j) {
        var f = j / Math.max(count, 1)
        return f >= from - 1e-9 && f <= to + 1e-9
    }

    function zoom_at(py, towards_user) {
        var w = ChartWindow.zoom(bottom_value, top_value, 1 - py / Math.max(height, 1), towards_user)
        if (!w)
            return
        bottom_value = w.left
        top_value = w.right
    }

    function pan_by(pixels) {
        var w = ChartWindow.pan(bottom_value, top_value, -pixels, height)
        bottom_value = w.left
        top_value = w.right
    }

    function set_ctx(ctx) {
        ContextDoc.apply(axis, ctx)
    }

    function get_ctx() {
        return { ".": { top_value: top_value, bottom_value: bottom_value } }
    }

    Component.onCompleted: label_width = measured_width
    onMeasured_widthChanged: {
        if (measured_width > label_width || measured_width < label_width - font_size)
            label_width = measured_width
    }

    TextMetrics {
        id: topMetrics
        font.pixelSize: axis.font_size
        text: axis.label(Math.ceil(axis.from * axis.count))
    }
    TextMetrics {
        id: bottomMetrics
        font.pixelSize: axis.font_size
        text: axis.label(Math.floor(axis.to * axis.count))
    }

    AxisPainter {
        anchors.fill: parent
        visible: axis.guide_lines
        color: axis.line_color
        vcount: 0
        hcount: axis.count
        mark_on: true
    }

    Repeater {
        model: axis.count + 1
        Text {
            x: 6
            y: ChartWindow.valueLabelY(index, axis.count, axis.height, height, axis.from, axis.to)
            visible: axis.shown(index)
            text: axis.label(index)
            color: Theme.textDim
            font.pixelSize: axis.font_size
        }
    }
}
