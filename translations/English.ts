<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>CenterArea</name>
    <message>
        <source>仪表盘 1</source>
        <translation>Dashboard 1</translation>
    </message>
    <message>
        <source>此仪表盘还没有图表</source>
        <translation>This dashboard has no charts yet</translation>
    </message>
    <message>
        <source>从控件面板添加波形图或其他控件；收到的数据按通道实时绘制。</source>
        <translation>Add a waveform chart or another widget from the widgets panel; received data is drawn live, channel by channel.</translation>
    </message>
    <message>
        <source>接收区</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>打开连接后，收到和发出的数据显示在这里。</source>
        <translation>Once a link is open, the data received and sent appears here.</translation>
    </message>
    <message>
        <source>输入要发送的文本</source>
        <translation>Type the text to send</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>请先打开连接</source>
        <translation>Open a link first</translation>
    </message>
</context>
<context>
    <name>ChannelPanel</name>
    <message>
        <source>通道设置</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>还没有通道</source>
        <translation>No channels yet</translation>
    </message>
    <message>
        <source>打开连接并收到数据后，这里会列出每个通道。</source>
        <translation>Open a link; once data arrives, every channel is listed here.</translation>
    </message>
</context>
<context>
    <name>LeftPanel</name>
    <message>
        <source>连接</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>控件</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>协议与连接</source>
        <translation>Protocol and link</translation>
    </message>
    <message>
        <source>选择协议引擎和连接类型（串口、UDP、TCP 客户端、TCP 服务端或 Demo 数据），设置参数后打开连接。</source>
        <translation>Choose a protocol engine and a link kind (serial port, UDP, TCP client, TCP server or demo data), set its parameters and open the link.</translation>
    </message>
    <message>
        <source>命令列表为空</source>
        <translation>No commands yet</translation>
    </message>
    <message>
        <source>在这里整理常用命令和命令组，一键发送或按周期循环发送。</source>
        <translation>Keep frequent commands and command groups here; send them with one click or repeatedly on a period.</translation>
    </message>
    <message>
        <source>没有可用的控件</source>
        <translation>No widgets available</translation>
    </message>
    <message>
        <source>控件插件放在程序目录的 plugins/widgets 文件夹中。</source>
        <translation>Widget plug-ins go in the plugins/widgets folder beside the program.</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>正在加载…</source>
        <translation>Loading…</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>取消置顶</source>
        <translation>Stop keeping on top</translation>
    </message>
    <message>
        <source>窗口置顶</source>
        <translation>Keep on top</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Interface language</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>串口 / 网络调试与波形显示</source>
        <translation>Serial / network debugging and live waveforms</translation>
    </message>
</context>
</TS>
