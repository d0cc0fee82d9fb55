import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

// The window's own title bar. Presses on its empty area, the logo or the title move
// the window; the buttons are direct children that are not on the ignore list, so
// they keep their clicks.
Rectangle {
    id: bar

    property var window
    property alias title: titleText.text
    property alias subtitle: subtitleText.text

    // A link is open: the language stays until it is closed.
    property bool connected: false

    signal settings_requested()
    signal language_refused()

    implicitHeight: Theme.titleBarHeight
    color: Theme.titleBar

    Image {
        id: logo
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        sourceSize: Qt.size(44, 44)
        source: "qrc:/content/icons/logo.svg"
    }
    Row {
        id: titleRow
        anchors.left: logo.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Text {
            id: titleText
            color: Theme.text
            font.pixelSize: Theme.fontSize
            font.bold: true
        }
        Text {
            id: subtitleText
            anchors.baseline: titleText.baseline
            color: Theme.textDim
            font.pixelSize: Theme.smallFontSize + 1
        }
    }

    IconButton {
        id: closeButton
        objectName: "closeButton"
        anchors.right: parent.right
        icon_source: "qrc:/content/icons/close.svg"
        hoverColor: Theme.danger
        hoverIconColor: Theme.accentText
        ToolTip.text: qsTr("关闭")
        onClicked: bar.window.close()
    }
    IconButton {
        id: maxButton
        anchors.right: closeButton.left
        readonly property bool maximized: bar.window && bar.window.visibility === Window.Maximized
        icon_source: maximized ? "qrc:/content/icons/restore.svg" : "qrc:/content/icons/maximize.svg"
        ToolTip.text: maximized ? qsTr("还原") : qsTr("最大化")
        onClicked: bar.window.switchMaximized()
    }
    IconButton {
        id: minButton
        anchors.right: maxButton.left
        icon_source: "qrc:/content/icons/minimize.svg"
        ToolTip.text: qsTr("最小化")
        onClicked: bar.window.showMinimized()
    }
    IconButton {
        id: pinButton
        anchors.right: minButton.left
        checkable: true
        icon_source: "qrc:/content/icons/pin.svg"
        ToolTip.text: checked ? qsTr("取消置顶") : qsTr("窗口置顶")
        onToggled: checked ? bar.window.enterOnTop() : bar.window.exitOnTop()
    }
    Rectangle {
        id: separator
        anchors.right: pinButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 18
        color: Theme.border
    }
    IconButton {
        id: languageButton
        objectName: "languageButton"
        anchors.right: separator.left
        anchors.rightMargin: 6
        icon_source: "qrc:/content/icons/language.svg"
        ToolTip.text: qsTr("界面语言")
        onClicked: languageMenu.popup(languageButton, 0, languageButton.height)

        Menu {
            id: languageMenu
            Instantiator {
                model: dyntranslator.language_string_list()
                delegate: MenuItem {
                    text: modelData
                    checkable: true
                    checked: index === dyntranslator.language_index
                    onTriggered: {
                        // Triggering toggled the mark; it shows the language in use.
                        checked = Qt.binding(function () { return index === dyntranslator.language_index })
                        if (bar.connected)
                            bar.language_refused()
                        else
                            dyntranslator.select_language(index)
                    }
                }
                onObjectAdded: languageMenu.insertItem(index, object)
                onObjectRemoved: languageMenu.removeItem(object)
            }
        }
    }
    IconButton {
        id: settingsButton
        objectName: "settingsButton"
        anchors.right: languageButton.left
        icon_source: "qrc:/content/icons/settings.svg"
        ToolTip.text: qsTr("设置")
        onClicked: bar.settings_requested()
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    Component.onCompleted: {
        window.setTitleBar(bar)
        window.addIgnoreWidget(logo)
        window.addIgnoreWidget(titleRow)
    }
}
