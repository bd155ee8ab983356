<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Counter</name>
    <message>
        <source>Counter file %1 is empty.</source>
        <translation>计数器文件 %1 为空。</translation>
    </message>
</context>
<context>
    <name>CounterSet</name>
    <message>
        <source>Current Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Start Value</source>
        <translation>起始值</translation>
    </message>
    <message>
        <source>End Value</source>
        <translation>结束值</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重复</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>System Counter</source>
        <translation>系统计数器</translation>
    </message>
    <message>
        <source>No Counter</source>
        <translation>无计数器</translation>
    </message>
    <message>
        <source>Counter%1</source>
        <translation>计数器%1</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
</context>
<context>
    <name>CustomeDateSet</name>
    <message>
        <source>Weekday</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月份</translation>
    </message>
    <message>
        <source>Time Offset</source>
        <translation>时间偏移</translation>
    </message>
    <message>
        <source> h</source>
        <translation> 小时</translation>
    </message>
</context>
<context>
    <name>FileEdit</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>To Print</source>
        <translation>去打印</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <source>Invalid file name.</source>
        <translation>文件名无效。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 已存在。是否替换？</translation>
    </message>
</context>
<context>
    <name>FileManage</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Print Test</source>
        <translation>打印测试</translation>
    </message>
    <message>
        <source>To Print</source>
        <translation>去打印</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>删除 %1？</translation>
    </message>
</context>
<context>
    <name>GraphicsImageItem</name>
    <message>
        <source>Can not find the file %1!</source>
        <translation>找不到文件 %1！</translation>
    </message>
</context>
<context>
    <name>GraphicsView</name>
    <message>
        <source>The number of columns in the file is less than the number of items you create!</source>
        <translation>文件的列数少于您创建的对象数！</translation>
    </message>
    <message>
        <source>The number of columns in the file is more than the number of items you create!</source>
        <translation>文件的列数多于您创建的对象数！</translation>
    </message>
    <message>
        <source>Cannot read print file %1:
%2.</source>
        <translation>无法读取打印文件 %1：
%2。</translation>
    </message>
    <message>
        <source>File %1 is empty.</source>
        <translation>文件 %1 为空。</translation>
    </message>
    <message>
        <source>Loading external file...</source>
        <translation>正在加载外部文件...</translation>
    </message>
    <message>
        <source>Can not find the external data file!</source>
        <translation>找不到外部数据文件！</translation>
    </message>
    <message>
        <source>The columns in the file don't match the extern items you create!</source>
        <translation>文件的列与您创建的外部对象不匹配！</translation>
    </message>
    <message>
        <source>Unknown Error!</source>
        <translation>未知错误！</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>无法写入文件 %1：
%2。</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
</context>
<context>
    <name>KeyboardForm</name>
    <message>
        <source>Enter</source>
        <translation>回车</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>符号</translation>
    </message>
</context>
<context>
    <name>KeyboardInputWidget</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>清除日志</translation>
    </message>
    <message>
        <source>Export Log</source>
        <translation>导出日志</translation>
    </message>
    <message>
        <source>Record Type</source>
        <translation>记录类型</translation>
    </message>
    <message>
        <source>Parameter Modification</source>
        <translation>参数修改</translation>
    </message>
    <message>
        <source>External Data</source>
        <translation>外部数据</translation>
    </message>
    <message>
        <source>User Access</source>
        <translation>用户访问</translation>
    </message>
    <message>
        <source>Print Times</source>
        <translation>打印次数</translation>
    </message>
    <message>
        <source>Would you want to clear log?</source>
        <translation>是否清除日志？</translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>User Level:</source>
        <translation>用户等级：</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Admin login</source>
        <translation>管理员登录</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Level 0</source>
        <translation>0 级</translation>
    </message>
    <message>
        <source>Level 1</source>
        <translation>1 级</translation>
    </message>
    <message>
        <source>Level 2</source>
        <translation>2 级</translation>
    </message>
    <message>
        <source>Level 1 Log In!</source>
        <translation>1 级用户登录！</translation>
    </message>
    <message>
        <source>Level 2 Log In!</source>
        <translation>2 级用户登录！</translation>
    </message>
    <message>
        <source>Level 1 Log Out!</source>
        <translation>1 级用户注销！</translation>
    </message>
    <message>
        <source>Level 2 Log Out!</source>
        <translation>2 级用户注销！</translation>
    </message>
</context>
<context>
    <name>Mainwindow</name>
    <message>
        <source>Mainwindow</source>
        <translation>主窗口</translation>
    </message>
    <message>
        <source>Create File</source>
        <translation>新建文件</translation>
    </message>
    <message>
        <source>Load File</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <source>Print Settings</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>System Counter</source>
        <translation>系统计数器</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>System started!</source>
        <translation>系统已启动！</translation>
    </message>
    <message>
        <source>Edit File</source>
        <translation>编辑文件</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>MultipleLanguages</name>
    <message>
        <source>LanguageFlag</source>
        <translation>简体中文</translation>
    </message>
</context>
<context>
    <name>MyLog</name>
    <message>
        <source>Log Started. </source>
        <translation>日志开始。 </translation>
    </message>
    <message>
        <source>Log Finished. </source>
        <translation>日志结束。 </translation>
    </message>
</context>
<context>
    <name>MyMessageBox</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
</context>
<context>
    <name>MyTittleLabel</name>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Low Ink</source>
        <translation>墨水不足</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>正在打印</translation>
    </message>
</context>
<context>
    <name>NetWorkSet</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>IP Addr</source>
        <translation>IP 地址</translation>
    </message>
    <message>
        <source>Server IP</source>
        <translation>服务器 IP</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>服务器端口</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
</context>
<context>
    <name>ResourceManage</name>
    <message>
        <source>Load Image</source>
        <translation>加载图片</translation>
    </message>
    <message>
        <source>To U Disk &gt;&gt;</source>
        <translation>到 U 盘 &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; To Device</source>
        <translation>&lt;&lt; 到设备</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Remove U Disk</source>
        <translation>移除 U 盘</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>U Disk</source>
        <translation>U 盘</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 已存在。是否替换？</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>删除 %1？</translation>
    </message>
</context>
<context>
    <name>SerialportSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
</context>
</TS>
