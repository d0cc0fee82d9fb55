import QtQuick 2.15
import "qrc:/content/logic/chartwindow.js" as ChartWindow

// The pointer over a chart's plot: a left drag pans, the wheel zooms (the value axis
// too while it is not fitted automatically), a double click picks the point under the
// pointer, a right click opens the chart menu. With a channel selected in the settings
// panel, the drag moves that channel and the wheel scales it instead.
MouseArea {
    id: area

    property var chart
    property var value_axis
    property var chart_menu

    property real last_x: 0
    property real last_y: 0
    property real grab_x: 0
    property real grab_y: 0
    property int grab_xoffset: 0
    property real grab_yoffset: 0

    hoverEnabled: true
    acceptedButtons: Qt.LeftButton | Qt.RightButton

    function channel_entry() {
        return chart.selected_line >= 0 && chart.settings_obj ? chart.settings_obj.entry(chart.selected_line) : null
    }

    onPressed: function (mouse) {
        chart.forceActiveFocus()
        if (mouse.button === Qt.RightButton) {
            // At the press rather than at the system pointer, which a touch or a
            // synthesised click need not have moved.
            chart_menu.popup(area, mouse.x, mouse.y)
            return
        }
        last_x = grab_x = mouse.x
        last_y = grab_y = mouse.y
        var e = channel_entry()
        if (e) {
            grab_xoffset = e.xoffset
            grab_yoffset = e.yoffset
        }
    }
    onPositionChanged: function (mouse) {
        if (!pressed || !(mouse.buttons & Qt.LeftButton))
            return
        var rbw = chart.rbw
        var e = channel_entry()
        if (e) {
            var samples = rbw.draw_index_end - rbw.draw_index_begin
            chart.settings_obj.set_xoffset(chart.selected_line,
                                           grab_xoffset + ChartWindow.sampleShift(mouse.x - grab_x, width, samples))
            var value = (grab_y - mouse.y) / Math.max(height, 1) * (value_axis.top_value - value_axis.bottom_value)
            chart.settings_obj.set_yoffset(chart.selected_line,
                                           ChartWindow.roundTo(grab_yoffset + value, value_axis.decimals))
        } else {
            chart.active_axis.pan_by(mouse.x - last_x)
            if (rbw.auto_mode === 0)
                value_axis.pan_by(mouse.y - last_y)
        }
        last_x = mouse.x
        last_y = mouse.y
        rbw.repaint()
    }
    onDoubleClicked: function (mouse) {
        if (mouse.button !== Qt.LeftButton)
            return
        if (chart.xy_mode)
            chart.mp.select_point2d()
        else
            chart.mp.select_point()
        chart.cursor_axis.refresh_highlight()
    }
    onWheel: function (wheel) {
        chart.forceActiveFocus()
        var towards_user = wheel.angleDelta.y < 0
        var e = channel_entry()
        if (e) {
            chart.settings_obj.set_scale(chart.selected_line, towards_user ? e.scale / 1.1 : e.scale * 1.1)
        } else {
            chart.active_axis.zoom_at(wheel.x, towards_user)
            if (chart.rbw.auto_mode === 0)
                value_axis.zoom_at(wheel.y, towards_user)
        }
        chart.rbw.repaint()
    }
}
