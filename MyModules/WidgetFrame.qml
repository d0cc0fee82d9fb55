import QtQuick 2.15
import QtQuick.Controls 2.15

// The frame every dashboard widget sits in: a free position and size in its tab
// (abs_x, abs_y, abs_width, abs_height), a header strip that appears under the pointer
// for moving and deleting, and a corner for resizing. The dashboard's lock freezes all
// three. Widgets put their content inside and call frame_ctx()/apply_frame_ctx() from
// their get_widget_ctx()/set_widget_ctx().
//
// `sys_manager` is the host object of the window that creates the widget.
Item {
    id: frame

    property real abs_x: 0
    property real abs_y: 0
    property real abs_width: 320
    property real abs_height: 220
    // The tab's size when the geometry was taken, kept for documents written elsewhere.
    property real abs_parent_width: parent ? parent.width : 0
    property real abs_parent_height: parent ? parent.height : 0
    property bool resize_border: true
    property real min_width: 80
    property real min_height: 48
    property string title: ""
    readonly property bool locked: typeof sys_manager !== "undefined" && sys_manager ? sys_manager.locked : false
    readonly property bool header_shown: !locked && (headerHover.containsMouse || moveArea.pressed)
    default property alias content: body.data
    readonly property alias body: body

    // The menu's extra entries: a list of { text, action } objects.
    property var menu_items: []

    signal removing()

    x: abs_x
    y: abs_y
    width: abs_width
    height: abs_height

    function frame_ctx() {
        return {
            abs_parent_width: parent ? parent.width : abs_parent_width,
            abs_parent_height: parent ? parent.height : abs_parent_height,
            abs_width: abs_width,
            abs_height: abs_height,
            abs_x: abs_x,
            abs_y: abs_y,
            resize_border: resize_border
        }
    }

    function apply_frame_ctx(dot) {
        if (!dot)
            return
        var keys = ["abs_parent_width", "abs_parent_height", "abs_width", "abs_height", "abs_x", "abs_y", "resize_border"]
        for (var i = 0; i < keys.length; ++i) {
            if (dot[keys[i]] !== undefined && dot[keys[i]] !== null)
                frame[keys[i]] = dot[keys[i]]
        }
    }

    function remove() {
        removing()
        frame.destroy()
    }

    function raise_up() {
        if (typeof sys_manager !== "undefined" && sys_manager)
            sys_manager.increase_to_top(frame)
    }

    Item {
        id: body
        anchors.fill: parent
    }

    // Raises the widget on any press without taking the press from its content.
    MouseArea {
        anchors.fill: parent
        propagateComposedEvents: true
        onPressed: function (mouse) {
            frame.raise_up()
            mouse.accepted = false
        }
    }

    MouseArea {
        id: headerHover
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 26
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 22
        visible: frame.header_shown
        color: Qt.rgba(Theme.titleBar.r, Theme.titleBar.g, Theme.titleBar.b, 0.85)

        MouseArea {
            id: moveArea
            anchors.fill: parent
            anchors.rightMargin: 44
            hoverEnabled: true
            cursorShape: Qt.SizeAllCursor
            property point grab
            onPressed: function (mouse) {
                frame.raise_up()
                grab = Qt.point(mouse.x, mouse.y)
            }
            onPositionChanged: function (mouse) {
                if (!pressed || !frame.parent)
                    return
                frame.abs_x = Math.max(0, Math.min(frame.parent.width - 20, frame.abs_x + mouse.x - grab.x))
                frame.abs_y = Math.max(0, Math.min(frame.parent.height - 20, frame.abs_y + mouse.y - grab.y))
            }
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: frame.title
            color: Theme.textDim
            font.pixelSize: Theme.smallFontSize
        }
        ToolIconButton {
            id: menuButton
            anchors.right: closeButton.left
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            icon_source: "qrc:/content/icons/more.svg"
            onClicked: frameMenu.popup()
        }
        ToolIconButton {
            id: closeButton
            objectName: "widgetClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            icon_source: "qrc:/content/icons/close.svg"
            onClicked: frame.remove()
        }
    }

    Menu {
        id: frameMenu
        Repeater {
            model: frame.menu_items
            MenuItem {
                text: modelData.text
                onTriggered: modelData.action()
            }
        }
        MenuItem {
            text: qsTr("删除")
            onTriggered: frame.remove()
        }
    }

    // Resizing corner.
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 12
        height: 12
        visible: frame.resize_border && !frame.locked && (resizeArea.containsMouse || resizeArea.pressed)
        color: Theme.accent
        opacity: 0.6
    }
    MouseArea {
        id: resizeArea
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 14
        height: 14
        enabled: frame.resize_border && !frame.locked
        hoverEnabled: true
        cursorShape: Qt.SizeFDiagCursor
        property point grab
        onPressed: function (mouse) {
            frame.raise_up()
            grab = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: function (mouse) {
            if (!pressed)
                return
            frame.abs_width = Math.max(frame.min_width, frame.abs_width + mouse.x - grab.x)
            frame.abs_height = Math.max(frame.min_height, frame.abs_height + mouse.y - grab.y)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: frame.activeFocus || frame.header_shown ? Theme.accent : Theme.border
        border.width: 1
        z: 10
    }
}
