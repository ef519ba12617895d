<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>--lang needs a language name</source>
        <translation>--lang 需要一个语言名称</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>未知选项：%1</translation>
    </message>
    <message>
        <source>not a directory: %1</source>
        <translation>不是目录：%1</translation>
    </message>
    <message>
        <source>Try &apos;wormsweep --help&apos;.</source>
        <translation>请尝试执行“wormsweep --help”。</translation>
    </message>
    <message>
        <source>--json needs --dry-run</source>
        <translation>--json需要与--dry-run一起使用</translation>
    </message>
    <message>
        <source>Usage: wormsweep [--headless] [--dry-run [--json]] [--no-quarantine]
                 [--lang NAME] [DIR...]

Removes the copies of Worm.Floder.a from the root of every fixed and
removable drive: a folder&apos;s name with &quot;.exe&quot; appended, exactly 45056
bytes long, beside the folder it hid. The copy is deleted and the folder
shown again.

  --headless  sweep at once without a window; print each list line, each
              status line and the closing message, one a line, then exit
  --dry-run   sweep without a window and change nothing: print the lines
              the sweep would show, each marked as not done
  --json      with --dry-run, print one JSON object a line per copy it
              would delete (drive, path, reason, size, sha256) instead
  --no-quarantine
              delete without keeping a copy in the quarantine
  DIR...      sweep these directories as fixed drive roots instead of the
              mounted drives (only the root of each is examined)
  --lang NAME    use the language NAME: zh (or any name starting with zh)
                 for Chinese, anything else for English; without it, the
                 language setting or the locale decides
  -h, --help     show this text
  -v, --version  show the version

Each deleted copy is first kept in $XDG_STATE_HOME/stickguard/quarantine
(see stickguard-quarantine(1)).

Exit status: 0 when the sweep found nothing, 1 when it found worm copies and
removed them all, 2 when something failed (a copy not deleted, a folder not
shown again, a drive that could not be read) or for a usage error. A dry run
exits with 0 when it found nothing, 1 when it found copies, 2 when a drive
could not be read or for a usage error.
</source>
        <translation>用法：wormsweep [--headless] [--dry-run [--json]] [--no-quarantine]
                 [--lang NAME] [DIR...]

清除每个本地磁盘和移动设备根目录中的病毒Worm.Floder.a副本：
以文件夹名加上&quot;.exe&quot;命名、长度正好为45056字节、位于被其隐藏的
文件夹旁边的文件。删除副本，并恢复显示该文件夹。

  --headless  不显示窗口，立即清除；每条列表行、状态行和结束提示
              各输出一行，然后退出
  --dry-run   不显示窗口，也不做任何更改：输出清除时将显示的各行，
              每行标记为未执行
  --json      与--dry-run一起使用：对每个将要删除的副本输出一行JSON
              对象（drive、path、reason、size、sha256），代替上述各行
  --no-quarantine
              删除时不在隔离区中保存副本
  DIR...      将这些目录作为本地磁盘根目录清除，代替已挂载的驱动器
              （只检查每个目录的根）
  --lang NAME    使用语言NAME：zh（或以zh开头的任何名称）为中文，
                 其他为英文；未指定时由语言设置或区域设置决定
  -h, --help     显示本帮助
  -v, --version  显示版本

每个被删除的副本先保存在$XDG_STATE_HOME/stickguard/quarantine中
（见stickguard-quarantine(1)）。

退出状态：未发现病毒为0，发现并全部清除为1，有失败（副本未删除、
文件夹未恢复、驱动器无法读取）或用法错误为2。试运行时，未发现为0，
发现副本为1，驱动器无法读取或用法错误为2。
</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Worm.Folder.a全盘清除程式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退 出</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WormSweep</name>
    <message>
        <source>查找到被病毒隐藏的文件夹%1%2已恢复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找到被病毒隐藏的文件夹%1%2恢复失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找到病毒Worm.Floder.a %1已清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找到病毒Worm.Floder.a %1清除失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已完成检测！共清除Worm.Floder.a个数为%1个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动器%1检测完毕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动器%1无法读取,未能检测</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>驱动器%1读取中断,检测不完整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除失败%1个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件夹恢复失败%1个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取的驱动器%1个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[未执行] </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
