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

    readonly property color selection: "#24466f"
    readonly property color accentSoft: "#1d3550"

    // Line colours of the channels, in channel order (wrapping round). The settings
    // panel writes a colour back when the data hub reports one.
    property var lineColors: ["#ff007f", "#008000", "#0000ff", "#ffa500", "#800080", "#ffc0cb", "#ffff00"]

    // SGR parameters of the console's time stamps, received, sent and error text.
    readonly property string ansiTime: "38;2;92;156;230"
    readonly property string ansiRx: "38;2;140;210;150"
    readonly property string ansiTx: "38;2;230;180;100"
    readonly property string ansiErr: "38;2;240;100;100"

    readonly property int titleBarHeight: 38
    readonly property int radius: 4
    readonly property int fontSize: 13
    readonly property int smallFontSize: 11
    readonly property int spacing: 8
    readonly property int margin: 10
    readonly property int controlHeight: 28
    readonly property int rowHeight: 28
}
