import QtQuick 2.15
import QtQuick.Controls 2.15

// The caption beside or above an input.
Label {
    color: Theme.textDim
    font.pixelSize: Theme.smallFontSize + 1
    elide: Text.ElideRight
}
