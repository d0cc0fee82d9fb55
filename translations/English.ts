<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AlertPanel</name>
    <message>
        <source>还有 %1 条</source>
        <translation>%1 more</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AutoButton</name>
    <message>
        <source>自动居中</source>
        <translation>Auto centre</translation>
    </message>
    <message>
        <source>自动填充</source>
        <translation>Auto fit</translation>
    </message>
</context>
<context>
    <name>ChannelEditor</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>缩放减 1</source>
        <translation>Scale down by 1</translation>
    </message>
    <message>
        <source>缩放加 1</source>
        <translation>Scale up by 1</translation>
    </message>
    <message>
        <source>Y 偏移</source>
        <translation>Y offset</translation>
    </message>
    <message>
        <source>X 偏移</source>
        <translation>X shift</translation>
    </message>
    <message>
        <source>向右平移的采样点数</source>
        <translation>Samples to shift to the right</translation>
    </message>
    <message>
        <source>小数位</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>选择此通道的线条颜色</source>
        <translation>Pick this channel&apos;s line colour</translation>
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
    <message>
        <source>隐藏全部通道</source>
        <translation>Hide all channels</translation>
    </message>
    <message>
        <source>显示全部通道</source>
        <translation>Show all channels</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>重置通道名称</source>
        <translation>Reset channel names</translation>
    </message>
    <message>
        <source>重置通道设置</source>
        <translation>Reset channel settings</translation>
    </message>
    <message>
        <source>数据设置</source>
        <translation>Data settings</translation>
    </message>
    <message>
        <source> 点</source>
        <translation> samples</translation>
    </message>
    <message>
        <source>缓存点数</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>每个通道保留的采样点数</source>
        <translation>Samples kept per channel</translation>
    </message>
    <message>
        <source>默认小数位</source>
        <translation>Default decimals</translation>
    </message>
    <message>
        <source>刷新率</source>
        <translation>Refresh rate</translation>
    </message>
    <message>
        <source>降低刷新率</source>
        <translation>Lower the refresh rate</translation>
    </message>
    <message>
        <source>提高刷新率</source>
        <translation>Raise the refresh rate</translation>
    </message>
    <message>
        <source>点击选中此通道；选中后在波形图中拖动和滚轮只作用于它</source>
        <translation>Click to select this channel; dragging and the wheel in a chart then act on it alone</translation>
    </message>
    <message>
        <source>隐藏此通道</source>
        <translation>Hide this channel</translation>
    </message>
    <message>
        <source>显示此通道</source>
        <translation>Show this channel</translation>
    </message>
    <message>
        <source>收起此通道的设置</source>
        <translation>Close this channel&apos;s settings</translation>
    </message>
    <message>
        <source>编辑此通道</source>
        <translation>Edit this channel</translation>
    </message>
</context>
<context>
    <name>ChartMenu</name>
    <message>
        <source>删除图表</source>
        <translation>Delete chart</translation>
    </message>
    <message>
        <source>截图</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>填充父窗口</source>
        <translation>Fill parent</translation>
    </message>
    <message>
        <source>图形种类</source>
        <translation>Chart kind</translation>
    </message>
    <message>
        <source>波形图</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Bar chart</translation>
    </message>
    <message>
        <source>直方图</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>频域图</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>X轴</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>使用时间轴</source>
        <translation>Use the time axis</translation>
    </message>
    <message>
        <source>指定通道</source>
        <translation>Use a channel</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>连线</source>
        <translation>Connect points</translation>
    </message>
    <message>
        <source>加粗线条</source>
        <translation>Thicker lines</translation>
    </message>
    <message>
        <source>减细线条</source>
        <translation>Thinner lines</translation>
    </message>
    <message>
        <source>简化</source>
        <translation>Simplify</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>增大字体</source>
        <translation>Larger font</translation>
    </message>
    <message>
        <source>减小字体</source>
        <translation>Smaller font</translation>
    </message>
    <message>
        <source>标记也用此字体</source>
        <translation>Use this font for markers too</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>隐藏X轴</source>
        <translation>Hide X axis</translation>
    </message>
    <message>
        <source>隐藏Y轴</source>
        <translation>Hide Y axis</translation>
    </message>
    <message>
        <source>隐藏边框</source>
        <translation>Hide border</translation>
    </message>
    <message>
        <source>线条颜色</source>
        <translation>Line colours</translation>
    </message>
    <message>
        <source>坐标轴与标记…</source>
        <translation>Axes and marks…</translation>
    </message>
</context>
<context>
    <name>ChecksumPicker</name>
    <message>
        <source>无校验</source>
        <translation>No checksum</translation>
    </message>
    <message>
        <source>校验：按数据的字节计算，放在数据之后、追加的换行之前</source>
        <translation>Checksum: computed over the message&apos;s bytes, placed after them and before the appended line end</translation>
    </message>
    <message>
        <source>小端</source>
        <translation>Little endian</translation>
    </message>
    <message>
        <source>大端</source>
        <translation>Big endian</translation>
    </message>
    <message>
        <source>校验的字节顺序：小端低字节在前，大端高字节在前</source>
        <translation>Byte order of the checksum: little endian puts the low byte first, big endian the high byte</translation>
    </message>
</context>
<context>
    <name>ColorBar</name>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
</context>
<context>
    <name>ColorPickerPopup</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CommandEditor</name>
    <message>
        <source>编辑命令组</source>
        <translation>Edit group</translation>
    </message>
    <message>
        <source>编辑命令</source>
        <translation>Edit command</translation>
    </message>
    <message>
        <source>关闭编辑</source>
        <translation>Close editor</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>鼠标悬停时显示</source>
        <translation>Shown on hover</translation>
    </message>
    <message>
        <source>把说明显示为提示</source>
        <translation>Show the description as a tool tip</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>以十六进制编辑和发送</source>
        <translation>Edit and send as hexadecimal</translation>
    </message>
    <message>
        <source>文本，%f 处填入控件的数值</source>
        <translation>Text; %f takes a widget&apos;s value</translation>
    </message>
    <message>
        <source>参与组发送</source>
        <translation>Part of group sends</translation>
    </message>
    <message>
        <source>关闭后发送所在的组时跳过此项</source>
        <translation>When off, sending its group skips this entry</translation>
    </message>
    <message>
        <source>每次发送后的间隔</source>
        <translation>Pause after each send</translation>
    </message>
    <message>
        <source>循环次数，∞ 表示不停止</source>
        <translation>Number of cycles; ∞ repeats until stopped</translation>
    </message>
    <message>
        <source>发送次数，∞ 表示不停止</source>
        <translation>Number of sends; ∞ sends until stopped</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>次数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Checksum</translation>
    </message>
</context>
<context>
    <name>CommandPanel</name>
    <message>
        <source>无法写入文件：</source>
        <translation>Cannot write the file: </translation>
    </message>
    <message>
        <source>保存命令列表</source>
        <translation>Save command list</translation>
    </message>
    <message>
        <source>载入命令列表</source>
        <translation>Load command list</translation>
    </message>
    <message>
        <source>添加命令</source>
        <translation>Add command</translation>
    </message>
    <message>
        <source>添加命令组</source>
        <translation>Add group</translation>
    </message>
    <message>
        <source>清空命令列表</source>
        <translation>Clear the command list</translation>
    </message>
    <message>
        <source>删除全部命令？</source>
        <translation>Delete all commands?</translation>
    </message>
    <message>
        <source>从文件载入命令（追加到列表）</source>
        <translation>Load commands from a file (appended to the list)</translation>
    </message>
    <message>
        <source>把命令列表保存到文件</source>
        <translation>Save the command list to a file</translation>
    </message>
    <message>
        <source>正在发送: </source>
        <translation>Sending: </translation>
    </message>
    <message>
        <source>停止发送</source>
        <translation>Stop sending</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>更多操作</source>
        <translation>More</translation>
    </message>
    <message>
        <source>发送进行中</source>
        <translation>Sending in progress</translation>
    </message>
    <message>
        <source>继续等待</source>
        <translation>Keep waiting</translation>
    </message>
    <message>
        <source>手动终止</source>
        <translation>Stop now</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>命令列表为空</source>
        <translation>No commands yet</translation>
    </message>
    <message>
        <source>用上方的按钮添加命令或命令组；点击 ▶ 发送，组会按顺序发送其中的命令。</source>
        <translation>Add commands or groups with the buttons above; ▶ sends them, and a group sends its commands in order.</translation>
    </message>
    <message>
        <source>命令%1</source>
        <translation>Command %1</translation>
    </message>
    <message>
        <source>命令组%1</source>
        <translation>Group %1</translation>
    </message>
</context>
<context>
    <name>ConsoleLogPopup</name>
    <message>
        <source>日志文件:</source>
        <translation>Log file:</translation>
    </message>
    <message>
        <source>要写入的文件</source>
        <translation>File to write to</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>选择日志文件</source>
        <translation>Choose the log file</translation>
    </message>
    <message>
        <source>格式:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>原始字节</source>
        <translation>Raw bytes</translation>
    </message>
    <message>
        <source>文本行(时间戳和方向)</source>
        <translation>Text lines (time and direction)</translation>
    </message>
    <message>
        <source>同时记录发送的数据</source>
        <translation>Log sent data too</translation>
    </message>
    <message>
        <source>文件大小上限(MB):</source>
        <translation>File size limit (MB):</translation>
    </message>
    <message>
        <source>达到上限时换用新文件，旧文件依次编号为 .1 .2 …；0 表示不限</source>
        <translation>At the limit a new file begins and older ones are numbered .1 .2 …; 0 means no limit</translation>
    </message>
    <message>
        <source>保留旧文件数:</source>
        <translation>Older files kept:</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Stop logging</translation>
    </message>
    <message>
        <source>开始记录</source>
        <translation>Start logging</translation>
    </message>
    <message>
        <source>保存接收区内容…</source>
        <translation>Save console contents…</translation>
    </message>
    <message>
        <source>保存接收区内容</source>
        <translation>Save console contents</translation>
    </message>
</context>
<context>
    <name>ConsolePane</name>
    <message>
        <source>接收区</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>显示接收数据</source>
        <translation>Show received</translation>
    </message>
    <message>
        <source>采样数据包</source>
        <translation>Sample packets</translation>
    </message>
    <message>
        <source>显示解析为通道数据的数据包</source>
        <translation>Show packets decoded into channel samples</translation>
    </message>
    <message>
        <source>图片数据包</source>
        <translation>Image packets</translation>
    </message>
    <message>
        <source>显示图片数据包的摘要</source>
        <translation>Show summaries of image packets</translation>
    </message>
    <message>
        <source>显示已发送数据</source>
        <translation>Show sent</translation>
    </message>
    <message>
        <source>时间戳</source>
        <translation>Time stamps</translation>
    </message>
    <message>
        <source>以十六进制显示收发数据</source>
        <translation>Show received and sent data as hexadecimal</translation>
    </message>
    <message>
        <source>显示和发送使用的文本编码</source>
        <translation>Text encoding for display and sending</translation>
    </message>
    <message>
        <source>接收区设置</source>
        <translation>Console settings</translation>
    </message>
    <message>
        <source>超时时间(ms):</source>
        <translation>Timeout (ms):</translation>
    </message>
    <message>
        <source>间隔小于此时间的数据合并处理和显示</source>
        <translation>Data arriving closer together than this is processed and shown as one piece</translation>
    </message>
    <message>
        <source>文本缓存页数:</source>
        <translation>Text pages kept:</translation>
    </message>
    <message>
        <source>清空接收框</source>
        <translation>Clear console</translation>
    </message>
    <message>
        <source>正在记录到文件</source>
        <translation>Logging to a file</translation>
    </message>
    <message>
        <source>记录到文件</source>
        <translation>Log to file</translation>
    </message>
    <message>
        <source>查找 (Ctrl+F)</source>
        <translation>Find (Ctrl+F)</translation>
    </message>
</context>
<context>
    <name>ConsoleSearchBar</name>
    <message>
        <source>不是十六进制字节</source>
        <translation>Not hex bytes</translation>
    </message>
    <message>
        <source>无结果</source>
        <translation>No results</translation>
    </message>
    <message>
        <source>查找字节，例如 AA 55</source>
        <translation>Find bytes, e.g. AA 55</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>在接收区中查找</source>
        <translation>Find in the console</translation>
    </message>
    <message>
        <source>十六进制字节不分大小写</source>
        <translation>Hex bytes have no case</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>上一个 (Shift+Enter)</source>
        <translation>Previous (Shift+Enter)</translation>
    </message>
    <message>
        <source>下一个 (Enter)</source>
        <translation>Next (Enter)</translation>
    </message>
    <message>
        <source>关闭查找 (Esc)</source>
        <translation>Close find (Esc)</translation>
    </message>
</context>
<context>
    <name>ConsoleView</name>
    <message>
        <source>接收区</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>打开连接后，收到和发出的数据显示在这里。</source>
        <translation>Once a link is open, received and sent data appear here.</translation>
    </message>
</context>
<context>
    <name>CursorMenu</name>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>隐藏交点</source>
        <translation>Hide crossing points</translation>
    </message>
    <message>
        <source>隐藏文字</source>
        <translation>Hide text</translation>
    </message>
    <message>
        <source>隐藏坐标</source>
        <translation>Hide coordinates</translation>
    </message>
    <message>
        <source>隐藏标线</source>
        <translation>Hide line</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>新建标签</source>
        <translation>New tab</translation>
    </message>
    <message>
        <source>解锁布局</source>
        <translation>Unlock layout</translation>
    </message>
    <message>
        <source>锁定布局</source>
        <translation>Lock layout</translation>
    </message>
    <message>
        <source>标签菜单</source>
        <translation>Tab menu</translation>
    </message>
    <message>
        <source>没有标签</source>
        <translation>No tabs</translation>
    </message>
    <message>
        <source>点击 + 新建一个标签，再从控件面板把控件拖进来。</source>
        <translation>Click + to add a tab, then drag widgets into it from the widgets panel.</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>关闭标签</source>
        <translation>Close tab</translation>
    </message>
    <message>
        <source>打开配置文件…</source>
        <translation>Open layout file…</translation>
    </message>
    <message>
        <source>保存当前标签…</source>
        <translation>Save this tab…</translation>
    </message>
    <message>
        <source>保存本窗口的标签…</source>
        <translation>Save this window&apos;s tabs…</translation>
    </message>
    <message>
        <source>保存所有窗口及标签…</source>
        <translation>Save all windows and tabs…</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DashboardTab</name>
    <message>
        <source>仪表盘 </source>
        <translation>Dashboard </translation>
    </message>
</context>
<context>
    <name>DemoForm</name>
    <message>
        <source>数据格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>选择同名协议引擎时自动切换</source>
        <translation>Follows the protocol engine of the same name</translation>
    </message>
    <message>
        <source>数据源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>内置波形</source>
        <translation>Built-in waves</translation>
    </message>
    <message>
        <source>CSV 文件</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>发送周期</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>CSV 文件夹</source>
        <translation>CSV folder</translation>
    </message>
    <message>
        <source>选择 CSV 文件夹</source>
        <translation>Choose the CSV folder</translation>
    </message>
    <message>
        <source>CSV 周期</source>
        <translation>CSV period</translation>
    </message>
    <message>
        <source>同时发送图片</source>
        <translation>Also send pictures</translation>
    </message>
    <message>
        <source>图片文件夹</source>
        <translation>Picture folder</translation>
    </message>
    <message>
        <source>选择图片文件夹</source>
        <translation>Choose the picture folder</translation>
    </message>
    <message>
        <source>图片周期</source>
        <translation>Picture period</translation>
    </message>
</context>
<context>
    <name>DocumentFiles</name>
    <message>
        <source>保存配置文件</source>
        <translation>Save layout file</translation>
    </message>
    <message>
        <source>打开配置文件</source>
        <translation>Open layout file</translation>
    </message>
    <message>
        <source>

是一个标签配置文件，
即将在当前窗口加入新标签，
是否继续?</source>
        <translation>

is a tab file.
A new tab will be added to the current window.
Continue?</translation>
    </message>
    <message>
        <source>

是一个窗口配置文件，即将把文件内记录的标签，
载入此空白窗口，
是否继续?</source>
        <translation>

is a window file. Its tabs will be loaded
into this empty window.
Continue?</translation>
    </message>
    <message>
        <source>

是一个窗口配置文件，即将打开一个新窗口，
把文件内记录的标签载入，
是否继续?</source>
        <translation>

is a window file. A new window will open
with the tabs it holds.
Continue?</translation>
    </message>
    <message>
        <source>

是一个记录所有控件窗口及标签的配置文件，
载入前会先关闭软件现有的所有控件窗口及标签，
是否继续?</source>
        <translation>

holds all widget windows and tabs.
Every current widget window and tab will be closed first.
Continue?</translation>
    </message>
    <message>
        <source>

是一个数据文件，
载入前将清空现有数据，
是否继续?</source>
        <translation>

is a data file.
The current data will be cleared before loading.
Continue?</translation>
    </message>
    <message>
        <source>无法写入文件：</source>
        <translation>Could not write the file: </translation>
    </message>
</context>
<context>
    <name>EncoderMenu</name>
    <message>
        <source>编码（显示与发送）</source>
        <translation>Encoding (display and sending)</translation>
    </message>
    <message>
        <source>删除此编码</source>
        <translation>Remove this encoding</translation>
    </message>
    <message>
        <source>不支持的编码: </source>
        <translation>Unsupported encoding: </translation>
    </message>
    <message>
        <source>增加编码</source>
        <translation>Add encoding</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>把编码列表恢复为 UTF-8 和 GBK？</source>
        <translation>Reset the encodings to UTF-8 and GBK?</translation>
    </message>
</context>
<context>
    <name>FolderField</name>
    <message>
        <source>选择文件夹</source>
        <translation>Choose folder</translation>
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
        <source>放回主窗口</source>
        <translation>Back into the main window</translation>
    </message>
    <message>
        <source>分离为独立窗口</source>
        <translation>Detach into its own window</translation>
    </message>
    <message>
        <source>回复</source>
        <translation>Replies</translation>
    </message>
</context>
<context>
    <name>LinkPanel</name>
    <message>
        <source>没有找到协议引擎插件</source>
        <translation>No protocol engine plug-ins found</translation>
    </message>
    <message>
        <source>找不到对应语言的协议文档：</source>
        <translation>No protocol description for this language: </translation>
    </message>
    <message>
        <source>数据格式: </source>
        <translation>Data format: </translation>
    </message>
    <message>
        <source>例子: </source>
        <translation>Example: </translation>
    </message>
    <message>
        <source>收到的字节按此格式解析为各通道的采样值。</source>
        <translation>Received bytes are decoded in this format into channel samples.</translation>
    </message>
    <message>
        <source>点击问号按钮查看此格式的详细说明。</source>
        <translation>The question mark button opens a full description of the format.</translation>
    </message>
    <message>
        <source>在浏览器中打开协议说明？</source>
        <translation>Open the protocol description in the browser?</translation>
    </message>
    <message>
        <source>文件发送中断！</source>
        <translation>File sending interrupted!</translation>
    </message>
    <message>
        <source>协议</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>无协议引擎</source>
        <translation>No protocol engine</translation>
    </message>
    <message>
        <source>协议引擎</source>
        <translation>Protocol engine</translation>
    </message>
    <message>
        <source>协议说明</source>
        <translation>About this protocol</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>TCP客户端</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>TCP服务端</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>Demo数据</source>
        <translation>Demo data</translation>
    </message>
    <message>
        <source>连接类型</source>
        <translation>Link type</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>关闭连接</source>
        <translation>Close link</translation>
    </message>
    <message>
        <source>打开连接</source>
        <translation>Open link</translation>
    </message>
    <message>
        <source>关闭当前连接</source>
        <translation>Close the current link</translation>
    </message>
    <message>
        <source>按当前设置打开连接</source>
        <translation>Open the link with these settings</translation>
    </message>
    <message>
        <source>连接已断开，正在自动重连…</source>
        <translation>The link dropped; reconnecting automatically…</translation>
    </message>
    <message>
        <source>选择解析脚本</source>
        <translation>Choose the decoder script</translation>
    </message>
    <message>
        <source>解析脚本文件 (.js)</source>
        <translation>Decoder script file (.js)</translation>
    </message>
    <message>
        <source>解析脚本文件</source>
        <translation>Decoder script file</translation>
    </message>
    <message>
        <source>重连中…</source>
        <translation>Reconnecting…</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ReceiveSendZone</name>
    <message>
        <source>文件路径不能为空哦。</source>
        <translation>The file path must not be empty.</translation>
    </message>
    <message>
        <source>检测到要发送的文件不存在。</source>
        <translation>The file to send does not exist.</translation>
    </message>
    <message>
        <source>不是十六进制数字：</source>
        <translation>Not a hexadecimal digit: </translation>
    </message>
    <message>
        <source>每个字节要两位十六进制数字：</source>
        <translation>Each byte takes two hexadecimal digits: </translation>
    </message>
    <message>
        <source>%1 编码无法表示：</source>
        <translation>%1 cannot encode: </translation>
    </message>
</context>
<context>
    <name>RepeatControls</name>
    <message>
        <source>连续</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>按周期重复发送</source>
        <translation>Send repeatedly at a fixed period</translation>
    </message>
    <message>
        <source>发送周期</source>
        <translation>Period</translation>
    </message>
    <message>
        <source> 次</source>
        <translation> times</translation>
    </message>
    <message>
        <source>发送次数，∞ 表示不停止</source>
        <translation>Number of sends; ∞ sends until stopped</translation>
    </message>
</context>
<context>
    <name>ReplyEditor</name>
    <message>
        <source>编辑回复规则</source>
        <translation>Edit reply rule</translation>
    </message>
    <message>
        <source>关闭编辑</source>
        <translation>Close editor</translation>
    </message>
    <message>
        <source>收到</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>正则表达式</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>文本和正则表达式按接收区的编码比较</source>
        <translation>Text and regular expressions are compared in the console&apos;s encoding</translation>
    </message>
    <message>
        <source>回复</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>%1 放入正则表达式的捕获组，%2 放入整个匹配；文本中可用 %3</source>
        <translation>%1 insert the regular expression&apos;s captures, %2 the whole match; text may use %3</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Checksum</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>每秒最多</source>
        <translation>At most per second</translation>
    </message>
    <message>
        <source> 次</source>
        <translation> times</translation>
    </message>
    <message>
        <source>超过的匹配不回复，回复自己回显的规则也就不会无休止地来回</source>
        <translation>Matches beyond this get no reply, so a rule answering its own echo cannot go back and forth forever</translation>
    </message>
</context>
<context>
    <name>ReplyPanel</name>
    <message>
        <source>无法写入文件：</source>
        <translation>Cannot write the file: </translation>
    </message>
    <message>
        <source>无法读取回复规则文件：</source>
        <translation>Cannot read the reply rules file: </translation>
    </message>
    <message>
        <source>保存回复规则</source>
        <translation>Save reply rules</translation>
    </message>
    <message>
        <source>载入回复规则</source>
        <translation>Load reply rules</translation>
    </message>
    <message>
        <source>添加回复规则</source>
        <translation>Add a reply rule</translation>
    </message>
    <message>
        <source>清空回复规则</source>
        <translation>Delete all reply rules</translation>
    </message>
    <message>
        <source>删除全部回复规则？</source>
        <translation>Delete all reply rules?</translation>
    </message>
    <message>
        <source>从文件载入回复规则（追加到列表）</source>
        <translation>Load reply rules from a file (added to the list)</translation>
    </message>
    <message>
        <source>把回复规则保存到文件</source>
        <translation>Save the reply rules to a file</translation>
    </message>
    <message>
        <source>规则已启用</source>
        <translation>Rule on</translation>
    </message>
    <message>
        <source>规则已停用</source>
        <translation>Rule off</translation>
    </message>
    <message>
        <source>（未设置）</source>
        <translation>(not set)</translation>
    </message>
    <message>
        <source>删除此规则</source>
        <translation>Delete this rule</translation>
    </message>
    <message>
        <source>没有回复规则</source>
        <translation>No reply rules</translation>
    </message>
    <message>
        <source>添加规则后，收到与之匹配的数据时自动回复，可用来模拟设备。规则按顺序尝试，第一条匹配的规则回复。</source>
        <translation>Add a rule to answer matching received data automatically, for instance to stand in for a device. Rules are tried in order; the first that matches replies.</translation>
    </message>
</context>
<context>
    <name>SendEditor</name>
    <message>
        <source>十六进制数据，例如 AA 55 01 02</source>
        <translation>Hexadecimal data, e.g. AA 55 01 02</translation>
    </message>
    <message>
        <source>要发送的文本；</source>
        <translation>Text to send; </translation>
    </message>
    <message>
        <source>回车发送</source>
        <translation>Enter sends</translation>
    </message>
    <message>
        <source>Ctrl+回车发送</source>
        <translation>Ctrl+Enter sends</translation>
    </message>
    <message>
        <source>发送框</source>
        <translation>Send box</translation>
    </message>
    <message>
        <source>要发送的文件</source>
        <translation>File to send</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>选择要发送的文件</source>
        <translation>Choose the file to send</translation>
    </message>
    <message>
        <source>终止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>连续发送</source>
        <translation>Send repeatedly</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>停止发送</source>
        <translation>Stop sending</translation>
    </message>
    <message>
        <source>发送 (Alt+S)</source>
        <translation>Send (Alt+S)</translation>
    </message>
</context>
<context>
    <name>SendOptionsBar</name>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>按当前编码发送文本</source>
        <translation>Send text in the current encoding</translation>
    </message>
    <message>
        <source>发送十六进制数据，例如 AA 55 01</source>
        <translation>Send hexadecimal data, e.g. AA 55 01</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>发送一个文件的全部内容</source>
        <translation>Send the whole content of a file</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>无追加</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>每次发送时追加在末尾</source>
        <translation>Appended to every send</translation>
    </message>
    <message>
        <source>发送历史</source>
        <translation>Send history</translation>
    </message>
    <message>
        <source>发送选项</source>
        <translation>Send options</translation>
    </message>
    <message>
        <source>回车发送（Ctrl+回车换行）</source>
        <translation>Enter sends (Ctrl+Enter for a new line)</translation>
    </message>
    <message>
        <source>发送后清空输入框</source>
        <translation>Clear the box after sending</translation>
    </message>
    <message>
        <source>历史记录条数</source>
        <translation>History entries</translation>
    </message>
    <message>
        <source>清空发送历史</source>
        <translation>Clear send history</translation>
    </message>
</context>
<context>
    <name>SerialForm</name>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>串口设备</source>
        <translation>Serial device</translation>
    </message>
    <message>
        <source>从列表选择，或输入设备路径</source>
        <translation>Pick from the list, or type a device path</translation>
    </message>
    <message>
        <source>未发现串口；可输入设备路径，例如 /dev/ttyUSB0</source>
        <translation>No serial port found; type a device path, e.g. /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>流控</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>断线</source>
        <translation>Dropped</translation>
    </message>
    <message>
        <source>自动重连</source>
        <translation>Reconnect automatically</translation>
    </message>
    <message>
        <source>设备消失后保持连接并不断重试打开</source>
        <translation>When the device disappears, keep the link open and keep trying to reopen it</translation>
    </message>
    <message>
        <source>控制线</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>数据终端就绪</source>
        <translation>Data terminal ready</translation>
    </message>
    <message>
        <source>请求发送</source>
        <translation>Request to send</translation>
    </message>
    <message>
        <source>保持线路中断状态</source>
        <translation>Hold the line in break state</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>请先关闭连接，再切换语言。</source>
        <translation>Close the link before switching the language.</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>刷新率 (帧/秒)</source>
        <translation>Frame rate (frames/s)</translation>
    </message>
    <message>
        <source>多重采样</source>
        <translation>Multisampling</translation>
    </message>
    <message>
        <source>多重采样在重启后生效，当前窗口: %1</source>
        <translation>Multisampling takes effect after a restart; this window: %1</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Fonts</translation>
    </message>
    <message>
        <source>界面字体</source>
        <translation>Interface font</translation>
    </message>
    <message>
        <source>等宽字体</source>
        <translation>Monospace font</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>主题</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>丢弃对当前主题的修改</source>
        <translation>Discard the changes to the current theme</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>连接打开时不能切换语言。</source>
        <translation>The language cannot change while a link is open.</translation>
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
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>协议</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>重连中…</source>
        <translation>Reconnecting…</translation>
    </message>
</context>
<context>
    <name>TcpClientForm</name>
    <message>
        <source>服务器 IP</source>
        <translation>Server IP</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>握手数据</source>
        <translation>Banner</translation>
    </message>
    <message>
        <source>连接后首先发送，可为空</source>
        <translation>Sent first after connecting; may be empty</translation>
    </message>
    <message>
        <source>连接建立后首先发给服务器的文本，可为空</source>
        <translation>Text sent to the server first once connected; may be empty</translation>
    </message>
    <message>
        <source>断线</source>
        <translation>Dropped</translation>
    </message>
    <message>
        <source>自动重连</source>
        <translation>Reconnect automatically</translation>
    </message>
    <message>
        <source>服务器断开后保持连接并不断重试</source>
        <translation>When the server goes away, keep the link open and keep trying to reconnect</translation>
    </message>
</context>
<context>
    <name>TcpServerForm</name>
    <message>
        <source>监听端口</source>
        <translation>Listen port</translation>
    </message>
    <message>
        <source>当前客户端</source>
        <translation>Current client</translation>
    </message>
    <message>
        <source>没有客户端</source>
        <translation>No clients</translation>
    </message>
    <message>
        <source>只接收和发送给这个客户端</source>
        <translation>Receive from and send to this client only</translation>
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
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>UdpForm</name>
    <message>
        <source>远程 IP</source>
        <translation>Remote IP</translation>
    </message>
    <message>
        <source>远程端口</source>
        <translation>Remote port</translation>
    </message>
    <message>
        <source>本地端口</source>
        <translation>Local port</translation>
    </message>
</context>
<context>
    <name>WaveChart</name>
    <message>
        <source>打开连接后，收到的数据按通道实时绘制在这里。</source>
        <translation>Open a link and the received data is drawn here live, channel by channel.</translation>
    </message>
    <message>
        <source>波形图</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>截图保存失败: </source>
        <translation>Could not save the screenshot: </translation>
    </message>
    <message>
        <source>这段时间窗口里还没有数据。</source>
        <translation>No data in this time window yet.</translation>
    </message>
</context>
<context>
    <name>WidgetFrame</name>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>控件菜单</source>
        <translation>Widget menu</translation>
    </message>
</context>
<context>
    <name>WidgetHost</name>
    <message>
        <source>波形图</source>
        <translation>Waveform chart</translation>
    </message>
</context>
<context>
    <name>WidgetsPanel</name>
    <message>
        <source>把控件拖到仪表盘上，或点击 + 加到当前标签。</source>
        <translation>Drag a widget onto a dashboard, or click + to add it to the current tab.</translation>
    </message>
    <message>
        <source>加到当前标签</source>
        <translation>Add to the current tab</translation>
    </message>
    <message>
        <source>波形图</source>
        <translation>Waveform chart</translation>
    </message>
</context>
<context>
    <name>contextdoc</name>
    <message>
        <source>脚本类型不对，无法加载。</source>
        <translation> document has the wrong type and cannot be loaded.</translation>
    </message>
    <message>
        <source>要求类型: </source>
        <translation>Required type: </translation>
    </message>
    <message>
        <source>, 当前类型: </source>
        <translation>, this type: </translation>
    </message>
    <message>
        <source>要求版本: </source>
        <translation>Required version: </translation>
    </message>
    <message>
        <source>此脚本版本: </source>
        <translation>this version: </translation>
    </message>
    <message>
        <source>脚本版本太新，无法加载。</source>
        <translation> document is too new and cannot be loaded.</translation>
    </message>
    <message>
        <source>脚本版本太旧，无法加载。</source>
        <translation> document is too old and cannot be loaded.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>串口 / 网络调试与波形显示</source>
        <translation>Serial / network debugging and live waveforms</translation>
    </message>
    <message>
        <source>请先关闭连接，再切换语言。</source>
        <translation>Close the link before switching the language.</translation>
    </message>
</context>
</TS>
