import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.DebugClient 1.0
import MyModules 1.0
import "../logic/linkparams.js" as LinkParams

// A TCP client: the server, the text it greets the server with, and reconnection.
LinkForm {
    id: form

    enabled: !connected
    opacity: enabled ? 1 : Theme.disabledOpacity
    reconnect: clientReconnect.checked
    link: DebugClient {
        datahub: datahub_global
        serverAddr: clientIp.text
        port: LinkParams.portNumber(clientPort.text)
        banner: clientBanner.text
    }

    function parameters() {
        return { server_ip: clientIp.text, server_port: clientPort.text, banner: clientBanner.text,
                 reconnect: clientReconnect.checked }
    }

    function fill(p) {
        if (LinkParams.isSet(p.server_ip))
            clientIp.text = p.server_ip
        if (LinkParams.isSet(p.server_port))
            clientPort.text = p.server_port
        // An empty greeting is a choice: it is restored too.
        if (p.banner !== undefined && p.banner !== null)
            clientBanner.text = p.banner
        if (typeof p.reconnect === "boolean")
            clientReconnect.checked = p.reconnect
    }

    FieldLabel { text: qsTr("服务器 IP") }
    TextField {
        id: clientIp
        Layout.fillWidth: true
        text: "127.0.0.1"
        selectByMouse: true
    }
    FieldLabel { text: qsTr("端口") }
    TextField {
        id: clientPort
        objectName: "clientPort"
        Layout.fillWidth: true
        text: "1346"
        selectByMouse: true
        validator: IntValidator { bottom: 0; top: 65535 }
    }
    FieldLabel { text: qsTr("握手数据") }
    TextField {
        id: clientBanner
        Layout.fillWidth: true
        text: "plot0"
        selectByMouse: true
        placeholderText: qsTr("连接后首先发送，可为空")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("连接建立后首先发给服务器的文本，可为空")
    }
    FieldLabel { text: qsTr("断线") }
    CheckBox {
        id: clientReconnect
        objectName: "clientReconnect"
        text: qsTr("自动重连")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("服务器断开后保持连接并不断重试")
    }
}
