import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The checksum a message carries and, for the wider ones, its byte order. Shows
// `checksum` (a name from the send buffer's list) and `big_endian`; a choice is
// announced with chosen() and left to the owner to store, so bindings stay intact.
RowLayout {
    id: picker

    property string checksum: "none"
    property bool big_endian: false
    property int kind_width: 152
    readonly property var names: datahub_global.out_buffer.checksum_names()
    readonly property int bytes: datahub_global.out_buffer.checksum_width(checksum)

    signal chosen(string name, bool big_endian)

    function label(name) {
        var labels = { sum8: "SUM8", xor8: "XOR8", crc8: "CRC-8", "crc16-modbus": "CRC-16/MODBUS",
                       "crc16-ccitt-false": "CRC-16/CCITT-FALSE", "crc16-xmodem": "CRC-16/XMODEM",
                       crc32: "CRC-32" }
        return labels[name] !== undefined ? labels[name] : name
    }

    function index_of(name) {
        return Math.max(0, names.indexOf(name))
    }

    spacing: 4

    ComboBox {
        id: kindCombo
        objectName: "checksumCombo"
        implicitWidth: picker.kind_width
        implicitHeight: 26
        // "none" comes first; the others keep the names their catalogue gives them.
        model: [qsTr("无校验")].concat(picker.names.slice(1).map(picker.label))
        currentIndex: picker.index_of(picker.checksum)
        // A new language brings a new list, which would start at its first entry.
        onModelChanged: currentIndex = Qt.binding(function () { return picker.index_of(picker.checksum) })
        onActivated: picker.chosen(picker.names[index], picker.big_endian)
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("校验：按数据的字节计算，放在数据之后、追加的换行之前")
    }
    ComboBox {
        objectName: "checksumOrderCombo"
        visible: picker.bytes > 1
        implicitWidth: 72
        implicitHeight: 26
        model: [qsTr("小端"), qsTr("大端")]
        currentIndex: picker.big_endian ? 1 : 0
        onModelChanged: currentIndex = Qt.binding(function () { return picker.big_endian ? 1 : 0 })
        onActivated: picker.chosen(picker.checksum, index === 1)
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("校验的字节顺序：小端低字节在前，大端高字节在前")
    }
}
