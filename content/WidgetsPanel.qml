import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// The widget catalogue: drag an entry into a dashboard tab, or add it to the current
// tab with its button.
Rectangle {
    id: panel

    property var widget_host: null
    // The item drags are shown in while they cross the window.
    property Item drag_layer: null

    signal add_requested(var entry)

    color: Theme.panel

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.margin
        spacing: Theme.spacing

        Text {
            Layout.fillWidth: true
            text: qsTr("把控件拖到仪表盘上，或点击 + 加到当前标签。")
            color: Theme.textDim
            font.pixelSize: Theme.smallFontSize
            wrapMode: Text.WordWrap
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: panel.widget_host ? panel.widget_host.catalogue : null

            delegate: Rectangle {
                id: row
                readonly property var entry: ({ name: model.name, path: model.path, type: model.type })
                // The built-in chart follows the language; plug-ins go by their folder names.
                readonly property string shown_name: model.type === "inside" ? qsTr("波形图") : model.name
                width: ListView.view.width
                height: 38
                radius: Theme.radius
                color: dragArea.containsMouse ? Theme.hover : Theme.panelAlt
                border.color: Theme.border

                TintedIcon {
                    id: rowIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    source: model.type === "inside" ? "qrc:/content/icons/wave.svg" : "qrc:/content/icons/widgets.svg"
                    color: Theme.accent
                }
                Text {
                    anchors.left: rowIcon.right
                    anchors.leftMargin: 8
                    anchors.right: addButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.shown_name
                    elide: Text.ElideRight
                    color: Theme.text
                    font.pixelSize: Theme.fontSize
                }
                MouseArea {
                    id: dragArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.OpenHandCursor
                    drag.target: proxy
                    onPressed: function (mouse) {
                        var at = row.mapToItem(panel.drag_layer, mouse.x, mouse.y)
                        proxy.x = at.x - proxy.width / 2
                        proxy.y = at.y - proxy.height / 2
                    }
                    onReleased: {
                        if (proxy.Drag.active)
                            proxy.Drag.drop()
                    }
                    onDoubleClicked: panel.add_requested(row.entry)
                }
                ToolIconButton {
                    id: addButton
                    objectName: "addWidget_" + model.path
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    icon_source: "qrc:/content/icons/plus.svg"
                    tip: qsTr("加到当前标签")
                    onClicked: panel.add_requested(row.entry)
                }

                Rectangle {
                    id: proxy
                    readonly property var entry: row.entry
                    parent: panel.drag_layer
                    width: 140
                    height: 30
                    radius: Theme.radius
                    color: Theme.accentSoft
                    border.color: Theme.accent
                    visible: Drag.active
                    Drag.active: dragArea.drag.active
                    Drag.keys: ["pexo/widget"]
                    Drag.hotSpot.x: width / 2
                    Drag.hotSpot.y: height / 2
                    Text {
                        anchors.centerIn: parent
                        text: row.shown_name
                        color: Theme.text
                        font.pixelSize: Theme.fontSize
                    }
                }
            }
        }
    }
}
