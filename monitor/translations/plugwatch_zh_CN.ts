<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Autostart</name>
    <message>
        <source>设置开机自启动失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置开机自启动失败,程序路径不是UTF-8编码的文本：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置开机自启动失败,程序路径含有自启动项无法写入的字符：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>警告</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Watches for USB sticks and removes the program an autorun.inf on them would start, together with the autorun.inf itself.</source>
        <translation>监控U盘，删除其中autorun.inf所启动的程序及autorun.inf本身。</translation>
    </message>
    <message>
        <source>Run without any window: monitoring starts at once and every log line, status line and notice is printed to standard output. Ctrl-C or SIGTERM ends it.</source>
        <translation>不显示任何窗口运行：立即开始监控，每条日志、状态和提示都输出到标准输出。按Ctrl-C或发送SIGTERM结束。</translation>
    </message>
    <message>
        <source>Treat DIR as the root of a removable drive while it exists. May be given more than once.</source>
        <translation>将目录DIR在其存在期间视为移动设备的根目录。可多次指定。</translation>
    </message>
    <message>
        <source>Treat DIR as the root of a fixed drive while it exists. May be given more than once.</source>
        <translation>将目录DIR在其存在期间视为本地磁盘的根目录。可多次指定。</translation>
    </message>
    <message>
        <source>List only the drives given with --removable and --fixed, none of the mounted volumes of this machine.</source>
        <translation>只列出由--removable和--fixed指定的驱动器，不列出本机已挂载的卷。</translation>
    </message>
    <message>
        <source>Use the language NAME: zh (or any name starting with zh) for Chinese, anything else for English. Without it, the language setting or the locale decides.</source>
        <translation>使用语言NAME：zh（或以zh开头的任何名称）为中文，其他为英文。未指定时由语言设置或区域设置决定。</translation>
    </message>
    <message>
        <source>Try &apos;plugwatch --help&apos;.</source>
        <translation>请尝试执行“plugwatch --help”。</translation>
    </message>
    <message>
        <source>With --headless: make one pass over the drives present, print what it would delete, marked as not done, change nothing and exit: 0 when nothing was found, 1 when something was, 2 for an error.</source>
        <translation>与--headless一起使用：对现有驱动器检查一遍，输出将要删除的内容（标记为未执行），不做任何更改并退出：未发现为0，有发现为1，出错为2。</translation>
    </message>
    <message>
        <source>With --dry-run: print one JSON object a line per file it would delete (drive, path, reason, size, sha256) instead of the log lines.</source>
        <translation>与--dry-run一起使用：对每个将要删除的文件输出一行JSON对象（drive、path、reason、size、sha256），代替日志行。</translation>
    </message>
    <message>
        <source>Delete without keeping a copy in the quarantine.</source>
        <translation>删除时不在隔离区中保存副本。</translation>
    </message>
    <message>
        <source>--dry-run needs --headless</source>
        <translation>--dry-run需要与--headless一起使用</translation>
    </message>
    <message>
        <source>--json needs --dry-run</source>
        <translation>--json需要与--dry-run一起使用</translation>
    </message>
</context>
<context>
    <name>DateGuard</name>
    <message>
        <source>系统日期监控已开启</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统日期监控已关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前时间： %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统时间已从 %1 校正为 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统时间 %1 与监控时间 %2 不符,无权校正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统时间被修改,无权校正</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DriveSweep</name>
    <message>
        <source>%1%2发现</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1autorun.inf发现</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2不存在</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1无法访问：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1中没有检测到U盘病毒生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2删除成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2删除失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1autorun.inf 删除成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1autorun.inf 删除失败</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DryRun</name>
    <message>
        <source>[未执行] </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stickguard后台监控主程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监控日志:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目前状态监控没有开启……</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开启监控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止监控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转入后台</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>转入后台进行监控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用查杀</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用Stickguard进行查杀</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项设置：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置开机自启动,并转入后台</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>防止系统时间被病毒修改,请勾选</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1中发现U盘病毒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隔离区(&amp;Q)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>提示窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监控程序已启动 正在监控你的U盘</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已检测到：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不再提示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Launch</name>
    <message>
        <source>Stickguard没有找到,请将Stickguard放于同一目录下</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>警告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stickguard后台监控程序V2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MissingRoot</name>
    <message>
        <source>指定的驱动器目录%1不是文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指定的驱动器目录%1不存在</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonitorController</name>
    <message>
        <source>目前监控已开启,正在监控中……</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目前监控已停止……</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监控已开启</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存在移动设备,监控已开启</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移动设备被拔出,监控已关闭</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticePopup</name>
    <message numerus="yes">
        <source>此窗口会在%n秒后自动关闭……</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>U盘病毒实时防护</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>调用Stickguard查杀(&amp;I) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示监控程序(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小化(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>访问官方网站(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出监控(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stickguard正在监控中,点击右键显示更多</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隔离区(&amp;Q)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>monitor::QuarantineWindow</name>
    <message>
        <source>autorun.inf启动的程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worm.Floder.a病毒副本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隔离区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除前保存在隔离区中的文件:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原因</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>彻底删除(&amp;D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1,请选择恢复到的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定要彻底删除%1吗?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隔离区中没有文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原位置不可用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未恢复:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已恢复到%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拒绝恢复:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>恢复失败:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除失败:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已彻底删除%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
