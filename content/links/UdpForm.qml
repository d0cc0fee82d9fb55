import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.DebugUDP 1.0
import MyModules 1.0
import "../logic/linkparams.js" as LinkParams

// UDP: the peer datagrams go to and the local port they arrive on.
LinkForm {
    id: form

    enabled: !connected
    opacity: enabled ? 1 : Theme.disabledOpacity
    link: DebugUDP {
        datahub: datahub_global
        serverAddr: udpRemoteIp.text
        port_remote: LinkParams.portNumber(udpRemotePort.text)
        port_local: LinkParams.portNumber(udpLocalPort.text)
    }

    function parameters() {
        return { remote_ip: udpRemoteIp.text, remote_port: udpRemotePort.text, local_port: udpLocalPort.text }
    }

    function fill(p) {
        if (LinkParams.isSet(p.remote_ip))
            udpRemoteIp.text = p.remote_ip
        if (LinkParams.isSet(p.remote_port))
            udpRemotePort.text = p.remote_port
        if (LinkParams.isSet(p.local_port))
            udpLocalPort.text = p.local_port
    }

    FieldLabel { text: qsTr("远程 IP") }
    TextField {
        id: udpRemoteIp
        Layout.fillWidth: true
        text: "127.0.0.1"
        selectByMouse: true
    }
    FieldLabel { text: qsTr("远程端口") }
    TextField {
        id: udpRemotePort
        Layout.fillWidth: true
        text: "1346"
        selectByMouse: true
        validator: IntValidator { bottom: 0; top: 65535 }
    }
    FieldLabel { text: qsTr("本地端口") }
    TextField {
        id: udpLocalPort
        Layout.fillWidth: true
        text: "1347"
        selectByMouse: true
        validator: IntValidator { bottom: 0; top: 65535 }
    }
}
