<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>Software Upgrade</source>
        <translation>软件升级</translation>
    </message>
    <message>
        <source>Update from U Disk</source>
        <translation>从 U 盘更新</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
    <message>
        <source>Do you want to update the software from the U disk?</source>
        <translation>是否从 U 盘更新软件？</translation>
    </message>
    <message>
        <source>U Disk Error:can not find U disk or update file.</source>
        <translation>U 盘错误：找不到 U 盘或更新文件。</translation>
    </message>
    <message>
        <source>Update refused: the update files carry no valid signature.</source>
        <translation>已拒绝更新：更新文件没有有效的签名。</translation>
    </message>
    <message>
        <source>Update refused: %1 failed the check.</source>
        <translation>已拒绝更新：%1 未通过校验。</translation>
    </message>
    <message>
        <source>Update failed: %1 could not be installed.</source>
        <translation>更新失败：无法安装 %1。</translation>
    </message>
    <message>
        <source>Update success! Machine will reboot.</source>
        <translation>更新成功！设备将重新启动。</translation>
    </message>
</context>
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
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Counter Set</source>
        <translation>计数器设置</translation>
    </message>
    <message>
        <source>Counter ID</source>
        <translation>计数器编号</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>报警</translation>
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
        <source>Step Value</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Repeat Value</source>
        <translation>重复次数</translation>
    </message>
    <message>
        <source>Current Value</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Repeated Value</source>
        <translation>已重复次数</translation>
    </message>
    <message>
        <source>System Counter</source>
        <translation>系统计数器</translation>
    </message>
    <message>
        <source>Reset System Counter</source>
        <translation>复位系统计数器</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>周一</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>周二</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>周三</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>周四</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>周五</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>周六</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>周日</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月份</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>一月</translation>
    </message>
    <message>
        <source>May</source>
        <translation>五月</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>九月</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>二月</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>六月</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>十月</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>三月</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>七月</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>十一月</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>四月</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>八月</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>十二月</translation>
    </message>
    <message>
        <source>Time Offset</source>
        <translation>时间偏移</translation>
    </message>
</context>
<context>
    <name>DeveloperWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Sales Territory</source>
        <translation>销售区域</translation>
    </message>
    <message>
        <source>China</source>
        <translation>中国</translation>
    </message>
    <message>
        <source>Internationalization</source>
        <translation>国际</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>开机画面</translation>
    </message>
    <message>
        <source>Orvalix</source>
        <translation>Orvalix</translation>
    </message>
    <message>
        <source>国内中性</source>
        <translation>国内中性</translation>
    </message>
    <message>
        <source>国外中性</source>
        <translation>国外中性</translation>
    </message>
    <message>
        <source>Vadel</source>
        <translation>Vadel</translation>
    </message>
    <message>
        <source>U Disk</source>
        <translation>U 盘</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>地区</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>检测</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Change territory to China!</source>
        <translation>区域已切换为中国！</translation>
    </message>
    <message>
        <source>Change territory to Internationalization!</source>
        <translation>区域已切换为国际！</translation>
    </message>
    <message>
        <source>Do not find the file!</source>
        <translation>找不到文件！</translation>
    </message>
    <message>
        <source>Logo change success!</source>
        <translation>开机画面更换成功！</translation>
    </message>
    <message>
        <source>Logo change failed!</source>
        <translation>开机画面更换失败！</translation>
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
    <name>LanguageWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>System Language</source>
        <translation>系统语言</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Font Manager</source>
        <translation>字体管理</translation>
    </message>
    <message>
        <source>Do you want to change the language?</source>
        <translation>是否更改语言？</translation>
    </message>
    <message>
        <source>System will reboot automaticaly.</source>
        <translation>系统将自动重新启动。</translation>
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
<context>
    <name>SystemSet</name>
    <message>
        <source>System is rebooting...</source>
        <translation>系统正在重新启动...</translation>
    </message>
</context>
</TS>
