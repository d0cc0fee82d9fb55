import QtQuick 2.15
import mine.qt.RingBufferWave 1.0
import mine.qt.GridPainter 1.0
import mine.qt.MarkerPainter 1.0
import mine.qt.AxisPainter 1.0
import MyModules 1.0

// A live waveform chart of every channel of the data hub. The time window stays
// anchored to the newest sample: zooming and panning change its width and its
// distance from the newest sample, so new data keeps scrolling in.
Rectangle {
    id: chart

    property var datahub: datahub_global
    readonly property alias rbw: rbw
    readonly property alias mp: mp

    // Samples between the window's edges; negative shows the whole store.
    property real span: -1
    // Samples between the window's right edge and the newest sample.
    property real end_gap: 0

    readonly property int hub_size: datahub ? datahub.size : 0
    readonly property real shown_span: span < 0 ? Math.max(hub_size - 1, 1) : Math.min(span, Math.max(hub_size - 1, 1))
    readonly property real right_index: hub_size - 1 - end_gap
    readonly property real left_index: right_index - shown_span
    readonly property real plot_width: Math.max(rbw.width - rbw.x_offset_pixel, 1)
    readonly property int time_axis_height: Theme.fontSize + 14

    color: Theme.field

    function index_at(x) {
        return left_index + x / plot_width * (right_index - left_index)
    }

    function value_at(y) {
        return rbw.top_value - y / Math.max(rbw.height, 1) * (rbw.top_value - rbw.bottom_value)
    }

    // Decimals that show the step of a range divided in `count`: one more than its
    // leading digit needs when the step does not end there (0.36 is not 0.4).
    function decimals_for(range, count) {
        var step = Math.abs(range) / Math.max(count, 1)
        if (!(step > 0) || !isFinite(step))
            return 0
        var decimals = Math.max(0, Math.ceil(-Math.log(step) / Math.LN10 - 1e-9))
        var scaled = step * Math.pow(10, decimals)
        if (Math.abs(scaled - Math.round(scaled)) > 0.05)
            ++decimals
        return Math.min(6, decimals)
    }

    function set_window(left, right) {
        var newest = hub_size - 1
        var samples = right - left
        if (samples < 2 || newest < 1)
            return
        samples = Math.min(samples, newest)
        end_gap = Math.max(0, Math.min(newest - samples, newest - right))
        span = samples >= newest ? -1 : samples
    }

    // Widens (towards the user) or narrows the window by a tenth on each side,
    // keeping the sample under the pointer where it is.
    function zoom_at(x, towards_user) {
        var left = left_index
        var right = right_index
        var step = (right - left) / 10
        var new_left = towards_user ? left - step : left + step
        var new_right = towards_user ? right + step : right - step
        if (new_right <= new_left)
            return
        var fraction = x / plot_width
        var shift = (left + fraction * (right - left)) - (new_left + fraction * (new_right - new_left))
        set_window(new_left + shift, new_right + shift)
    }

    function pan_by(pixels) {
        var samples = pixels / plot_width * (right_index - left_index)
        set_window(left_index - samples, right_index - samples)
    }

    function list_all_channels() {
        if (!datahub)
            return
        for (var i = 0; i < datahub.num_lines; ++i) {
            if (rbw.index_local(i) < 0)
                rbw.add_line(i)
        }
    }

    Component.onCompleted: list_all_channels()

    Connections {
        target: chart.datahub
        function onNum_linesChanged() { chart.list_all_channels() }
    }

    RingBufferWave {
        id: rbw
        anchors.fill: parent
        anchors.bottomMargin: chart.time_axis_height
        datahub: chart.datahub
        theme_color: Theme.text
        draw_index_begin: Math.trunc(chart.left_index)
        draw_index_end: Math.trunc(chart.right_index)
        auto_mode: 2
        fake_continuous: true
        x_grid_num: 10
        y_grid_num: height < 80 ? 2 : 10
        y_axis_num: height >= 10 * 3 * Theme.fontSize ? 10 : height >= 5 * 3 * Theme.fontSize ? 5 : 2
        x_offset_pixel: valueAxis.label_width + 8
        mouse_x_pixel: hover.containsMouse ? hover.mouseX : -10000
        mouse_y_pixel: hover.containsMouse ? hover.mouseY : -10000
        mouse_x: chart.index_at(hover.mouseX)
        mouse_y: chart.value_at(hover.mouseY)

        onUpdated: mp.repaint(false)
    }

    GridPainter {
        id: grid
        anchors.fill: rbw
        color: Theme.border
        hoffset: rbw.x_offset_pixel
        vcount: 10
        hcount: rbw.y_grid_num
        vratio: 1
        hratio: 1
    }

    MarkerPainter {
        id: mp
        anchors.left: rbw.left
        anchors.top: rbw.top
        anchors.bottom: rbw.bottom
        width: chart.plot_width
        rbw_ptr: rbw
        mouse_index: chart.index_at(hover.mouseX)
        circle_radius: rbw.line_width + 4
        font_pixel_size: Theme.fontSize
        measure_color: Theme.text
        visible: rbw.num_lines > 0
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

    MouseArea {
        id: hover

        property real last_x: 0

        anchors.left: rbw.left
        anchors.top: rbw.top
        anchors.bottom: rbw.bottom
        width: chart.plot_width
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton

        onPressed: function (mouse) { last_x = mouse.x }
        onPositionChanged: function (mouse) {
            if (pressed) {
                chart.pan_by(mouse.x - last_x)
                last_x = mouse.x
            }
        }
        onDoubleClicked: mp.select_point()
        onWheel: function (wheel) { chart.zoom_at(wheel.x, wheel.angleDelta.y < 0) }
    }

    // Value axis: labels at the guide lines of the strip right of the plot.
    Item {
        id: valueAxis

        readonly property int decimals: chart.decimals_for(rbw.top_value - rbw.bottom_value, rbw.y_axis_num)
        readonly property real measured_width: Math.max(topMetrics.advanceWidth, bottomMetrics.advanceWidth)
        // Widens at once but narrows only by more than a digit, so that the plot does
        // not twitch while the automatic range changes a label's last digit.
        property real label_width: 0

        Component.onCompleted: label_width = measured_width
        onMeasured_widthChanged: {
            if (measured_width > label_width || measured_width < label_width - Theme.smallFontSize)
                label_width = measured_width
        }

        function label(j) {
            var value = rbw.top_value - j * (rbw.top_value - rbw.bottom_value) / rbw.y_axis_num
            return value.toFixed(decimals)
        }

        x: chart.plot_width
        width: rbw.x_offset_pixel
        height: rbw.height

        TextMetrics {
            id: topMetrics
            font.pixelSize: Theme.smallFontSize
            text: valueAxis.label(0)
        }
        TextMetrics {
            id: bottomMetrics
            font.pixelSize: Theme.smallFontSize
            text: valueAxis.label(rbw.y_axis_num)
        }

        AxisPainter {
            anchors.fill: parent
            color: Theme.border
            vcount: 0
            hcount: rbw.y_axis_num
            mark_on: true
        }

        Repeater {
            model: rbw.y_axis_num + 1
            Text {
                x: 6
                y: Math.max(0, Math.min(valueAxis.height - height,
                                        index * valueAxis.height / rbw.y_axis_num - height / 2))
                text: valueAxis.label(index)
                color: Theme.textDim
                font.pixelSize: Theme.smallFontSize
            }
        }
    }

    // Time axis: sample indices at the grid's ten divisions.
    Item {
        id: timeAxis

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: chart.time_axis_height

        AxisPainter {
            anchors.fill: parent
            color: Theme.textDim
            vcount: rbw.x_grid_num
            right_offset: rbw.x_offset_pixel
            big_stick_height: 5
            small_stick_height: 2
            mark_on: true
        }

        Repeater {
            model: rbw.x_grid_num + 1
            Text {
                readonly property real at: index * chart.plot_width / rbw.x_grid_num
                x: Math.max(0, Math.min(chart.plot_width - width, at - width / 2))
                anchors.bottom: parent.bottom
                text: Math.round(chart.left_index + index * (chart.right_index - chart.left_index) / rbw.x_grid_num)
                color: Theme.textDim
                font.pixelSize: Theme.smallFontSize
            }
        }

        MouseArea {
            anchors.fill: parent
            onDoubleClicked: function (mouse) {
                var at = Math.round(chart.index_at(mouse.x))
                if (at >= 0 && at < chart.hub_size)
                    mp.add_cursor(at, -1)
            }
        }
    }
}
