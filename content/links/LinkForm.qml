import QtQuick 2.15
import QtQuick.Layouts 1.15
import MyModules 1.0

// The inputs of one kind of link and the link they set. The link panel loads the form
// of the chosen kind, fills it from the kind's saved parameter set and reads the set
// back before the kind changes or the configuration is saved.
GridLayout {
    // The link the inputs set; the form creates it, so it lives as long as the form.
    property QtObject link: null
    // The panel's link is open, or being opened again: its settings stay as they are.
    property bool connected: false
    // The selected protocol engine.
    property string engine: ""
    // Picks folders; the window's shared dialog.
    property var file_dialog: null
    // After a drop the panel opens the link again by itself.
    property bool reconnect: false

    // The inputs as the kind's parameter set.
    function parameters() {
        return {}
    }

    // The inputs from the kind's parameter set; unset members leave their input.
    function fill(saved) {
    }

    // Picks `text` in `combo` when the list has it.
    function select_text(combo, text) {
        var index = combo.find(String(text))
        if (index >= 0)
            combo.currentIndex = index
    }

    columns: 2
    columnSpacing: Theme.spacing
    rowSpacing: 6
}
