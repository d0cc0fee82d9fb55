import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// General settings: language, display rate, multisampling, fonts and theme. Every
// control writes straight to the object that owns the setting, so closing the window
// needs no "apply". The "g_settings" context holds only what no other section keeps:
// the font families and the font size (the frame rate is saved with the data hub, the
// multisampling count with the main window, the language and the theme by their own
// objects).
ApplicationWindow {
    id: settings

    // The main window, whose `samples` this window edits.
    property var main_window: null
    // The window's theme functions (ThemeManager).
    property var theme_funcs: null
    // The language cannot change while a link is open: the switch rebuilds the link
    // panel's lists.
    property bool connected: false
    // Where refusals are reported (AlertPanel); without one they go to the log.
    property var alert_panel: null

    readonly property var sample_counts: [1, 2, 4, 8, 16]

    function notify(text) {
        if (alert_panel)
            alert_panel.show_alert(text)
        else
            console.warn(text)
    }

    function choose_language(index) {
        if (index === dyntranslator.language_index)
            return
        if (connected) {
            languageBox.currentIndex = dyntranslator.language_index
            languageBox.currentIndex = Qt.binding(function () { return dyntranslator.language_index })
            notify(qsTr("请先关闭连接，再切换语言。"))
            return
        }
        dyntranslator.select_language(index)
    }

    function set_font_size(size) {
        Theme.fontSize = size
        Theme.smallFontSize = size - 2
    }

    function get_ctx() {
        return {
            general_font: myapp.general_font,
            mono_font: myapp.mono_font,
            font_size: Theme.fontSize
        }
    }

    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        if (typeof ctx.general_font === "string" && ctx.general_font.length > 0)
            myapp.general_font = ctx.general_font
        if (typeof ctx.mono_font === "string" && ctx.mono_font.length > 0)
            myapp.mono_font = ctx.mono_font
        if (Number.isInteger(ctx.font_size) && ctx.font_size >= fontSizeBox.from && ctx.font_size <= fontSizeBox.to)
            set_font_size(ctx.font_size)
    }

    title: qsTr("设置")
    // Drawn like the main window: its own title strip with a close button, so it looks
    // and closes the same with or without a window manager.
    flags: Qt.Dialog | Qt.FramelessWindowHint
    width: 460
    // Room for the title strip above the settings, and for the language note shown
    // while a link is open, so the theme row never needs scrolling.
    height: 520 + Theme.titleBarHeight
    minimumWidth: 380
    minimumHeight: 360 + Theme.titleBarHeight
    color: Theme.window
    font.family: myapp.general_font
    font.pixelSize: Theme.fontSize
    palette.window: Theme.panel
    palette.base: Theme.field
    palette.alternateBase: Theme.panelAlt
    palette.text: Theme.text
    palette.windowText: Theme.text
    palette.buttonText: Theme.text
    palette.button: Theme.hover
    palette.mid: Theme.border
    palette.dark: Theme.border
    palette.light: Theme.pressed
    palette.midlight: Theme.hover
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.accentText

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: settings.close()
    }

    header: Rectangle {
        implicitHeight: Theme.titleBarHeight
        color: Theme.titleBar

        // Dragging the strip moves the window.
        MouseArea {
            anchors.fill: parent
            onPressed: settings.startSystemMove()
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: Theme.margin + 2
            anchors.verticalCenter: parent.verticalCenter
            text: settings.title
            color: Theme.text
            font.pixelSize: Theme.fontSize
            font.bold: true
        }
        IconButton {
            objectName: "settingsCloseButton"
            anchors.right: parent.right
            icon_source: "qrc:/content/icons/close.svg"
            hoverColor: Theme.danger
            hoverIconColor: Theme.accentText
            ToolTip.text: qsTr("关闭")
            onClicked: settings.close()
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.border
        }
    }

    // The edge a window manager would draw.
    background: Rectangle {
        color: Theme.window
        border.color: Theme.border
    }

    ScrollView {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth - 2 * Theme.margin
            x: Theme.margin
            spacing: Theme.margin + 4

            Item { implicitHeight: 2 }

            FormSection {
                title: qsTr("语言")
                Layout.fillWidth: true

                ComboBox {
                    id: languageBox
                    objectName: "languageBox"
                    Layout.fillWidth: true
                    enabled: !settings.connected
                    model: dyntranslator.language_string_list()
                    currentIndex: dyntranslator.language_index
                    onActivated: settings.choose_language(index)
                }
                FieldLabel {
                    Layout.fillWidth: true
                    visible: settings.connected
                    wrapMode: Text.Wrap
                    text: qsTr("连接打开时不能切换语言。")
                }
            }

            FormSection {
                title: qsTr("显示")
                Layout.fillWidth: true

                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: Theme.spacing
                    rowSpacing: Theme.spacing

                    FieldLabel { text: qsTr("刷新率 (帧/秒)") }
                    SpinBox {
                        id: fpsBox
                        objectName: "fpsBox"
                        Layout.fillWidth: true
                        from: 10
                        to: 62
                        editable: true
                        value: datahub_global.fps
                        onValueModified: datahub_global.fps = value
                    }

                    FieldLabel { text: qsTr("多重采样") }
                    ComboBox {
                        id: samplesBox
                        objectName: "samplesBox"
                        Layout.fillWidth: true
                        enabled: settings.main_window !== null
                        model: settings.sample_counts
                        currentIndex: settings.main_window ? settings.sample_counts.indexOf(settings.main_window.samples) : -1
                        onActivated: settings.main_window.samples = settings.sample_counts[index]
                    }
                }
                FieldLabel {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTr("多重采样在重启后生效，当前窗口: %1")
                          .arg(settings.main_window ? settings.main_window.real_samples : "-")
                }
            }

            FormSection {
                title: qsTr("字体")
                Layout.fillWidth: true

                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: Theme.spacing
                    rowSpacing: Theme.spacing

                    FieldLabel { text: qsTr("界面字体") }
                    ComboBox {
                        id: generalFontBox
                        objectName: "generalFontBox"
                        Layout.fillWidth: true
                        model: Qt.fontFamilies()
                        // The family may be one the list spells differently; show it anyway.
                        displayText: myapp.general_font
                        currentIndex: count > 0 ? find(myapp.general_font) : -1
                        onActivated: myapp.general_font = textAt(index)
                    }

                    FieldLabel { text: qsTr("等宽字体") }
                    ComboBox {
                        id: monoFontBox
                        objectName: "monoFontBox"
                        Layout.fillWidth: true
                        model: Qt.fontFamilies()
                        displayText: myapp.mono_font
                        currentIndex: count > 0 ? find(myapp.mono_font) : -1
                        onActivated: myapp.mono_font = textAt(index)
                    }

                    FieldLabel { text: qsTr("字号") }
                    SpinBox {
                        id: fontSizeBox
                        objectName: "fontSizeBox"
                        Layout.fillWidth: true
                        from: 9
                        to: 24
                        value: Theme.fontSize
                        onValueModified: settings.set_font_size(value)
                    }
                }
            }

            FormSection {
                title: qsTr("主题")
                Layout.fillWidth: true

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing

                    ComboBox {
                        id: themeBox
                        objectName: "themeBox"
                        Layout.fillWidth: true
                        enabled: settings.theme_funcs !== null
                        model: settings.theme_funcs ? settings.theme_funcs.themes : null
                        textRole: "name"
                        currentIndex: settings.theme_funcs && settings.theme_funcs.themes.count >= 0
                                      ? settings.theme_funcs.index_of(settings.theme_funcs.current) : -1
                        onActivated: settings.theme_funcs.select(textAt(index))
                    }
                    Button {
                        text: qsTr("还原")
                        enabled: settings.theme_funcs !== null
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: qsTr("丢弃对当前主题的修改")
                        onClicked: settings.theme_funcs.revert_working()
                    }
                }
            }

            Item { implicitHeight: 2 }
        }
    }
}
