<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Autostart</name>
    <message>
        <source>设置开机自启动失败</source>
        <translation>Could not set the program to start at login</translation>
    </message>
    <message>
        <source>设置开机自启动失败,程序路径不是UTF-8编码的文本：%1</source>
        <translation>Could not set up autostart: the program path is not UTF-8 text: %1</translation>
    </message>
    <message>
        <source>设置开机自启动失败,程序路径含有自启动项无法写入的字符：%1</source>
        <translation>Could not set up autostart: the program path has a character an autostart entry cannot hold: %1</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Watches for USB sticks and removes the program an autorun.inf on them would start, together with the autorun.inf itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run without any window: monitoring starts at once and every log line, status line and notice is printed to standard output. Ctrl-C or SIGTERM ends it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treat DIR as the root of a removable drive while it exists. May be given more than once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treat DIR as the root of a fixed drive while it exists. May be given more than once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List only the drives given with --removable and --fixed, none of the mounted volumes of this machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the language NAME: zh (or any name starting with zh) for Chinese, anything else for English. Without it, the language setting or the locale decides.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;plugwatch --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --headless: make one pass over the drives present, print what it would delete, marked as not done, change nothing and exit: 0 when nothing was found, 1 when something was, 2 for an error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --dry-run: print one JSON object a line per file it would delete (drive, path, reason, size, sha256) instead of the log lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete without keeping a copy in the quarantine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--dry-run needs --headless</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--json needs --dry-run</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DateGuard</name>
    <message>
        <source>系统日期监控已开启</source>
        <translation>Date guard is on</translation>
    </message>
    <message>
        <source>系统日期监控已关闭</source>
        <translation>Date guard is off</translation>
    </message>
    <message>
        <source>当前时间： %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>系统时间已从 %1 校正为 %2</source>
        <translation>System clock corrected from %1 to %2</translation>
    </message>
    <message>
        <source>系统时间 %1 与监控时间 %2 不符,无权校正</source>
        <translation>System clock %1 does not match the guarded time %2; no right to correct it</translation>
    </message>
    <message>
        <source>系统时间被修改,无权校正</source>
        <translation>Clock changed, no right to correct it</translation>
    </message>
</context>
<context>
    <name>DriveSweep</name>
    <message>
        <source>%1%2发现</source>
        <translation>Found %1%2</translation>
    </message>
    <message>
        <source>%1autorun.inf发现</source>
        <translation>Found %1autorun.inf</translation>
    </message>
    <message>
        <source>%1%2不存在</source>
        <translation>%1%2 is not on the drive</translation>
    </message>
    <message>
        <source>%1无法访问：%2</source>
        <translation>%1 could not be reached: %2</translation>
    </message>
    <message>
        <source>%1中没有检测到U盘病毒生成</source>
        <translation>No USB virus found on %1</translation>
    </message>
    <message>
        <source>%1%2删除成功</source>
        <translation>Deleted %1%2</translation>
    </message>
    <message>
        <source>%1%2删除失败</source>
        <translation>Could not delete %1%2</translation>
    </message>
    <message>
        <source>%1autorun.inf 删除成功</source>
        <translation>Deleted %1autorun.inf</translation>
    </message>
    <message>
        <source>%1autorun.inf 删除失败</source>
        <translation>Could not delete %1autorun.inf</translation>
    </message>
</context>
<context>
    <name>DryRun</name>
    <message>
        <source>[未执行] </source>
        <translation>[not done] </translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>退出(&amp;E)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Stickguard后台监控主程序</source>
        <translation>Stickguard Background Monitor</translation>
    </message>
    <message>
        <source>监控日志:</source>
        <translation>Log:</translation>
    </message>
    <message>
        <source>目前状态监控没有开启……</source>
        <translation>Monitoring is not on…</translation>
    </message>
    <message>
        <source>开启监控</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止监控</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>转入后台</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>转入后台进行监控</source>
        <translation>Keep monitoring in the background</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>调用查杀</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>调用Stickguard进行查杀</source>
        <translation>Scan and clean with Stickguard</translation>
    </message>
    <message>
        <source>选项设置：</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>设置开机自启动,并转入后台</source>
        <translation>Run at login, in background</translation>
    </message>
    <message>
        <source>防止系统时间被病毒修改,请勾选</source>
        <translation>Guard the clock from viruses</translation>
    </message>
    <message>
        <source>%1中发现U盘病毒</source>
        <translation>USB virus found on %1</translation>
    </message>
    <message>
        <source>隔离区(&amp;Q)</source>
        <translation>&amp;Quarantine</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>提示窗口</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>监控程序已启动 正在监控你的U盘</source>
        <translation>Now watching your USB sticks</translation>
    </message>
    <message>
        <source>已检测到：</source>
        <translation>Detected:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>不再提示</source>
        <translation>Stop notices</translation>
    </message>
</context>
<context>
    <name>Launch</name>
    <message>
        <source>Stickguard没有找到,请将Stickguard放于同一目录下</source>
        <translation>Stickguard was not found. Please put Stickguard in the same folder as this program.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Stickguard后台监控程序V2.0</source>
        <translation>Stickguard Background Monitor V2.0</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>MissingRoot</name>
    <message>
        <source>指定的驱动器目录%1不是文件夹</source>
        <translation>The drive folder %1 is not a folder</translation>
    </message>
    <message>
        <source>指定的驱动器目录%1不存在</source>
        <translation>The drive folder %1 does not exist</translation>
    </message>
</context>
<context>
    <name>MonitorController</name>
    <message>
        <source>目前监控已开启,正在监控中……</source>
        <translation>Monitoring is on…</translation>
    </message>
    <message>
        <source>目前监控已停止……</source>
        <translation>Monitoring has stopped…</translation>
    </message>
    <message>
        <source>监控已开启</source>
        <translation>Monitoring is on</translation>
    </message>
    <message>
        <source>存在移动设备,监控已开启</source>
        <translation>Removable drive found, monitoring is on</translation>
    </message>
    <message>
        <source>移动设备被拔出,监控已关闭</source>
        <translation>Removable drive pulled out, monitoring is off</translation>
    </message>
</context>
<context>
    <name>NoticePopup</name>
    <message numerus="yes">
        <source>此窗口会在%n秒后自动关闭……</source>
        <translation>
            <numerusform>This window closes in %n second…</numerusform>
            <numerusform>This window closes in %n seconds…</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>U盘病毒实时防护</source>
        <translation>Live USB protection</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>调用Stickguard查杀(&amp;I) </source>
        <translation>Scan w&amp;ith Stickguard</translation>
    </message>
    <message>
        <source>显示监控程序(&amp;R)</source>
        <translation>&amp;Restore Monitor</translation>
    </message>
    <message>
        <source>最小化(&amp;N)</source>
        <translation>Mi&amp;nimize</translation>
    </message>
    <message>
        <source>访问官方网站(&amp;X)</source>
        <translation>Visit &amp;Website</translation>
    </message>
    <message>
        <source>退出监控(&amp;C)</source>
        <translation>E&amp;xit Monitor</translation>
    </message>
    <message>
        <source>Stickguard正在监控中,点击右键显示更多</source>
        <translation>Stickguard is monitoring. Right-click for more.</translation>
    </message>
    <message>
        <source>隔离区(&amp;Q)</source>
        <translation>&amp;Quarantine</translation>
    </message>
</context>
<context>
    <name>monitor::QuarantineWindow</name>
    <message>
        <source>autorun.inf启动的程序</source>
        <translation>program autorun.inf starts</translation>
    </message>
    <message>
        <source>Worm.Floder.a病毒副本</source>
        <translation>copy of Worm.Floder.a</translation>
    </message>
    <message>
        <source>隔离区</source>
        <translation>Quarantine</translation>
    </message>
    <message>
        <source>删除前保存在隔离区中的文件:</source>
        <translation>Files kept in the quarantine before they were deleted:</translation>
    </message>
    <message>
        <source>保存时间</source>
        <translation>Kept</translation>
    </message>
    <message>
        <source>驱动器</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>恢复(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>彻底删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>%1,请选择恢复到的文件夹</source>
        <translation>%1: choose a folder to restore to</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定要彻底删除%1吗?</source>
        <translation>Delete %1 for good?</translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>隔离区中没有文件</source>
        <translation>The quarantine is empty</translation>
    </message>
    <message>
        <source>原位置不可用</source>
        <translation>The original place is not available</translation>
    </message>
    <message>
        <source>未恢复:%1</source>
        <translation>Not restored: %1</translation>
    </message>
    <message>
        <source>已恢复到%1</source>
        <translation>Restored to %1</translation>
    </message>
    <message>
        <source>拒绝恢复:%1</source>
        <translation>Refused: %1</translation>
    </message>
    <message>
        <source>恢复失败:%1</source>
        <translation>Restore failed: %1</translation>
    </message>
    <message>
        <source>删除失败:%1</source>
        <translation>Delete failed: %1</translation>
    </message>
    <message>
        <source>已彻底删除%1</source>
        <translation>Deleted for good: %1</translation>
    </message>
</context>
</TS>
