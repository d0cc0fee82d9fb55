<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Attitude3D</name>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="42"/>
        <source>三维姿态</source>
        <translation>3D attitude</translation>
    </message>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="43"/>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="125"/>
        <source>三维视图不可用（需要 OpenGL）</source>
        <translation>3D view unavailable (needs OpenGL)</translation>
    </message>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="135"/>
        <source>横滚 %1°  俯仰 %2°  偏航 %3°</source>
        <translation>Roll %1°  Pitch %2°  Yaw %3°</translation>
    </message>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="229"/>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="244"/>
        <source>横滚通道</source>
        <translation>Roll channel</translation>
    </message>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="253"/>
        <source>俯仰通道</source>
        <translation>Pitch channel</translation>
    </message>
    <message>
        <location filename="../Attitude3D/Attitude3D.qml" line="262"/>
        <source>偏航通道</source>
        <translation>Yaw channel</translation>
    </message>
</context>
<context>
    <name>CommandButton</name>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="27"/>
        <source>命令按钮</source>
        <translation>Command button</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="28"/>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="45"/>
        <source>命令按钮：未选择命令或命令已不存在</source>
        <translation>Command button: no command chosen, or the command no longer exists</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="89"/>
        <source>选择命令</source>
        <translation>Choose a command</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="90"/>
        <source>发送命令组</source>
        <translation>Send the command group</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="90"/>
        <source>发送命令</source>
        <translation>Send the command</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="90"/>
        <source>在设置中选择要发送的命令</source>
        <translation>Choose the command to send in the settings</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="119"/>
        <location filename="../CommandButton/CommandButton.qml" line="126"/>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="125"/>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="129"/>
        <source>按钮文字（空则显示命令名）</source>
        <translation>Button text (empty shows the command name)</translation>
    </message>
    <message>
        <location filename="../CommandButton/CommandButton.qml" line="136"/>
        <source>参数值</source>
        <translation>Argument value</translation>
    </message>
</context>
<context>
    <name>ImageViewer</name>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="23"/>
        <source>图像</source>
        <translation>Image</translation>
    </message>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="24"/>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="63"/>
        <source>图像通道 %1</source>
        <translation>Image channel %1</translation>
    </message>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="64"/>
        <source>图像通道 %1（无图像）</source>
        <translation>Image channel %1 (no image)</translation>
    </message>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="89"/>
        <source>图像通道</source>
        <translation>Image channel</translation>
    </message>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="97"/>
        <source>显示方式</source>
        <translation>Display</translation>
    </message>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="100"/>
        <source>保持比例</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <location filename="../ImageViewer/ImageViewer.qml" line="100"/>
        <source>拉伸填满</source>
        <translation>Stretch to fill</translation>
    </message>
</context>
<context>
    <name>ValueGauge</name>
    <message>
        <location filename="../ValueGauge/ValueGauge.qml" line="27"/>
        <source>仪表</source>
        <translation>Gauge</translation>
    </message>
    <message>
        <location filename="../ValueGauge/ValueGauge.qml" line="28"/>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <location filename="../ValueGauge/ValueGauge.qml" line="178"/>
        <location filename="../ValueGauge/ValueGauge.qml" line="183"/>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <location filename="../ValueGauge/ValueGauge.qml" line="182"/>
        <source>无数据</source>
        <translation>No data</translation>
    </message>
    <message>
        <location filename="../ValueGauge/ValueGauge.qml" line="186"/>
        <source>最小值</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <location filename="../ValueGauge/ValueGauge.qml" line="194"/>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
</context>
<context>
    <name>ValueSlider</name>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="33"/>
        <source>滑块</source>
        <translation>Slider</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="34"/>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="145"/>
        <source>十六进制</source>
        <translation>Hex</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="178"/>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="185"/>
        <source>最小值</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="193"/>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="201"/>
        <source>步长</source>
        <translation>Step</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="209"/>
        <source>小数位数</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="218"/>
        <location filename="../ValueSlider/ValueSlider.qml" line="223"/>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="222"/>
        <source>无（发送 名称:数值）</source>
        <translation>None (send name:value)</translation>
    </message>
    <message>
        <location filename="../ValueSlider/ValueSlider.qml" line="228"/>
        <source>十六进制发送（浮点数的四个字节）</source>
        <translation>Send as hex (the four bytes of a float)</translation>
    </message>
</context>
</TS>
