import QtQuick 2.15
import QtQuick.Controls 2.15
import MyModules 1.0

// The console: the text console buffer renders its newest pages into this text area.
// While the view sits at the bottom it follows new text; scrolled up, it holds still
// for reading, and at the top it pulls in one older page at a time.
Rectangle {
    id: view

    readonly property var text_buffer: datahub_global.text_buffer
    property bool follow: true

    property bool scrolling_by_code: false

    function scroll_to(y) {
        scrolling_by_code = true
        flick.contentY = y
        scrolling_by_code = false
    }

    function refresh() {
        if (!follow)
            return
        // Reading `text` renders into the document and gives "".
        var unused = text_buffer.text
        scroll_to(Math.max(0, flick.contentHeight - flick.height))
    }

    // What the console shows, as plain text.
    function plain_text() {
        return area.getText(0, area.length)
    }

    function clear() {
        text_buffer.clear()
        follow = true
        refresh()
    }

    color: Theme.field

    Flickable {
        id: flick

        readonly property bool at_end: contentY + height >= contentHeight - 2

        anchors.fill: parent
        anchors.margins: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextArea.flickable: TextArea {
            id: area
            objectName: "consoleText"
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            wrapMode: TextEdit.WrapAnywhere
            textFormat: TextEdit.PlainText
            renderType: Text.NativeRendering
            font.family: myapp.mono_font
            font.pixelSize: Theme.fontSize
            color: Theme.text
            selectionColor: Theme.selection
            leftPadding: 10
            rightPadding: 10
            topPadding: 6
            bottomPadding: 6
            background: null
            Accessible.name: qsTr("接收区")
            Component.onCompleted: view.text_buffer.doc = textDocument
        }

        ScrollBar.vertical: ScrollBar {
            // About twice what the view shows is kept per page.
            onSizeChanged: view.text_buffer.aysnc_scrollbar_size(size)
        }

        onContentHeightChanged: {
            if (view.follow)
                view.scroll_to(Math.max(0, contentHeight - height))
        }
        onContentYChanged: {
            if (view.scrolling_by_code)
                return
            view.follow = at_end
            if (!view.follow && contentY <= 0 && contentHeight > height) {
                var before = contentHeight
                if (view.text_buffer.all_text())
                    view.scroll_to(Math.max(0, contentHeight - before))
            }
        }
    }

    Text {
        anchors.fill: parent
        anchors.margins: 12
        visible: area.length === 0
        text: qsTr("打开连接后，收到和发出的数据显示在这里。")
        color: Theme.textDim
        font.pixelSize: Theme.fontSize
        wrapMode: Text.WordWrap
    }

    Connections {
        target: datahub_global
        function onText_message_updated() {
            view.refresh()
        }
        function onNeed_update() {
            if (view.text_buffer.updated)
                view.refresh()
        }
    }
    Connections {
        target: view.text_buffer
        function onIf_show_hex_changed() {
            view.follow = true
            view.refresh()
        }
    }
}
