import QtQuick 2.15
import QtQuick.Controls 2.15
import MyModules 1.0
import "qrc:/content/logic/chartwindow.js" as ChartWindow

// The strip under the dashboards: the data hub's whole store, with the window of
// samples the charts show as a range that can be dragged and resized. With automatic
// fit on, the window keeps its width and stays at the newest sample.
Rectangle {
    id: bar

    property var hub: datahub_global
    readonly property int store_size: hub ? hub.size : 0
    readonly property real newest: Math.max(store_size - 1, 0)

    property real left_index: 0
    property real right_index: newest
    property bool auto_fit: true

    // Narrower windows leave the overlays a zero-width division.
    readonly property real min_width: 1
    // The store size the window was last placed in. The store keeps its newest samples
    // at the end when it is resized (as loading the saved record at start does), so a
    // window that does not follow moves with them and shows the same samples.
    property int placed_size: 0

    implicitHeight: 22
    color: Theme.field
    border.color: Theme.border

    // Returns whether the window was taken; a window narrower than one sample is not.
    function set_window(left, right) {
        var w = ChartWindow.clamp(left, right, 0, newest, min_width)
        if (!w)
            return false
        if (w.right < newest)
            auto_fit = false
        left_index = w.left
        right_index = w.right
        placed_size = store_size
        return true
    }

    function refit() {
        // An emptied store keeps the window for when samples come back.
        if (store_size < 2)
            return
        var moved = placed_size === 0 ? 0 : store_size - placed_size
        var w = auto_fit ? ChartWindow.refit(left_index, right_index, store_size, true)
                         : ChartWindow.clamp(left_index + moved, right_index + moved, 0, newest, min_width)
        if (!w)
            return
        left_index = w.left
        right_index = w.right
        placed_size = store_size
    }

    function get_ctx() {
        return { ".": { left_index: left_index, right_index: right_index, auto_fit: auto_fit } }
    }

    function set_ctx(ctx) {
        var dot = ctx ? ctx["."] : null
        if (!dot)
            return
        if (typeof dot.auto_fit === "boolean")
            auto_fit = dot.auto_fit
        if (typeof dot.left_index === "number" && typeof dot.right_index === "number") {
            var follow = auto_fit
            set_window(dot.left_index, dot.right_index)
            auto_fit = follow
        }
        refit()
    }

    // Later, not inside whatever binding read the new size first.
    onStore_sizeChanged: Qt.callLater(refit)
    onAuto_fitChanged: refit()

    function x_of(index) {
        return track.width * index / Math.max(newest, 1)
    }

    function index_of(x) {
        return x / Math.max(track.width, 1) * Math.max(newest, 1)
    }

    Item {
        id: track
        anchors.left: parent.left
        anchors.right: fitButton.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 3

        Rectangle {
            id: range
            x: bar.x_of(bar.left_index)
            width: Math.max(bar.x_of(bar.right_index) - x, 4)
            height: parent.height
            radius: 2
            color: Theme.accentSoft
            border.color: Theme.accent

            MouseArea {
                property real grab_x: 0
                property real grab_left: 0
                property real grab_right: 0
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                cursorShape: Qt.SizeHorCursor
                onPressed: function (mouse) {
                    grab_x = mapToItem(track, mouse.x, 0).x
                    grab_left = bar.left_index
                    grab_right = bar.right_index
                }
                onPositionChanged: function (mouse) {
                    var moved = bar.index_of(mapToItem(track, mouse.x, 0).x - grab_x)
                    bar.set_window(grab_left + moved, grab_right + moved)
                }
            }
        }

        Repeater {
            model: 2
            MouseArea {
                readonly property bool is_left: index === 0
                x: (is_left ? range.x : range.x + range.width) - 4
                width: 8
                height: track.height
                cursorShape: Qt.SplitHCursor
                onPositionChanged: function (mouse) {
                    var at = bar.index_of(mapToItem(track, mouse.x, 0).x)
                    if (is_left)
                        bar.set_window(Math.min(at, bar.right_index - bar.min_width), bar.right_index)
                    else
                        bar.set_window(bar.left_index, Math.max(at, bar.left_index + bar.min_width))
                }
            }
        }
    }

    ToggleChip {
        id: fitButton
        objectName: "autoFit"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("自动")
        checked: bar.auto_fit
        onToggled: bar.auto_fit = checked
    }
}
