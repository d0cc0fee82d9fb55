import QtQuick 2.15
import QtQuick.Controls 2.15
import MyModules 1.0

// The chart's right-click menu. Its switches are the chart's own state (the chart
// binds its drawing to them and saves their `checked`).
Menu {
    // Not `menu`: inside a MenuItem that name is the item's own containing menu.
    id: chartMenu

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

    // The colour of hub channel `c`; re-read when the theme's line colours change,
    // which is where a channel's colour is kept.
    function channel_color(c) {
        return Theme.lineColors, chartMenu.chart.datahub.color(c)
    }

    function pick_channel_color(c) {
        channelColor.edit(c)
        open_color_dialog(channelColor, "color", channelColor.color)
    }

    function open_color_dialog(target, parameter, color) {
        if (chart.host)
            chart.host.open_color_dialog(target, parameter, color)
    }

    readonly property ChannelColor channel_color_target: ChannelColor { id: channelColor }

    MenuItem {
        objectName: "chartDelete"
        text: qsTr("删除图表")
        onTriggered: chartMenu.chart.remove()
    }
    MenuItem {
        objectName: "chartScreenshot"
        text: qsTr("截图")
        onTriggered: chartMenu.chart.screenshot()
    }
    MenuItem {
        objectName: "chartFill"
        text: qsTr("填充父窗口")
        onTriggered: chartMenu.chart.fill_parent()
    }

    Menu {
        title: qsTr("图形种类")
        MenuItem {
            id: waveCheck
            objectName: "waveCheck"
            text: qsTr("波形图")
            checkable: true
            checked: true
            onTriggered: chartMenu.chart.switch_kind("wave", checked)
        }
        MenuItem {
            id: barCheck
            objectName: "barCheck"
            text: qsTr("条形图")
            checkable: true
            onTriggered: chartMenu.chart.switch_kind("bar", checked)
        }
        MenuItem {
            id: histogCheck
            objectName: "histogCheck"
            text: qsTr("直方图")
            checkable: true
            onTriggered: chartMenu.chart.switch_kind("histog", checked)
        }
        MenuItem {
            id: freqCheck
            objectName: "freqCheck"
            text: qsTr("频域图")
            checkable: true
            onTriggered: chartMenu.chart.switch_kind("freq", checked)
        }
    }

    Menu {
        id: xMenu
        objectName: "xAxisMenu"
        title: qsTr("X轴")
        MenuItem {
            objectName: "useTimeAxis"
            text: qsTr("使用时间轴")
            checkable: true
            checked: chartMenu.chart !== undefined && !chartMenu.chart.xy_mode
            onTriggered: {
                checked = Qt.binding(function () { return !chartMenu.chart.xy_mode })
                chartMenu.chart.use_time_axis()
            }
        }
        Menu {
            id: xChannelMenu
            objectName: "xChannelMenu"
            title: qsTr("指定通道")
            Instantiator {
                model: chartMenu.chart ? chartMenu.chart.listed_channels : []
                delegate: MenuItem {
                    objectName: "xChannel" + modelData
                    text: chartMenu.chart.channel_names[modelData] || "CH" + (modelData + 1)
                    checkable: true
                    checked: chartMenu.chart.xy_mode && chartMenu.chart.x_ch_menu.x_channel === modelData
                    onTriggered: {
                        checked = Qt.binding(function () {
                            return chartMenu.chart.xy_mode && chartMenu.chart.x_ch_menu.x_channel === modelData
                        })
                        chartMenu.chart.choose_x_channel(modelData)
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
            checked: chartMenu.chart !== undefined && chartMenu.chart.rbw.fake_continuous
            onTriggered: chartMenu.chart.rbw.fake_continuous = checked
        }
        MenuItem {
            text: qsTr("加粗线条")
            onTriggered: chartMenu.chart.rbw.line_width = Math.min(chartMenu.chart.rbw.line_width + 1, 10)
        }
        MenuItem {
            text: qsTr("减细线条")
            onTriggered: chartMenu.chart.rbw.line_width = Math.max(chartMenu.chart.rbw.line_width - 1, 1)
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
            onTriggered: chartMenu.chart.font_size = Math.min(chartMenu.chart.font_size + 1, 40)
        }
        MenuItem {
            text: qsTr("减小字体")
            onTriggered: chartMenu.chart.font_size = Math.max(chartMenu.chart.font_size - 1, 6)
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
        objectName: "lineColorMenu"
        title: qsTr("线条颜色")
        Instantiator {
            model: chartMenu.chart ? chartMenu.chart.listed_channels : []
            delegate: MenuItem {
                objectName: "lineColor" + modelData
                text: chartMenu.chart.channel_names[modelData] || "CH" + (modelData + 1)
                onTriggered: chartMenu.pick_channel_color(modelData)
                // Room for the swatch before the name.
                leftPadding: 32
                indicator: Rectangle {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 3
                    color: chartMenu.channel_color(modelData)
                    border.color: Theme.border
                }
            }
            onObjectAdded: function (index, object) { colorMenu.insertItem(index, object) }
            onObjectRemoved: function (index, object) { colorMenu.removeItem(object) }
        }
        MenuSeparator {}
        MenuItem {
            objectName: "markColor"
            text: qsTr("坐标轴与标记…")
            onTriggered: chartMenu.open_color_dialog(chartMenu.chart.theme, "lineColor", chartMenu.chart.theme.lineColor)
        }
    }
}
