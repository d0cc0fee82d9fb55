import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.DebugSerial 1.0
import MyModules 1.0
import "../logic/linkparams.js" as LinkParams

// A serial port: its device, line settings, control lines and reconnection.
LinkForm {
    id: form

    reconnect: serialReconnect.checked
    link: DebugSerial {
        datahub: datahub_global
        port: serialPort.editText
        baud: serialBaud.editText
        parity: serialParity.currentText
        databits: serialDataBits.currentText
        stopbits: serialStopBits.currentText
        flow_control: serialFlow.currentText
    }

    function parameters() {
        return { port: link.port, baud: link.baud, flow_control: link.flow_control, parity: link.parity,
                 databits: link.databits, stopbits: link.stopbits, break_enabled: link.break_enabled,
                 dtr: link.dtr, rts: link.rts, reconnect: serialReconnect.checked }
    }

    function fill(p) {
        refresh_ports()
        if (LinkParams.isSet(p.port))
            set_port(p.port)
        if (LinkParams.isSet(p.baud))
            serialBaud.editText = p.baud
        if (LinkParams.isSet(p.flow_control))
            select_text(serialFlow, p.flow_control)
        if (LinkParams.isSet(p.parity))
            select_text(serialParity, p.parity)
        if (LinkParams.isSet(p.databits))
            select_text(serialDataBits, p.databits)
        if (LinkParams.isSet(p.stopbits))
            select_text(serialStopBits, p.stopbits)
        if (typeof p.reconnect === "boolean")
            serialReconnect.checked = p.reconnect
        if (typeof p.break_enabled === "boolean")
            link.break_enabled = p.break_enabled
        if (typeof p.dtr === "boolean")
            link.dtr = p.dtr
        if (typeof p.rts === "boolean")
            link.rts = p.rts
    }

    // A listed port is picked from the list; any other path (a pseudo-terminal, a
    // /dev/serial/by-id name) stays as typed, since the link opens any device path.
    function set_port(name) {
        var index = serialPort.find(name)
        if (index >= 0)
            serialPort.currentIndex = index
        serialPort.editText = name
    }

    // A new model resets the box to its first entry, so the name shown is put back.
    function refresh_ports() {
        var keep = serialPort.editText
        serialPort.port_infos = link.ports_infos()
        serialPort.model = link.available_ports()
        if (keep)
            set_port(keep)
    }

    FieldLabel { text: qsTr("端口") }
    ComboBox {
        id: serialPort
        objectName: "serialPort"
        property var port_infos: []
        Layout.fillWidth: true
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        editable: true
        Accessible.name: qsTr("串口设备")
        ToolTip.visible: hovered && !popup.visible && !activeFocus
        ToolTip.delay: 600
        ToolTip.text: count > 0 ? qsTr("从列表选择，或输入设备路径")
                                : qsTr("未发现串口；可输入设备路径，例如 /dev/ttyUSB0")
        // Before the list shows, so a port plugged in since is in it.
        Connections {
            target: serialPort.popup
            function onAboutToShow() {
                form.refresh_ports()
            }
        }
        delegate: ItemDelegate {
            width: serialPort.width
            text: modelData
            highlighted: serialPort.highlightedIndex === index
            ToolTip.visible: hovered && ToolTip.text.length > 0
            ToolTip.text: serialPort.port_infos[index] || ""
        }
    }
    FieldLabel { text: qsTr("波特率") }
    ComboBox {
        id: serialBaud
        objectName: "serialBaud"
        Layout.fillWidth: true
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        editable: true
        currentIndex: 13
        model: ["1200", "2400", "4800", "9600", "19200", "38400", "57600", "74800", "115200", "230400", "460800",
            "500000", "576000", "921600", "1000000", "1152000", "1500000", "2000000", "2500000", "3000000",
            "3500000", "4000000"]
    }
    FieldLabel { text: qsTr("数据位") }
    ComboBox {
        id: serialDataBits
        objectName: "serialDataBits"
        Layout.fillWidth: true
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        model: ["8", "7", "6", "5"]
    }
    FieldLabel { text: qsTr("校验位") }
    ComboBox {
        id: serialParity
        objectName: "serialParity"
        Layout.fillWidth: true
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        model: ["None", "Even", "Odd", "Space", "Mark"]
    }
    FieldLabel { text: qsTr("停止位") }
    ComboBox {
        id: serialStopBits
        objectName: "serialStopBits"
        Layout.fillWidth: true
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        model: ["1", "1.5", "2"]
    }
    FieldLabel { text: qsTr("流控") }
    ComboBox {
        id: serialFlow
        objectName: "serialFlow"
        Layout.fillWidth: true
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        model: ["None", "Hard", "Soft"]
    }
    FieldLabel { text: qsTr("断线") }
    CheckBox {
        id: serialReconnect
        objectName: "serialReconnect"
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        text: qsTr("自动重连")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("设备消失后保持连接并不断重试打开")
    }
    // The control lines act at once, also on an open port.
    FieldLabel { text: qsTr("控制线") }
    RowLayout {
        spacing: 6
        ToggleChip {
            text: "DTR"
            tip: qsTr("数据终端就绪")
            checked: form.link.dtr
            onClicked: form.link.dtr = !form.link.dtr
        }
        ToggleChip {
            text: "RTS"
            tip: qsTr("请求发送")
            checked: form.link.rts
            onClicked: form.link.rts = !form.link.rts
        }
        ToggleChip {
            text: "Break"
            tip: qsTr("保持线路中断状态")
            checked: form.link.break_enabled
            onClicked: form.link.break_enabled = !form.link.break_enabled
        }
    }
}
