<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
    <context>
        <name>CommandLine</name>
        <message>
            <source>--lang needs a language name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>unknown option: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>not a directory: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Try 'wormsweep --help'.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Usage: wormsweep [--headless] [--lang NAME] [DIR...]

Removes the copies of Worm.Floder.a from the root of every fixed and
removable drive: a folder's name with ".exe" appended, exactly 45056
bytes long, beside the folder it hid. The copy is deleted and the folder
shown again.

  --headless  sweep at once without a window; print each list line, each
              status line and the closing message, one a line, then exit
  DIR...      sweep these directories as fixed drive roots instead of the
              mounted drives (only the root of each is examined)
  --lang NAME    use the language NAME: zh (or any name starting with zh)
                 for Chinese, anything else for English; without it, the
                 language setting or the locale decides
  -h, --help     show this text
  -v, --version  show the version

Exit status: 0 when the sweep found nothing, 1 when it found worm copies and
removed them all, 2 when something failed (a copy not deleted, a folder not
shown again, a drive that could not be read) or for a usage error.
</source>
            <translation type="unfinished" />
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
    </context>
</TS>
