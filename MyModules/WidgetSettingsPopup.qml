import QtQuick 2.15
import QtQuick.Controls 2.15

// The settings pop-up of a dashboard widget: below the widget's strip, as wide as the
// widget (at least `min_width`), and kept inside the widget's tab so it never runs
// over the panels around the dashboard. Declared inside a widget, it takes the
// widget's tab as its parent.
Popup {
    id: popup

    property Item widget: null
    property real min_width: 240
    readonly property Item area: widget && widget.parent ? widget.parent : null

    parent: area
    width: area ? Math.min(Math.max(widget.width - 16, min_width), area.width) : min_width
    height: area ? Math.min(implicitHeight, area.height) : implicitHeight
    x: area ? Math.max(0, Math.min(widget.x + (widget.width - width) / 2, area.width - width)) : 0
    y: area ? Math.max(0, Math.min(widget.y + 24, area.height - height)) : 0
    modal: true
    focus: true
    clip: true
    padding: Theme.margin
    background: Rectangle {
        color: Theme.panelAlt
        border.color: Theme.border
        radius: Theme.radius
    }
}
