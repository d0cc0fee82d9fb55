import QtQuick 2.15
import QtQuick.Controls 2.15

// The menu of one cursor element: delete it, bind it to no curve, every curve or one
// channel, and hide its parts.
Menu {
    // Not `menu`: inside a MenuItem that name is the item's own containing menu.
    id: cursorMenu

    property var axis
    property var element: null
    // Channels listed on the chart, and the names of all channels by index.
    property var channels: []
    property var names: []

    // At (x, y) of the element, where it was clicked; at the system pointer without.
    // The menu stays parented to the axis: the element may be deleted from the menu.
    function open_for(target, x, y) {
        element = target
        if (x === undefined) {
            popup()
            return
        }
        var at = target.mapToItem(axis, x, y)
        popup(axis, at.x, at.y)
    }

    // A switch that shows a flag of the element and reports the flipped value; the
    // checked state follows the flag again after each click.
    component FlagItem: MenuItem {
        property bool flag: false
        signal chosen(bool value)
        checkable: true
        checked: flag
        onTriggered: {
            var value = !flag
            checked = Qt.binding(function () { return flag })
            chosen(value)
        }
    }

    MenuItem {
        objectName: "cursorDelete"
        text: qsTr("删除")
        onTriggered: cursorMenu.axis.remove_element(cursorMenu.element)
    }

    Menu {
        id: channelMenu
        objectName: "cursorChannelMenu"
        title: qsTr("通道")

        FlagItem {
            objectName: "cursorLineNone"
            text: "None"
            flag: cursorMenu.element !== null && cursorMenu.element.line_index === -2
            onChosen: cursorMenu.axis.set_element_line(cursorMenu.element, -2)
        }
        FlagItem {
            objectName: "cursorLineAll"
            text: "All"
            flag: cursorMenu.element !== null && cursorMenu.element.line_index === -1
            onChosen: cursorMenu.axis.set_element_line(cursorMenu.element, -1)
        }
        Instantiator {
            model: cursorMenu.channels
            delegate: FlagItem {
                text: cursorMenu.names[modelData] || ("CH" + (modelData + 1))
                flag: cursorMenu.element !== null && cursorMenu.element.line_index === modelData
                onChosen: cursorMenu.axis.set_element_line(cursorMenu.element, modelData)
            }
            onObjectAdded: function (index, object) { channelMenu.insertItem(index + 2, object) }
            onObjectRemoved: function (index, object) { channelMenu.removeItem(object) }
        }
    }

    FlagItem {
        objectName: "cursorHidePoint"
        text: qsTr("隐藏交点")
        flag: cursorMenu.element !== null && cursorMenu.element.hide_point
        onChosen: function (value) { cursorMenu.axis.set_element_hide_point(cursorMenu.element, value) }
    }
    FlagItem {
        objectName: "cursorHideText"
        text: qsTr("隐藏文字")
        flag: cursorMenu.element !== null && cursorMenu.element.hide_text
        onChosen: function (value) { cursorMenu.axis.set_element_hide_text(cursorMenu.element, value) }
    }
    FlagItem {
        objectName: "cursorHideX"
        text: qsTr("隐藏坐标")
        flag: cursorMenu.element !== null && cursorMenu.element.hide_x
        onChosen: function (value) { cursorMenu.element.hide_x = value }
    }
    FlagItem {
        objectName: "cursorHideLine"
        text: qsTr("隐藏标线")
        flag: cursorMenu.element !== null && cursorMenu.element.hide_line
        onChosen: function (value) { cursorMenu.element.hide_line = value }
    }
}
