import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import mine.qt.ConsoleSearch 1.0

// Find in the console: a query field with the match count, next and previous, and the
// case choice. In the hex view the query is bytes ("AA 55"). The matches are those in
// the text the console holds; stepping to one stops the console following new data,
// so the match stays where it is while data keeps arriving.
Rectangle {
    id: bar
    objectName: "consoleSearchBar"

    // The ConsoleView searched in.
    property var console_view: null
    property bool case_sensitive: false
    readonly property alias search: search

    // Opens the bar with the query selected, ready to be typed over; a short selection
    // in the console becomes the query, as in an editor.
    function open() {
        var picked = console_view.selected_text()
        if (picked.length > 0 && picked.length <= 200 && picked.indexOf("\n") < 0 && picked.indexOf("\u2029") < 0)
            field.text = picked
        visible = true
        field.forceActiveFocus()
        field.selectAll()
    }

    function close() {
        visible = false
        console_view.search_closed()
    }

    function get_ctx() {
        return { case_sensitive: case_sensitive }
    }

    function set_ctx(ctx) {
        if (ctx && typeof ctx === "object" && typeof ctx.case_sensitive === "boolean")
            case_sensitive = ctx.case_sensitive
    }

    // A changed query or case looks on from the current match, else from the top of
    // the view, as the reader expects.
    function search_origin() {
        return search.current >= 0 ? search.current_start : console_view.top_position()
    }

    function count_text() {
        if (search.query.length === 0)
            return ""
        if (!search.valid)
            return qsTr("不是十六进制字节")
        if (search.count === 0)
            return qsTr("无结果")
        return (search.current + 1) + "/" + search.count + (search.capped ? "+" : "")
    }

    visible: false
    implicitHeight: visible ? 34 : 0
    color: Theme.panelAlt

    ConsoleSearch {
        id: search
        document: bar.console_view ? bar.console_view.text_document : null
        active: bar.visible
        hex: bar.console_view ? bar.console_view.text_buffer.if_show_hex : false
        case_sensitive: bar.case_sensitive
        match_color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, 0.35)
        current_color: Theme.warn
        onMoved: bar.console_view.reveal(current_start, current_end)
    }

    Shortcut {
        sequence: "F3"
        enabled: bar.visible
        onActivated: search.next()
    }
    Shortcut {
        sequence: "Shift+F3"
        enabled: bar.visible
        onActivated: search.previous()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 6
        spacing: 4

        TintedIcon {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            source: "qrc:/content/icons/search.svg"
            color: Theme.textDim
        }
        TextField {
            id: field
            objectName: "consoleSearchField"
            Layout.preferredWidth: 300
            implicitHeight: 26
            selectByMouse: true
            font.family: search.hex ? myapp.mono_font : font.family
            placeholderText: search.hex ? qsTr("查找字节，例如 AA 55") : qsTr("查找")
            Accessible.name: qsTr("在接收区中查找")
            onTextChanged: {
                search.origin = bar.search_origin()
                search.query = text
            }
            Keys.onPressed: {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    if (event.modifiers & Qt.ShiftModifier)
                        search.previous()
                    else
                        search.next()
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    bar.close()
                    event.accepted = true
                }
            }
        }
        Text {
            objectName: "consoleSearchCount"
            Layout.minimumWidth: 56
            Layout.leftMargin: 4
            text: bar.count_text()
            color: search.query.length > 0 && (search.count === 0 || !search.valid) ? Theme.danger : Theme.textDim
            font.pixelSize: Theme.smallFontSize + 1
        }
        ToggleChip {
            objectName: "consoleSearchCase"
            text: "Aa"
            tip: search.hex ? qsTr("十六进制字节不分大小写") : qsTr("区分大小写")
            enabled: !search.hex
            focusPolicy: Qt.NoFocus
            checked: bar.case_sensitive
            onToggled: {
                search.origin = bar.search_origin()
                bar.case_sensitive = checked
            }
        }
        ToolIconButton {
            objectName: "consoleSearchPrevious"
            icon_source: "qrc:/content/icons/chevron_up.svg"
            tip: qsTr("上一个 (Shift+Enter)")
            enabled: search.count > 0
            focusPolicy: Qt.NoFocus
            onClicked: search.previous()
        }
        ToolIconButton {
            objectName: "consoleSearchNext"
            icon_source: "qrc:/content/icons/chevron_down.svg"
            tip: qsTr("下一个 (Enter)")
            enabled: search.count > 0
            focusPolicy: Qt.NoFocus
            onClicked: search.next()
        }
        Item { Layout.fillWidth: true }
        ToolIconButton {
            objectName: "consoleSearchClose"
            icon_source: "qrc:/content/icons/close.svg"
            tip: qsTr("关闭查找 (Esc)")
            focusPolicy: Qt.NoFocus
            onClicked: bar.close()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }
}
