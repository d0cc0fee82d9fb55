import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// Repeated sending of the box: on or off, the period and how many times (-1 without
// end). Hidden while the box sends a file, which goes out once.
RowLayout {
    id: repeat

    property var zone: null

    visible: !zone.send_file
    spacing: 6

    CheckBox {
        text: qsTr("连续")
        checked: repeat.zone.loop_on
        onToggled: repeat.zone.loop_on = checked
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("按周期重复发送")
    }
    SpinBox {
        enabled: repeat.zone.loop_on
        implicitWidth: 110
        implicitHeight: 26
        from: 1
        to: 3600000
        editable: true
        value: repeat.zone.loop_ms
        textFromValue: function (v) { return v + " ms" }
        valueFromText: function (t) { return parseInt(t, 10) }
        onValueModified: repeat.zone.loop_ms = value
        opacity: enabled ? 1 : 0.45
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("发送周期")
    }
    SpinBox {
        enabled: repeat.zone.loop_on
        implicitWidth: 96
        implicitHeight: 26
        from: -1
        to: 1000000
        editable: true
        value: repeat.zone.loop_count
        textFromValue: function (v) { return v < 0 ? "\u221e" : v + qsTr(" 次") }
        valueFromText: function (t) { var n = parseInt(t, 10); return isNaN(n) ? -1 : n }
        onValueModified: repeat.zone.loop_count = value
        opacity: enabled ? 1 : 0.45
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("发送次数，∞ 表示不停止")
    }
}
