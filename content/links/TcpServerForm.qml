import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.DebugServer 1.0
import MyModules 1.0
import "../logic/linkparams.js" as LinkParams

// A TCP server: the port it listens on, and the one client it reads from and sends to.
LinkForm {
    id: form

    link: DebugServer {
        datahub: datahub_global
        port: LinkParams.portNumber(serverPort.text)
    }

    function parameters() {
        return { listen_port: serverPort.text }
    }

    function fill(p) {
        if (LinkParams.isSet(p.listen_port))
            serverPort.text = p.listen_port
    }

    FieldLabel { text: qsTr("监听端口") }
    TextField {
        id: serverPort
        objectName: "serverPort"
        Layout.fillWidth: true
        enabled: !form.connected
        opacity: enabled ? 1 : Theme.disabledOpacity
        text: "1347"
        selectByMouse: true
        validator: IntValidator { bottom: 0; top: 65535 }
    }
    // The client can be changed while the server runs.
    FieldLabel { text: qsTr("当前客户端") }
    ComboBox {
        id: serverClient
        objectName: "serverClient"
        Layout.fillWidth: true
        readonly property int link_client: form.link.current_client_id
        model: LinkParams.clientNames(form.link.clients_number)
        displayText: count > 0 ? currentText : qsTr("没有客户端")
        ToolTip.visible: hovered && !popup.visible
        ToolTip.delay: 600
        ToolTip.text: qsTr("只接收和发送给这个客户端")
        // The link decides the current client (it moves when an earlier one leaves); the
        // box only shows it. A new model resets the box's own index, so it is set again
        // after every change of either.
        function show_link_client() {
            currentIndex = link_client < count ? link_client : -1
        }
        onLink_clientChanged: show_link_client()
        onModelChanged: show_link_client()
        onActivated: {
            form.link.current_client_id = index
            show_link_client()
        }
    }
}
