import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Dashboards above, the receive and send zone below.
SplitView {
    id: center

    property var host: null
    property var widget_host: null
    property var file_dialog: null
    readonly property alias zone: zone
    readonly property alias dashboard: dashboard
    readonly property alias color_bar: colorBar

    orientation: Qt.Vertical
    handle: Rectangle {
        implicitHeight: 1
        color: SplitHandle.hovered || SplitHandle.pressed ? Theme.accent : Theme.border
    }

    function get_ctx() {
        return { zone_height: zone.height }
    }

    function set_ctx(ctx) {
        if (ctx && typeof ctx.zone_height === "number" && ctx.zone_height > 0)
            zone.SplitView.preferredHeight = ctx.zone_height
    }

    ColumnLayout {
        SplitView.fillHeight: true
        SplitView.minimumHeight: 200
        spacing: 0

        Dashboard {
            id: dashboard
            objectName: "dashboard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            host: center.widget_host
        }
        ColorBar {
            id: colorBar
            objectName: "colorBar"
            Layout.fillWidth: true
            visible: dashboard.shows_chart
        }
    }

    ReceiveSendZone {
        id: zone
        SplitView.preferredHeight: 330
        SplitView.minimumHeight: 200
        host: center.host
        file_dialog: center.file_dialog
    }
}
