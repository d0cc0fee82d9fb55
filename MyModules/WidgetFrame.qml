import QtQuick 2.15
import QtQuick.Controls 2.15

// The frame every dashboard widget sits in: a free position and size in its tab
// (abs_x, abs_y, abs_width, abs_height), a strip at its top left that shows while the
// pointer is anywhere over the widget, with a grip for moving and a menu (the widget's
// own entries, then deletion), and a corner for resizing. The strip stays compact so
// that it leaves a widget's own controls along its top edge free; deletion sits in the
// menu, away from a stray click. The dashboard's lock freezes moving, resizing and
// deleting. Widgets put their content inside and call frame_ctx()/apply_frame_ctx()
// from their get_widget_ctx()/set_widget_ctx().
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
    readonly property bool header_shown: hoverArea.containsMouse || moveArea.pressed || frameMenu.visible
    default property alias content: body.data
    readonly property alias body: body
    readonly property alias menu: frameMenu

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

    // An ancestor of everything in the widget: Qt Quick tells hover-aware ancestors
    // when the pointer enters or leaves any of their descendants, so this one knows
    // the pointer is over the widget even while a control inside has it.
    MouseArea {
        id: hoverArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton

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

        Rectangle {
            id: header
            objectName: "widgetStrip"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 1
            width: Math.min(stripRow.implicitWidth + 8, parent.width - 2)
            height: 22
            radius: Theme.radius
            visible: frame.header_shown
            color: Qt.rgba(Theme.titleBar.r, Theme.titleBar.g, Theme.titleBar.b, 0.9)
            border.color: Theme.border

            Row {
                id: stripRow
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                // Grip and title: dragging them moves the widget.
                Item {
                    id: grip
                    width: gripDots.width + (titleText.text !== "" ? titleText.implicitWidth + 6 : 0)
                    height: 20
                    Grid {
                        id: gripDots
                        anchors.verticalCenter: parent.verticalCenter
                        columns: 2
                        spacing: 2
                        opacity: frame.locked ? 0.35 : 1
                        Repeater {
                            model: 6
                            Rectangle {
                                width: 2
                                height: 2
                                radius: 1
                                color: Theme.textDim
                            }
                        }
                    }
                    Text {
                        id: titleText
                        anchors.left: gripDots.right
                        anchors.leftMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: frame.title
                        color: Theme.textDim
                        font.pixelSize: Theme.smallFontSize
                    }
                    MouseArea {
                        id: moveArea
                        objectName: "widgetMove"
                        anchors.fill: parent
                        enabled: !frame.locked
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
                }
                ToolIconButton {
                    id: menuButton
                    objectName: "widgetMenu"
                    width: 20
                    height: 20
                    icon_source: "qrc:/content/icons/more.svg"
                    tip: qsTr("控件菜单")
                    onClicked: frameMenu.popup(menuButton, 0, menuButton.height)
                }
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
    }

    Menu {
        id: frameMenu
        // Entries are looked up by position: functions do not survive a Repeater's
        // model, which turns the list into plain data.
        Repeater {
            model: frame.menu_items.length
            MenuItem {
                objectName: "widgetMenuEntry" + index
                text: frame.menu_items[index].text
                onTriggered: frame.menu_items[index].action()
            }
        }
        MenuSeparator {}
        MenuItem {
            objectName: "widgetDelete"
            text: qsTr("删除")
            enabled: !frame.locked
            onTriggered: frame.remove()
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
