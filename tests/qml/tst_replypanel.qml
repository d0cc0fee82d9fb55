import QtQuick 2.15
import QtTest 1.15
import mine.qt.FileIO 1.0
import MyModules 1.0
import "qrc:/content"

Item {
    width: 800
    height: 700

    ReplyPanel {
        id: panel
        width: 360
        height: 700
    }

    TestCase {
        id: testCase
        name: "ReplyPanel"
        when: windowShown

        readonly property var auto_reply: datahub_global.auto_reply

        FileIO { id: fileIO }

        // Layouts settle before a click: the editor has just appeared.
        function type_into(name, text) {
            var field = findChild(panel, name)
            waitForRendering(panel)
            mouseClick(field)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function init() {
            panel.clear()
        }

        function cleanup() {
            panel.message_box.close()
            panel.clear()
        }

        function test_rule_made_by_hand() {
            mouseClick(findChild(panel, "addRule"))
            compare(panel.rules.length, 1)
            verify(findChild(panel, "replyEditor").visible)
            // Nothing to look for yet: no rule is active.
            compare(auto_reply.rule_count, 1)
            verify(!auto_reply.active)

            type_into("matchField", "SET (\\d+)")
            mouseClick(findChild(panel, "replyHex"))
            type_into("replyField", "06 \\1")
            var kind = findChild(panel, "matchKind")
            waitForRendering(panel)
            mouseClick(kind)
            tryCompare(kind.popup, "opened", true)
            var list = kind.popup.contentItem
            tryVerify(function () { return list.itemAtIndex(2) !== null })
            mouseClick(list.itemAtIndex(2))
            tryCompare(kind.popup, "visible", false)
            compare(JSON.stringify(panel.rules[0]), JSON.stringify({
                on: true, match: "regex", pattern: "SET (\\d+)", reply_hex: true, reply: "06 \\1", checksum: "none",
                checksum_be: false, delay_ms: 0, per_second: 10 }))
            verify(auto_reply.active)

            waitForRendering(panel)
            mouseClick(findChild(panel, "ruleSwitch"))
            compare(panel.rules[0].on, false)
            verify(!auto_reply.active)
            mouseClick(findChild(panel, "removeRule"))
            compare(panel.rules.length, 0)
            compare(auto_reply.rule_count, 0)
            verify(!findChild(panel, "replyEditor").visible)
        }

        function test_file_data() {
            return [
                { tag: "saved rules load back", own: true, count: 2, alert: false },
                { tag: "a command list is refused", count: 0, alert: true,
                  text: JSON.stringify({ type: "cmds", vnumber: myapp.vnumber(), ctx: {} }) },
                { tag: "malformed fields take defaults", count: 1, alert: false,
                  text: JSON.stringify({ type: "replies", vnumber: myapp.vnumber(),
                                         ctx: [{ match: "glob", per_second: -3, delay_ms: "x", pattern: 5 }] }) },
                { tag: "not a document", text: "{ nope", count: 0, alert: true }
            ]
        }

        function test_file(data) {
            var path = myapp.config_dir_path() + "/test.replies.json"
            var text = data.text
            if (data.own) {
                panel.add_rule()
                panel.rules[0].pattern = "PING"
                panel.add_rule()
                panel.rules[1].match = "hex"
                panel.rules[1].checksum = "crc16-modbus"
                panel.rules[1].delay_ms = 250
                var saved = JSON.parse(JSON.stringify(panel.rules))
                panel.save_to(path)
                panel.clear()
            } else {
                verify(fileIO.write(path, text))
            }
            panel.load_from(path)
            compare(panel.rules.length, data.count)
            compare(auto_reply.rule_count, data.count)
            if (data.own)
                compare(panel.rules, saved)
            else if (data.count > 0)
                compare(panel.rules[0], { on: true, match: "text", pattern: "", reply_hex: false, reply: "",
                                          checksum: "none", checksum_be: false, delay_ms: 0, per_second: 1 })
            compare(panel.message_box.opened || panel.message_box.visible, data.alert)
        }
    }
}
