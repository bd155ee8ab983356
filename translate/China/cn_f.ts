<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AccessLevelSet</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Level 1 Password</source>
        <translation>1 級密碼</translation>
    </message>
    <message>
        <source>Level 2 Password</source>
        <translation>2 級密碼</translation>
    </message>
    <message>
        <source>Authorization Setting</source>
        <translation>權限設定</translation>
    </message>
    <message>
        <source>Manage Job</source>
        <translation>檔案管理</translation>
    </message>
    <message>
        <source>Print Set</source>
        <translation>列印設定</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Counter Set</source>
        <translation>計數器設定</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Set DateTime</source>
        <translation>設定日期時間</translation>
    </message>
    <message>
        <source>Set Language</source>
        <translation>設定語言</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>網路</translation>
    </message>
    <message>
        <source>Show Ink Level</source>
        <translation>顯示墨量</translation>
    </message>
    <message>
        <source>Show Remaining Times</source>
        <translation>顯示剩餘次數</translation>
    </message>
</context>
<context>
    <name>ConfigCartridge</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Print Voltage</source>
        <translation>列印電壓</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脈寬</translation>
    </message>
    <message>
        <source>Auto Jet</source>
        <translation>自動閃噴</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>蜂鳴</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>數量</translation>
    </message>
    <message>
        <source>Clean Nozzle</source>
        <translation>清洗噴頭</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清洗</translation>
    </message>
    <message>
        <source>Alarm Value</source>
        <translation>警報值</translation>
    </message>
    <message>
        <source>Turn off Screen</source>
        <translation>關閉螢幕</translation>
    </message>
    <message>
        <source>Auto turn off printing</source>
        <translation>自動關閉列印</translation>
    </message>
    <message>
        <source>Preheat</source>
        <translation>預熱</translation>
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
        <translation>抱歉，您沒有存取此介面的權限。</translation>
    </message>
</context>
<context>
    <name>Counter</name>
    <message>
        <source>Counter file %1 is empty.</source>
        <translation>計數器檔案 %1 為空。</translation>
    </message>
</context>
<context>
    <name>CounterSet</name>
    <message>
        <source>Current Value</source>
        <translation>當前值</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步長</translation>
    </message>
    <message>
        <source>Start Value</source>
        <translation>起始值</translation>
    </message>
    <message>
        <source>End Value</source>
        <translation>結束值</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重複</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>System Counter</source>
        <translation>系統計數器</translation>
    </message>
    <message>
        <source>No Counter</source>
        <translation>無計數器</translation>
    </message>
    <message>
        <source>Counter%1</source>
        <translation>計數器%1</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您沒有存取此介面的權限。</translation>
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
        <translation>時間偏移</translation>
    </message>
    <message>
        <source> h</source>
        <translation> 小時</translation>
    </message>
</context>
<context>
    <name>FileEdit</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>To Print</source>
        <translation>去列印</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您沒有存取此介面的權限。</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存為</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>檔案名稱：</translation>
    </message>
    <message>
        <source>Invalid file name.</source>
        <translation>檔案名稱無效。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 已存在。是否取代？</translation>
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
        <translation>編輯</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Print Test</source>
        <translation>列印測試</translation>
    </message>
    <message>
        <source>To Print</source>
        <translation>去列印</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您沒有存取此介面的權限。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>刪除 %1？</translation>
    </message>
</context>
<context>
    <name>GraphicsImageItem</name>
    <message>
        <source>Can not find the file %1!</source>
        <translation>找不到檔案 %1！</translation>
    </message>
</context>
<context>
    <name>GraphicsView</name>
    <message>
        <source>The number of columns in the file is less than the number of items you create!</source>
        <translation>檔案的欄數少於您建立的物件數！</translation>
    </message>
    <message>
        <source>The number of columns in the file is more than the number of items you create!</source>
        <translation>檔案的欄數多於您建立的物件數！</translation>
    </message>
    <message>
        <source>Cannot read print file %1:
%2.</source>
        <translation>無法讀取列印檔案 %1：
%2。</translation>
    </message>
    <message>
        <source>File %1 is empty.</source>
        <translation>檔案 %1 為空。</translation>
    </message>
    <message>
        <source>Loading external file...</source>
        <translation>正在載入外部檔案...</translation>
    </message>
    <message>
        <source>Can not find the external data file!</source>
        <translation>找不到外部資料檔案！</translation>
    </message>
    <message>
        <source>The columns in the file don't match the extern items you create!</source>
        <translation>檔案的欄與您建立的外部物件不相符！</translation>
    </message>
    <message>
        <source>Unknown Error!</source>
        <translation>未知錯誤！</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>無法寫入檔案 %1：
%2。</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存為</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日誌</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>清除日誌</translation>
    </message>
    <message>
        <source>Export Log</source>
        <translation>匯出日誌</translation>
    </message>
    <message>
        <source>Record Type</source>
        <translation>記錄類型</translation>
    </message>
    <message>
        <source>Parameter Modification</source>
        <translation>參數修改</translation>
    </message>
    <message>
        <source>External Data</source>
        <translation>外部資料</translation>
    </message>
    <message>
        <source>User Access</source>
        <translation>使用者存取</translation>
    </message>
    <message>
        <source>Print Times</source>
        <translation>列印次數</translation>
    </message>
    <message>
        <source>Would you want to clear log?</source>
        <translation>是否清除日誌？</translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>User Level:</source>
        <translation>使用者等級：</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Admin login</source>
        <translation>管理員登入</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Level 0</source>
        <translation>0 級</translation>
    </message>
    <message>
        <source>Level 1</source>
        <translation>1 級</translation>
    </message>
    <message>
        <source>Level 2</source>
        <translation>2 級</translation>
    </message>
    <message>
        <source>Level 1 Log In!</source>
        <translation>1 級使用者登入！</translation>
    </message>
    <message>
        <source>Level 2 Log In!</source>
        <translation>2 級使用者登入！</translation>
    </message>
    <message>
        <source>Level 1 Log Out!</source>
        <translation>1 級使用者登出！</translation>
    </message>
    <message>
        <source>Level 2 Log Out!</source>
        <translation>2 級使用者登出！</translation>
    </message>
</context>
<context>
    <name>Mainwindow</name>
    <message>
        <source>Mainwindow</source>
        <translation>主視窗</translation>
    </message>
    <message>
        <source>Create File</source>
        <translation>新建檔案</translation>
    </message>
    <message>
        <source>Load File</source>
        <translation>載入檔案</translation>
    </message>
    <message>
        <source>Print Settings</source>
        <translation>列印設定</translation>
    </message>
    <message>
        <source>System Counter</source>
        <translation>系統計數器</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>解析度</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延時</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>System started!</source>
        <translation>系統已啟動！</translation>
    </message>
    <message>
        <source>Edit File</source>
        <translation>編輯檔案</translation>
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
        <translation>繁體中文</translation>
    </message>
</context>
<context>
    <name>MyLog</name>
    <message>
        <source>Log Started. </source>
        <translation>日誌開始。 </translation>
    </message>
    <message>
        <source>Log Finished. </source>
        <translation>日誌結束。 </translation>
    </message>
</context>
<context>
    <name>MyMessageBox</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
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
        <translation>正在列印</translation>
    </message>
</context>
<context>
    <name>NetWorkSet</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>IP Addr</source>
        <translation>IP 位址</translation>
    </message>
    <message>
        <source>Server IP</source>
        <translation>伺服器 IP</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>伺服器埠</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>閘道</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>子網路遮罩</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您沒有存取此介面的權限。</translation>
    </message>
</context>
<context>
    <name>ParameterWidget</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Spray Type</source>
        <translation>噴印方式</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左噴</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右噴</translation>
    </message>
    <message>
        <source>HighQuality</source>
        <translation>高品質</translation>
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
        <translation>雙噴間距</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>解析度</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自訂</translation>
    </message>
</context>
<context>
    <name>PrintAdvanceWidget</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Signal Shielding</source>
        <translation>訊號遮蔽</translation>
    </message>
    <message>
        <source>Trigger and continue print</source>
        <translation>觸發連續列印</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>UV</source>
        <translation>UV 燈</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延時</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>持續時間</translation>
    </message>
</context>
<context>
    <name>PrintHeadSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Nozzle Select</source>
        <translation>噴頭選擇</translation>
    </message>
    <message>
        <source>Stitching</source>
        <translation>拼接</translation>
    </message>
    <message>
        <source>Print Head Offset (mm)</source>
        <translation>噴頭偏移 (mm)</translation>
    </message>
    <message>
        <source>Global Delay</source>
        <translation>整體延時</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Single Print Head Direction(Stitching is not checked)</source>
        <translation>單噴頭方向（未勾選拼接）</translation>
    </message>
    <message>
        <source>Cannot be used with 'Reciprocating printing'.</source>
        <translation>不能與「往復列印」同時使用。</translation>
    </message>
</context>
<context>
    <name>PrintModeSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>觸發方式</translation>
    </message>
    <message>
        <source>Auto Print</source>
        <translation>自動列印</translation>
    </message>
    <message>
        <source>External Signal</source>
        <translation>外部訊號</translation>
    </message>
    <message>
        <source>Signal Interval</source>
        <translation>訊號間隔</translation>
    </message>
    <message>
        <source>This value is the physical distance from the initial position of
 the first piece of information to the initial position of the
 second piece of information.</source>
        <translation>此值是第一條資訊的起始位置
到第二條資訊的起始位置
之間的實際距離。</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>編碼器</translation>
    </message>
    <message>
        <source>PPR</source>
        <translation>每轉脈衝</translation>
    </message>
    <message>
        <source>Diameter</source>
        <translation>直徑</translation>
    </message>
    <message>
        <source>Production Line Speed</source>
        <translation>產線速度</translation>
    </message>
    <message>
        <source>Encdoer Direction</source>
        <translation>編碼器方向</translation>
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
        <translation>重複列印</translation>
    </message>
    <message>
        <source>Repeat Times</source>
        <translation>重複次數</translation>
    </message>
    <message>
        <source>Repeat Interval</source>
        <translation>重複間距</translation>
    </message>
    <message>
        <source>Reciprocate Print</source>
        <translation>往復列印</translation>
    </message>
    <message>
        <source>Forward Delay</source>
        <translation>正向延時</translation>
    </message>
    <message>
        <source>Print Times</source>
        <translation>列印次數</translation>
    </message>
    <message>
        <source>Print Interval</source>
        <translation>列印間距</translation>
    </message>
    <message>
        <source>Opposite</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Opposite Delay</source>
        <translation>反向延時</translation>
    </message>
    <message>
        <source>Cannot be used with 'Reciprocating printing'.</source>
        <translation>不能與「往復列印」同時使用。</translation>
    </message>
    <message>
        <source>Cannot be used with 'Repeat printing' or 'Stitching'.</source>
        <translation>不能與「重複列印」或「拼接」同時使用。</translation>
    </message>
</context>
<context>
    <name>PrintSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Print Settings</source>
        <translation>列印設定</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Print Head</source>
        <translation>噴頭</translation>
    </message>
    <message>
        <source>Print Mode</source>
        <translation>列印模式</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>Change the print direction to Forward.</source>
        <translation>列印方向改為正向。</translation>
    </message>
    <message>
        <source>Change the print direction to Reverse.</source>
        <translation>列印方向改為反向。</translation>
    </message>
    <message>
        <source>Change the print direction to Inverse.</source>
        <translation>列印方向改為倒置。</translation>
    </message>
    <message>
        <source>Change the print direction to ReverseAndInverse.</source>
        <translation>列印方向改為反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to Forward.</source>
        <translation>噴頭 1 列印方向改為正向。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to Reverse.</source>
        <translation>噴頭 1 列印方向改為反向。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to Inverse.</source>
        <translation>噴頭 1 列印方向改為倒置。</translation>
    </message>
    <message>
        <source>Change the head 1 print direction to ReverseAndInverse.</source>
        <translation>噴頭 1 列印方向改為反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to Forward.</source>
        <translation>噴頭 2 列印方向改為正向。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to Reverse.</source>
        <translation>噴頭 2 列印方向改為反向。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to Inverse.</source>
        <translation>噴頭 2 列印方向改為倒置。</translation>
    </message>
    <message>
        <source>Change the head 2 print direction to ReverseAndInverse.</source>
        <translation>噴頭 2 列印方向改為反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to Forward.</source>
        <translation>噴頭 3 列印方向改為正向。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to Reverse.</source>
        <translation>噴頭 3 列印方向改為反向。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to Inverse.</source>
        <translation>噴頭 3 列印方向改為倒置。</translation>
    </message>
    <message>
        <source>Change the head 3 print direction to ReverseAndInverse.</source>
        <translation>噴頭 3 列印方向改為反向倒置。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to Forward.</source>
        <translation>噴頭 4 列印方向改為正向。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to Reverse.</source>
        <translation>噴頭 4 列印方向改為反向。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to Inverse.</source>
        <translation>噴頭 4 列印方向改為倒置。</translation>
    </message>
    <message>
        <source>Change the head 4 print direction to ReverseAndInverse.</source>
        <translation>噴頭 4 列印方向改為反向倒置。</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您沒有存取此介面的權限。</translation>
    </message>
    <message>
        <source>Change DPI to 150.</source>
        <translation>解析度改為 150。</translation>
    </message>
    <message>
        <source>Change DPI to 200.</source>
        <translation>解析度改為 200。</translation>
    </message>
    <message>
        <source>Change DPI to 300.</source>
        <translation>解析度改為 300。</translation>
    </message>
    <message>
        <source>Change DPI to 600.</source>
        <translation>解析度改為 600。</translation>
    </message>
    <message>
        <source>Change the print head parameter to %1.</source>
        <translation>噴頭參數改為 %1。</translation>
    </message>
    <message>
        <source>Splicing is on.</source>
        <translation>拼接已開啟。</translation>
    </message>
    <message>
        <source>Splicing is off.</source>
        <translation>拼接已關閉。</translation>
    </message>
    <message>
        <source>Encoder is on.</source>
        <translation>編碼器已開啟。</translation>
    </message>
    <message>
        <source>Encoder is off.</source>
        <translation>編碼器已關閉。</translation>
    </message>
    <message>
        <source>Change the PPR to %1.</source>
        <translation>每轉脈衝數改為 %1。</translation>
    </message>
    <message>
        <source>Change encoder diameter to %1.</source>
        <translation>編碼器直徑改為 %1。</translation>
    </message>
    <message>
        <source>Change production line speed to %1.</source>
        <translation>產線速度改為 %1。</translation>
    </message>
</context>
<context>
    <name>ResourceManage</name>
    <message>
        <source>Load Image</source>
        <translation>載入圖片</translation>
    </message>
    <message>
        <source>To U Disk &gt;&gt;</source>
        <translation>到 USB 隨身碟 &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; To Device</source>
        <translation>&lt;&lt; 到裝置</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Remove U Disk</source>
        <translation>移除 USB 隨身碟</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>裝置</translation>
    </message>
    <message>
        <source>U Disk</source>
        <translation>USB 隨身碟</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 已存在。是否取代？</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>刪除 %1？</translation>
    </message>
</context>
<context>
    <name>SerialportSetWidget</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>鮑率</translation>
    </message>
</context>
<context>
    <name>SystemTimeSet</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>System time set</source>
        <translation>系統時間設定</translation>
    </message>
    <message>
        <source>yyyy/MM/dd hh:mm</source>
        <translation>yyyy/MM/dd hh:mm</translation>
    </message>
</context>
</TS>
