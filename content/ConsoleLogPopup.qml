import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// Logging the console's traffic to a file, and saving what the console shows: the
// settings, which the configuration keeps, and the start/stop control. The file is
// written on the logger's own thread; a failure stops it with an alert.
Popup {
    id: popup
    objectName: "logPopup"

    // The window's shared file dialog; null leaves only the typed path.
    property var file_dialog: null
    // The console whose shown text "save" writes.
    property var console_view: null
    // Follows the console's encoding, which text lines are decoded with.
    property string encoder: "UTF-8"

    readonly property var logger: datahub_global.console_logger

    function get_ctx() {
        return {
            file: logger.file, raw: logger.raw, log_sent: logger.log_sent,
            limit_kb: logger.limit_kb, keep_files: logger.keep_files
        }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        if (typeof ctx.file === "string")
            logger.file = ctx.file
        if (typeof ctx.raw === "boolean")
            logger.raw = ctx.raw
        if (typeof ctx.log_sent === "boolean")
            logger.log_sent = ctx.log_sent
        if (typeof ctx.limit_kb === "number")
            logger.limit_kb = ctx.limit_kb
        if (typeof ctx.keep_files === "number")
            logger.keep_files = ctx.keep_files
    }

    function start_or_stop() {
        if (logger.running)
            logger.stop()
        else
            logger.start()
    }

    function save_console(path) {
        if (logger.saveText(path, console_view.plain_text()))
            close()
    }

    padding: 12
    background: Rectangle {
        color: Theme.panel
        border.color: Theme.border
        radius: Theme.radius
    }

    Binding { target: popup.logger; property: "encoder"; value: popup.encoder }

    Connections {
        target: popup.logger
        function onFailed(message) {
            alertBox.show(message)
        }
    }

    MessageBox { id: alertBox }

    QtObject {
        id: logTarget
        function file_selected(url, name) {
            popup.logger.file = url
        }
    }
    QtObject {
        id: saveTarget
        function file_selected(url, name) {
            popup.save_console(url)
        }
    }

    contentItem: GridLayout {
        columns: 2
        columnSpacing: 10
        rowSpacing: 8

        FieldLabel { text: qsTr("日志文件:") }
        RowLayout {
            spacing: 4
            TextField {
                objectName: "logFile"
                Layout.preferredWidth: 260
                text: popup.logger.file
                selectByMouse: true
                enabled: !popup.logger.running
                placeholderText: qsTr("要写入的文件")
                onTextEdited: popup.logger.file = text
            }
            ToolIconButton {
                icon_source: "qrc:/content/icons/open.svg"
                tip: qsTr("选择文件")
                enabled: popup.file_dialog !== null && !popup.logger.running
                onClicked: {
                    popup.file_dialog.target = logTarget
                    popup.file_dialog.open(qsTr("选择日志文件"), popup.logger.file !== "" ? popup.logger.file
                                                                                      : "pexo+.log", "", true, false)
                }
            }
        }
        FieldLabel { text: qsTr("格式:") }
        ComboBox {
            objectName: "logFormat"
            Layout.fillWidth: true
            enabled: !popup.logger.running
            model: [qsTr("原始字节"), qsTr("文本行(时间戳和方向)")]
            currentIndex: popup.logger.raw ? 0 : 1
            onActivated: popup.logger.raw = index === 0
        }
        CheckBox {
            objectName: "logSent"
            Layout.columnSpan: 2
            enabled: !popup.logger.running
            text: qsTr("同时记录发送的数据")
            checked: popup.logger.log_sent
            onToggled: popup.logger.log_sent = checked
        }
        FieldLabel { text: qsTr("文件大小上限(MB):") }
        SpinBox {
            objectName: "logLimit"
            from: 0
            to: 100000
            editable: true
            enabled: !popup.logger.running
            value: Math.round(popup.logger.limit_kb / 1024)
            onValueModified: popup.logger.limit_kb = value * 1024
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("达到上限时换用新文件，旧文件依次编号为 .1 .2 …；0 表示不限")
        }
        FieldLabel { text: qsTr("保留旧文件数:") }
        SpinBox {
            objectName: "logKeep"
            from: 1
            to: 1000
            editable: true
            enabled: !popup.logger.running
            value: popup.logger.keep_files
            onValueModified: popup.logger.keep_files = value
        }
        Button {
            objectName: "logStartButton"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            highlighted: !popup.logger.running
            text: popup.logger.running ? qsTr("停止记录") : qsTr("开始记录")
            onClicked: popup.start_or_stop()
        }
        Button {
            objectName: "saveConsoleButton"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            enabled: popup.file_dialog !== null
            text: qsTr("保存接收区内容…")
            onClicked: {
                popup.file_dialog.target = saveTarget
                popup.file_dialog.open(qsTr("保存接收区内容"), "pexo+.console.txt", "Text (*.txt)", true, false)
            }
        }
    }
}
