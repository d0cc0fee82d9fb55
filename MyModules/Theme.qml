pragma Singleton
import QtQuick 2.15

// Colours and sizes of the default theme; every document takes its looks from here.
QtObject {
    readonly property color window: "#1b1f24"
    readonly property color titleBar: "#15181c"
    readonly property color panel: "#22272e"
    readonly property color panelAlt: "#1e2329"
    readonly property color field: "#161a1f"
    readonly property color border: "#323a44"
    readonly property color hover: "#2d343d"
    readonly property color pressed: "#39424d"
    readonly property color text: "#d6dce3"
    readonly property color textDim: "#8a95a3"
    readonly property color accent: "#3d9bff"
    readonly property color accentText: "#ffffff"
    readonly property color danger: "#e5484d"
    readonly property color ok: "#3fb950"
    readonly property color warn: "#d29922"

    readonly property int titleBarHeight: 38
    readonly property int radius: 4
    readonly property int fontSize: 13
    readonly property int smallFontSize: 11
}
