import QtQuick 2.15
import QtQuick.Window 2.15
import MyModules 1.0

// The left panel in a window of its own; closing that window puts it back into the
// main window's split view, where it is the first item.
Window {
    id: leftWindow

    property var split: null
    property var panel: null

    function detach() {
        if (panel.detached)
            return
        var item = split.takeItem(0)
        item.parent = leftWindow.contentItem
        item.anchors.fill = leftWindow.contentItem
        panel.detached = true
        show()
        raise()
    }

    function attach() {
        if (!panel.detached)
            return
        panel.anchors.fill = undefined
        split.insertItem(0, panel)
        panel.detached = false
        hide()
    }

    width: 340
    height: 760
    minimumWidth: 260
    minimumHeight: 400
    title: "pexo+"
    color: Theme.panel
    onClosing: attach()
}
