import QtQuick 2.15
import QtQuick.Controls 2.15

// The chart's right-click menu. Its switches are the chart's own state (the chart
// binds its drawing to them and saves their `checked`).
Menu {
    id: menu

    property var chart

    readonly property alias wave_check: waveCheck
    readonly property alias bar_check: barCheck
    readonly property alias histog_check: histogCheck
    readonly property alias freq_check: freqCheck
    readonly property alias simplify_check: simplifyCheck
    readonly property alias all_font_on: allFontOn
    readonly property alias hide_axis_x_check: hideAxisXCheck
    readonly property alias hide_axis_y_check: hideAxisYCheck
    readonly property alias hide_border_check: hideBorderCheck

    // Colours offered for the chart's lines and labels.
    readonly property var line_colors: ["#d6dce3", "#3d9bff", "#3fb950", "#d29922", "#e5484d"]

    MenuItem {
        objectName: "chartDelete"
        text: qsTr("删除图表")
        onTriggered: menu.chart.remove()
    }
    MenuItem {
        objectName: "chartScreenshot"
        text: qsTr("截图")
        onTriggered: menu.chart.screenshot()
    }
    MenuItem {
        objectName: "chartFill"
        text: qsTr("填充父窗口")
        onTriggered: menu.chart.fill_parent()
    }

    Menu {
        title: qsTr("图形种类")
        MenuItem {
            id: waveCheck
            objectName: "waveCheck"
            text: qsTr("波形图")
            checkable: true
            checked: true
            onTriggered: menu.chart.switch_kind("wave", checked)
        }
        MenuItem {
            id: barCheck
            objectName: "barCheck"
            text: qsTr("条形图")
            checkable: true
            onTriggered: menu.chart.switch_kind("bar", checked)
        }
        MenuItem {
            id: histogCheck
            objectName: "histogCheck"
            text: qsTr("直方图")
            checkable: true
            onTriggered: menu.chart.switch_kind("histog", checked)
        }
        MenuItem {
            id: freqCheck
            objectName: "freqCheck"
            text: qsTr("频域图")
            checkable: true
            onTriggered: menu.chart.switch_kind("freq", checked)
        }
    }

    Menu {
        id: xMenu
        title: qsTr("X轴")
        MenuItem {
            objectName: "useTimeAxis"
            text: qsTr("使用时间轴")
            checkable: true
            checked: menu.chart !== undefined && !menu.chart.xy_mode
            onTriggered: {
                checked = Qt.binding(function () { return !menu.chart.xy_mode })
                menu.chart.use_time_axis()
            }
        }
        Menu {
            id: xChannelMenu
            title: qsTr("指定通道")
            Instantiator {
                model: menu.chart ? menu.chart.rbw.line_index_list : []
                delegate: MenuItem {
                    text: menu.chart.channel_names[modelData] || "CH" + (modelData + 1)
                    checkable: true
                    checked: menu.chart.xy_mode && menu.chart.x_ch_menu.x_channel === modelData
                    onTriggered: {
                        checked = Qt.binding(function () {
                            return menu.chart.xy_mode && menu.chart.x_ch_menu.x_channel === modelData
                        })
                        menu.chart.choose_x_channel(modelData)
                    }
                }
                onObjectAdded: function (index, object) { xChannelMenu.insertItem(index, object) }
                onObjectRemoved: function (index, object) { xChannelMenu.removeItem(object) }
            }
        }
    }

    Menu {
        title: qsTr("设置")
        MenuItem {
            text: qsTr("连线")
            checkable: true
            checked: menu.chart !== undefined && menu.chart.rbw.fake_continuous
            onTriggered: menu.chart.rbw.fake_continuous = checked
        }
        MenuItem {
            text: qsTr("加粗线条")
            onTriggered: menu.chart.rbw.line_width = Math.min(menu.chart.rbw.line_width + 1, 10)
        }
        MenuItem {
            text: qsTr("减细线条")
            onTriggered: menu.chart.rbw.line_width = Math.max(menu.chart.rbw.line_width - 1, 1)
        }
        MenuItem {
            id: simplifyCheck
            objectName: "simplifyCheck"
            text: qsTr("简化")
            checkable: true
        }
    }

    Menu {
        title: qsTr("字体")
        MenuItem {
            text: qsTr("增大字体")
            onTriggered: menu.chart.font_size = Math.min(menu.chart.font_size + 1, 40)
        }
        MenuItem {
            text: qsTr("减小字体")
            onTriggered: menu.chart.font_size = Math.max(menu.chart.font_size - 1, 6)
        }
        MenuItem {
            id: allFontOn
            objectName: "allFontOn"
            text: qsTr("标记也用此字体")
            checkable: true
        }
    }

    Menu {
        title: qsTr("显示")
        MenuItem {
            id: hideAxisXCheck
            objectName: "hideAxisXCheck"
            text: qsTr("隐藏X轴")
            checkable: true
        }
        MenuItem {
            id: hideAxisYCheck
            objectName: "hideAxisYCheck"
            text: qsTr("隐藏Y轴")
            checkable: true
        }
        MenuItem {
            id: hideBorderCheck
            objectName: "hideBorderCheck"
            text: qsTr("隐藏边框")
            checkable: true
        }
    }

    Menu {
        id: colorMenu
        title: qsTr("线条颜色")
        Instantiator {
            model: menu.line_colors
            delegate: MenuItem {
                text: modelData
                onTriggered: menu.chart.theme.lineColor = modelData
                contentItem: Rectangle {
                    implicitWidth: 80
                    implicitHeight: 14
                    color: modelData
                    border.color: menu.chart && Qt.colorEqual(menu.chart.theme.lineColor, modelData) ? "white" : "transparent"
                }
            }
            onObjectAdded: function (index, object) { colorMenu.insertItem(index, object) }
            onObjectRemoved: function (index, object) { colorMenu.removeItem(object) }
        }
    }
}
