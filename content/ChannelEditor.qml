import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0
import "logic/channelsettings.js" as Settings

// The detail editor of one channel, opened below its row.
Rectangle {
    id: editor

    property var settings_panel
    property int index: -1
    property string name
    property color line_color
    property real scale: 1
    property real yoffset: 0
    property int xoffset: 0
    property int decimal: -7

    function number(text, fallback) {
        var v = Number(text)
        return text.trim() !== "" && isFinite(v) ? v : fallback
    }

    color: Theme.panelAlt
    implicitHeight: grid.implicitHeight + 16

    GridLayout {
        id: grid
        anchors.fill: parent
        anchors.margins: 8
        anchors.leftMargin: 28
        columns: 2
        columnSpacing: Theme.spacing
        rowSpacing: 4

        FieldLabel { text: qsTr("名称") }
        TextField {
            Layout.fillWidth: true
            implicitHeight: 26
            text: editor.name
            selectByMouse: true
            onEditingFinished: {
                if (text !== editor.name)
                    editor.settings_panel.rename(editor.index, text)
            }
        }

        FieldLabel { text: qsTr("颜色") }
        AbstractButton {
            id: colorButton
            objectName: "channelColorButton"
            Layout.fillWidth: true
            implicitHeight: 26
            hoverEnabled: true
            onClicked: editor.settings_panel.pick_color(editor.index)
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: qsTr("选择此通道的线条颜色")
            background: Rectangle {
                radius: Theme.radius
                color: colorButton.hovered ? Theme.hover : "transparent"
                border.color: colorButton.visualFocus ? Theme.accent : Theme.border
            }
            contentItem: RowLayout {
                spacing: 6
                Rectangle {
                    Layout.leftMargin: 6
                    implicitWidth: 16
                    implicitHeight: 16
                    radius: 3
                    color: editor.line_color
                    border.color: Theme.border
                }
                Label {
                    Layout.fillWidth: true
                    text: editor.line_color.toString()
                    font.family: myapp.mono_font
                    color: Theme.text
                }
            }
        }

        FieldLabel { text: qsTr("缩放") }
        RowLayout {
            spacing: 2
            ToolIconButton {
                implicitWidth: 24
                implicitHeight: 24
                iconSize: 12
                icon_source: "qrc:/content/icons/minus.svg"
                tip: qsTr("缩放减 1")
                onClicked: editor.settings_panel.set_scale(editor.index, editor.scale - 1)
            }
            TextField {
                Layout.fillWidth: true
                implicitHeight: 26
                horizontalAlignment: Text.AlignHCenter
                text: String(editor.scale)
                selectByMouse: true
                validator: DoubleValidator {}
                onEditingFinished: editor.settings_panel.set_scale(editor.index, editor.number(text, editor.scale))
            }
            ToolIconButton {
                implicitWidth: 24
                implicitHeight: 24
                iconSize: 12
                icon_source: "qrc:/content/icons/plus.svg"
                tip: qsTr("缩放加 1")
                onClicked: editor.settings_panel.set_scale(editor.index, editor.scale + 1)
            }
        }

        FieldLabel { text: qsTr("Y 偏移") }
        TextField {
            Layout.fillWidth: true
            implicitHeight: 26
            text: String(editor.yoffset)
            selectByMouse: true
            validator: DoubleValidator {}
            onEditingFinished: editor.settings_panel.set_yoffset(editor.index, editor.number(text, editor.yoffset))
        }

        FieldLabel { text: qsTr("X 偏移") }
        SpinBox {
            Layout.fillWidth: true
            implicitHeight: 26
            from: -2147483647
            to: 2147483647
            editable: true
            value: editor.xoffset
            onValueModified: editor.settings_panel.set_xoffset(editor.index, value)
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: qsTr("向右平移的采样点数")
        }

        FieldLabel { text: qsTr("小数位") }
        SpinBox {
            Layout.fillWidth: true
            implicitHeight: 26
            from: 0
            to: 15
            editable: true
            value: Settings.shownDecimals(editor.decimal)
            onValueModified: editor.settings_panel.set_decimal(editor.index, Settings.decimalFromShown(value))
        }
    }
}
