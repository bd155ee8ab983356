<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AboutWidget</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>軟體版本</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>韌體版本</translation>
    </message>
    <message>
        <source>Software Upgrade</source>
        <translation>軟體升級</translation>
    </message>
    <message>
        <source>Update from U Disk</source>
        <translation>從 USB 隨身碟更新</translation>
    </message>
    <message>
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您沒有存取此介面的權限。</translation>
    </message>
    <message>
        <source>Do you want to update the software from the U disk?</source>
        <translation>是否從 USB 隨身碟更新軟體？</translation>
    </message>
    <message>
        <source>U Disk Error:can not find U disk or update file.</source>
        <translation>USB 隨身碟錯誤：找不到 USB 隨身碟或更新檔案。</translation>
    </message>
    <message>
        <source>Update refused: the update files carry no valid signature.</source>
        <translation>已拒絕更新：更新檔案沒有有效的簽章。</translation>
    </message>
    <message>
        <source>Update refused: %1 failed the check.</source>
        <translation>已拒絕更新：%1 未通過驗證。</translation>
    </message>
    <message>
        <source>Update failed: %1 could not be installed.</source>
        <translation>更新失敗：無法安裝 %1。</translation>
    </message>
    <message>
        <source>Update stopped part way: %1 could not be installed.</source>
        <translation>更新中途停止：無法安裝 %1。</translation>
    </message>
    <message>
        <source>Update success! Machine will reboot.</source>
        <translation>更新成功！裝置將重新啟動。</translation>
    </message>
</context>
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
    <name>BarcodeSetWidget</name>
    <message>
        <source>Content</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>縮放</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Show Text</source>
        <translation>顯示文字</translation>
    </message>
    <message>
        <source>Text Interval</source>
        <translation>文字間距</translation>
    </message>
    <message>
        <source>Text Position</source>
        <translation>文字位置</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下方</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右側</translation>
    </message>
    <message>
        <source>Data Mode</source>
        <translation>資料模式</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>External Data</source>
        <translation>外部資料</translation>
    </message>
    <message>
        <source>Internal Data</source>
        <translation>內部資料</translation>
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
    <message>
        <source>Cannot write the counter file %1.</source>
        <translation>無法寫入計數器檔案 %1。</translation>
    </message>
</context>
<context>
    <name>CounterSet</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Counter Set</source>
        <translation>計數器設定</translation>
    </message>
    <message>
        <source>No current label file keeps the counter values: they are saved only once a label is loaded for printing.</source>
        <translation>沒有目前標籤檔案保存計數器值：只有在載入標籤用於列印後才會保存。</translation>
    </message>
    <message>
        <source>Counter ID</source>
        <translation>計數器編號</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>警報</translation>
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
        <source>Step Value</source>
        <translation>步長</translation>
    </message>
    <message>
        <source>Repeat Value</source>
        <translation>重複次數</translation>
    </message>
    <message>
        <source>Current Value</source>
        <translation>當前值</translation>
    </message>
    <message>
        <source>Repeated Value</source>
        <translation>已重複次數</translation>
    </message>
    <message>
        <source>System Counter</source>
        <translation>系統計數器</translation>
    </message>
    <message>
        <source>Reset System Counter</source>
        <translation>復位系統計數器</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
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
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>週一</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>週二</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>週三</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>週四</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>週五</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>週六</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>週日</translation>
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
        <translation>時間偏移</translation>
    </message>
</context>
<context>
    <name>DeveloperWidget</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Sales Territory</source>
        <translation>銷售區域</translation>
    </message>
    <message>
        <source>China</source>
        <translation>中國</translation>
    </message>
    <message>
        <source>Internationalization</source>
        <translation>國際</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>開機畫面</translation>
    </message>
    <message>
        <source>Orvalix</source>
        <translation>Orvalix</translation>
    </message>
    <message>
        <source>国内中性</source>
        <translation>國內中性</translation>
    </message>
    <message>
        <source>国外中性</source>
        <translation>國外中性</translation>
    </message>
    <message>
        <source>Vadel</source>
        <translation>Vadel</translation>
    </message>
    <message>
        <source>U Disk</source>
        <translation>USB 隨身碟</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>地區</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>偵測</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>Change territory to China!</source>
        <translation>區域已切換為中國！</translation>
    </message>
    <message>
        <source>Change territory to Internationalization!</source>
        <translation>區域已切換為國際！</translation>
    </message>
    <message>
        <source>Do not find the file!</source>
        <translation>找不到檔案！</translation>
    </message>
    <message>
        <source>Logo change success!</source>
        <translation>開機畫面更換成功！</translation>
    </message>
    <message>
        <source>Logo change failed!</source>
        <translation>開機畫面更換失敗！</translation>
    </message>
</context>
<context>
    <name>ExternDataManageWidget</name>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Serialport</source>
        <translation>序列埠</translation>
    </message>
    <message>
        <source>Load file</source>
        <translation>載入檔案</translation>
    </message>
    <message>
        <source>Start Line</source>
        <translation>起始行</translation>
    </message>
    <message>
        <source>End Line</source>
        <translation>結束行</translation>
    </message>
    <message>
        <source>Current Line</source>
        <translation>目前行</translation>
    </message>
    <message>
        <source>Job Complete</source>
        <translation>任務完成</translation>
    </message>
    <message>
        <source>Stop Print</source>
        <translation>停止列印</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重複</translation>
    </message>
    <message>
        <source>Clear Buffer</source>
        <translation>清除緩衝區</translation>
    </message>
    <message>
        <source>Buffer Size</source>
        <translation>緩衝區大小</translation>
    </message>
    <message>
        <source>Find the %1 cache file,would you want to reload?</source>
        <translation>找到 %1 的快取檔案，是否重新載入？</translation>
    </message>
</context>
<context>
    <name>FileEdit</name>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>To Print </source>
        <translation>去列印</translation>
    </message>
    <message>
        <source>External Data Manager</source>
        <translation>外部資料管理</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存為</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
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
        <source>Sorry,you don't have the permission to access this interface.</source>
        <translation>抱歉，您沒有存取此介面的權限。</translation>
    </message>
    <message>
        <source>Do you want to exit without saving?</source>
        <translation>是否不儲存就退出？</translation>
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
        <translation>無法寫入檔案 %1：
%2。</translation>
    </message>
    <message>
        <source>Delete failed!</source>
        <translation>刪除失敗！</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>檔案清單</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>搜尋...</translation>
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
        <translation>新增</translation>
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
        <source>Would you want to delete %1 ?</source>
        <translation>是否刪除 %1 ？</translation>
    </message>
</context>
<context>
    <name>FileSave</name>
    <message>
        <source>FileSave</source>
        <translation>儲存檔案</translation>
    </message>
    <message>
        <source>FileName</source>
        <translation>檔案名稱</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The file name can not be empty!</source>
        <translation>檔案名稱不能為空！</translation>
    </message>
    <message>
        <source>The file name already exists,please rename!</source>
        <translation>檔案名稱已存在，請重新命名！</translation>
    </message>
    <message>
        <source>There are illegal characters in the file name, please rename it!</source>
        <translation>檔案名稱中含有非法字元，請重新命名！</translation>
    </message>
</context>
<context>
    <name>GeneralSetWidget</name>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字型</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字號</translation>
    </message>
    <message>
        <source>Text Space</source>
        <translation>字間距</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
</context>
<context>
    <name>GraphicsImageItem</name>
    <message>
        <source>Can not find the file %1!</source>
        <translation>找不到檔案 %1！</translation>
    </message>
    <message>
        <source>The picture %1 is too large (%2 x %3 pixels; at most %4 on each side).</source>
        <translation>圖片 %1 太大（%2 x %3 像素；每邊最多 %4 像素）。</translation>
    </message>
    <message>
        <source>The picture %1 cannot be read.</source>
        <translation>無法讀取圖片 %1。</translation>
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
        <source>No file name specified</source>
        <translation>未指定檔案名稱</translation>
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
    <message>
        <source>Cannot write the counter file %1.</source>
        <translation>無法寫入計數器檔案 %1。</translation>
    </message>
    <message>
        <source>File %1 is too large to be a label (more than 16 MB).</source>
        <translation>檔案 %1 太大，不是標籤檔案（超過 16 MB）。</translation>
    </message>
</context>
<context>
    <name>ImageSetWidget</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Select Image</source>
        <translation>選擇圖片</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>寬度</translation>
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
        <translation>視窗</translation>
    </message>
    <message>
        <source>System Language</source>
        <translation>系統語言</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Font Manager</source>
        <translation>字型管理</translation>
    </message>
    <message>
        <source>Do you want to change the language?</source>
        <translation>是否變更語言？</translation>
    </message>
    <message>
        <source>System will reboot automaticaly.</source>
        <translation>系統將自動重新啟動。</translation>
    </message>
    <message>
        <source>The language could not be stored.</source>
        <translation>無法儲存語言設定。</translation>
    </message>
</context>
<context>
    <name>KeyboardForm</name>
    <message>
        <source>Enter</source>
        <translation>回車</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>符號</translation>
    </message>
</context>
<context>
    <name>KeyboardInputWidget</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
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
    <name>MyTextEditor</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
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
    <message>
        <source>As Client</source>
        <translation>作為用戶端</translation>
    </message>
    <message>
        <source>As Server</source>
        <translation>作為伺服器</translation>
    </message>
    <message>
        <source>Auto Start</source>
        <translation>自動啟動</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Ping Test</source>
        <translation>Ping 測試</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Listen</source>
        <translation>監聽</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>中斷連線</translation>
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
        <source>The settings could not be stored.</source>
        <translation>無法儲存設定。</translation>
    </message>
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
        <translation>預覽</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本機</translation>
    </message>
    <message>
        <source>Load Image</source>
        <translation>載入圖片</translation>
    </message>
    <message>
        <source>Copy to U Disk</source>
        <translation>複製到 USB 隨身碟</translation>
    </message>
    <message>
        <source>Copy to Local</source>
        <translation>複製到本機</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>U Disk</source>
        <translation>USB 隨身碟</translation>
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
        <source>Remove U Disk</source>
        <translation>移除 USB 隨身碟</translation>
    </message>
    <message>
        <source>No U Disk</source>
        <translation>沒有 USB 隨身碟</translation>
    </message>
    <message>
        <source>Copy failed!</source>
        <translation>複製失敗！</translation>
    </message>
    <message>
        <source>The log file can only be copied to the U Disk!</source>
        <translation>日誌檔案只能複製到 USB 隨身碟！</translation>
    </message>
    <message>
        <source>Would you want to delete %1 ?</source>
        <translation>是否刪除 %1 ？</translation>
    </message>
    <message>
        <source>The U Disk could not be removed!</source>
        <translation>無法移除 USB 隨身碟！</translation>
    </message>
    <message>
        <source>Delete failed!</source>
        <translation>刪除失敗！</translation>
    </message>
</context>
<context>
    <name>SerialNumSetWidget</name>
    <message>
        <source>Counter ID</source>
        <translation>計數器編號</translation>
    </message>
    <message>
        <source>System Base</source>
        <translation>進位制</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>位數</translation>
    </message>
    <message>
        <source>Prefix </source>
        <translation>前綴</translation>
    </message>
    <message>
        <source>Thousandths</source>
        <translation>千位分隔</translation>
    </message>
    <message>
        <source>Counter1</source>
        <translation>計數器1</translation>
    </message>
    <message>
        <source>Counter2</source>
        <translation>計數器2</translation>
    </message>
    <message>
        <source>Counter3</source>
        <translation>計數器3</translation>
    </message>
    <message>
        <source>Counter4</source>
        <translation>計數器4</translation>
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
    <message>
        <source>Debug</source>
        <translation>除錯</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>十六進位</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>傳送</translation>
    </message>
    <message>
        <source>Clear Browser</source>
        <translation>清除顯示</translation>
    </message>
</context>
<context>
    <name>ShiftCodeSet</name>
    <message>
        <source>Shift Code</source>
        <translation>班次代碼</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>Time (24 hours)</source>
        <translation>時間（24小時制）</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代碼</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
</context>
<context>
    <name>SystemSet</name>
    <message>
        <source>The settings could not be stored.</source>
        <translation>無法儲存設定。</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Custom Date</source>
        <translation>自訂日期</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>序列埠</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>網路</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日誌</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>開發者</translation>
    </message>
    <message>
        <source>System is rebooting...</source>
        <translation>系統正在重新啟動...</translation>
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
<context>
    <name>TextSetWidget</name>
    <message>
        <source>Content</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>External Data</source>
        <translation>外部資料</translation>
    </message>
</context>
<context>
    <name>TimeSetWidget</name>
    <message>
        <source>Time Format</source>
        <translation>時間格式</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>&quot;yyyy&quot; means year ,&quot;MM&quot; means month,&quot;dd&quot; means days.
e.g. &quot;yyyy/MM/dd&quot;  -&gt; &quot;2021/05/20&quot;

&quot;hh&quot; means hours ,&quot;mm&quot; means minutes,&quot;ss&quot; measn seconds.
e.g. ''hh:mm:ss&quot; -&gt; &quot;08:08:08&quot;

Coustom date and other date format please see the instructions.</source>
        <translation>&quot;yyyy&quot; 表示年，&quot;MM&quot; 表示月，&quot;dd&quot; 表示日。
例如 &quot;yyyy/MM/dd&quot;  -&gt; &quot;2021/05/20&quot;

&quot;hh&quot; 表示時，&quot;mm&quot; 表示分，&quot;ss&quot; 表示秒。
例如 &quot;hh:mm:ss&quot; -&gt; &quot;08:08:08&quot;

自訂日期及其他日期格式請參閱說明書。</translation>
    </message>
    <message>
        <source>Valid Days</source>
        <translation>有效天數</translation>
    </message>
    <message>
        <source>Valid Hours</source>
        <translation>有效小時</translation>
    </message>
    <message>
        <source>Valid Minutes</source>
        <translation>有效分鐘</translation>
    </message>
</context>
</TS>
