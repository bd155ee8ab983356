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
        <source>Update stopped part way: %1 could not be installed.</source>
        <translation>更新中途停止：无法安装 %1。</translation>
    </message>
    <message>
        <source>Update success! Machine will reboot.</source>
        <translation>更新成功！设备将重新启动。</translation>
    </message>
</context>
<context>
    <name>AccessLevelSet</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Level 1 Password</source>
        <translation>1 级密码</translation>
    </message>
    <message>
        <source>Level 2 Password</source>
        <translation>2 级密码</translation>
    </message>
    <message>
        <source>Authorization Setting</source>
        <translation>权限设置</translation>
    </message>
    <message>
        <source>Manage Job</source>
        <translation>文件管理</translation>
    </message>
    <message>
        <source>Print Set</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Counter Set</source>
        <translation>计数器设置</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Set DateTime</source>
        <translation>设置日期时间</translation>
    </message>
    <message>
        <source>Set Language</source>
        <translation>设置语言</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Show Ink Level</source>
        <translation>显示墨量</translation>
    </message>
    <message>
        <source>Show Remaining Times</source>
        <translation>显示剩余次数</translation>
    </message>
</context>
<context>
    <name>BarcodeSetWidget</name>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Show Text</source>
        <translation>显示文本</translation>
    </message>
    <message>
        <source>Text Interval</source>
        <translation>文本间距</translation>
    </message>
    <message>
        <source>Text Position</source>
        <translation>文本位置</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下方</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>Data Mode</source>
        <translation>数据模式</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>External Data</source>
        <translation>外部数据</translation>
    </message>
    <message>
        <source>Internal Data</source>
        <translation>内部数据</translation>
    </message>
</context>
<context>
    <name>ConfigCartridge</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Print Voltage</source>
        <translation>打印电压</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脉宽</translation>
    </message>
    <message>
        <source>Auto Jet</source>
        <translation>自动闪喷</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>蜂鸣</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>间隔</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Clean Nozzle</source>
        <translation>清洗喷头</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清洗</translation>
    </message>
    <message>
        <source>Alarm Value</source>
        <translation>报警值</translation>
    </message>
    <message>
        <source>Turn off Screen</source>
        <translation>关闭屏幕</translation>
    </message>
    <message>
        <source>Auto turn off printing</source>
        <translation>自动关闭打印</translation>
    </message>
    <message>
        <source>Preheat</source>
        <translation>预热</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
</context>
<context>
    <name>Counter</name>
    <message>
        <source>Counter file %1 is empty.</source>
        <translation>计数器文件 %1 为空。</translation>
    </message>
    <message>
        <source>Cannot write the counter file %1.</source>
        <translation>无法写入计数器文件 %1。</translation>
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
        <source>No current label file keeps the counter values: they are saved only once a label is loaded for printing.</source>
        <translation>没有当前标签文件保存计数器值：只有在加载标签用于打印后才会保存。</translation>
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
    <name>ExternDataManageWidget</name>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Serialport</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Load file</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <source>Start Line</source>
        <translation>起始行</translation>
    </message>
    <message>
        <source>End Line</source>
        <translation>结束行</translation>
    </message>
    <message>
        <source>Current Line</source>
        <translation>当前行</translation>
    </message>
    <message>
        <source>Job Complete</source>
        <translation>任务完成</translation>
    </message>
    <message>
        <source>Stop Print</source>
        <translation>停止打印</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重复</translation>
    </message>
    <message>
        <source>Clear Buffer</source>
        <translation>清空缓存</translation>
    </message>
    <message>
        <source>Buffer Size</source>
        <translation>缓存大小</translation>
    </message>
    <message>
        <source>Find the %1 cache file,would you want to reload?</source>
        <translation>找到 %1 的缓存文件，是否重新加载？</translation>
    </message>
</context>
<context>
    <name>FileEdit</name>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>To Print </source>
        <translation>去打印</translation>
    </message>
    <message>
        <source>External Data Manager</source>
        <translation>外部数据管理</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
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
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
    <message>
        <source>Do you want to exit without saving?</source>
        <translation>是否不保存就退出？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>FileManage</name>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>无法写入文件 %1：
%2。</translation>
    </message>
    <message>
        <source>Delete failed!</source>
        <translation>删除失败！</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>文件列表</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>搜索...</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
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
        <source>Would you want to delete %1 ?</source>
        <translation>是否删除 %1 ？</translation>
    </message>
</context>
<context>
    <name>FileSave</name>
    <message>
        <source>FileSave</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The file name can not be empty!</source>
        <translation>文件名不能为空！</translation>
    </message>
    <message>
        <source>The file name already exists,please rename!</source>
        <translation>文件名已存在，请重新命名！</translation>
    </message>
    <message>
        <source>There are illegal characters in the file name, please rename it!</source>
        <translation>文件名中含有非法字符，请重新命名！</translation>
    </message>
</context>
<context>
    <name>GeneralSetWidget</name>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Text Space</source>
        <translation>字间距</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>GraphicsImageItem</name>
    <message>
        <source>Can not find the file %1!</source>
        <translation>找不到文件 %1！</translation>
    </message>
    <message>
        <source>The picture %1 is too large (%2 x %3 pixels; at most %4 on each side).</source>
        <translation>图片 %1 太大（%2 x %3 像素；每边最多 %4 像素）。</translation>
    </message>
    <message>
        <source>The picture %1 cannot be read.</source>
        <translation>无法读取图片 %1。</translation>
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
        <source>No file name specified</source>
        <translation>未指定文件名</translation>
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
    <message>
        <source>Cannot write the counter file %1.</source>
        <translation>无法写入计数器文件 %1。</translation>
    </message>
    <message>
        <source>File %1 is too large to be a label (more than 16 MB).</source>
        <translation>文件 %1 太大，不是标签文件（超过 16 MB）。</translation>
    </message>
</context>
<context>
    <name>ImageSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Select Image</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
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
    <message>
        <source>The language could not be stored.</source>
        <translation>无法保存语言设置。</translation>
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
    <name>MyTextEditor</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
    <message>
        <source>As Client</source>
        <translation>作为客户端</translation>
    </message>
    <message>
        <source>As Server</source>
        <translation>作为服务器</translation>
    </message>
    <message>
        <source>Auto Start</source>
        <translation>自动启动</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Ping Test</source>
        <translation>Ping 测试</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
</context>
<context>
    <name>ParameterWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Spray Type</source>
        <translation>喷印方式</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左喷</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右喷</translation>
    </message>
    <message>
        <source>HighQuality</source>
        <translation>高质量</translation>
    </message>
    <message>
        <source>HighSpeed</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>Alternation</source>
        <translation>交替</translation>
    </message>
    <message>
        <source>Double Spray Interval</source>
        <translation>双喷间距</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
</context>
<context>
    <name>PrintAdvanceWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Signal Shielding</source>
        <translation>信号屏蔽</translation>
    </message>
    <message>
        <source>Trigger and continue print</source>
        <translation>触发连续打印</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰度</translation>
    </message>
    <message>
        <source>UV</source>
        <translation>UV 灯</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>持续时间</translation>
    </message>
</context>
<context>
    <name>PrintHeadSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Nozzle Select</source>
        <translation>喷头选择</translation>
    </message>
    <message>
        <source>Stitching</source>
        <translation>拼接</translation>
    </message>
    <message>
        <source>Print Head Offset (mm)</source>
        <translation>喷头偏移 (mm)</translation>
    </message>
    <message>
        <source>Global Delay</source>
        <translation>整体延时</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Single Print Head Direction(Stitching is not checked)</source>
        <translation>单喷头方向（未勾选拼接）</translation>
    </message>
    <message>
        <source>Cannot be used with 'Reciprocating printing'.</source>
        <translation>不能与“往复打印”同时使用。</translation>
    </message>
</context>
<context>
    <name>PrintModeSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>触发方式</translation>
    </message>
    <message>
        <source>Auto Print</source>
        <translation>自动打印</translation>
    </message>
    <message>
        <source>External Signal</source>
        <translation>外部信号</translation>
    </message>
    <message>
        <source>Signal Interval</source>
        <translation>信号间隔</translation>
    </message>
    <message>
        <source>This value is the physical distance from the initial position of
 the first piece of information to the initial position of the
 second piece of information.</source>
        <translation>此值是第一条信息的起始位置
到第二条信息的起始位置
之间的实际距离。</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <source>PPR</source>
        <translation>每转脉冲</translation>
    </message>
    <message>
        <source>Diameter</source>
        <translation>直径</translation>
    </message>
    <message>
        <source>Production Line Speed</source>
        <translation>产线速度</translation>
    </message>
    <message>
        <source>Encdoer Direction</source>
        <translation>编码器方向</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>正向</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Repeat Print</source>
        <translation>重复打印</translation>
    </message>
    <message>
        <source>Repeat Times</source>
        <translation>重复次数</translation>
    </message>
    <message>
        <source>Repeat Interval</source>
        <translation>重复间距</translation>
    </message>
    <message>
        <source>Reciprocate Print</source>
        <translation>往复打印</translation>
    </message>
    <message>
        <source>Forward Delay</source>
        <translation>正向延时</translation>
    </message>
    <message>
        <source>Print Times</source>
        <translation>打印次数</translation>
    </message>
    <message>
        <source>Print Interval</source>
        <translation>打印间距</translation>
    </message>
    <message>
        <source>Opposite</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Opposite Delay</source>
        <translation>反向延时</translation>
    </message>
    <message>
        <source>Cannot be used with 'Reciprocating printing'.</source>
        <translation>不能与“往复打印”同时使用。</translation>
    </message>
    <message>
        <source>Cannot be used with 'Repeat printing' or 'Stitching'.</source>
        <translation>不能与“重复打印”或“拼接”同时使用。</translation>
    </message>
</context>
<context>
    <name>PrintSetWidget</name>
    <message>
        <source>The settings could not be stored.</source>
        <translation>无法保存设置。</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Print Settings</source>
        <translation>打印设置</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Print Head</source>
        <translation>喷头</translation>
    </message>
    <message>
        <source>Print Mode</source>
        <translation>打印模式</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Change the print direction to Forward.</source>
        <translation>打印方向改为正向。</translation>
    </message>
    <message>
        <source>Change the print direction to Reverse.</source>
        <translation>打印方向改为反向。</translation>
    </message>
    <message>
        <source>Change the print direction to Inverse.</source>
        <translation>打印方向改为倒置。</translation>
    </message>
    <message>
        <source>Change the print direction to ReverseAndInverse.</source>
        <translation>打印方向改为反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to Forward.</source>
        <translation>喷头 1 打印方向改为正向。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to Reverse.</source>
        <translation>喷头 1 打印方向改为反向。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to Inverse.</source>
        <translation>喷头 1 打印方向改为倒置。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to ReverseAndInverse.</source>
        <translation>喷头 1 打印方向改为反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to Forward.</source>
        <translation>喷头 2 打印方向改为正向。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to Reverse.</source>
        <translation>喷头 2 打印方向改为反向。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to Inverse.</source>
        <translation>喷头 2 打印方向改为倒置。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to ReverseAndInverse.</source>
        <translation>喷头 2 打印方向改为反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to Forward.</source>
        <translation>喷头 3 打印方向改为正向。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to Reverse.</source>
        <translation>喷头 3 打印方向改为反向。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to Inverse.</source>
        <translation>喷头 3 打印方向改为倒置。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to ReverseAndInverse.</source>
        <translation>喷头 3 打印方向改为反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to Forward.</source>
        <translation>喷头 4 打印方向改为正向。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to Reverse.</source>
        <translation>喷头 4 打印方向改为反向。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to Inverse.</source>
        <translation>喷头 4 打印方向改为倒置。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to ReverseAndInverse.</source>
        <translation>喷头 4 打印方向改为反向倒置。</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您没有访问此界面的权限。</translation>
    </message>
    <message>
        <source>Change DPI to 150.</source>
        <translation>分辨率改为 150。</translation>
    </message>
    <message>
        <source>Change DPI to 200.</source>
        <translation>分辨率改为 200。</translation>
    </message>
    <message>
        <source>Change DPI to 300.</source>
        <translation>分辨率改为 300。</translation>
    </message>
    <message>
        <source>Change DPI to 600.</source>
        <translation>分辨率改为 600。</translation>
    </message>
    <message>
        <source>Change the print head parameter to %1.</source>
        <translation>喷头参数改为 %1。</translation>
    </message>
    <message>
        <source>Splicing is on.</source>
        <translation>拼接已打开。</translation>
    </message>
    <message>
        <source>Splicing is off.</source>
        <translation>拼接已关闭。</translation>
    </message>
    <message>
        <source>Encoder is on.</source>
        <translation>编码器已打开。</translation>
    </message>
    <message>
        <source>Encoder is off.</source>
        <translation>编码器已关闭。</translation>
    </message>
    <message>
        <source>Change the PPR to %1.</source>
        <translation>每转脉冲数改为 %1。</translation>
    </message>
    <message>
        <source>Change encoder diameter to %1.</source>
        <translation>编码器直径改为 %1。</translation>
    </message>
    <message>
        <source>Change production line speed to %1.</source>
        <translation>产线速度改为 %1。</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>ResourceManage</name>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Load Image</source>
        <translation>加载图片</translation>
    </message>
    <message>
        <source>Copy to U Disk</source>
        <translation>复制到 U 盘</translation>
    </message>
    <message>
        <source>Copy to Local</source>
        <translation>复制到本地</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>U Disk</source>
        <translation>U 盘</translation>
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
        <source>Remove U Disk</source>
        <translation>移除 U 盘</translation>
    </message>
    <message>
        <source>No U Disk</source>
        <translation>没有 U 盘</translation>
    </message>
    <message>
        <source>Copy failed!</source>
        <translation>复制失败！</translation>
    </message>
    <message>
        <source>The log file can only be copied to the U Disk!</source>
        <translation>日志文件只能复制到 U 盘！</translation>
    </message>
    <message>
        <source>Would you want to delete %1 ?</source>
        <translation>是否删除 %1 ？</translation>
    </message>
    <message>
        <source>The U Disk could not be removed!</source>
        <translation>无法移除 U 盘！</translation>
    </message>
    <message>
        <source>Delete failed!</source>
        <translation>删除失败！</translation>
    </message>
</context>
<context>
    <name>SerialNumSetWidget</name>
    <message>
        <source>Counter ID</source>
        <translation>计数器编号</translation>
    </message>
    <message>
        <source>System Base</source>
        <translation>进制</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>位数</translation>
    </message>
    <message>
        <source>Prefix </source>
        <translation>前缀</translation>
    </message>
    <message>
        <source>Thousandths</source>
        <translation>千位分隔</translation>
    </message>
    <message>
        <source>Counter1</source>
        <translation>计数器1</translation>
    </message>
    <message>
        <source>Counter2</source>
        <translation>计数器2</translation>
    </message>
    <message>
        <source>Counter3</source>
        <translation>计数器3</translation>
    </message>
    <message>
        <source>Counter4</source>
        <translation>计数器4</translation>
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
    <message>
        <source>Debug</source>
        <translation>调试</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>十六进制</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Clear Browser</source>
        <translation>清空显示</translation>
    </message>
</context>
<context>
    <name>ShiftCodeSet</name>
    <message>
        <source>Shift Code</source>
        <translation>班次代码</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Time (24 hours)</source>
        <translation>时间（24小时制）</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
</context>
<context>
    <name>SystemSet</name>
    <message>
        <source>The settings could not be stored.</source>
        <translation>无法保存设置。</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Custom Date</source>
        <translation>自定义日期</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>开发者</translation>
    </message>
    <message>
        <source>System is rebooting...</source>
        <translation>系统正在重新启动...</translation>
    </message>
</context>
<context>
    <name>SystemTimeSet</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>System time set</source>
        <translation>系统时间设置</translation>
    </message>
    <message>
        <source>yyyy/MM/dd hh:mm</source>
        <translation>yyyy/MM/dd hh:mm</translation>
    </message>
</context>
<context>
    <name>TextSetWidget</name>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>External Data</source>
        <translation>外部数据</translation>
    </message>
</context>
<context>
    <name>TimeSetWidget</name>
    <message>
        <source>Time Format</source>
        <translation>时间格式</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>&quot;yyyy&quot; means year ,&quot;MM&quot; means month,&quot;dd&quot; means days.
e.g. &quot;yyyy/MM/dd&quot;  -&gt; &quot;2021/05/20&quot;

&quot;hh&quot; means hours ,&quot;mm&quot; means minutes,&quot;ss&quot; measn seconds.
e.g. ''hh:mm:ss&quot; -&gt; &quot;08:08:08&quot;

Coustom date and other date format please see the instructions.</source>
        <translation>&quot;yyyy&quot; 表示年，&quot;MM&quot; 表示月，&quot;dd&quot; 表示日。
例如 &quot;yyyy/MM/dd&quot;  -&gt; &quot;2021/05/20&quot;

&quot;hh&quot; 表示时，&quot;mm&quot; 表示分，&quot;ss&quot; 表示秒。
例如 &quot;hh:mm:ss&quot; -&gt; &quot;08:08:08&quot;

自定义日期及其他日期格式请参阅说明书。</translation>
    </message>
    <message>
        <source>Valid Days</source>
        <translation>有效天数</translation>
    </message>
    <message>
        <source>Valid Hours</source>
        <translation>有效小时</translation>
    </message>
    <message>
        <source>Valid Minutes</source>
        <translation>有效分钟</translation>
    </message>
</context>
</TS>
