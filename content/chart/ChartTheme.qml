import QtQuick 2.15
import MyModules 1.0
import "qrc:/content/logic/contextdoc.js" as ContextDoc

// The line colours of one chart: its axes, marks and measurements.
QtObject {
    id: theme

    property color lineColor: Theme.textDim
    property color lineColorFollow1: Theme.text
    property color lineColorFollow2: Theme.border
    property color lineColor2: Theme.accent
    property color lineColor2Follow1: Theme.accentSoft
    property color lineColor2Follow2: Theme.selection
    property var bgProperties: ({})

    function get_ctx() {
        return {
            ".": {
                lineColor: String(lineColor),
                lineColorFollow1: String(lineColorFollow1),
                lineColorFollow2: String(lineColorFollow2),
                lineColor2: String(lineColor2),
                lineColor2Follow1: String(lineColor2Follow1),
                lineColor2Follow2: String(lineColor2Follow2),
                bgProperties: bgProperties
            }
        }
    }

    function set_ctx(ctx) {
        ContextDoc.apply(theme, ctx)
    }
}
