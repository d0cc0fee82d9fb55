import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// The encodings offered for the console and for sending. The first two are fixed;
// added ones carry a name the user types and can be deleted again.
Popup {
    id: menu

    readonly property var text_buffer: datahub_global.text_buffer
    property alias model: encoders
    property string rejected: ""

    // Entries as saved in the zone's context.
    function entries() {
        var out = []
        for (var i = 0; i < encoders.count; ++i)
            out.push({ name: encoders.get(i).name, editable: encoders.get(i).editable })
        return out
    }

    function set_entries(list) {
        if (!Array.isArray(list))
            return
        reset()
        for (var i = 0; i < list.length; ++i) {
            var e = list[i]
            if (e && e.editable === true && typeof e.name === "string")
                encoders.append({ name: e.name, editable: true })
        }
    }

    function reset() {
        encoders.clear()
        encoders.append({ name: "UTF-8", editable: false })
        encoders.append({ name: "GBK", editable: false })
    }

    function choose(name) {
        if (text_buffer.checkEncoder(name)) {
            text_buffer.encoder = name
            rejected = ""
        } else {
            rejected = name
        }
    }

    function add() {
        encoders.append({ name: "UTF-8", editable: true })
        list.currentIndex = encoders.count - 1
        list.positionViewAtEnd()
    }

    width: 240
    padding: 8
    focus: true

    background: Rectangle {
        color: Theme.panel
        border.color: Theme.border
        radius: Theme.radius
    }

    ListModel { id: encoders }
    Component.onCompleted: reset()

    contentItem: ColumnLayout {
        spacing: 6

        FieldLabel { text: qsTr("编码（显示与发送）") }

        ListView {
            id: list
            objectName: "encoderList"
            Layout.fillWidth: true
            implicitHeight: Math.min(contentHeight, 200)
            clip: true
            model: encoders
            keyNavigationEnabled: true
            delegate: Rectangle {
                id: row
                readonly property string entry_name: name
                width: list.width
                height: Theme.rowHeight
                radius: Theme.radius
                color: name === menu.text_buffer.encoder ? Theme.accentSoft
                                                          : (rowMouse.containsMouse ? Theme.hover : "transparent")

                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: menu.choose(name)
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 2
                    spacing: 4

                    TintedIcon {
                        source: "qrc:/content/icons/check.svg"
                        color: Theme.accent
                        opacity: name === menu.text_buffer.encoder ? 1 : 0
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: !editable
                        text: name
                        color: Theme.text
                    }
                    TextField {
                        Layout.fillWidth: true
                        visible: editable
                        text: name
                        selectByMouse: true
                        implicitHeight: 24
                        topPadding: 2
                        bottomPadding: 2
                        onEditingFinished: encoders.setProperty(index, "name", text.trim())
                        onAccepted: menu.choose(text.trim())
                    }
                    ToolIconButton {
                        visible: editable
                        implicitWidth: 24
                        implicitHeight: 24
                        icon_source: "qrc:/content/icons/trash.svg"
                        tip: qsTr("删除此编码")
                        onClicked: encoders.remove(index)
                    }
                }
            }
        }

        Label {
            Layout.fillWidth: true
            visible: menu.rejected !== ""
            text: qsTr("不支持的编码: ") + menu.rejected
            color: Theme.danger
            wrapMode: Text.Wrap
            font.pixelSize: Theme.smallFontSize + 1
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Button {
                Layout.fillWidth: true
                text: qsTr("增加编码")
                onClicked: menu.add()
            }
            Button {
                Layout.fillWidth: true
                text: qsTr("重置")
                onClicked: resetBox.ask(qsTr("把编码列表恢复为 UTF-8 和 GBK？"), menu.reset)
            }
        }
    }

    MessageBox { id: resetBox }
}
