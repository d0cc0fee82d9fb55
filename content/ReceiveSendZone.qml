import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.FileIO 1.0
import MyModules 1.0
import "logic/sendbox.js" as SendBox
import "logic/sendhistory.js" as SendHistory

// The console with its display switches, and the send box: text, hexadecimal data or
// a file, sent once or repeatedly, with a history of what was sent.
Rectangle {
    id: zone

    // The widget host; sends go through it as a widget's would.
    property var host: null
    // Picks the file to send; the window's shared dialog.
    property var file_dialog: null

    property bool hex_on: true
    property bool send_hex_on: false
    property bool send_file: false
    property string cmd_hex: ""
    property string send_file_path: ""
    property bool loop_on: false
    property int loop_ms: 1000
    property int loop_count: -1
    property bool enter_to_send: false
    property bool auto_clear: false
    property int send_record_max_count: 30
    property int append_index: 1
    // Added to every send before the append text; see ChecksumPicker.
    property string checksum: "none"
    property bool checksum_be: false
    property var send_records: []

    property bool show_echo: true
    property bool show_wave_packets: true
    property bool show_image_packets: false
    property bool show_tx: true
    property bool show_time: false

    readonly property var text_buffer: datahub_global.text_buffer
    readonly property var out_buffer: datahub_global.out_buffer
    readonly property string encoder: text_buffer.encoder
    readonly property string newline_symbol: myapp.newLineSymbol()
    readonly property string append_text: SendBox.appendText(append_index)
    readonly property bool box_repeating: out_buffer.repeating && out_buffer.repeat_cmd_position.length === 0
    readonly property bool sending_file: out_buffer.is_sending_file
    readonly property string button_state: SendBox.buttonState(send_file, loop_on, box_repeating, sending_file)
    readonly property alias console_view: consoleView
    readonly property alias send_box: box
    readonly property alias message_box: messageBox
    readonly property alias completions_popup: completions
    readonly property alias encoder_menu: encoderMenu

    property bool updating_box: false
    // Shown under the box after a send was refused; cleared once the text is fixed.
    property string send_problem: ""
    property int append_before_language_change: 1

    // The box shows cmd_hex in the current mode: the file path, hexadecimal text or text.
    function show_box() {
        updating_box = true
        if (send_file)
            box.text = send_file_path
        else if (send_hex_on)
            box.text = cmd_hex
        else
            box.text = box.activeFocus ? SendBox.editingText(myapp.hexToString(cmd_hex, encoder), newline_symbol)
                                       : myapp.hexToString(cmd_hex, encoder)
        updating_box = false
    }

    function box_changed() {
        if (updating_box)
            return
        if (send_file)
            send_file_path = box.text
        else if (send_hex_on)
            cmd_hex = box.text
        else
            cmd_hex = myapp.stringToHex(box.text, encoder)
        if (send_problem !== "")
            send_problem = problem_of(box.text)
        offer_completions()
    }

    // The typed text is what the person means; a new encoding only changes the bytes
    // it becomes, so the box keeps its text and cmd_hex follows.
    function encoder_changed() {
        if (!send_file && !send_hex_on)
            cmd_hex = myapp.stringToHex(box.text, encoder)
        if (send_problem !== "")
            send_problem = problem_of(box.text)
    }

    function set_mode(hex, file) {
        send_hex_on = hex
        send_file = file
        send_problem = ""
        show_box()
    }

    // Why the box's text cannot be sent as it is, or "".
    function problem_of(text) {
        if (send_file)
            return ""
        if (send_hex_on) {
            var bad = SendBox.hexProblem(text)
            if (!bad)
                return ""
            return bad.kind === "digit" ? qsTr("不是十六进制数字：") + bad.detail
                                        : qsTr("每个字节要两位十六进制数字：") + bad.detail
        }
        var missing = myapp.unencodable(text, encoder)
        return missing === "" ? "" : qsTr("%1 编码无法表示：").arg(encoder) + missing
    }

    function record(content) {
        send_records = SendHistory.add(send_records, SendHistory.entryFor(content, send_hex_on),
                                       send_record_max_count)
    }

    function send() {
        if (out_buffer.repeating) {
            out_buffer.repeating = false
            return
        }
        if (send_file) {
            if (!host.check_connected())
                return
            if (out_buffer.is_sending_file) {
                out_buffer.is_sending_file = false
                return
            }
            if (send_file_path === "")
                messageBox.show(qsTr("文件路径不能为空哦。"))
            else if (!fileIO.exist(send_file_path))
                messageBox.show(qsTr("检测到要发送的文件不存在。"))
            else
                out_buffer.appendFile(send_file_path)
            return
        }
        // The button reads "stop" while a file goes out; it stops from any mode.
        if (out_buffer.is_sending_file) {
            out_buffer.is_sending_file = false
            return
        }
        if (box.text === "")
            return
        // Refused before it reaches the history, so a bad entry is not offered again.
        send_problem = problem_of(box.text)
        if (send_problem !== "")
            return
        var append_hex = myapp.stringToHex(append_text, encoder)
        var content = send_hex_on ? SendBox.composeHex(box.text, append_hex)
                                  : SendBox.composeText(box.text, newline_symbol, append_text)
        record(content)
        if (!host.check_connected())
            return
        if (loop_on) {
            out_buffer.appendRepeatCmd(SendBox.repeatCommand(cmd_hex, append_hex, checksum, checksum_be, loop_ms,
                                                             loop_count), [])
            return
        }
        var check = { checksum: checksum, checksum_be: checksum_be, tail: send_hex_on ? append_hex : append_text }
        if (send_hex_on)
            host.send_hex(box.text, null, check)
        else
            host.send_string(SendBox.composeText(box.text, newline_symbol, ""), null, check)
        if (auto_clear)
            box.text = ""
    }

    function typed_comparable() {
        return SendHistory.comparable(box.text, send_hex_on, newline_symbol)
    }

    function offer_completions() {
        if (send_file || !box.activeFocus) {
            completions.close()
            return
        }
        var found = SendHistory.completions(send_records, typed_comparable(), send_hex_on, append_text,
                                            myapp.stringToHex(append_text, encoder))
        completions.entries = found
        if (found.length > 0)
            completions.open()
        else
            completions.close()
    }

    function choose_record(entry) {
        var text = SendHistory.typedPart(entry, append_text, myapp.stringToHex(append_text, encoder))
        send_hex_on = entry.hex_on
        send_file = false
        updating_box = true
        box.text = entry.hex_on ? text : text.replace(/\\n/g, "\n")
        updating_box = false
        cmd_hex = entry.hex_on ? text : myapp.stringToHex(text, encoder)
        if (!box.activeFocus)
            show_box()
        completions.close()
        historyMenu.close()
    }

    function get_ctx() {
        return {
            hex_on: hex_on, send_hex_on: send_hex_on, send_file: send_file, cmd_hex: cmd_hex,
            send_file_path: send_file_path, loop_on: loop_on, loop_ms: loop_ms, loop_count: loop_count,
            enter_to_send: enter_to_send, auto_clear: auto_clear, send_record_max_count: send_record_max_count,
            append_index: append_index, checksum: checksum, checksum_be: checksum_be,
            send_records: send_records, show_echo: show_echo,
            show_wave_packets: show_wave_packets, show_image_packets: show_image_packets, show_tx: show_tx,
            show_time: show_time, encoders: encoderMenu.entries(), encoder: encoder,
            log: logPopup.get_ctx(), search: searchBar.get_ctx()
        }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        var flags = ["hex_on", "send_hex_on", "send_file", "loop_on", "enter_to_send", "auto_clear", "show_echo",
                     "show_wave_packets", "show_image_packets", "show_tx", "show_time"]
        for (var i = 0; i < flags.length; ++i) {
            if (typeof ctx[flags[i]] === "boolean")
                zone[flags[i]] = ctx[flags[i]]
        }
        // The encoding first: choosing it re-encodes the box, which must not overwrite
        // the saved contents.
        if (Array.isArray(ctx.encoders))
            encoderMenu.set_entries(ctx.encoders)
        if (typeof ctx.encoder === "string")
            encoderMenu.choose(ctx.encoder)
        if (typeof ctx.cmd_hex === "string")
            cmd_hex = ctx.cmd_hex
        if (typeof ctx.send_file_path === "string")
            send_file_path = ctx.send_file_path
        if (typeof ctx.loop_ms === "number")
            loop_ms = Math.max(1, ctx.loop_ms)
        if (typeof ctx.loop_count === "number")
            loop_count = Math.max(-1, ctx.loop_count)
        if (typeof ctx.send_record_max_count === "number")
            send_record_max_count = Math.max(1, ctx.send_record_max_count)
        if (typeof ctx.append_index === "number" && ctx.append_index >= 0 && ctx.append_index < 5)
            append_index = ctx.append_index
        if (typeof ctx.checksum === "string")
            checksum = ctx.checksum
        if (typeof ctx.checksum_be === "boolean")
            checksum_be = ctx.checksum_be
        if (Array.isArray(ctx.send_records))
            send_records = ctx.send_records.filter(function (e) {
                return e && typeof e.cmd === "string" && typeof e.hex_on === "boolean"
            }).slice(-send_record_max_count)
        logPopup.set_ctx(ctx.log)
        searchBar.set_ctx(ctx.search)
        show_box()
    }

    color: Theme.panel

    Binding { target: zone.text_buffer; property: "if_show_hex"; value: zone.hex_on }
    Binding { target: zone.text_buffer; property: "if_show_echo"; value: zone.show_echo }
    Binding { target: zone.text_buffer; property: "if_show_tx"; value: zone.show_tx }
    Binding { target: zone.text_buffer; property: "if_show_time"; value: zone.show_time }
    Binding { target: datahub_global; property: "is_hide_wave_text"; value: !zone.show_wave_packets }
    Binding { target: datahub_global; property: "is_hide_image_text"; value: !zone.show_image_packets }
    Binding { target: zone.text_buffer; property: "ansi_time"; value: Theme.ansiTime }
    Binding { target: zone.text_buffer; property: "ansi_rx"; value: Theme.ansiRx }
    Binding { target: zone.text_buffer; property: "ansi_tx"; value: Theme.ansiTx }
    Binding { target: zone.text_buffer; property: "ansi_err"; value: Theme.ansiErr }

    onEncoderChanged: encoder_changed()
    onSend_record_max_countChanged: {
        if (send_records.length > send_record_max_count)
            send_records = send_records.slice(-send_record_max_count)
    }

    Connections {
        target: zone.out_buffer
        function onIs_sending_fileChanged() {
            if (!zone.out_buffer.is_sending_file && zone.out_buffer.sending_progress !== 0)
                progressReset.restart()
        }
    }
    // The finished bar stays a moment before it empties for the next file.
    Timer {
        id: progressReset
        interval: 800
        onTriggered: {
            if (!zone.out_buffer.is_sending_file)
                zone.out_buffer.sending_progress = 0
        }
    }

    Connections {
        target: dyntranslator
        function onLanguage_index_start_change() {
            zone.append_before_language_change = zone.append_index
        }
        function onLanguage_index_changed() {
            appendCombo.currentIndex = zone.append_before_language_change
        }
    }

    Shortcut {
        sequence: "Alt+S"
        onActivated: zone.send()
    }
    Shortcut {
        sequence: StandardKey.Find
        onActivated: searchBar.open()
    }

    FileIO { id: fileIO }
    MessageBox { id: messageBox }

    QtObject {
        id: fileTarget
        function file_selected(url, name) {
            zone.send_file_path = url
            zone.show_box()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Console header: what is shown and how.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 36
            color: Theme.panelAlt

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 6
                spacing: 6

                Text {
                    text: qsTr("接收区")
                    color: Theme.textDim
                    font.pixelSize: Theme.smallFontSize
                    font.bold: true
                    font.letterSpacing: 0.6
                }
                Item { implicitWidth: 6 }
                ToggleChip {
                    text: qsTr("显示接收数据")
                    checked: zone.show_echo
                    onToggled: zone.show_echo = checked
                }
                ToggleChip {
                    visible: zone.show_echo
                    text: qsTr("采样数据包")
                    tip: qsTr("显示解析为通道数据的数据包")
                    checked: zone.show_wave_packets
                    onToggled: zone.show_wave_packets = checked
                }
                ToggleChip {
                    visible: zone.show_echo
                    text: qsTr("图片数据包")
                    tip: qsTr("显示图片数据包的摘要")
                    checked: zone.show_image_packets
                    onToggled: zone.show_image_packets = checked
                }
                ToggleChip {
                    objectName: "consoleSentChip"
                    text: qsTr("显示已发送数据")
                    checked: zone.show_tx
                    onToggled: zone.show_tx = checked
                }
                Item { Layout.fillWidth: true }
                ToolIconButton {
                    objectName: "consoleSearchButton"
                    icon_source: "qrc:/content/icons/search.svg"
                    tip: qsTr("查找 (Ctrl+F)")
                    onClicked: searchBar.open()
                }
                ToolIconButton {
                    icon_source: "qrc:/content/icons/clock.svg"
                    tip: qsTr("时间戳")
                    checkable: true
                    checked: zone.show_time
                    onToggled: zone.show_time = checked
                }
                ToggleChip {
                    objectName: "consoleHexChip"
                    text: "HEX"
                    tip: qsTr("以十六进制显示收发数据")
                    checked: zone.hex_on
                    onToggled: zone.hex_on = checked
                }
                AbstractButton {
                    id: encoderButton
                    objectName: "encoderButton"
                    implicitHeight: 26
                    implicitWidth: encoderRow.implicitWidth + 16
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: qsTr("显示和发送使用的文本编码")
                    ToolTip.visible: (hovered || visualFocus) && !encoderMenu.visible
                    ToolTip.delay: 500
                    ToolTip.text: qsTr("显示和发送使用的文本编码")
                    onClicked: encoderMenu.open()
                    background: Rectangle {
                        radius: Theme.radius
                        color: encoderButton.pressed ? Theme.pressed : (encoderButton.hovered ? Theme.hover : "transparent")
                        border.color: encoderButton.visualFocus ? Theme.accent : "transparent"
                    }
                    contentItem: Item {
                        RowLayout {
                            id: encoderRow
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                text: zone.encoder
                                color: Theme.text
                                font.pixelSize: Theme.fontSize
                            }
                            TintedIcon {
                                width: 10
                                height: 10
                                source: "qrc:/content/icons/chevron_down.svg"
                                color: Theme.textDim
                            }
                        }
                    }

                    EncoderMenu {
                        id: encoderMenu
                        y: parent.height + 4
                        x: parent.width - width
                    }
                }
                ToolIconButton {
                    id: consoleSettingsButton
                    icon_source: "qrc:/content/icons/settings.svg"
                    tip: qsTr("接收区设置")
                    onClicked: consoleSettings.open()

                    Popup {
                        id: consoleSettings
                        y: parent.height + 4
                        x: parent.width - width
                        padding: 12
                        background: Rectangle {
                            color: Theme.panel
                            border.color: Theme.border
                            radius: Theme.radius
                        }
                        contentItem: GridLayout {
                            columns: 2
                            columnSpacing: 10
                            rowSpacing: 8

                            FieldLabel { text: qsTr("超时时间(ms):") }
                            SpinBox {
                                from: 0
                                to: 100000
                                editable: true
                                value: datahub_global.timeout_ms
                                onValueModified: datahub_global.timeout_ms = Math.max(0, value)
                                ToolTip.visible: hovered
                                ToolTip.delay: 600
                                ToolTip.text: qsTr("间隔小于此时间的数据合并处理和显示")
                            }
                            FieldLabel { text: qsTr("文本缓存页数:") }
                            SpinBox {
                                from: 2
                                to: 10000
                                editable: true
                                value: zone.text_buffer.list_size
                                onValueModified: zone.text_buffer.list_size = value
                            }
                            Button {
                                Layout.columnSpan: 2
                                Layout.fillWidth: true
                                text: qsTr("清空接收框")
                                onClicked: {
                                    consoleView.clear()
                                    consoleSettings.close()
                                }
                            }
                        }
                    }
                }
                ToolIconButton {
                    objectName: "logButton"
                    icon_source: "qrc:/content/icons/record.svg"
                    tip: logPopup.logger.running ? qsTr("正在记录到文件") : qsTr("记录到文件")
                    iconColor: logPopup.logger.running ? Theme.danger : Theme.text
                    onClicked: logPopup.open()

                    ConsoleLogPopup {
                        id: logPopup
                        y: parent.height + 4
                        x: parent.width - width
                        file_dialog: zone.file_dialog
                        console_view: consoleView
                        encoder: zone.encoder
                    }
                }
                ToolIconButton {
                    icon_source: "qrc:/content/icons/clear.svg"
                    tip: qsTr("清空接收框")
                    onClicked: consoleView.clear()
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.border
            }
        }

        ConsoleSearchBar {
            id: searchBar
            Layout.fillWidth: true
            console_view: consoleView
        }
        ConsoleView {
            id: consoleView
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }

        // Send options.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.topMargin: 6
            spacing: 6

            ButtonGroup { id: modeGroup }
            ToggleChip {
                text: qsTr("文本")
                ButtonGroup.group: modeGroup
                tip: qsTr("按当前编码发送文本")
                checked: !zone.send_hex_on && !zone.send_file
                onClicked: zone.set_mode(false, false)
            }
            ToggleChip {
                objectName: "sendHexChip"
                text: "HEX"
                ButtonGroup.group: modeGroup
                tip: qsTr("发送十六进制数据，例如 AA 55 01")
                checked: zone.send_hex_on && !zone.send_file
                onClicked: zone.set_mode(true, false)
            }
            ToggleChip {
                text: qsTr("文件")
                ButtonGroup.group: modeGroup
                tip: qsTr("发送一个文件的全部内容")
                checked: zone.send_file
                onClicked: zone.set_mode(zone.send_hex_on, true)
            }
            Rectangle {
                implicitWidth: 1
                implicitHeight: 18
                color: Theme.border
            }
            FieldLabel {
                text: qsTr("追加")
                visible: !zone.send_file
            }
            ComboBox {
                id: appendCombo
                visible: !zone.send_file
                implicitWidth: 96
                implicitHeight: 26
                model: [qsTr("无追加"), "\\n", "\\r", "\\n\\r", "\\r\\n"]
                currentIndex: zone.append_index
                onActivated: zone.append_index = index
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("每次发送时追加在末尾")
            }
            ChecksumPicker {
                objectName: "sendChecksum"
                visible: !zone.send_file
                checksum: zone.checksum
                big_endian: zone.checksum_be
                onChosen: function (name, big_endian) {
                    zone.checksum = name
                    zone.checksum_be = big_endian
                }
            }
            CheckBox {
                id: loopCheck
                visible: !zone.send_file
                text: qsTr("连续")
                checked: zone.loop_on
                onToggled: zone.loop_on = checked
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("按周期重复发送")
            }
            SpinBox {
                visible: !zone.send_file
                enabled: zone.loop_on
                implicitWidth: 110
                implicitHeight: 26
                from: 1
                to: 3600000
                editable: true
                value: zone.loop_ms
                textFromValue: function (v) { return v + " ms" }
                valueFromText: function (t) { return parseInt(t, 10) }
                onValueModified: zone.loop_ms = value
                opacity: enabled ? 1 : 0.45
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("发送周期")
            }
            SpinBox {
                visible: !zone.send_file
                enabled: zone.loop_on
                implicitWidth: 96
                implicitHeight: 26
                from: -1
                to: 1000000
                editable: true
                value: zone.loop_count
                textFromValue: function (v) { return v < 0 ? "\u221e" : v + qsTr(" 次") }
                valueFromText: function (t) { var n = parseInt(t, 10); return isNaN(n) ? -1 : n }
                onValueModified: zone.loop_count = value
                opacity: enabled ? 1 : 0.45
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("发送次数，∞ 表示不停止")
            }
            Item { Layout.fillWidth: true }
            ToolIconButton {
                objectName: "historyButton"
                icon_source: "qrc:/content/icons/history.svg"
                tip: qsTr("发送历史")
                enabled: zone.send_records.length > 0
                onClicked: historyMenu.open()

                Menu {
                    id: historyMenu
                    objectName: "historyMenu"
                    y: -height - 4
                    width: 360
                    Instantiator {
                        model: zone.send_records.slice().reverse()
                        delegate: MenuItem {
                            text: (modelData.hex_on ? "HEX  " : "") + modelData.cmd
                            font.family: myapp.mono_font
                            onTriggered: zone.choose_record(modelData)
                        }
                        onObjectAdded: historyMenu.insertItem(index, object)
                        onObjectRemoved: historyMenu.removeItem(object)
                    }
                    onClosed: box.forceActiveFocus()
                }
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/more.svg"
                tip: qsTr("发送选项")
                onClicked: sendOptions.open()

                Popup {
                    id: sendOptions
                    y: -height - 4
                    x: parent.width - width
                    padding: 12
                    background: Rectangle {
                        color: Theme.panel
                        border.color: Theme.border
                        radius: Theme.radius
                    }
                    contentItem: ColumnLayout {
                        spacing: 6
                        CheckBox {
                            text: qsTr("回车发送（Ctrl+回车换行）")
                            checked: zone.enter_to_send
                            onToggled: zone.enter_to_send = checked
                        }
                        CheckBox {
                            text: qsTr("发送后清空输入框")
                            checked: zone.auto_clear
                            onToggled: zone.auto_clear = checked
                        }
                        RowLayout {
                            spacing: 8
                            FieldLabel { text: qsTr("历史记录条数") }
                            SpinBox {
                                from: 1
                                to: 1000
                                editable: true
                                value: zone.send_record_max_count
                                onValueModified: zone.send_record_max_count = value
                            }
                        }
                        Button {
                            Layout.fillWidth: true
                            text: qsTr("清空发送历史")
                            enabled: zone.send_records.length > 0
                            onClicked: zone.send_records = []
                        }
                    }
                }
            }
        }

        // The box and the send button.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.margin
            Layout.topMargin: 6
            Layout.bottomMargin: zone.send_problem !== "" ? 2 : Theme.margin
            spacing: Theme.spacing

            ScrollView {
                id: boxScroll
                Layout.fillWidth: true
                Layout.preferredHeight: 58
                visible: !zone.send_file
                background: Rectangle {
                    color: Theme.field
                    radius: Theme.radius
                    border.color: box.activeFocus ? Theme.accent : Theme.border
                }

                TextArea {
                    id: box
                    objectName: "sendBox"
                    wrapMode: TextEdit.WrapAnywhere
                    selectByMouse: true
                    font.family: myapp.mono_font
                    font.pixelSize: Theme.fontSize
                    color: Theme.text
                    selectionColor: Theme.selection
                    background: null
                    placeholderText: zone.send_hex_on ? qsTr("十六进制数据，例如 AA 55 01 02")
                                                      : qsTr("要发送的文本；") + (zone.enter_to_send
                                                          ? qsTr("回车发送") : qsTr("Ctrl+回车发送"))
                    Accessible.name: qsTr("发送框")
                    onTextChanged: zone.box_changed()
                    onActiveFocusChanged: {
                        if (zone.send_file || zone.send_hex_on)
                            return
                        zone.updating_box = true
                        text = activeFocus ? SendBox.editingText(text, zone.newline_symbol)
                                           : SendBox.displayText(text, zone.newline_symbol)
                        zone.updating_box = false
                        if (!activeFocus)
                            completions.close()
                    }
                    Keys.onPressed: {
                        if (completions.visible && (event.key === Qt.Key_Down || event.key === Qt.Key_Up)) {
                            completions.move(event.key === Qt.Key_Down ? 1 : -1)
                            event.accepted = true
                            return
                        }
                        if (event.key === Qt.Key_Escape && completions.visible) {
                            completions.close()
                            event.accepted = true
                            return
                        }
                        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                            return
                        var ctrl = (event.modifiers & Qt.ControlModifier) !== 0
                        if (completions.visible && completions.current >= 0 && !ctrl) {
                            zone.choose_record(zone.send_records[completions.entries[completions.current].index])
                            event.accepted = true
                            return
                        }
                        if (ctrl === !zone.enter_to_send) {
                            zone.send()
                            event.accepted = true
                        } else if (ctrl) {
                            insert(cursorPosition, "\n")
                            event.accepted = true
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 58
                visible: zone.send_file
                spacing: 4

                TextField {
                    id: pathField
                    Layout.fillWidth: true
                    text: zone.send_file_path
                    selectByMouse: true
                    placeholderText: qsTr("要发送的文件")
                    onTextEdited: zone.send_file_path = text
                }
                ToolIconButton {
                    icon_source: "qrc:/content/icons/open.svg"
                    tip: qsTr("选择文件")
                    enabled: zone.file_dialog !== null
                    onClicked: {
                        zone.file_dialog.target = fileTarget
                        zone.file_dialog.open(qsTr("选择要发送的文件"), zone.send_file_path, "", false, false)
                    }
                }
            }

            ActionButton {
                id: sendButton
                objectName: "sendButton"
                // Wide enough for the longest of its labels in any language.
                Layout.preferredWidth: Math.max(124, implicitWidth)
                Layout.preferredHeight: 58
                danger: zone.button_state === "stop"
                text: zone.button_state === "stop" ? qsTr("终止")
                      : (zone.button_state === "repeat" ? qsTr("连续发送") : qsTr("发送")) + "(S)"
                icon.source: zone.button_state === "stop" ? "qrc:/content/icons/stop.svg"
                                                          : "qrc:/content/icons/send.svg"
                tip: zone.button_state === "stop" ? qsTr("停止发送") : qsTr("发送 (Alt+S)")
                onClicked: zone.send()

                // Sent/total bytes of a file, or done/total repetitions.
                Label {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 5
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: zone.button_state === "stop"
                    font.pixelSize: Theme.smallFontSize
                    color: Theme.text
                    text: {
                        var cmd = zone.out_buffer.repeatCmd
                        return SendBox.progressText(zone.sending_file, zone.out_buffer.file_sent_size,
                                                    zone.out_buffer.file_size, cmd ? cmd.loop_current_count : 0,
                                                    cmd ? cmd.loop_count : 0)
                    }
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 1
                    height: 3
                    radius: 1
                    color: Theme.accent
                    visible: zone.sending_file || zone.out_buffer.sending_progress > 0
                    width: (parent.width - 2) * zone.out_buffer.sending_progress / 100
                }
            }
        }

        Label {
            id: problemLabel
            objectName: "sendProblem"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.margin
            Layout.rightMargin: Theme.margin
            Layout.bottomMargin: 6
            visible: zone.send_problem !== ""
            text: zone.send_problem
            color: Theme.danger
            elide: Text.ElideRight
            font.pixelSize: Theme.smallFontSize + 1
        }
    }

    // Earlier entries that continue what is being typed, just above the box.
    Popup {
        id: completions

        property var entries: []
        property int current: -1

        function move(step) {
            current = Math.max(-1, Math.min(entries.length - 1, current + step))
        }

        onEntriesChanged: current = -1
        parent: boxScroll
        y: -height - 4
        width: boxScroll.width
        padding: 4
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle {
            color: Theme.panel
            border.color: Theme.border
            radius: Theme.radius
        }
        contentItem: ListView {
            implicitHeight: Math.min(contentHeight, 160)
            clip: true
            model: completions.entries
            delegate: ItemDelegate {
                width: ListView.view.width
                height: 26
                highlighted: index === completions.current
                text: modelData.text
                font.family: myapp.mono_font
                onClicked: zone.choose_record(zone.send_records[modelData.index])
            }
        }
    }
}
