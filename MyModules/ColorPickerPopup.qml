import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The window's shared colour dialog: swatches of twelve hues in four shades plus a
// grey row, and a field for any "#rrggbb". open_for() remembers which property of
// which object the chosen colour goes to.
Popup {
    id: picker

    property var target: null
    property string parameter: ""
    property color current: "white"

    function open_for(target_object, parameter_name, color) {
        target = target_object
        parameter = parameter_name
        current = color !== undefined && color !== null ? color : "white"
        field.text = current.toString()
        open()
    }

    function accept() {
        if (target && parameter)
            target[parameter] = current
        close()
    }

    // Hues round the circle in rows of shades; the last row runs from white to black.
    function swatch(row, column) {
        if (row === 4)
            return Qt.hsla(0, 0, 1 - column / 11, 1)
        return Qt.hsla(column / 12, 0.75, [0.8, 0.6, 0.45, 0.3][row], 1)
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    modal: true
    focus: true
    padding: 14

    background: Rectangle {
        color: Theme.panel
        border.color: Theme.border
        radius: Theme.radius + 2
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacing

        Grid {
            columns: 12
            spacing: 3
            Repeater {
                model: 60
                Rectangle {
                    readonly property color swatch_color: picker.swatch(Math.floor(index / 12), index % 12)
                    width: 22
                    height: 22
                    radius: 3
                    color: swatch_color
                    border.color: Qt.colorEqual(picker.current, swatch_color) ? Theme.accent : Theme.border
                    border.width: Qt.colorEqual(picker.current, swatch_color) ? 2 : 1
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            picker.current = parent.swatch_color
                            field.text = picker.current.toString()
                        }
                        onDoubleClicked: picker.accept()
                    }
                }
            }
        }

        RowLayout {
            spacing: Theme.spacing
            Rectangle {
                implicitWidth: 28
                implicitHeight: 28
                radius: 3
                color: picker.current
                border.color: Theme.border
            }
            TextField {
                id: field
                objectName: "colorField"
                Layout.fillWidth: true
                selectByMouse: true
                validator: RegularExpressionValidator { regularExpression: /#[0-9a-fA-F]{6}/ }
                onTextEdited: {
                    if (acceptableInput)
                        picker.current = text
                }
                onAccepted: picker.accept()
            }
            Button {
                text: qsTr("取消")
                onClicked: picker.close()
            }
            Button {
                objectName: "colorAccept"
                text: qsTr("确定")
                highlighted: true
                onClicked: picker.accept()
            }
        }
    }
}
