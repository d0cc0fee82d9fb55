import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// A folder path, typed or picked with the button beside it.
RowLayout {
    property alias text: field.text
    // The button asks for a folder.
    signal choose()

    spacing: 4
    TextField {
        id: field
        Layout.fillWidth: true
        // A long path scrolls inside the field instead of widening the form.
        Layout.preferredWidth: 40
        selectByMouse: true
    }
    ToolIconButton {
        icon_source: "qrc:/content/icons/folder.svg"
        tip: qsTr("选择文件夹")
        onClicked: choose()
    }
}
