import QtQuick 2.15
import mine.qt.DottedLine 1.0
import MyModules 1.0
import "qrc:/content/logic/chartwindow.js" as ChartWindow

// One user cursor on an x axis: a dashed line up through the plot and a label with its
// position. The record itself lives in the waveform item under `cursor_id`; this element
// only shows it and turns the user's drags, clicks and menu choices into edits.
Item {
    id: element

    // The x axis that owns the element.
    property var axis
    // 0 a time cursor (by sample index), 1 a 2-D cursor (by x value).
    property int type: 0
    property int cursor_id: -1
    property int point_index: 0
    property real cursor_x: 0
    property int line_index: -1
    property bool hide_line: false
    property bool hide_point: false
    property bool hide_text: false
    property bool hide_x: false
    property bool highlighted: false

    readonly property real at: axis ? axis.x_of(type === 0 ? point_index : cursor_x) : 0
    // The span of the position label along the axis; tick labels under it stand aside.
    readonly property real label_left: ChartWindow.labelX(at, plate.width, axis ? axis.plot_width : 0)
    readonly property real label_width: visible && !hide_x ? plate.width : 0

    x: at - width / 2
    y: axis ? -axis.line_height : 0
    width: 12
    height: axis ? axis.line_height + axis.height : 0
    visible: at >= 0 && axis && at <= axis.plot_width
    z: highlighted ? 2 : 1

    function get_ctx() {
        return {
            ".": {
                type: type,
                point_index: point_index,
                cursor_x: cursor_x,
                line_index: line_index,
                hide_line: hide_line,
                hide_point: hide_point,
                hide_text: hide_text,
                hide_x: hide_x
            }
        }
    }

    DottedLine {
        anchors.fill: parent
        visible: !element.hide_line
        start_x: width / 2
        start_y: 0
        end_x: width / 2
        end_y: height
        dash_on: !element.highlighted
        line_width: element.highlighted ? 2 : 1
        color: element.axis ? element.axis.line_color : Theme.text
    }

    // Centred on the line, but inside the plot at either end.
    Rectangle {
        id: plate
        visible: !element.hide_x
        x: element.label_left - element.x
        anchors.bottom: parent.bottom
        width: label.implicitWidth + 6
        height: label.implicitHeight + 2
        radius: 2
        color: element.highlighted ? Theme.accent : Theme.pressed

        Text {
            id: label
            anchors.centerIn: parent
            text: element.axis ? element.axis.label_of(element.type === 0 ? element.point_index : element.cursor_x)
                               : ""
            color: Theme.text
            font.pixelSize: element.axis ? element.axis.font_size : Theme.smallFontSize
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.SizeHorCursor
        preventStealing: true
        onClicked: function (mouse) {
            if (mouse.button === Qt.RightButton)
                element.axis.open_cursor_menu(element, mouse.x, mouse.y)
            else
                element.axis.select_element(element)
        }
        onPositionChanged: function (mouse) {
            if (pressed && (mouse.buttons & Qt.LeftButton))
                element.axis.move_element(element, mapToItem(element.axis, mouse.x, 0).x)
        }
    }
}
