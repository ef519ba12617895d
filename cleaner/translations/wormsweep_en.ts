<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>--lang needs a language name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a directory: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;wormsweep --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--json needs --dry-run</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Worm.Folder.a全盘清除程式</source>
        <translation>Worm.Folder.a Cleaner</translation>
    </message>
    <message>
        <source>开始清除</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>WormSweep</name>
    <message>
        <source>查找到被病毒隐藏的文件夹%1%2已恢复</source>
        <translation>Hidden folder restored: %1%2</translation>
    </message>
    <message>
        <source>查找到被病毒隐藏的文件夹%1%2恢复失败</source>
        <translation>Hidden folder not restored: %1%2</translation>
    </message>
    <message>
        <source>查找到病毒Worm.Floder.a %1已清除</source>
        <translation>Worm.Floder.a removed: %1</translation>
    </message>
    <message>
        <source>查找到病毒Worm.Floder.a %1清除失败</source>
        <translation>Worm.Floder.a not removed: %1</translation>
    </message>
    <message>
        <source>已完成检测！共清除Worm.Floder.a个数为%1个</source>
        <translation>Scan complete. Copies of Worm.Floder.a removed: %1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>驱动器%1检测完毕</source>
        <translation>Drive %1 checked</translation>
    </message>
    <message>
        <source>驱动器%1无法读取,未能检测</source>
        <translation>Drive %1 could not be read, not checked</translation>
    </message>
    <message>
        <source>驱动器%1读取中断,检测不完整</source>
        <translation>Reading drive %1 broke off, check incomplete</translation>
    </message>
    <message>
        <source>清除失败%1个</source>
        <translation>Not removed: %1</translation>
    </message>
    <message>
        <source>文件夹恢复失败%1个</source>
        <translation>Folders not restored: %1</translation>
    </message>
    <message>
        <source>无法读取的驱动器%1个</source>
        <translation>Drives not read: %1</translation>
    </message>
    <message>
        <source>,</source>
        <translation>; </translation>
    </message>
    <message>
        <source>[未执行] </source>
        <translation>[not done] </translation>
    </message>
</context>
</TS>
