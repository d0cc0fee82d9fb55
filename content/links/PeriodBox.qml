import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A period in milliseconds, typed or stepped.
SpinBox {
    Layout.fillWidth: true
    from: 1
    to: 100000
    value: 15
    editable: true
    textFromValue: function (v) { return v + " ms" }
    valueFromText: function (t) { return parseInt(t, 10) }
}
