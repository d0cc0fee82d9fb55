<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Attitude3D</name>
    <message>
        <source>三维姿态</source>
        <translation>3D attitude</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>三维视图不可用（需要 OpenGL）</source>
        <translation>3D view unavailable (needs OpenGL)</translation>
    </message>
    <message>
        <source>横滚 %1°  俯仰 %2°  偏航 %3°</source>
        <translation>Roll %1°  Pitch %2°  Yaw %3°</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>横滚通道</source>
        <translation>Roll channel</translation>
    </message>
    <message>
        <source>俯仰通道</source>
        <translation>Pitch channel</translation>
    </message>
    <message>
        <source>偏航通道</source>
        <translation>Yaw channel</translation>
    </message>
</context>
<context>
    <name>CommandButton</name>
    <message>
        <source>命令按钮</source>
        <translation>Command button</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>命令按钮：未选择命令或命令已不存在</source>
        <translation>Command button: no command chosen, or the command no longer exists</translation>
    </message>
    <message>
        <source>选择命令</source>
        <translation>Choose a command</translation>
    </message>
    <message>
        <source>发送命令组</source>
        <translation>Send the command group</translation>
    </message>
    <message>
        <source>发送命令</source>
        <translation>Send the command</translation>
    </message>
    <message>
        <source>在设置中选择要发送的命令</source>
        <translation>Choose the command to send in the settings</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>按钮文字（空则显示命令名）</source>
        <translation>Button text (empty shows the command name)</translation>
    </message>
    <message>
        <source>参数值</source>
        <translation>Argument value</translation>
    </message>
</context>
<context>
    <name>ImageViewer</name>
    <message>
        <source>图像</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>图像通道 %1</source>
        <translation>Image channel %1</translation>
    </message>
    <message>
        <source>图像通道 %1（无图像）</source>
        <translation>Image channel %1 (no image)</translation>
    </message>
    <message>
        <source>图像通道</source>
        <translation>Image channel</translation>
    </message>
    <message>
        <source>显示方式</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>保持比例</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <source>拉伸填满</source>
        <translation>Stretch to fill</translation>
    </message>
</context>
<context>
    <name>ValueGauge</name>
    <message>
        <source>仪表</source>
        <translation>Gauge</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>无数据</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
</context>
<context>
    <name>ValueSlider</name>
    <message>
        <source>滑块</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>步长</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>小数位数</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>无（发送 名称:数值）</source>
        <translation>None (send name:value)</translation>
    </message>
    <message>
        <source>十六进制发送（浮点数的四个字节）</source>
        <translation>Send as hex (the four bytes of a float)</translation>
    </message>
</context>
</TS>
