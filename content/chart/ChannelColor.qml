import QtQuick 2.15

// What the shared colour dialog writes a channel's colour into. The colour goes to the
// hub, whose change the channel panel keeps with the theme's line colours.
QtObject {
    property var hub: datahub_global
    property int channel: -1
    property color color

    // Points the target at channel `c` with its current colour, without writing it.
    function edit(c) {
        channel = -1
        color = hub.color(c)
        channel = c
    }

    onColorChanged: {
        if (channel < 0)
            return
        hub.set_color(channel, color)
        // Charts of a closed link draw no frame of their own.
        hub.update_all()
    }
}
