import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "logic/linkparams.js" as LinkParams

// The protocol engine and the one link: its kind, its parameters, opening and closing.
// Each kind's inputs and link are a form of their own (links/); the panel keeps a
// parameter set per kind, so switching kinds loses nothing.
Item {
    id: panel

    // Picks the engine's file and the demo link's folders; the window's shared dialog.
    property var file_dialog: null

    // The link is open, or it dropped and is being opened again: either way it stays
    // "open" for the user until they close it.
    readonly property bool connected: link_connected || reconnecting
    property bool link_connected: false
    // The user opened the link and has not closed it since.
    property bool want_open: false
    property bool reconnecting: false
    property int reconnect_attempt: 0
    readonly property bool reconnect_enabled: form !== null && form.reconnect
    property string protocal: engineCombo.currentIndex >= 0 ? engineCombo.currentText : ""
    readonly property string link_type: kindCombo.currentText
    // The kind's place in the kind list (LinkParams.kinds).
    property int link_index: LinkParams.firstKind
    readonly property var form: formLoader.item
    readonly property var link: form ? form.link : null

    // The parameter set of every kind, by the kind's key.
    property var parameter_sets: LinkParams.freshParameterSets()

    // Engine names from the last scan, and a saved engine that is not among them.
    property var engine_names: []
    property string missing_engine: ""
    property int kind_before_language_change: LinkParams.firstKind
    property var parameters_before_language_change: null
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
        if (LinkParams.kinds[link_index].reopen)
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

    // The current form's inputs into the parameter set of its kind.
    function save_parameters() {
        if (form)
            parameter_sets[LinkParams.kinds[link_index].key] = form.parameters()
    }

    // The current form's inputs from the parameter set of its kind.
    function fill_inputs() {
        if (form)
            form.fill(parameter_sets[LinkParams.kinds[link_index].key])
    }

    function select_kind(index) {
        if (LinkParams.validKind(index) < 0 || index === link_index || connected)
            return
        save_parameters()
        link_index = index
        kindCombo.currentIndex = index
    }

    function get_ctx() {
        save_parameters()
        var ctx = {
            protocol_combo: protocal,
            engine_file: loader.engine_file,
            link_type_combo: link_index
        }
        LinkParams.kinds.forEach(function (kind) {
            ctx[kind.key] = parameter_sets[kind.key]
        })
        return ctx
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        select_engine_by_text(ctx.protocol_combo)
        if (typeof ctx.engine_file === "string")
            loader.engine_file = ctx.engine_file
        if (LinkParams.validKind(ctx.link_type_combo) >= 0)
            select_kind(ctx.link_type_combo)
        parameter_sets = LinkParams.loadedParameterSets(parameter_sets, ctx)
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

    // A fresh configuration starts with the text engine, which decodes what the demo
    // link sends by default; a saved choice replaces it, also one restored before now.
    Component.onCompleted: {
        if (engine_names.length === 0)
            select_engine_by_text("DureRidiv")
    }

    Connections {
        target: dyntranslator
        // After a switch the editable boxes go back to their list entry, dropping what
        // was typed (a baud rate of the device's own); that happens after this signal,
        // so the form is refilled once the switch has settled.
        function onLanguage_index_start_change() {
            panel.kind_before_language_change = panel.link_index
            panel.parameters_before_language_change = panel.form ? panel.form.parameters() : null
        }
        function onLanguage_index_changed() {
            kindCombo.currentIndex = panel.kind_before_language_change
            Qt.callLater(function () {
                if (panel.form && panel.parameters_before_language_change)
                    panel.form.fill(panel.parameters_before_language_change)
            })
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
                        currentIndex: LinkParams.firstKind
                        model: LinkParams.kinds.map(function (kind) { return qsTranslate("LinkPanel", kind.name) })
                        Accessible.name: qsTr("连接类型")
                        onActivated: panel.select_kind(index)
                    }

                    // The chosen kind's form; the card is as tall as it.
                    Loader {
                        id: formLoader
                        Layout.fillWidth: true
                        source: Qt.resolvedUrl(LinkParams.kinds[panel.link_index].form)
                        onLoaded: {
                            item.connected = Qt.binding(function () { return panel.connected })
                            item.engine = Qt.binding(function () { return panel.protocal })
                            item.file_dialog = Qt.binding(function () { return panel.file_dialog })
                            panel.link_connected = item.link.connected
                            panel.fill_inputs()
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
