import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import mine.qt.DebugDemo 1.0
import MyModules 1.0
import "../logic/linkparams.js" as LinkParams

// Demo data: a built-in waveform or CSV files in a data format, pictures beside them.
LinkForm {
    id: form
    objectName: "demoForm"

    enabled: !connected
    opacity: enabled ? 1 : Theme.disabledOpacity
    link: DebugDemo {
        datahub: datahub_global
        protocal: demoFormat.currentText
        timeout: demoPeriod.value
        send_csv_list: demoCsv.checked
        csv_dir: demoCsvDir.text
        csv_timeout: demoCsvPeriod.value
        send_picture: demoPictures.checked
        picture_dir: demoPictureDir.text
        picture_timeout: demoPicturePeriod.value
    }

    onEngineChanged: select_text(demoFormat, LinkParams.demoFormatFor(engine, demoFormat.currentText))

    function parameters() {
        return { protocal: link.protocal, timeout: link.timeout, send_picture: link.send_picture,
                 picture_dir: link.picture_dir, picture_timeout: link.picture_timeout,
                 send_csv_list: link.send_csv_list, csv_dir: link.csv_dir, csv_timeout: link.csv_timeout }
    }

    function fill(p) {
        if (LinkParams.isSet(p.protocal))
            select_text(demoFormat, p.protocal)
        if (LinkParams.isSet(p.timeout))
            demoPeriod.value = Number(p.timeout)
        if (LinkParams.isSet(p.send_csv_list)) {
            demoCsv.checked = LinkParams.isTrue(p.send_csv_list)
            demoWave.checked = !demoCsv.checked
        }
        if (LinkParams.isSet(p.csv_dir))
            demoCsvDir.text = p.csv_dir
        if (LinkParams.isSet(p.csv_timeout))
            demoCsvPeriod.value = Number(p.csv_timeout)
        if (LinkParams.isSet(p.send_picture))
            demoPictures.checked = LinkParams.isTrue(p.send_picture)
        if (LinkParams.isSet(p.picture_dir))
            demoPictureDir.text = p.picture_dir
        if (LinkParams.isSet(p.picture_timeout))
            demoPicturePeriod.value = Number(p.picture_timeout)
    }

    // Fills a folder field from the shared dialog.
    QtObject {
        id: folderTarget
        property var field: null
        function file_selected(url, name) {
            if (field)
                field.text = url
            field = null
        }
    }
    function choose_folder(field, caption) {
        if (!file_dialog)
            return
        folderTarget.field = field
        file_dialog.target = folderTarget
        file_dialog.open(caption, field.text, "", false, true)
    }

    FieldLabel { text: qsTr("数据格式") }
    ComboBox {
        id: demoFormat
        objectName: "demoFormat"
        Layout.fillWidth: true
        model: LinkParams.demoFormats
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("选择同名协议引擎时自动切换")
    }
    FieldLabel {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 6
        text: qsTr("数据源")
    }
    // One above the other: side by side they are wider than the panel in some languages.
    ColumnLayout {
        spacing: 0
        RadioButton {
            id: demoWave
            text: qsTr("内置波形")
            checked: true
        }
        RadioButton {
            id: demoCsv
            text: qsTr("CSV 文件")
        }
    }
    FieldLabel {
        text: qsTr("发送周期")
        visible: demoWave.checked
    }
    PeriodBox {
        id: demoPeriod
        visible: demoWave.checked
    }
    FieldLabel {
        text: qsTr("CSV 文件夹")
        visible: demoCsv.checked
    }
    FolderField {
        id: demoCsvDir
        visible: demoCsv.checked
        text: myapp.run_path() + "/demo/csv"
        onChoose: form.choose_folder(demoCsvDir, qsTr("选择 CSV 文件夹"))
    }
    FieldLabel {
        text: qsTr("CSV 周期")
        visible: demoCsv.checked
    }
    PeriodBox {
        id: demoCsvPeriod
        visible: demoCsv.checked
    }
    Item { implicitWidth: 1 }
    CheckBox {
        id: demoPictures
        objectName: "demoPictures"
        text: qsTr("同时发送图片")
    }
    FieldLabel {
        text: qsTr("图片文件夹")
        visible: demoPictures.checked
    }
    FolderField {
        id: demoPictureDir
        visible: demoPictures.checked
        text: myapp.run_path() + "/demo/pictures"
        onChoose: form.choose_folder(demoPictureDir, qsTr("选择图片文件夹"))
    }
    FieldLabel {
        text: qsTr("图片周期")
        visible: demoPictures.checked
    }
    PeriodBox {
        id: demoPicturePeriod
        visible: demoPictures.checked
    }
}
