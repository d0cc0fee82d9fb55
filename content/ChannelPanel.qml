import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "chart"
import "logic/channelsettings.js" as Settings

// The channels of the data hub with their latest values, and their display settings.
// The hub recreates its per-channel settings whenever the channel count changes, so
// this panel keeps the settings that count (those of vanished channels too) and
// pushes them to the hub.
Rectangle {
    id: panel

    // One entry per channel of the hub.
    property alias settings_model: settings
    // At least as long as the current list; remembers channels beyond it.
    property var settings_backup: []
    property int selected_line: -1
    property int down_line: -1
    // The saved store size, while the saved record is still loading: loading makes the
    // store as large as it may be, and the chosen size comes back once the record is in.
    property int size_after_record: 0
    // Moves whenever a channel's visibility may have changed.
    property int draw_revision: 0
    property alias data_settings_down: dataArrow.checked
    // The window's shared colour dialog.
    property var color_dialog: typeof sys_manager !== "undefined" && sys_manager ? sys_manager.color_dialog : null

    // After each display update of the hub; the list's values follow at most every
    // value_interval ms.
    signal values_taken()
    // The values are read by a person: a few refreshes a second are enough, and a
    // text changing every frame makes the window rebuild its whole scene each frame.
    property int value_interval: 200
    property real values_at_ms: 0

    readonly property var hub: datahub_global

    function entries() {
        var out = []
        for (var i = 0; i < settings.count; ++i)
            out.push(Settings.copy(settings.get(i)))
        return out
    }

    function entry(i) {
        return i >= 0 && i < settings.count ? settings.get(i) : null
    }

    function line_color(i) {
        return Settings.lineColor(i, Theme.lineColors, Theme.text)
    }

    function push_entry(i) {
        var e = settings.get(i)
        hub.set_xoffset(i, Settings.wrapXoffset(e.xoffset, hub.size))
        hub.set_offset(i, e.yoffset)
        hub.set_if_draws(i, e.is_draw)
        hub.set_scale(i, e.scale)
        hub.set_decimal(i, e.decimal)
        hub.set_color(i, line_color(i))
    }

    function push_colors() {
        for (var i = 0; i < settings.count; ++i)
            hub.set_color(i, line_color(i))
    }

    function back_up() {
        settings_backup = Settings.backup(entries(), settings_backup)
    }

    function rebuild() {
        var r = Settings.rebuild(entries(), settings_backup, hub.num_lines, selected_line, down_line)
        settings_backup = r.backup
        selected_line = r.selected_line
        down_line = r.down_line
        if (settings.count > r.current.length)
            settings.remove(r.current.length, settings.count - r.current.length)
        for (var k = 0; k < r.created.length; ++k) {
            settings.append(r.current[r.created[k]])
            push_entry(r.created[k])
        }
        for (var i = 0; i < settings.count; ++i)
            hub.set_name(i, settings.get(i).name)
        draw_revision++
    }

    function take_values() {
        var values = hub.rt_values()
        var n = Math.min(values.length, settings.count)
        for (var i = 0; i < n; ++i) {
            if (settings.get(i).value !== values[i])
                settings.setProperty(i, "value", values[i])
        }
        valueTimer.pending = false
        valueTimer.stop()
        values_at_ms = Date.now()
    }

    // Takes the values with this update of the hub unless they were taken less than
    // value_interval ago; a later update takes them then, in the frame it draws
    // anyway, and the timer only when the updates stop, so the last of a burst shows.
    function take_values_paced() {
        if (Date.now() - values_at_ms >= value_interval) {
            take_values()
        } else {
            valueTimer.pending = true
            valueTimer.restart()
        }
        values_taken()
    }

    function store(i, field, value) {
        if (!entry(i))
            return false
        settings.setProperty(i, field, value)
        return true
    }

    function set_scale(i, value) {
        if (store(i, "scale", value)) {
            hub.set_scale(i, value)
            hub.update_all()
        }
    }

    function set_decimal(i, value) {
        if (store(i, "decimal", value)) {
            hub.set_decimal(i, value)
            hub.update_all()
        }
    }

    function set_yoffset(i, value) {
        if (store(i, "yoffset", value)) {
            hub.set_offset(i, value)
            hub.update_all()
        }
    }

    function set_xoffset(i, value) {
        var shift = Settings.wrapXoffset(value, hub.size)
        if (store(i, "xoffset", shift)) {
            hub.set_xoffset(i, shift)
            hub.update_all()
        }
    }

    function set_draw(i, value) {
        if (store(i, "is_draw", value)) {
            draw_revision++
            hub.set_if_draws(i, value)
            hub.update_all()
        }
    }

    function set_all_draw(value) {
        for (var i = 0; i < settings.count; ++i)
            set_draw(i, value)
    }

    function rename(i, name) {
        if (store(i, "name", name))
            hub.set_name(i, name)
    }

    // Opens the colour dialog for channel `i`; the chosen colour reaches the hub, and
    // through its color_changed the theme's line colours.
    function pick_color(i) {
        if (!entry(i) || !color_dialog)
            return
        channelColor.edit(i)
        color_dialog.open_for(channelColor, "color", channelColor.color)
    }

    function select(i) {
        selected_line = selected_line === i ? -1 : i
    }

    function replace_all(current, backup) {
        settings_backup = backup
        for (var i = 0; i < settings.count && i < current.length; ++i) {
            settings.set(i, current[i])
            push_entry(i)
            hub.set_name(i, current[i].name)
        }
        draw_revision++
        hub.update_all()
    }

    function reset_names() {
        replace_all(Settings.resetNames(entries()), Settings.resetNames(settings_backup))
    }

    function reset_settings() {
        replace_all(Settings.resetSettings(entries(), true), Settings.resetSettings(settings_backup, false))
    }

    function get_ctx() {
        back_up()
        return {
            ".": {
                settings_ctx: entries(),
                settings_backup_ctx: settings_backup,
                selected_line: selected_line,
                down_line: down_line,
                hub_size: hub.size
            },
            "data_settings_arrow": { down: dataArrow.checked }
        }
    }

    // The saved settings apply to the channels the hub has now and to those that come
    // later; the current list keeps one entry per channel.
    function set_ctx(ctx) {
        if (!ctx || typeof ctx !== "object")
            return
        var dot = ctx["."]
        if (dot && Array.isArray(dot.settings_ctx)) {
            var backup = Settings.restoredBackup(dot.settings_ctx, dot.settings_backup_ctx, settings_backup)
            var current = []
            for (var i = 0; i < settings.count; ++i) {
                var e = i < backup.length ? Settings.copy(backup[i]) : Settings.defaults(i)
                e.value = settings.get(i).value
                current.push(e)
            }
            replace_all(current, backup)
            if (typeof dot.selected_line === "number")
                selected_line = dot.selected_line < settings.count ? dot.selected_line : -1
            if (typeof dot.down_line === "number")
                down_line = dot.down_line < settings.count ? dot.down_line : -1
        }
        if (dot && typeof dot.hub_size === "number" && dot.hub_size > 0) {
            hub.size = dot.hub_size
            size_after_record = hub.record_busy() ? dot.hub_size : 0
        }
        var arrow = ctx["data_settings_arrow"]
        if (arrow && typeof arrow.down === "boolean")
            dataArrow.checked = arrow.down
    }

    color: Theme.panel

    ListModel { id: settings }
    Timer {
        id: valueTimer
        property bool pending: false
        interval: panel.value_interval
        onTriggered: {
            if (pending)
                panel.take_values()
        }
    }
    ChannelColor { id: channelColor }

    Binding { target: datahub_global; property: "highlighted_line"; value: panel.selected_line }

    Connections {
        target: datahub_global
        function onNum_lines_changed() {
            panel.rebuild()
            // The count comes from the link's thread and may arrive after the last
            // display update of a short burst: the new entries take their values now.
            panel.take_values()
        }
        function onNeed_update() {
            panel.take_values_paced()
        }
        function onName_changed(index, name) {
            if (index >= 0 && index < settings.count)
                settings.setProperty(index, "name", name)
        }
        function onColor_changed(index, color) {
            var colors = Theme.lineColors
            if (!colors || colors.length === 0)
                return
            var at = index % colors.length
            if (!Qt.colorEqual(colors[at], color)) {
                var changed = colors.slice()
                changed[at] = color.toString()
                Theme.lineColors = changed
            }
        }
        function onDatas_loaded(names) {
            if (panel.size_after_record > 0) {
                panel.hub.size = panel.size_after_record
                panel.size_after_record = 0
            }
            for (var i = 0; i < names.length && i < settings.count; ++i)
                settings.setProperty(i, "name", names[i])
            panel.push_colors()
            // No display update follows a loaded record while no link is open.
            panel.take_values()
            panel.values_taken()
        }
    }
    Connections {
        target: Theme
        function onLineColorsChanged() {
            panel.push_colors()
        }
    }

    Component.onCompleted: {
        if (hub.size === 0)
            hub.size = 10000
        rebuild()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 36
            color: Theme.panelAlt

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 6
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: qsTr("通道设置")
                    color: Theme.textDim
                    font.pixelSize: Theme.smallFontSize
                    font.bold: true
                    font.letterSpacing: 0.6
                }
                ToolIconButton {
                    icon_source: "qrc:/content/icons/eye.svg"
                    tip: checked ? qsTr("隐藏全部通道") : qsTr("显示全部通道")
                    checkable: true
                    enabled: settings.count > 0
                    checked: {
                        panel.draw_revision
                        return Settings.anyVisible(panel.entries())
                    }
                    onClicked: panel.set_all_draw(checked)
                }
                ToolIconButton {
                    icon_source: "qrc:/content/icons/reset.svg"
                    tip: qsTr("重置")
                    onClicked: resetMenu.popup()

                    Menu {
                        id: resetMenu
                        MenuItem {
                            text: qsTr("重置通道名称")
                            onTriggered: panel.reset_names()
                        }
                        MenuItem {
                            text: qsTr("重置通道设置")
                            onTriggered: panel.reset_settings()
                        }
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.border
            }
        }

        // Settings of the whole store.
        AbstractButton {
            id: dataArrow
            Layout.fillWidth: true
            implicitHeight: 30
            checkable: true
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            background: Rectangle {
                color: dataArrow.hovered ? Theme.hover : "transparent"
                border.color: dataArrow.visualFocus ? Theme.accent : "transparent"
            }
            contentItem: RowLayout {
                spacing: 6
                TintedIcon {
                    Layout.leftMargin: 8
                    width: 12
                    height: 12
                    source: dataArrow.checked ? "qrc:/content/icons/chevron_down.svg"
                                              : "qrc:/content/icons/chevron_right.svg"
                    color: Theme.textDim
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("数据设置")
                    color: Theme.text
                }
                Label {
                    text: datahub_global.size + qsTr(" 点")
                    color: Theme.textDim
                    font.pixelSize: Theme.smallFontSize
                    Layout.rightMargin: 10
                }
            }
        }
        GridLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 10
            Layout.bottomMargin: 8
            visible: dataArrow.checked
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: 4

            FieldLabel { text: qsTr("缓存点数") }
            SpinBox {
                Layout.fillWidth: true
                implicitHeight: 26
                from: 1
                to: datahub_global.max_size
                stepSize: 1000
                editable: true
                value: datahub_global.size
                onValueModified: datahub_global.size = value
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: qsTr("每个通道保留的采样点数")
            }
            FieldLabel { text: qsTr("默认小数位") }
            SpinBox {
                Layout.fillWidth: true
                implicitHeight: 26
                from: 0
                to: 15
                editable: true
                value: datahub_global.global_decimal
                onValueModified: datahub_global.global_decimal = value
            }
            FieldLabel { text: qsTr("刷新率") }
            RowLayout {
                spacing: 2
                ToolIconButton {
                    implicitWidth: 24
                    implicitHeight: 24
                    iconSize: 12
                    icon_source: "qrc:/content/icons/minus.svg"
                    tip: qsTr("降低刷新率")
                    onClicked: datahub_global.fps_down()
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: datahub_global.fps + " fps"
                    color: Theme.text
                }
                ToolIconButton {
                    implicitWidth: 24
                    implicitHeight: 24
                    iconSize: 12
                    icon_source: "qrc:/content/icons/plus.svg"
                    tip: qsTr("提高刷新率")
                    onClicked: datahub_global.fps_up()
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: settings
            keyNavigationEnabled: true
            activeFocusOnTab: true
            currentIndex: -1
            ScrollBar.vertical: ScrollBar {}

            Keys.onPressed: {
                if (currentIndex < 0)
                    return
                if (event.key === Qt.Key_Space) {
                    panel.select(currentIndex)
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    panel.down_line = panel.down_line === currentIndex ? -1 : currentIndex
                    event.accepted = true
                }
            }

            delegate: Column {
                id: channelRow
                width: list.width

                readonly property color line_color: panel.line_color(index)
                readonly property bool selected: panel.selected_line === index

                Rectangle {
                    width: parent.width
                    height: 30
                    color: channelRow.selected ? Theme.selection
                                               : (rowMouse.containsMouse ? Theme.hover : "transparent")
                    border.color: channelRow.ListView.isCurrentItem && list.activeFocus ? Theme.accent
                                                                                        : "transparent"

                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            list.currentIndex = index
                            panel.select(index)
                        }
                        // One tip at a time: the row's gives way to those of its buttons.
                        ToolTip.visible: containsMouse && !drawBox.hovered && !editButton.hovered
                        ToolTip.delay: 700
                        ToolTip.text: qsTr("点击选中此通道；选中后在波形图中拖动和滚轮只作用于它")
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 4
                        spacing: 6

                        // Visibility, in the channel's colour.
                        AbstractButton {
                            id: drawBox
                            implicitWidth: 16
                            implicitHeight: 16
                            objectName: "drawBox"
                            focusPolicy: Qt.NoFocus
                            hoverEnabled: true
                            checked: model.is_draw
                            onClicked: panel.set_draw(index, !model.is_draw)
                            ToolTip.visible: hovered
                            ToolTip.delay: 500
                            ToolTip.text: model.is_draw ? qsTr("隐藏此通道") : qsTr("显示此通道")
                            background: Rectangle {
                                radius: 3
                                color: drawBox.checked ? channelRow.line_color : "transparent"
                                border.color: channelRow.line_color
                                border.width: 1.5
                            }
                            contentItem: Item {}
                        }
                        Label {
                            Layout.fillWidth: true
                            text: model.name
                            elide: Text.ElideRight
                            color: model.is_draw ? Theme.text : Theme.textDim
                        }
                        Label {
                            text: Settings.shownValue({ value: model.value, scale: model.scale,
                                                        yoffset: model.yoffset, xoffset: model.xoffset,
                                                        decimal: model.decimal }, datahub_global.global_decimal)
                            font.family: myapp.mono_font
                            color: model.is_draw ? Theme.text : Theme.textDim
                            horizontalAlignment: Text.AlignRight
                        }
                        ToolIconButton {
                            id: editButton
                            objectName: "channelEditorButton" + index
                            implicitWidth: 22
                            implicitHeight: 22
                            iconSize: 12
                            focusPolicy: Qt.NoFocus
                            icon_source: panel.down_line === index ? "qrc:/content/icons/chevron_down.svg"
                                                                   : "qrc:/content/icons/chevron_right.svg"
                            tip: panel.down_line === index ? qsTr("收起此通道的设置") : qsTr("编辑此通道")
                            onClicked: panel.down_line = panel.down_line === index ? -1 : index
                        }
                    }
                }
                Loader {
                    width: parent.width
                    // A row being removed has index -1, like "no editor open".
                    active: index >= 0 && panel.down_line === index
                    sourceComponent: ChannelEditor {
                        settings_panel: panel
                        index: model.index
                        line_color: channelRow.line_color
                        name: model.name
                        scale: model.scale
                        yoffset: model.yoffset
                        xoffset: model.xoffset
                        decimal: model.decimal
                    }
                }
            }

            EmptyState {
                anchors.fill: parent
                visible: settings.count === 0
                icon_source: "qrc:/content/icons/channels.svg"
                title: qsTr("还没有通道")
                hint: qsTr("打开连接并收到数据后，这里会列出每个通道。")
            }
        }
    }
}
