import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// Messages that need the user's attention. show_alert() queues a text; the texts are
// shown one at a time in a modal box, each until the user confirms it, in the order
// they came. show_line() shows a short notice in a strip at the bottom of the window
// that goes away by itself; a newer one replaces it. Lay the panel over the whole
// window (anchors.fill: parent); it takes no input outside the box and the strip.
Item {
    id: panel

    // The text in the box, empty while the box is closed.
    readonly property string current_text: box.text
    // Texts waiting behind the one shown.
    readonly property int pending: queue.length
    readonly property bool showing: box.opened || box.visible
    readonly property string line_text: strip.text
    readonly property bool line_visible: strip.visible
    // How long a single-line notice stays, in milliseconds.
    property int line_duration: 3000

    property var queue: []
    property var hub: null

    function show_alert(text) {
        queue = queue.concat([String(text)])
        if (!box.visible)
            show_next()
    }

    function show_next() {
        if (queue.length === 0) {
            box.close()
            box.text = ""
            return
        }
        box.text = queue[0]
        queue = queue.slice(1)
        box.open()
    }

    // After Escape closed the box: a text queued meanwhile may have reopened it already.
    function resume() {
        if (!box.visible)
            show_next()
    }

    function show_line(text) {
        strip.text = String(text)
        strip.visible = true
        stripTimer.restart()
    }

    function close_all() {
        queue = []
        box.close()
        box.text = ""
        stripTimer.stop()
        strip.visible = false
    }

    // Shows what `datahub` raises with its `alert` and `alert_single_line` signals.
    function connect_hub(datahub) {
        hub = datahub
    }

    Connections {
        target: panel.hub
        ignoreUnknownSignals: true
        function onAlert(msg) {
            panel.show_alert(msg)
        }
        function onAlert_single_line(msg) {
            panel.show_line(msg)
        }
    }

    Popup {
        id: box

        property string text

        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        width: Math.min(480, parent ? parent.width - 40 : 480)
        modal: true
        focus: true
        padding: 18
        closePolicy: Popup.CloseOnEscape

        background: Rectangle {
            color: Theme.panel
            border.color: Theme.border
            radius: Theme.radius + 2
        }
        Overlay.modal: Rectangle { color: "#80000000" }

        contentItem: ColumnLayout {
            spacing: 16

            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(message.implicitHeight,
                                                 box.parent ? box.parent.height * 0.6 : 400)
                clip: true

                TextArea {
                    id: message
                    objectName: "alertText"
                    text: box.text
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    wrapMode: TextEdit.Wrap
                    color: Theme.text
                    selectionColor: Theme.selection
                    selectedTextColor: Theme.text
                    font.pixelSize: Theme.fontSize
                    padding: 0
                    background: null
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing

                Label {
                    Layout.fillWidth: true
                    visible: panel.pending > 0
                    text: qsTr("还有 %1 条").arg(panel.pending)
                    color: Theme.textDim
                    font.pixelSize: Theme.smallFontSize
                }
                Button {
                    id: okButton
                    objectName: "alertOk"
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("确定")
                    highlighted: true
                    onClicked: panel.show_next()
                }
            }
        }
        onOpened: okButton.forceActiveFocus()
        // Escape dismisses only the text shown; the next one follows.
        onClosed: {
            if (panel.queue.length > 0)
                Qt.callLater(panel.resume)
            else
                text = ""
        }
    }

    Rectangle {
        id: strip

        property alias text: stripLabel.text

        objectName: "alertLine"
        visible: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        width: Math.min(stripLabel.implicitWidth + 32, panel.width - 40)
        height: stripLabel.implicitHeight + 16
        radius: height / 2
        color: Theme.titleBar
        border.color: Theme.accent
        z: 1

        Label {
            id: stripLabel
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.text
            font.pixelSize: Theme.fontSize
        }
        MouseArea {
            anchors.fill: parent
            onClicked: strip.visible = false
        }
        Timer {
            id: stripTimer
            interval: panel.line_duration
            onTriggered: strip.visible = false
        }
    }
}
