import QtQuick 2.15
import QtQuick.Controls 2.15
import MyModules 1.0

// The console: the text console buffer renders its newest pages into this text area.
// While the view sits at the bottom it follows new text; scrolled up, it holds still
// for reading, and at the top it pulls in one older page at a time.
Rectangle {
    id: view

    readonly property var text_buffer: datahub_global.text_buffer
    readonly property alias text_document: area.textDocument
    property bool follow: true

    property bool scrolling_by_code: false

    // A refresh lays the newest pages out again on the GUI thread: a console full of
    // random characters takes tens of milliseconds, and at every update of a flood
    // that left no time to answer a click. Every new text also changes the window's
    // scene (its text nodes come and go), which makes the renderer sort the whole
    // window again for that frame. Streaming data therefore refreshes the console at
    // most as often as a person can read it (every min_refresh_ms from the start of
    // the last refresh) and waits at least twice as long as the last one took; the
    // first data after a pause shows at once, and the timer catches the last one up.
    // A refresh between the hub's updates would draw a window frame of its own.
    readonly property int min_refresh_ms: 100
    property real refresh_cost_ms: 0
    property real refreshed_at_ms: 0

    function paced_refresh() {
        var wait = refreshed_at_ms + Math.max(2 * refresh_cost_ms, min_refresh_ms - refresh_cost_ms) - Date.now()
        if (wait <= 0) {
            refresh()
        } else {
            // While the hub's updates come, one of them refreshes in the frame it draws
            // anyway; the timer only catches the last data up once they stop.
            catchUp.interval = Math.ceil(wait) + min_refresh_ms
            catchUp.restart()
        }
    }

    function scroll_to(y) {
        scrolling_by_code = true
        flick.contentY = y
        scrolling_by_code = false
    }

    function refresh() {
        catchUp.stop()
        if (!follow)
            return
        var start = Date.now()
        // Reading `text` renders into the document and gives "".
        var unused = text_buffer.text
        scroll_to(Math.max(0, flick.contentHeight - flick.height))
        refreshed_at_ms = Date.now()
        refresh_cost_ms = refreshed_at_ms - start
    }

    // What the console shows, as plain text.
    function plain_text() {
        return area.getText(0, area.length)
    }

    function selected_text() {
        return area.selectedText
    }

    // The first character at the top of the view.
    function top_position() {
        return area.positionAt(0, flick.contentY)
    }

    // Brings a match the user stepped to into view and holds the view there: following
    // new data would carry it away. A view not yet full has nothing to scroll away, and
    // holding it would leave no way back to following. The match is not selected: the
    // text cursor would pull the view along to it whenever the document is rebuilt.
    function reveal(start, end) {
        if (start < 0)
            return
        follow = flick.contentHeight <= flick.height
        var top = area.positionToRectangle(start)
        var bottom = area.positionToRectangle(end)
        if (top.y < flick.contentY || bottom.y + bottom.height > flick.contentY + flick.height)
            scroll_to(Math.max(0, Math.min(top.y - flick.height / 3, flick.contentHeight - flick.height)))
    }

    // Back at the bottom, the console follows new data again.
    function search_closed() {
        area.forceActiveFocus()
        if (flick.at_end()) {
            follow = true
            refresh()
        }
    }

    function clear() {
        text_buffer.clear()
        follow = true
        refresh()
    }

    color: Theme.field
    // The console draws into a texture of its own: text coming and going then changes
    // only that texture in the window's scene, and the window's renderer no longer
    // sorts all its nodes again each time the console takes new text.
    layer.enabled: true
    // The console's own background fills the texture: without an alpha channel the
    // window draws it as an opaque picture instead of blending it in every frame.
    layer.format: ShaderEffectSource.RGB

    Flickable {
        id: flick

        // A function, not a binding: read in onContentYChanged, a binding on contentY
        // could still hold the value from before the move.
        function at_end() {
            return contentY + height >= contentHeight - 2
        }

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
            // A dump wraps between bytes; text wraps anywhere, as a terminal does.
            wrapMode: view.text_buffer.if_show_hex ? TextEdit.Wrap : TextEdit.WrapAnywhere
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
        // The send box below grows with its notes and shrinks again; a following view
        // keeps its last line in sight.
        onHeightChanged: {
            if (view.follow)
                view.scroll_to(Math.max(0, contentHeight - height))
        }
        onContentYChanged: {
            if (view.scrolling_by_code)
                return
            view.follow = at_end()
            if (!view.follow && contentY <= 0 && contentHeight > height) {
                var before = contentHeight
                // Pulling in the first older page rebuilds the document; the view, empty
                // for a moment, is not at the end the reader asked for.
                view.scrolling_by_code = true
                var more = view.text_buffer.all_text()
                view.scrolling_by_code = false
                if (more)
                    view.scroll_to(Math.max(0, contentHeight - before))
            }
        }
    }

    Timer {
        id: catchUp
        onTriggered: {
            if (view.text_buffer.updated)
                view.refresh()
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
        // Sent text and errors pace as received text does: a repeated send or a link
        // that keeps failing would otherwise lay the console out for every record.
        function onText_message_updated() {
            view.paced_refresh()
        }
        function onNeed_update() {
            if (view.text_buffer.updated)
                view.paced_refresh()
        }
    }
    Connections {
        target: view.text_buffer
        function onIf_show_hex_changed() {
            view.follow = true
            view.refresh()
        }
        // The kept text was recoloured; show it now, not with the next data.
        function onAnsi_rx_changed() {
            view.refresh()
        }
        function onAnsi_tx_changed() {
            view.refresh()
        }
        function onAnsi_err_changed() {
            view.refresh()
        }
        function onAnsi_time_changed() {
            view.refresh()
        }
    }
}
