import QtQuick 2.15
import QtTest 1.15
import mine.qt.FileIO 1.0
import MyModules 1.0
import "qrc:/content"
import "qrc:/content/logic/channelsettings.js" as Settings

Item {
    width: 900
    height: 700

    LinkPanel {
        id: linkPanel
        width: 300
        height: 700
    }
    ColorPickerPopup { id: picker }
    Component {
        id: panelComponent
        ChannelPanel {
            x: 310
            width: 280
            height: 700
        }
    }

    // The demo link replays CSV folders, so the hub sees the channel counts a test asks
    // for, decoded by the real text engine.
    TestCase {
        id: testCase
        name: "ChannelPanel"
        when: windowShown

        readonly property var hub: datahub_global
        property var panel: null

        FileIO { id: fileIO }

        function csv_folder(channels) {
            var dir = myapp.config_dir_path() + "/csv" + channels
            var line = []
            for (var c = 0; c < channels; ++c)
                line.push(c + 1)
            var lines = []
            for (var i = 0; i < 30; ++i)
                lines.push(line.join(","))
            verify(fileIO.write(dir + "/a.csv", lines.join("\n") + "\n"))
            return dir
        }

        function stream(channels) {
            linkPanel.set_ctx({ protocol_combo: "DureRidiv", link_type_combo: 4,
                                demo: { protocal: "DureRidiv", send_csv_list: true, csv_dir: csv_folder(channels),
                                        csv_timeout: 15 } })
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", true)
            tryCompare(hub, "num_lines", channels, 5000)
            linkPanel.open_or_close()
            tryCompare(linkPanel, "connected", false)
            // Another kind replaces the link object, whose I/O thread is then over: the
            // next stream starts a fresh one from the folder it sets.
            linkPanel.select_kind(0)
            // The hub announces its new channel count from the link's thread.
            tryCompare(panel.settings_model, "count", channels)
        }

        function init() {
            hub.clear()
            hub.size = 1000
            panel = createTemporaryObject(panelComponent, parent)
            compare(panel.settings_model.count, 0)
        }

        function test_settings_come_back_from_the_backup() {
            stream(3)
            panel.rename(1, "speed")
            panel.set_scale(1, 2.5)
            panel.rename(2, "torque")
            panel.set_scale(2, 4)
            stream(1)
            compare(hub.names, ["I0"])
            stream(3)
            compare(panel.settings_model.get(1).name, "speed")
            compare(panel.settings_model.get(1).scale, 2.5)
            compare(panel.settings_model.get(2).name, "torque")
            compare(hub.names, ["I0", "speed", "torque"])
            compare(hub.scale(1), 2.5)
            compare(hub.scale(2), 4)
        }

        // The values are refreshed a few times a second, not on every display update;
        // the last update of a burst still reaches the list.
        function test_values_end_on_the_last_update() {
            stream(3)
            for (var c = 0; c < 3; ++c)
                tryCompare(panel.settings_model.get(c), "value", c + 1)
        }

        function test_new_channel_without_backup_takes_the_defaults() {
            stream(3)
            stream(4)
            var e = panel.settings_model.get(3)
            compare(e.name, "I3")
            compare(e.is_draw, true)
            compare(e.scale, 1)
            compare(hub.names[3], "I3")
            verify(hub.if_draws(3))
            compare(hub.scale(3), 1)
            verify(hub.decimal(3) <= 0, "follows the global decimals")
            compare(Settings.shownValue(Settings.copy(e), 3).split(".")[1].length, 3)
        }

        function test_x_offset_wraps_within_the_ring() {
            stream(1)
            hub.size = 1000
            panel.set_xoffset(0, 1200)
            compare(panel.settings_model.get(0).xoffset, 200)
            compare(hub.xoffset(0), 200)
            panel.set_xoffset(5, 1200)
            compare(panel.settings_model.count, 1, "an index outside the list is ignored")
        }

        function test_line_colours_wrap_round_the_theme() {
            stream(9)
            compare(panel.line_color(8), "#008000")
            compare(hub.color(8), "#008000")
            compare(hub.color(1), "#008000")
        }

        function test_editor_colour_field_recolours_the_channel() {
            stream(2)
            var saved = Theme.lineColors.slice()
            panel.color_dialog = picker
            mouseClick(findChild(panel, "channelEditorButton1"))
            var button = null
            tryVerify(function () { return (button = findChild(panel, "channelColorButton")) !== null })
            mouseClick(button)
            tryCompare(picker, "opened", true)
            var field = findChild(picker.contentItem, "colorField")
            compare(field.text, "#008000", "the dialog starts from the channel's colour")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            var typed = "#12ab34"
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed[i])
            mouseClick(findChild(picker.contentItem, "colorAccept"))
            tryCompare(picker, "opened", false)
            verify(Qt.colorEqual(hub.color(1), typed))
            verify(Qt.colorEqual(Theme.lineColors[1], typed), "kept with the theme")
            verify(Qt.colorEqual(panel.line_color(1), typed))
            verify(Qt.colorEqual(button.contentItem.children[0].color, typed), "the field shows it")
            verify(!Qt.colorEqual(hub.color(0), typed))
            Theme.lineColors = saved
        }

        function test_reset_operations() {
            stream(2)
            panel.rename(0, "a")
            panel.set_scale(0, 3)
            panel.set_yoffset(1, 2)
            panel.reset_names()
            compare(hub.names, ["I0", "I1"])
            compare(panel.settings_model.get(0).scale, 3)
            panel.reset_settings()
            compare(panel.settings_model.get(0).scale, 1)
            compare(panel.settings_model.get(1).yoffset, 0)
            compare(hub.offset(1), 0)
        }

        function test_context_round_trip() {
            stream(2)
            panel.rename(1, "temp")
            panel.set_decimal(1, 3)
            panel.select(1)
            compare(hub.highlighted_line, 1)
            var ctx = JSON.parse(JSON.stringify(panel.get_ctx()))
            var other = createTemporaryObject(panelComponent, parent)
            other.set_ctx(ctx)
            compare(other.settings_model.get(1).name, "temp")
            compare(other.settings_model.get(1).decimal, 3)
            compare(other.selected_line, 1)
            ctx["."].settings_ctx[1].decimal = 0
            other.set_ctx(ctx)
            compare(other.settings_model.get(1).decimal, 1, "a saved 0 becomes 1")
        }
    }
}
