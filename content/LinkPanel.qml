import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.DebugSerial 1.0
import mine.qt.DebugUDP 1.0
import mine.qt.DebugClient 1.0
import mine.qt.DebugServer 1.0
import mine.qt.DebugDemo 1.0
import MyModules 1.0
import "logic/linkparams.js" as LinkParams

// The protocol engine and the one link: its kind, its parameters, opening and closing.
// The panel keeps a parameter set per kind, so switching kinds loses nothing.
Item {
    id: panel

    // Picks folders for the demo link; the window's shared dialog.
    property var file_dialog: null

    // The link is open, or it dropped and is being opened again: either way it stays
    // "open" for the user until they close it.
    readonly property bool connected: link_connected || reconnecting
    property bool link_connected: false
    // The user opened the link and has not closed it since.
    property bool want_open: false
    property bool reconnecting: false
    property int reconnect_attempt: 0
    readonly property bool reconnect_enabled: (link_index === 0 && serialReconnect.checked)
                                              || (link_index === 2 && clientReconnect.checked)
    property string protocal: engineCombo.currentIndex >= 0 ? engineCombo.currentText : ""
    readonly property string link_type: kindCombo.currentText
    property int link_index: 4
    readonly property var link: linkLoader.item

    property var demo_parameters: ({ protocal: "", timeout: "", send_picture: "", picture_dir: "",
                                     picture_timeout: "", send_csv_list: "", csv_dir: "", csv_timeout: "" })
    property var serial_parameters: ({ port: "", baud: "", flow_control: "", parity: "", databits: "",
                                       stopbits: "", break_enabled: false, dtr: false, rts: false })
    property var udp_parameters: ({ remote_ip: "", remote_port: "", local_port: "" })
    property var tcp_client_parameters: ({ server_ip: "", server_port: "", banner: "" })
    property var tcp_server_parameters: ({ listen_port: "" })

    // Engine names from the last scan, and a saved engine that is not among them.
    property var engine_names: []
    property string missing_engine: ""
    property int kind_before_language_change: 4
    property bool scanning: false

    readonly property var out_buffer: datahub_global.out_buffer
    readonly property var loader: datahub_global.data_engine_loader

    // Plays when a send needs an open link first.
    function point_at_open() {
        hintAnimation.restart()
    }

    function open_or_close() {
        if (!link)
            return
        if (connected) {
            want_open = false
            stop_reconnecting()
            link.close()
        } else {
            want_open = true
            link.open()
        }
    }

    function stop_reconnecting() {
        reconnectTimer.stop()
        reconnecting = false
        reconnect_attempt = 0
    }

    function link_state_changed() {
        if (link.connected) {
            link_connected = true
            stop_reconnecting()
            return
        }
        // A failed try closing again says nothing new.
        if (reconnecting)
            return
        var dropped = link_connected && want_open
        link_connected = false
        if (!dropped || !reconnect_enabled) {
            want_open = false
            return
        }
        reconnecting = true
        datahub_global.PutErrorData(qsTr("连接已断开，正在自动重连…") + "\n")
        reconnectTimer.interval = LinkParams.reconnectDelayMs(0)
        reconnectTimer.restart()
    }

    // One more try; the next one is planned at once and cancelled when the link is up.
    function reconnect_now() {
        if (!reconnecting || !link)
            return
        reconnect_attempt += 1
        // A serial link whose port failed to open keeps its thread waiting: start over.
        // A TCP client ends its thread after a refusal, and one still connecting goes on.
        if (link_index === 0)
            link.close()
        link.open()
        reconnectTimer.interval = LinkParams.reconnectDelayMs(reconnect_attempt)
        reconnectTimer.restart()
    }

    // The list is filled anew from the engine folder, so engines added while the
    // program runs appear; the selection stays on the same place in the list.
    function rescan_engines() {
        var previous = Math.max(engineCombo.currentIndex, 0)
        scanning = true
        loader.loadEngines()
        engine_names = loader.name_list()
        var index = LinkParams.rescannedIndex(previous, engine_names.length)
        engineCombo.currentIndex = index
        scanning = false
        loader.selectEngine(index)
    }

    function select_engine_by_text(text) {
        if (!text)
            return
        // A saved choice may come before the panel has completed and listed the engines.
        if (engine_names.length === 0)
            rescan_engines()
        var index = engine_names.indexOf(text)
        if (index >= 0) {
            engineCombo.currentIndex = index
            missing_engine = ""
        } else {
            if (engineCombo.currentIndex >= engine_names.length)
                engineCombo.currentIndex = 0
            missing_engine = text
        }
    }

    function engine_info(name) {
        return LinkParams.engineInfo(loader.json_for(name.toLowerCase()), dyntranslator.language_file_name)
    }

    function engine_tip(name) {
        if (!name)
            return qsTr("没有找到协议引擎插件")
        var info = engine_info(name)
        if (!info)
            return qsTr("找不到对应语言的协议文档：") + dyntranslator.language_file_name
        return LinkParams.engineTip(name, info, {
            format: qsTr("数据格式: "),
            example: qsTr("例子: "),
            notes: qsTr("收到的字节按此格式解析为各通道的采样值。") + "\n"
                   + qsTr("点击问号按钮查看此格式的详细说明。")
        })
    }

    function show_engine_help() {
        var info = protocal ? engine_info(protocal) : null
        if (!info || !info.url) {
            messageBox.show(qsTr("找不到对应语言的协议文档：") + dyntranslator.language_file_name)
            return
        }
        messageBox.ask(qsTr("在浏览器中打开协议说明？") + "\n\n" + info.url, function () {
            Qt.openUrlExternally(info.url)
        })
    }

    // The current link's settings into the parameter set of its kind.
    function save_parameters() {
        if (!link)
            return
        switch (link_index) {
        case 0:
            serial_parameters = { port: link.port, baud: link.baud, flow_control: link.flow_control,
                                  parity: link.parity, databits: link.databits, stopbits: link.stopbits,
                                  break_enabled: link.break_enabled, dtr: link.dtr, rts: link.rts,
                                  reconnect: serialReconnect.checked }
            break
        case 1:
            udp_parameters = { remote_ip: udpRemoteIp.text, remote_port: udpRemotePort.text,
                               local_port: udpLocalPort.text }
            break
        case 2:
            tcp_client_parameters = { server_ip: clientIp.text, server_port: clientPort.text,
                                      banner: clientBanner.text, reconnect: clientReconnect.checked }
            break
        case 3:
            tcp_server_parameters = { listen_port: serverPort.text }
            break
        case 4:
            demo_parameters = { protocal: link.protocal, timeout: link.timeout, send_picture: link.send_picture,
                                picture_dir: link.picture_dir, picture_timeout: link.picture_timeout,
                                send_csv_list: link.send_csv_list, csv_dir: link.csv_dir,
                                csv_timeout: link.csv_timeout }
            break
        }
    }

    function select_text(combo, text) {
        var index = combo.find(String(text))
        if (index >= 0)
            combo.currentIndex = index
    }

    // The inputs of the current kind from its parameter set; unset values leave them.
    function fill_inputs() {
        var p
        switch (link_index) {
        case 0:
            p = serial_parameters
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
            if (link) {
                if (typeof p.break_enabled === "boolean")
                    link.break_enabled = p.break_enabled
                if (typeof p.dtr === "boolean")
                    link.dtr = p.dtr
                if (typeof p.rts === "boolean")
                    link.rts = p.rts
            }
            break
        case 1:
            p = udp_parameters
            if (LinkParams.isSet(p.remote_ip))
                udpRemoteIp.text = p.remote_ip
            if (LinkParams.isSet(p.remote_port))
                udpRemotePort.text = p.remote_port
            if (LinkParams.isSet(p.local_port))
                udpLocalPort.text = p.local_port
            break
        case 2:
            p = tcp_client_parameters
            if (LinkParams.isSet(p.server_ip))
                clientIp.text = p.server_ip
            if (LinkParams.isSet(p.server_port))
                clientPort.text = p.server_port
            if (p.banner !== undefined && p.banner !== null)
                clientBanner.text = p.banner
            if (typeof p.reconnect === "boolean")
                clientReconnect.checked = p.reconnect
            break
        case 3:
            p = tcp_server_parameters
            if (LinkParams.isSet(p.listen_port))
                serverPort.text = p.listen_port
            break
        case 4:
            p = demo_parameters
            if (LinkParams.isSet(p.protocal))
                select_text(demoFormat, p.protocal)
            if (LinkParams.isSet(p.timeout))
                demoPeriod.value = Number(p.timeout)
            if (LinkParams.isSet(p.send_csv_list)) {
                demoCsv.checked = p.send_csv_list === true || p.send_csv_list === "true"
                demoWave.checked = !demoCsv.checked
            }
            if (LinkParams.isSet(p.csv_dir))
                demoCsvDir.text = p.csv_dir
            if (LinkParams.isSet(p.csv_timeout))
                demoCsvPeriod.value = Number(p.csv_timeout)
            if (LinkParams.isSet(p.send_picture))
                demoPictures.checked = p.send_picture === true || p.send_picture === "true"
            if (LinkParams.isSet(p.picture_dir))
                demoPictureDir.text = p.picture_dir
            if (LinkParams.isSet(p.picture_timeout))
                demoPicturePeriod.value = Number(p.picture_timeout)
            break
        }
    }

    function select_kind(index) {
        if (index < 0 || index > 4 || index === link_index || connected)
            return
        save_parameters()
        link_index = index
        kindCombo.currentIndex = index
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
        if (link_index !== 0 || !link)
            return
        var keep = serialPort.editText
        serialPort.port_infos = link.ports_infos()
        serialPort.model = link.available_ports()
        if (keep)
            set_port(keep)
    }

    function get_ctx() {
        save_parameters()
        return {
            demo: demo_parameters,
            serial: serial_parameters,
            udp: udp_parameters,
            tcp_client: tcp_client_parameters,
            tcp_server: tcp_server_parameters,
            protocol_combo: protocal,
            engine_file: loader.engine_file,
            link_type_combo: link_index
        }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        select_engine_by_text(ctx.protocol_combo)
        if (typeof ctx.engine_file === "string")
            loader.engine_file = ctx.engine_file
        if (typeof ctx.link_type_combo === "number")
            select_kind(ctx.link_type_combo)
        if (ctx.demo && typeof ctx.demo === "object")
            demo_parameters = ctx.demo
        if (ctx.serial && typeof ctx.serial === "object")
            serial_parameters = ctx.serial
        if (ctx.udp && typeof ctx.udp === "object")
            udp_parameters = ctx.udp
        if (ctx.tcp_client && typeof ctx.tcp_client === "object")
            tcp_client_parameters = ctx.tcp_client
        if (ctx.tcp_server && typeof ctx.tcp_server === "object")
            tcp_server_parameters = ctx.tcp_server
        fill_inputs()
    }

    onConnectedChanged: {
        if (connected) {
            datahub_global.start_paint()
            return
        }
        datahub_global.stop_paint()
        out_buffer.repeating = false
        if (out_buffer.is_sending_file) {
            out_buffer.is_sending_file = false
            datahub_global.PutErrorData(qsTr("文件发送中断！") + "\n")
        }
    }

    onProtocalChanged: select_text(demoFormat, LinkParams.demoFormatFor(protocal, demoFormat.currentText))

    // A fresh configuration starts with the text engine, which decodes what the demo
    // link sends by default; a saved choice replaces it, also one restored before now.
    Component.onCompleted: {
        if (engine_names.length === 0)
            select_engine_by_text("DureRidiv")
    }

    Connections {
        target: dyntranslator
        function onLanguage_index_start_change() {
            panel.kind_before_language_change = panel.link_index
        }
        function onLanguage_index_changed() {
            kindCombo.currentIndex = panel.kind_before_language_change
        }
    }

    // Follows the current link only: a link being replaced says nothing any more.
    Connections {
        target: panel.link
        ignoreUnknownSignals: true
        function onConnected_changed() {
            panel.link_state_changed()
        }
    }

    Timer {
        id: reconnectTimer
        onTriggered: panel.reconnect_now()
    }

    // The engine's file field follows the loader, also when a saved file is restored.
    Connections {
        target: panel.loader
        function onEngine_file_changed() {
            engineFile.text = panel.loader.engine_file
        }
    }

    // Fills the engine's file field from the shared dialog.
    QtObject {
        id: engineFileTarget
        function file_selected(url, name) {
            panel.loader.engine_file = url
        }
    }
    function choose_engine_file() {
        if (!file_dialog)
            return
        file_dialog.target = engineFileTarget
        file_dialog.open(qsTr("选择解析脚本"), loader.engine_file, "JavaScript (*.js)", false, false)
    }

    Loader {
        id: linkLoader
        sourceComponent: [serialLink, udpLink, clientLink, serverLink, demoLink][panel.link_index]
        onLoaded: {
            panel.link_connected = item.connected
            panel.fill_inputs()
        }
    }

    Component {
        id: serialLink
        DebugSerial {
            datahub: datahub_global
            port: serialPort.editText
            baud: serialBaud.editText
            parity: serialParity.currentText
            databits: serialDataBits.currentText
            stopbits: serialStopBits.currentText
            flow_control: serialFlow.currentText
        }
    }
    Component {
        id: udpLink
        DebugUDP {
            datahub: datahub_global
            serverAddr: udpRemoteIp.text
            port_remote: LinkParams.portNumber(udpRemotePort.text)
            port_local: LinkParams.portNumber(udpLocalPort.text)
        }
    }
    Component {
        id: clientLink
        DebugClient {
            datahub: datahub_global
            serverAddr: clientIp.text
            port: LinkParams.portNumber(clientPort.text)
            banner: clientBanner.text
        }
    }
    Component {
        id: serverLink
        DebugServer {
            datahub: datahub_global
            port: LinkParams.portNumber(serverPort.text)
        }
    }
    Component {
        id: demoLink
        DebugDemo {
            datahub: datahub_global
            protocal: demoFormat.currentText
            timeout: demoPeriod.value
            send_csv_list: demoCsv.checked
            csv_dir: demoCsvDir.text
            csv_timeout: demoCsvPeriod.value
            send_picture: demoPictures.checked
            picture_dir: demoPictureDir.text
            picture_timeout: demoPicturePeriod.value
        }
    }

    // Fills a folder field from the shared dialog.
    QtObject {
        id: folderTarget
        property var field: null
        function file_selected(url, name) {
            if (field)
                field.text = url
            field = null
        }
    }
    function choose_folder(field, caption) {
        if (!file_dialog)
            return
        folderTarget.field = field
        file_dialog.target = folderTarget
        file_dialog.open(caption, field.text, "", false, true)
    }

    MessageBox { id: messageBox }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth

            ColumnLayout {
                width: scroller.availableWidth
                spacing: 14

                Item { implicitHeight: 2 }

                FormSection {
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.margin
                    Layout.rightMargin: Theme.margin
                    title: qsTr("协议")

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6

                        ComboBox {
                            id: engineCombo
                            objectName: "engineCombo"
                            Layout.fillWidth: true
                            enabled: !panel.connected
                            opacity: enabled ? 1 : Theme.disabledOpacity
                            model: panel.engine_names
                            displayText: panel.missing_engine !== "" ? panel.missing_engine
                                        : (count > 0 ? currentText : qsTr("无协议引擎"))
                            Accessible.name: qsTr("协议引擎")
                            ToolTip.visible: hovered && !popup.visible
                            ToolTip.delay: 600
                            ToolTip.text: panel.engine_tip(panel.protocal)
                            // Before the list opens, so it shows what the folder holds now.
                            onPressedChanged: {
                                if (pressed)
                                    panel.rescan_engines()
                            }
                            onActivated: panel.missing_engine = ""
                            onCurrentIndexChanged: {
                                if (!panel.scanning && currentIndex >= 0 && currentIndex < panel.engine_names.length)
                                    panel.loader.selectEngine(currentIndex)
                            }
                            delegate: ItemDelegate {
                                id: engineEntry
                                width: engineCombo.width
                                text: modelData
                                highlighted: engineCombo.highlightedIndex === index

                                // Beside the list, so the entries below stay readable.
                                ToolTip {
                                    x: engineEntry.width + 8
                                    y: 0
                                    width: Math.min(implicitWidth, 460)
                                    delay: 300
                                    visible: engineEntry.highlighted && engineCombo.popup.visible
                                    text: panel.engine_tip(modelData)
                                }
                            }
                        }
                        ToolIconButton {
                            icon_source: "qrc:/content/icons/help.svg"
                            tip: qsTr("协议说明")
                            onClicked: panel.show_engine_help()
                        }
                    }
                    // For an engine that decodes with a file of the user's, such as a script.
                    RowLayout {
                        Layout.fillWidth: true
                        visible: panel.loader.engine_takes_file
                        spacing: 6
                        enabled: !panel.connected
                        opacity: enabled ? 1 : Theme.disabledOpacity

                        TextField {
                            id: engineFile
                            objectName: "engineFile"
                            Layout.fillWidth: true
                            text: panel.loader.engine_file
                            selectByMouse: true
                            placeholderText: qsTr("解析脚本文件 (.js)")
                            Accessible.name: qsTr("解析脚本文件")
                            onEditingFinished: panel.loader.engine_file = text
                        }
                        ToolIconButton {
                            objectName: "engineFileButton"
                            icon_source: "qrc:/content/icons/folder.svg"
                            tip: qsTr("选择解析脚本")
                            onClicked: panel.choose_engine_file()
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: {
                            var info = panel.protocal ? panel.engine_info(panel.protocal) : null
                            return info ? info.format : ""
                        }
                        color: Theme.textDim
                        font.pixelSize: Theme.smallFontSize + 1
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        lineHeight: 1.15
                    }
                }

                FormSection {
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.margin
                    Layout.rightMargin: Theme.margin
                    title: qsTr("连接")

                    ComboBox {
                        id: kindCombo
                        objectName: "kindCombo"
                        Layout.fillWidth: true
                        enabled: !panel.connected
                        opacity: enabled ? 1 : Theme.disabledOpacity
                        currentIndex: 4
                        model: [qsTr("串口"), "UDP", qsTr("TCP客户端"), qsTr("TCP服务端"), qsTr("Demo数据")]
                        Accessible.name: qsTr("连接类型")
                        onActivated: panel.select_kind(index)
                    }

                    // Only the form of the chosen kind shows, and the card is as tall as it.
                    ColumnLayout {
                        id: forms
                        Layout.fillWidth: true
                        spacing: 0

                        // Serial port.
                        GridLayout {
                            id: serialForm
                            Layout.fillWidth: true
                            visible: panel.link_index === 0
                            columns: 2
                            columnSpacing: Theme.spacing
                            rowSpacing: 6

                            FieldLabel { text: qsTr("端口") }
                            ComboBox {
                                id: serialPort
                                objectName: "serialPort"
                                property var port_infos: []
                                Layout.fillWidth: true
                                enabled: !panel.connected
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
                                        panel.refresh_ports()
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
                                Layout.fillWidth: true
                                enabled: !panel.connected
                                opacity: enabled ? 1 : Theme.disabledOpacity
                                editable: true
                                currentIndex: 13
                                model: ["1200", "2400", "4800", "9600", "19200", "38400", "57600", "74800",
                                    "115200", "230400", "460800", "500000", "576000", "921600", "1000000",
                                    "1152000", "1500000", "2000000", "2500000", "3000000", "3500000", "4000000"]
                            }
                            FieldLabel { text: qsTr("数据位") }
                            ComboBox {
                                id: serialDataBits
                                Layout.fillWidth: true
                                enabled: !panel.connected
                                opacity: enabled ? 1 : Theme.disabledOpacity
                                model: ["8", "7", "6", "5"]
                            }
                            FieldLabel { text: qsTr("校验位") }
                            ComboBox {
                                id: serialParity
                                Layout.fillWidth: true
                                enabled: !panel.connected
                                opacity: enabled ? 1 : Theme.disabledOpacity
                                model: ["None", "Even", "Odd", "Space", "Mark"]
                            }
                            FieldLabel { text: qsTr("停止位") }
                            ComboBox {
                                id: serialStopBits
                                Layout.fillWidth: true
                                enabled: !panel.connected
                                opacity: enabled ? 1 : Theme.disabledOpacity
                                model: ["1", "1.5", "2"]
                            }
                            FieldLabel { text: qsTr("流控") }
                            ComboBox {
                                id: serialFlow
                                Layout.fillWidth: true
                                enabled: !panel.connected
                                opacity: enabled ? 1 : Theme.disabledOpacity
                                model: ["None", "Hard", "Soft"]
                            }
                            FieldLabel { text: qsTr("断线") }
                            CheckBox {
                                id: serialReconnect
                                objectName: "serialReconnect"
                                enabled: !panel.connected
                                opacity: enabled ? 1 : Theme.disabledOpacity
                                text: qsTr("自动重连")
                                ToolTip.visible: hovered
                                ToolTip.delay: 600
                                ToolTip.text: qsTr("设备消失后保持连接并不断重试打开")
                            }
                            FieldLabel { text: qsTr("控制线") }
                            RowLayout {
                                spacing: 6
                                ToggleChip {
                                    text: "DTR"
                                    tip: qsTr("数据终端就绪")
                                    checked: panel.link_index === 0 && panel.link !== null && panel.link.dtr === true
                                    onClicked: panel.link.dtr = !panel.link.dtr
                                }
                                ToggleChip {
                                    text: "RTS"
                                    tip: qsTr("请求发送")
                                    checked: panel.link_index === 0 && panel.link !== null && panel.link.rts === true
                                    onClicked: panel.link.rts = !panel.link.rts
                                }
                                ToggleChip {
                                    text: "Break"
                                    tip: qsTr("保持线路中断状态")
                                    checked: panel.link_index === 0 && panel.link !== null && panel.link.break_enabled === true
                                    onClicked: panel.link.break_enabled = !panel.link.break_enabled
                                }
                            }
                        }

                        // UDP.
                        GridLayout {
                            id: udpForm
                            Layout.fillWidth: true
                            visible: panel.link_index === 1
                            columns: 2
                            columnSpacing: Theme.spacing
                            rowSpacing: 6
                            enabled: !panel.connected
                            opacity: enabled ? 1 : Theme.disabledOpacity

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

                        // TCP client.
                        GridLayout {
                            id: clientForm
                            Layout.fillWidth: true
                            visible: panel.link_index === 2
                            columns: 2
                            columnSpacing: Theme.spacing
                            rowSpacing: 6
                            enabled: !panel.connected
                            opacity: enabled ? 1 : Theme.disabledOpacity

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

                        // TCP server.
                        GridLayout {
                            id: serverForm
                            Layout.fillWidth: true
                            visible: panel.link_index === 3
                            columns: 2
                            columnSpacing: Theme.spacing
                            rowSpacing: 6

                            FieldLabel { text: qsTr("监听端口") }
                            TextField {
                                id: serverPort
                                objectName: "serverPort"
                                Layout.fillWidth: true
                                enabled: !panel.connected
                                opacity: enabled ? 1 : Theme.disabledOpacity
                                text: "1347"
                                selectByMouse: true
                                validator: IntValidator { bottom: 0; top: 65535 }
                            }
                            FieldLabel { text: qsTr("当前客户端") }
                            ComboBox {
                                id: serverClient
                                objectName: "serverClient"
                                Layout.fillWidth: true
                                // While the kinds switch, the loader may still hold another link.
                                readonly property var server: panel.link_index === 3 && panel.link
                                                              && panel.link.clients_number !== undefined
                                                              ? panel.link : null
                                readonly property int link_client: server ? server.current_client_id : -1
                                model: LinkParams.clientNames(server ? server.clients_number : 0)
                                displayText: count > 0 ? currentText : qsTr("没有客户端")
                                ToolTip.visible: hovered && !popup.visible
                                ToolTip.delay: 600
                                ToolTip.text: qsTr("只接收和发送给这个客户端")
                                // The link decides the current client (it moves when an earlier one
                                // leaves); the box only shows it. A new model resets the box's own
                                // index, so it is set again after every change of either.
                                function show_link_client() {
                                    currentIndex = link_client < count ? link_client : -1
                                }
                                onLink_clientChanged: show_link_client()
                                onModelChanged: show_link_client()
                                onActivated: {
                                    server.current_client_id = index
                                    show_link_client()
                                }
                            }
                        }

                        // Demo data.
                        GridLayout {
                            id: demoForm
                            objectName: "demoForm"
                            Layout.fillWidth: true
                            visible: panel.link_index === 4
                            columns: 2
                            columnSpacing: Theme.spacing
                            rowSpacing: 6
                            enabled: !panel.connected
                            opacity: enabled ? 1 : Theme.disabledOpacity

                            FieldLabel { text: qsTr("数据格式") }
                            ComboBox {
                                id: demoFormat
                                objectName: "demoFormat"
                                Layout.fillWidth: true
                                model: LinkParams.demoFormats
                                ToolTip.visible: hovered
                                ToolTip.delay: 600
                                ToolTip.text: qsTr("选择同名协议引擎时自动切换")
                            }
                            FieldLabel {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 6
                                text: qsTr("数据源")
                            }
                            // One above the other: side by side they are wider than the
                            // panel in some languages.
                            ColumnLayout {
                                spacing: 0
                                RadioButton {
                                    id: demoWave
                                    text: qsTr("内置波形")
                                    checked: true
                                }
                                RadioButton {
                                    id: demoCsv
                                    text: qsTr("CSV 文件")
                                }
                            }
                            FieldLabel {
                                text: qsTr("发送周期")
                                visible: demoWave.checked
                            }
                            SpinBox {
                                id: demoPeriod
                                Layout.fillWidth: true
                                visible: demoWave.checked
                                from: 1
                                to: 100000
                                value: 15
                                editable: true
                                textFromValue: function (v) { return v + " ms" }
                                valueFromText: function (t) { return parseInt(t, 10) }
                            }
                            FieldLabel {
                                text: qsTr("CSV 文件夹")
                                visible: demoCsv.checked
                            }
                            RowLayout {
                                visible: demoCsv.checked
                                spacing: 4
                                TextField {
                                    id: demoCsvDir
                                    Layout.fillWidth: true
                                    // A long path scrolls inside the field instead of widening the form.
                                    Layout.preferredWidth: 40
                                    text: myapp.run_path() + "/demo/csv"
                                    selectByMouse: true
                                }
                                ToolIconButton {
                                    icon_source: "qrc:/content/icons/folder.svg"
                                    tip: qsTr("选择文件夹")
                                    onClicked: panel.choose_folder(demoCsvDir, qsTr("选择 CSV 文件夹"))
                                }
                            }
                            FieldLabel {
                                text: qsTr("CSV 周期")
                                visible: demoCsv.checked
                            }
                            SpinBox {
                                id: demoCsvPeriod
                                Layout.fillWidth: true
                                visible: demoCsv.checked
                                from: 1
                                to: 100000
                                value: 15
                                editable: true
                                textFromValue: function (v) { return v + " ms" }
                                valueFromText: function (t) { return parseInt(t, 10) }
                            }
                            Item { implicitWidth: 1 }
                            CheckBox {
                                id: demoPictures
                                objectName: "demoPictures"
                                text: qsTr("同时发送图片")
                            }
                            FieldLabel {
                                text: qsTr("图片文件夹")
                                visible: demoPictures.checked
                            }
                            RowLayout {
                                visible: demoPictures.checked
                                spacing: 4
                                TextField {
                                    id: demoPictureDir
                                    Layout.fillWidth: true
                                    // A long path scrolls inside the field instead of widening the form.
                                    Layout.preferredWidth: 40
                                    text: myapp.run_path() + "/demo/pictures"
                                    selectByMouse: true
                                }
                                ToolIconButton {
                                    icon_source: "qrc:/content/icons/folder.svg"
                                    tip: qsTr("选择文件夹")
                                    onClicked: panel.choose_folder(demoPictureDir, qsTr("选择图片文件夹"))
                                }
                            }
                            FieldLabel {
                                text: qsTr("图片周期")
                                visible: demoPictures.checked
                            }
                            SpinBox {
                                id: demoPicturePeriod
                                Layout.fillWidth: true
                                visible: demoPictures.checked
                                from: 1
                                to: 100000
                                value: 15
                                editable: true
                                textFromValue: function (v) { return v + " ms" }
                                valueFromText: function (t) { return parseInt(t, 10) }
                            }
                        }
                    }
                }

            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }

        // Opening and closing, always in reach at the bottom of the panel.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.margin
            spacing: Theme.spacing

            Rectangle {
                width: 8
                height: 8
                radius: 4
                color: panel.reconnecting ? Theme.warn : panel.connected ? Theme.ok : Theme.textDim
            }
            Label {
                objectName: "linkState"
                Layout.fillWidth: true
                text: (panel.reconnecting ? qsTr("重连中…") + " · "
                                          : panel.connected ? qsTr("已连接") + " · " : "") + panel.link_type
                color: panel.reconnecting ? Theme.warn : panel.connected ? Theme.text : Theme.textDim
                elide: Text.ElideRight
            }
            ActionButton {
                id: openButton
                objectName: "openButton"
                text: panel.connected ? qsTr("关闭连接") : qsTr("打开连接")
                danger: panel.connected
                icon.source: "qrc:/content/icons/power.svg"
                tip: panel.connected ? qsTr("关闭当前连接") : qsTr("按当前设置打开连接")
                onClicked: panel.open_or_close()

                SequentialAnimation {
                    id: hintAnimation
                    loops: 3
                    NumberAnimation { target: openButton; property: "scale"; to: 1.12; duration: 140 }
                    NumberAnimation { target: openButton; property: "scale"; to: 1.0; duration: 140 }
                }
            }
        }
    }
}
