// The worm sweep against the fake host: which pairs are worm copies, what is
// deleted and changed, the lines written, the closing message, the yields and
// what each root costs.
#include "SweepTestHost.h"

#include "host/ShownText.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace cleaner_tests {
namespace {

using host::DRIVE_CDROM;
using host::DRIVE_FIXED;
using host::DRIVE_REMOTE;
using host::DRIVE_REMOVABLE;

// Most cases use this root. The trailing backslash lets paths be built as E + name, and the fake
// host maps each such path to a local folder through LocalPath.
const QString E = QStringLiteral("E:\\");

// Expected list lines come from the sweep's own RemovedLine, so a change in wording updates every
// case at once. Some cases spell the same line out literally, so the two forms must agree.
QString Removed(const QString &path)
{
    return cleaner::RemovedLine(path);
}

// An entry of E:\ made by its own bytes, which need not be valid UTF-8.
void MakeRaw(SweepTestHost &h, const QByteArray &name, qint64 fileSize = -1)
{
    // The path is joined as bytes through QFile::encodeName, not as a QString, so a name such as
    // "a\xff" reaches the filesystem unchanged. Only '/' separates on the local side, so a
    // backslash in name stays inside one entry.
    const QByteArray path = QFile::encodeName(h.LocalPath(E)) + '/' + name;
    // A negative fileSize, the default, makes a folder. Zero or more makes a regular file of
    // exactly that length.
    if (fileSize < 0) {
        // ASSERT_EQ in a void helper returns only from the helper. The calling case keeps running
        // and its own expectations then fail.
        ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
        return;
    }
    // O_EXCL makes creation fail if the name already exists, so a case cannot quietly reuse an
    // entry. The fd check below then stops the helper.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing any bytes. Length is the only property of the
    // content that the sweep compares, so a file of WormCopyLength made here passes as a copy.
    EXPECT_EQ(::ftruncate(fd, fileSize), 0);
    ::close(fd);
}

// One row of the table. arrange builds the drives and entries, and lines is the exact list output
// in order. status is the last caption, which is empty when none was set, and count is what
// SweepAllDrives must return. check holds optional extra assertions run afterwards.
struct SweepCase
{
    const char *name;
    std::function<void(SweepTestHost &)> arrange;
    QStringList lines;
    QString status;
    int count;
    std::function<void(SweepTestHost &)> check;
};

// gtest calls PrintTo to show a parameter in failure output. Printing only the name keeps the
// output readable, since the std::function members cannot be printed.
void PrintTo(const SweepCase &c, std::ostream *os)
{
    *os << c.name;
}

class SweepTable : public ::testing::TestWithParam<SweepCase>
{
};

// Each row runs one full sweep on a fresh host and checks what every finished sweep shares. The
// start control is disabled exactly once and never re-enabled, the bar ends full, and exactly one
// information message is shown.
TEST_P(SweepTable, DeletesReportsAndCounts)
{
    const SweepCase &c = GetParam();
    SweepTestHost host;
    c.arrange(host);
    RecordedControls controls;

    // Rows whose arrange adds no copies still go through the whole sweep, so the shared checks
    // below hold for them too.
    const int count = cleaner::SweepAllDrives(host, controls);

    EXPECT_EQ(count, c.count);
    EXPECT_EQ(controls.lines, c.lines);
    EXPECT_EQ(controls.Status(), c.status);
    EXPECT_EQ(controls.startEnabled, QList<bool>{false});
    // 100 is RecordedControls' default max: the bar ends at whatever ProgressMax reports, as
    // FillsTheBarToItsMax shows with 250.
    EXPECT_EQ(controls.value, 100);
    ASSERT_EQ(host.messages.size(), 1u);
    // A line for failures may follow (see FailuresAreCountedInTheSummary...).
    EXPECT_EQ(host.messages[0].text.section(u'\n', 0, 0), cleaner::ClosingMessage(c.count));
    EXPECT_EQ(host.messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(host.messages[0].style, host::MB_ICONINFORMATION);
    // check may be nullptr, as in NoCopiesAnywhere. Calling an empty std::function would throw,
    // hence the guard.
    if (c.check)
        c.check(host);
}

const QString PhotosExe = QStringLiteral("E:\\Photos.exe");
// This is the final caption whenever E:\Photos is the last folder shown again; several rows reuse
// it.
const QString PhotosRestored = QStringLiteral("查找到被病毒隐藏的文件夹E:\\Photos已恢复");

INSTANTIATE_TEST_SUITE_P(
    Pairs, SweepTable,
    ::testing::Values(
        SweepCase{"PhotosPairOnRemovableE",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // AddWormPair gives the folder bits 0x06 and writes Photos.exe at
                      // WormCopyLength. The sweep must delete the file and clear the folder's bits
                      // to 0.
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                  },
                  {QStringLiteral("查找到病毒Worm.Floder.a E:\\Photos.exe已清除")},
                  PhotosRestored,
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_FALSE(h.Exists(PhotosExe));
                      EXPECT_TRUE(h.Exists(QStringLiteral("E:\\Photos")));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0u);
                  }},
        // Drives compare names without regard to case, as the worm's own
        // system does.
        SweepCase{
            "CompanionNamedInOtherCase",
            [](SweepTestHost &h) {
                h.AddDrive(E, DRIVE_REMOVABLE);
                h.MakeDir(QStringLiteral("E:\\Photos"));
                // Only the companion's case differs. The line still spells the copy as the
                // folder's name plus ".exe", and afterwards the root holds just the folder.
                h.WriteFile(QStringLiteral("E:\\PHOTOS.EXE"), cleaner::WormCopyLength);
            },
            {Removed(PhotosExe)},
            PhotosRestored,
            1,
            [](SweepTestHost &h) { EXPECT_EQ(h.Names(E), QStringList{QStringLiteral("Photos")}); }},
        SweepCase{"CompanionInCapitalsAmidOtherNames",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.MakeDir(QStringLiteral("E:\\folder0001"));
                      h.SetAttributes(QStringLiteral("E:\\folder0001"), 0x06);
                      // Only folder0001 is hidden; its companion is in capitals among decoys.
                      h.WriteFile(QStringLiteral("E:\\FOLDER0001.EXE"), cleaner::WormCopyLength);
                      h.MakeDir(QStringLiteral("E:\\folder0002"));
                      // ".EX" and ".EXE.txt" are not the folder name plus ".exe", so neither pairs
                      // with folder0002, even though both have the copy length.
                      h.WriteFile(QStringLiteral("E:\\FOLDER0002.EX"), cleaner::WormCopyLength);
                      h.WriteFile(QStringLiteral("E:\\FOLDER0002.EXE.txt"),
                                  cleaner::WormCopyLength);
                  },
                  {Removed(QStringLiteral("E:\\folder0001.exe"))},
                  QStringLiteral("查找到被病毒隐藏的文件夹E:\\folder0001已恢复"),
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_FALSE(h.Exists(QStringLiteral("E:\\FOLDER0001.EXE")));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\folder0001")), 0u);
                      // The four entries left are folder0001, folder0002, FOLDER0002.EX and
                      // FOLDER0002.EXE.txt.
                      EXPECT_EQ(h.Names(E).size(), 4);
                  }},
        // Letters beyond ASCII match without regard to case as well, and the
        // ".exe" may be in any case.
        SweepCase{
            "CompanionInOtherCaseBeyondAscii",
            [](SweepTestHost &h) {
                h.AddDrive(E, DRIVE_REMOVABLE);
                h.MakeDir(QStringLiteral("E:\\Ärzte"));
                // Both the first letter (ä against Ä) and the extension (eXe) differ only in case.
                // The expected line again uses the folder's spelling and a lowercase ".exe".
                h.WriteFile(QStringLiteral("E:\\äRZTE.eXe"), cleaner::WormCopyLength);
            },
            {Removed(QStringLiteral("E:\\Ärzte.exe"))},
            QStringLiteral("查找到被病毒隐藏的文件夹E:\\Ärzte已恢复"),
            1,
            [](SweepTestHost &h) { EXPECT_EQ(h.Names(E), QStringList{QStringLiteral("Ärzte")}); }},
        // The exact name is the companion where another name differs only in
        // case: that one is left alone.
        SweepCase{"ExactCompanionBeforeOneInOtherCase",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // This file is written before AddWormPair writes Photos.exe, so both names
                      // exist locally. Only the exact-case file is deleted and counted, giving 1,
                      // not 2.
                      h.WriteFile(QStringLiteral("E:\\PHOTOS.EXE"), cleaner::WormCopyLength);
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                  },
                  {Removed(PhotosExe)},
                  PhotosRestored,
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_FALSE(h.Exists(PhotosExe));
                      EXPECT_TRUE(h.Names(E).contains(QStringLiteral("PHOTOS.EXE")));
                  }},
        // A name holding a line break or another control character would
        // split the line or forge one: it is shown escaped.
        SweepCase{"NameWithControlCharactersIsShownEscaped",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // The folder name holds a raw newline and an ESC character. The expected
                      // caption and line below hold a literal backslash followed by "n" or "x1b",
                      // while the file removed keeps the raw characters.
                      h.AddWormPair(QStringLiteral("E:\\Pho\ntos\x1b"));
                  },
                  {QStringLiteral("查找到病毒Worm.Floder.a E:\\Pho\\ntos\\x1b.exe已清除")},
                  QStringLiteral("查找到被病毒隐藏的文件夹E:\\Pho\\ntos\\x1b已恢复"),
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_FALSE(h.Exists(QStringLiteral("E:\\Pho\ntos\x1b.exe")));
                  }},
        SweepCase{"CompanionOneByteLonger",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                      // This overwrites the companion with one byte more. The length must match
                      // exactly, so nothing pairs and the folder keeps 0x06.
                      h.WriteFile(PhotosExe, cleaner::WormCopyLength + 1);
                  },
                  {},
                  QString(),
                  0,
                  [](SweepTestHost &h) {
                      EXPECT_TRUE(h.Exists(PhotosExe));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0x06u);
                  }},
        SweepCase{
            "CompanionAbsent",
            [](SweepTestHost &h) {
                h.AddDrive(E, DRIVE_REMOVABLE);
                h.MakeDir(QStringLiteral("E:\\Photos"));
                // A hidden folder with no companion is left hidden: bits are cleared only for a
                // pair.
                h.SetAttributes(QStringLiteral("E:\\Photos"), 0x06);
            },
            {},
            QString(),
            0,
            [](SweepTestHost &h) { EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0x06u); }},
        SweepCase{"FileBesideCopyIsNoFolder",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // notes is a file, so notes.exe has no folder to pair with, even at the copy
                      // length.
                      h.WriteFile(QStringLiteral("E:\\notes"), 10);
                      h.WriteFile(QStringLiteral("E:\\notes.exe"), cleaner::WormCopyLength);
                  },
                  {},
                  QString(),
                  0,
                  [](SweepTestHost &h) { EXPECT_TRUE(h.Exists(QStringLiteral("E:\\notes.exe"))); }},
        SweepCase{"NestedPairIsNotInTheRoot",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // Only the root's own entries are listed, so a pair one folder down is never
                      // seen.
                      h.AddWormPair(QStringLiteral("E:\\a\\b"));
                  },
                  {},
                  QString(),
                  0,
                  [](SweepTestHost &h) { EXPECT_TRUE(h.Exists(QStringLiteral("E:\\a\\b.exe"))); }},
        SweepCase{"ReadOnlyVisibleFolder",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // The folder carries only the read-only bit, not 0x06. It still ends at 0,
                      // so the sweep clears whatever bits a paired folder has.
                      h.AddWormPair(QStringLiteral("E:\\Photos"), host::FILE_ATTRIBUTE_READONLY);
                  },
                  {Removed(PhotosExe)},
                  PhotosRestored,
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_FALSE(h.Exists(PhotosExe));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0u);
                  }},
        SweepCase{"ReadOnlyHiddenCompanionIsClearedFirst",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                      // 0x03 sets read-only and hidden on the companion. SweepTestHost::Kill
                      // refuses read-only files, so the deletion succeeds only if the sweep clears
                      // the copy's bits before deleting it.
                      h.SetAttributes(PhotosExe, 0x03);
                  },
                  {Removed(PhotosExe)},
                  PhotosRestored,
                  1,
                  [](SweepTestHost &h) { EXPECT_FALSE(h.Exists(PhotosExe)); }},
        SweepCase{"OnlyFixedAndRemovableDrivesButA",
                  [](SweepTestHost &h) {
                      // Every drive gets the same pair x, but only C:, the fixed one, is swept.
                      // The removable A:, the CD-ROM D: and the remote N: are skipped, and
                      // listings == 1 shows those roots are never even listed.
                      for (const auto &[root, type] :
                           {std::pair{QStringLiteral("A:\\"), DRIVE_REMOVABLE},
                            std::pair{QStringLiteral("C:\\"), DRIVE_FIXED},
                            std::pair{QStringLiteral("D:\\"), DRIVE_CDROM},
                            std::pair{QStringLiteral("N:\\"), DRIVE_REMOTE}}) {
                          h.AddDrive(root, type);
                          h.AddWormPair(root + u"x");
                      }
                  },
                  {Removed(QStringLiteral("C:\\x.exe"))},
                  QStringLiteral("查找到被病毒隐藏的文件夹C:\\x已恢复"),
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_TRUE(h.Exists(QStringLiteral("A:\\x.exe")));
                      EXPECT_TRUE(h.Exists(QStringLiteral("D:\\x.exe")));
                      EXPECT_TRUE(h.Exists(QStringLiteral("N:\\x.exe")));
                      EXPECT_EQ(h.listings, 1);
                  }},
        SweepCase{"NoCopiesAnywhere",
                  [](SweepTestHost &h) {
                      h.AddDrive(QStringLiteral("C:\\"), DRIVE_FIXED);
                      // C:\Windows is a plain folder without companion, so it yields no line.
                      h.MakeDir(QStringLiteral("C:\\Windows"));
                      h.AddDrive(E, DRIVE_REMOVABLE);
                  },
                  {},
                  QString(),
                  0,
                  nullptr},
        // A copy that cannot be deleted is reported as such and not counted;
        // its folder is shown again all the same.
        SweepCase{"UndeletableCopy",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                      // Kill returns false for this path. The line reports the failure and count
                      // stays 0, yet the folder's bits are cleared, so restoring does not depend
                      // on the deletion.
                      h.undeletable.insert(PhotosExe);
                  },
                  {QStringLiteral("查找到病毒Worm.Floder.a E:\\Photos.exe清除失败")},
                  PhotosRestored,
                  0,
                  [](SweepTestHost &h) {
                      EXPECT_TRUE(h.Exists(PhotosExe));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0u);
                  }},
        // Only a regular file is a copy: a folder or a link named like one is
        // left alone, and so is a link that stands where a folder would.
        SweepCase{"FolderNamedLikeACopy",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.MakeDir(QStringLiteral("E:\\Photos"));
                      // A folder carries the copy's name; it must survive, and E:\Photos stays
                      // hidden with no real partner.
                      h.MakeDir(PhotosExe);
                      h.SetAttributes(QStringLiteral("E:\\Photos"), 0x06);
                  },
                  {},
                  QString(),
                  0,
                  [](SweepTestHost &h) {
                      EXPECT_TRUE(h.Exists(PhotosExe));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0x06u);
                  }},
        SweepCase{"LinkNamedLikeACopy",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.MakeDir(QStringLiteral("E:\\Photos"));
                      h.SetAttributes(QStringLiteral("E:\\Photos"), 0x06);
                      h.WriteFile(QStringLiteral("E:\\real.bin"), cleaner::WormCopyLength);
                      // On Unix QFile::link makes a symbolic link, and its relative target
                      // resolves beside it. It points at a file of the copy length, so only a
                      // check that does not follow links keeps it from pairing.
                      QFile::link(QStringLiteral("real.bin"), h.LocalPath(PhotosExe));
                  },
                  {},
                  QString(),
                  0,
                  [](SweepTestHost &h) {
                      EXPECT_TRUE(h.Exists(PhotosExe));
                      EXPECT_TRUE(h.Exists(QStringLiteral("E:\\real.bin")));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0x06u);
                  }},
        SweepCase{"LinkToAFolderIsNoFolder",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.MakeDir(QStringLiteral("E:\\real"));
                      h.SetAttributes(QStringLiteral("E:\\real"), 0x06);
                      // Photos is a link to a hidden folder. Treating it as a folder would clear
                      // real's bits and delete Photos.exe, and neither may happen.
                      QFile::link(QStringLiteral("real"),
                                  h.LocalPath(QStringLiteral("E:\\Photos")));
                      h.WriteFile(PhotosExe, cleaner::WormCopyLength);
                  },
                  {},
                  QString(),
                  0,
                  [](SweepTestHost &h) {
                      EXPECT_TRUE(h.Exists(PhotosExe));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\real")), 0x06u);
                  }},
        // A folder whose bits cannot be cleared is reported as not restored;
        // its copy is still removed.
        SweepCase{"FolderThatCannotBeRestored",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                      // SetAttr returns false for the folder only. The copy is still deleted and
                      // counted, and the caption reports the restore as failed.
                      h.attributesLocked.insert(QStringLiteral("E:\\Photos"));
                  },
                  {Removed(PhotosExe)},
                  QStringLiteral("查找到被病毒隐藏的文件夹E:\\Photos恢复失败"),
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_FALSE(h.Exists(PhotosExe));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0x06u);
                  }},
        // A folder whose bits the drive keeps but cannot show (exFAT on an
        // older kernel) is not reported as restored, and nothing is changed
        // but the copy's removal.
        SweepCase{"FolderWhoseAttributesAreUnknown",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                      // For both paths GetAttr yields nullopt and SetAttr returns Unknown without
                      // reaching the base host. The folder therefore keeps 0x06 while the copy,
                      // read through FakeHost's own GetAttr in Kill, is deleted.
                      h.attributesUnknown.insert(QStringLiteral("E:\\Photos"));
                      h.attributesUnknown.insert(PhotosExe);
                  },
                  {Removed(PhotosExe)},
                  QStringLiteral("查找到被病毒隐藏的文件夹E:\\Photos恢复失败"),
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_FALSE(h.Exists(PhotosExe));
                      EXPECT_EQ(h.Attributes(QStringLiteral("E:\\Photos")), 0x06u);
                  }},
        // A folder named a\b is one name: its copy is the root's a\b.exe,
        // never b.exe in the folder a.
        SweepCase{"BackslashInAFolderName",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // "a\\b" is a single local entry whose name holds a backslash. The real
                      // folder a made below, with its own b.exe inside, must be left alone.
                      MakeRaw(h, "a\\b");
                      MakeRaw(h, "a\\b.exe", cleaner::WormCopyLength);
                      h.MakeDir(QStringLiteral("E:\\a"));
                      h.WriteFile(QStringLiteral("E:\\a\\b.exe"), cleaner::WormCopyLength);
                  },
                  {Removed(QStringLiteral("E:\\a\\b.exe"))},
                  QStringLiteral("查找到被病毒隐藏的文件夹E:\\a\\b已恢复"),
                  1,
                  [](SweepTestHost &h) {
                      // The nested a/b.exe survives, while the root entry named a\b.exe is gone.
                      EXPECT_TRUE(QFile::exists(h.LocalPath(E) + QStringLiteral("/a/b.exe")));
                      EXPECT_FALSE(QFile::exists(h.LocalPath(E) + QStringLiteral("/a\\b.exe")));
                  }},
        // Two names that are not valid UTF-8 both read as U+FFFD, yet the
        // file is no companion of the folder.
        SweepCase{"UndecodableNamesDoNotMatch",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // These are two different single-byte names. Matching must use the raw
                      // bytes, since decoding would make them look alike.
                      MakeRaw(h, "\xff");
                      MakeRaw(h, "\xfe.exe", cleaner::WormCopyLength);
                  },
                  {},
                  QString(),
                  0,
                  [](SweepTestHost &h) {
                      // The companion must still exist. The cleanup below runs by byte name
                      // because the temporary folder cannot remove these entries itself.
                      const QByteArray file = QFile::encodeName(h.LocalPath(E)) + "/\xfe.exe";
                      EXPECT_EQ(::access(file.constData(), F_OK), 0);
                      // Names the temporary folder cannot remove.
                      ::unlink(file.constData());
                      ::rmdir(QByteArray(QFile::encodeName(h.LocalPath(E)) + "/\xff").constData());
                  }},
        // A name that is not valid UTF-8 shows its bytes: a\xff and a\xfe
        // never read alike.
        SweepCase{"UndecodableNamesShowTheirBytes",
                  [](SweepTestHost &h) {
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      // The folder and the copy share the same undecodable byte, so they pair. The
                      // line shows the byte as the text \xff.
                      MakeRaw(h, "a\xff");
                      MakeRaw(h, "a\xff.exe", cleaner::WormCopyLength);
                  },
                  {QStringLiteral("查找到病毒Worm.Floder.a E:\\a\\xff.exe已清除")},
                  QStringLiteral("查找到被病毒隐藏的文件夹E:\\a\\xff已恢复"),
                  1,
                  [](SweepTestHost &h) {
                      // The journal's file field reads as the line does.
                      ASSERT_FALSE(h.journal.empty());
                      // ShownName turns the journal's stored path into the same escaped text that
                      // the list line uses.
                      EXPECT_EQ(host::ShownName(h.journal.back().file),
                                QStringLiteral("E:\\a\\xff.exe"));
                      const QByteArray folder = QFile::encodeName(h.LocalPath(E)) + "/a\xff";
                      // rmdir succeeding shows the folder survived and is empty; it also removes
                      // it for cleanup.
                      EXPECT_EQ(::rmdir(folder.constData()), 0);
                  }},
        // Where the listing does not tell folders from files, the attributes do.
        SweepCase{"ListingWithoutKinds",
                  [](SweepTestHost &h) {
                      // hideKinds is read at listing time, so setting it before the entries exist
                      // is enough.
                      h.hideKinds = true;
                      h.AddDrive(E, DRIVE_REMOVABLE);
                      h.AddWormPair(QStringLiteral("E:\\Photos"));
                      h.WriteFile(QStringLiteral("E:\\notes"), 10);
                      h.WriteFile(QStringLiteral("E:\\notes.exe"), cleaner::WormCopyLength);
                  },
                  {Removed(PhotosExe)},
                  PhotosRestored,
                  1,
                  [](SweepTestHost &h) {
                      EXPECT_TRUE(h.Exists(QStringLiteral("E:\\notes.exe")));
                      // With kinds shown, CostsOneListingAndOneLengthQueryPerFolder expects 0
                      // attribute queries. Attributes are only the fallback, at one query per
                      // entry here.
                      EXPECT_EQ(h.attributeQueries, 4); // Photos, Photos.exe, notes, notes.exe
                  }}),
    [](const ::testing::TestParamInfo<SweepCase> &info) { return std::string(info.param.name); });

// Each test gets a fresh fake host and controls, so counters and lines start empty.
class WormSweep : public ::testing::Test
{
protected:
    SweepTestHost host;
    RecordedControls controls;
};

TEST_F(WormSweep, ThreeCopiesOnTwoDrivesInDriveAndListingOrder)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddDrive(QStringLiteral("F:\\"), DRIVE_FIXED);
    host.AddWormPair(QStringLiteral("E:\\one"));
    host.AddWormPair(QStringLiteral("E:\\two"));
    host.AddWormPair(QStringLiteral("F:\\three"));

    QStringList expected;
    // Expected lines follow the fake listing's own order, not sorted names. Names ending in ".exe"
    // are the copies themselves and are skipped, so each folder adds its copy's line.
    for (const QString &name : host.Names(E)) {
        if (!name.endsWith(u".exe"))
            expected.append(Removed(E + name + u".exe"));
    }
    // F:'s line comes after all of E:'s, as drives are swept in the order they were added.
    expected.append(Removed(QStringLiteral("F:\\three.exe")));

    EXPECT_EQ(cleaner::SweepAllDrives(host, controls), 3);
    EXPECT_EQ(controls.lines, expected);
    EXPECT_EQ(controls.Status(), QStringLiteral("查找到被病毒隐藏的文件夹F:\\three已恢复"));
    // The whole message is compared: no failure means no second line.
    EXPECT_EQ(host.messages.at(0).text, QStringLiteral("已完成检测！共清除Worm.Floder.a个数为3个"));
}

// A copy planted after a sweep, under a name that only matches without
// regard to case, is found by the next sweep over the same drive.
TEST_F(WormSweep, NextSweepFindsACopyMadeAfterTheFirst)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddWormPair(QStringLiteral("E:\\one"));
    host.MakeDir(QStringLiteral("E:\\folder0001"));
    // folder0001 is hidden but has no companion yet, so the first sweep removes only one.exe and
    // leaves it hidden.
    host.SetAttributes(QStringLiteral("E:\\folder0001"), 0x06);
    ASSERT_EQ(cleaner::SweepAllDrives(host, controls), 1);

    host.WriteFile(QStringLiteral("E:\\FOLDER0001.EXE"), cleaner::WormCopyLength);
    RecordedControls next;
    // The second sweep, with fresh controls, reads the drive again and finds the copy planted
    // since. It pairs it by case-blind name and clears the folder's bits.
    EXPECT_EQ(cleaner::SweepAllDrives(host, next), 1);
    EXPECT_EQ(next.lines, QStringList{Removed(QStringLiteral("E:\\folder0001.exe"))});
    EXPECT_EQ(host.Attributes(QStringLiteral("E:\\folder0001")), 0u);
    // What remains is one and folder0001; both copies are gone.
    EXPECT_EQ(host.Names(E).size(), 2); // the two folders
}

TEST_F(WormSweep, YieldsOnceAfterEachDeletionBeforeItsLines)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddWormPair(QStringLiteral("E:\\one"));
    host.AddWormPair(QStringLiteral("E:\\two"));
    // The second deletion fails, so the yield must also follow a failed deletion.
    host.undeletable.insert(QStringLiteral("E:\\two.exe"));
    QList<qsizetype> linesAtYield;
    // FakeHost calls onYield at each yield, and the int argument is ignored here. The start
    // control must stay disabled throughout.
    host.onYield = [&](int) {
        EXPECT_EQ(controls.startEnabled, QList<bool>{false});
        linesAtYield.append(controls.lines.size());
    };

    cleaner::SweepAllDrives(host, controls);

    // Zero lines at the first yield and one at the second: each copy's yield comes after its
    // deletion attempt and before its line.
    EXPECT_EQ(linesAtYield, (QList<qsizetype>{0, 1}));
}

TEST_F(WormSweep, CopiesAndFailedRestoresAreJournaled)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddWormPair(QStringLiteral("E:\\Photos"));
    host.attributesLocked.insert(QStringLiteral("E:\\Photos"));
    host.undeletable.insert(QStringLiteral("E:\\Photos.exe"));

    cleaner::SweepAllDrives(host, controls);

    const QString photos = QStringLiteral("E:\\Photos");
    const QString copy = QStringLiteral("E:\\Photos.exe");
    // The restore failure is journaled before the removal failure. Each record holds the line
    // text, a level, an outcome tag, the drive root and the path.
    EXPECT_EQ(host.journal, (std::vector<host::JournalRecord>{
                                {QStringLiteral("查找到被病毒隐藏的文件夹E:\\Photos恢复失败"),
                                 host::JournalWarning, QStringLiteral("restore-failed"), E, photos},
                                {cleaner::RemoveFailedLine(copy), host::JournalWarning,
                                 QStringLiteral("remove-failed"), E, copy}}));

    // A folder whose bits cannot be known: the record says so.
    SweepTestHost unknown;
    unknown.AddDrive(E, DRIVE_REMOVABLE);
    unknown.AddWormPair(photos);
    unknown.attributesUnknown.insert(photos);
    // The earlier controls are reused; only this host's journal is checked.
    cleaner::SweepAllDrives(unknown, controls);
    ASSERT_FALSE(unknown.journal.empty());
    // The line text matches restore-failed, but the outcome tag tells an unknown-attributes folder
    // apart.
    EXPECT_EQ(unknown.journal.front(),
              (host::JournalRecord{QStringLiteral("查找到被病毒隐藏的文件夹E:\\Photos恢复失败"),
                                   host::JournalWarning, QStringLiteral("attributes-unknown"), E,
                                   photos}));

    // A copy removed and its folder shown again: one record, the list line.
    SweepTestHost clean;
    clean.AddDrive(E, DRIVE_REMOVABLE);
    clean.AddWormPair(photos);
    cleaner::SweepAllDrives(clean, controls);
    // A folder shown again adds no record of its own; only the removal is journaled, at notice
    // level.
    EXPECT_EQ(clean.journal,
              (std::vector<host::JournalRecord>{
                  {Removed(copy), host::JournalNotice, QStringLiteral("removed"), E, copy}}));
}

TEST_F(WormSweep, FillsTheBarToItsMax)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    // With a max other than 100, the final value shows the sweep asks ProgressMax instead of
    // assuming a fixed scale.
    controls.max = 250;
    cleaner::SweepAllDrives(host, controls);
    EXPECT_EQ(controls.value, 250);
}

TEST_F(WormSweep, EndingAtAYieldStopsTheSweepAtOnce)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddDrive(QStringLiteral("F:\\"), DRIVE_FIXED);
    host.AddWormPair(QStringLiteral("E:\\one"));
    host.AddWormPair(QStringLiteral("E:\\two"));
    host.AddWormPair(QStringLiteral("F:\\three"));
    // Ending is set at the first yield. From then on the sweep returns -1 with no lines, no
    // message and the bar at 0, and F: is never listed.
    host.onYield = [&](int) { controls.ending = true; };

    EXPECT_EQ(cleaner::SweepAllDrives(host, controls), -1);

    EXPECT_EQ(host.yields, 1);
    EXPECT_TRUE(controls.lines.isEmpty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(controls.value, 0);
    EXPECT_TRUE(host.Exists(QStringLiteral("F:\\three.exe")));
    EXPECT_EQ(host.listings, 1);
}

TEST_F(WormSweep, ListingThatBreaksOffEndsOnlyThatDrive)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddDrive(QStringLiteral("F:\\"), DRIVE_FIXED);
    host.AddWormPair(QStringLiteral("F:\\three"));
    host.brokenRoot = E;
    // With brokenAfter 0, E:'s listing stops at its first entry. F: is swept regardless, and the
    // result is its one copy.
    host.brokenAfter = 0;

    EXPECT_EQ(cleaner::SweepAllDrives(host, controls), 1);
    EXPECT_EQ(controls.lines, QStringList{Removed(QStringLiteral("F:\\three.exe"))});
}

// Each drive gets a line saying whether it was swept; a drive not read, a
// copy not deleted and a folder not shown again are each counted, in the
// closing message's extra line and in the exit status.
TEST_F(WormSweep, FailuresAreCountedInTheSummaryAndTheExitStatus)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddDrive(QStringLiteral("F:\\"), DRIVE_FIXED);
    host.AddDrive(QStringLiteral("G:\\"), DRIVE_FIXED);
    host.AddDrive(QStringLiteral("H:\\"), DRIVE_REMOVABLE);
    host.AddWormPair(QStringLiteral("E:\\one"));
    host.AddWormPair(QStringLiteral("E:\\two"));
    // On E: one.exe is removed and two.exe fails, giving removed 1 and notRemoved 1.
    host.undeletable.insert(QStringLiteral("E:\\two.exe"));
    host.AddWormPair(QStringLiteral("F:\\three"));
    // On F: the copy is removed but its folder's bits cannot change, giving removed 1 and
    // notRestored 1.
    host.attributesLocked.insert(QStringLiteral("F:\\three"));
    host.brokenRoot = QStringLiteral("G:\\");
    // G:'s listing breaks on its second entry, so it counts as read incompletely and joins
    // unreadDrives.
    host.brokenAfter = 1;
    // Deleting H:'s local folder leaves H: among the drives but unreadable, the second unread
    // drive.
    QDir(host.LocalPath(QStringLiteral("H:\\"))).removeRecursively();

    const cleaner::SweepTally tally = cleaner::SweepDrivesTallied(host, controls);

    EXPECT_EQ(tally.removed, 2);
    EXPECT_EQ(tally.notRemoved, 1);
    EXPECT_EQ(tally.notRestored, 1);
    EXPECT_EQ(tally.unreadDrives, 2);
    // Any nonzero failure count gives exit status 2, whatever was removed.
    EXPECT_EQ(cleaner::ExitStatus(tally), 2);
    EXPECT_EQ(controls.driveLines, (QStringList{QStringLiteral("驱动器E:\\检测完毕"),
                                                QStringLiteral("驱动器F:\\检测完毕"),
                                                QStringLiteral("驱动器G:\\读取中断,检测不完整"),
                                                QStringLiteral("驱动器H:\\无法读取,未能检测")}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              QStringLiteral("已完成检测！共清除Worm.Floder.a个数为2个\n"
                             "清除失败1个,文件夹恢复失败1个,无法读取的驱动器2个"));
    // The drives not read are journaled with the other failures.
    std::vector<host::JournalRecord> unread;
    for (const host::JournalRecord &record : host.journal) {
        if (record.outcome == u"drive-unread")
            unread.push_back(record);
    }
    ASSERT_EQ(unread.size(), 2u);
    // unread[1] is H:, since drives are handled in the order added. A drive record has an empty
    // path field.
    EXPECT_EQ(unread[1], (host::JournalRecord{QStringLiteral("驱动器H:\\无法读取,未能检测"),
                                              host::JournalWarning,
                                              QStringLiteral("drive-unread"),
                                              QStringLiteral("H:\\"),
                                              {}}));
}

// 0 when nothing was found, 1 when every copy found was dealt with, 2 when
// anything failed, whatever else was done; the closing message keeps its
// one line unless something failed.
TEST(SweepTally, ExitStatusAndClosingMessage)
{
    struct Case
    {
        cleaner::SweepTally tally;
        int status;
        const char *extraLine;
    };
    // The designated initializers leave every unnamed field of SweepTally at zero. With no
    // findings the status is 0, with removals only it is 1, and with any failure it is 2.
    const Case cases[] = {
        {{}, 0, nullptr},
        {{.removed = 3}, 1, nullptr},
        {{.notRemoved = 1}, 2, "清除失败1个"},
        {{.removed = 2, .notRestored = 1}, 2, "文件夹恢复失败1个"},
        {{.unreadDrives = 1}, 2, "无法读取的驱动器1个"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cleaner::ExitStatus(c.tally), c.status);
        const QString first = cleaner::ClosingMessage(c.tally.removed);
        // The tally overload appends a newline and the failure line to the one-line message, and
        // only when a failure count is nonzero.
        EXPECT_EQ(cleaner::ClosingMessage(c.tally),
                  c.extraLine ? first + u'\n' + QString::fromUtf8(c.extraLine) : first);
    }
}

TEST_F(WormSweep, DriveThatVanishedIsPassedOver)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    host.AddWormPair(QStringLiteral("E:\\one"));
    // E: is still listed as a drive, but its folder is gone.
    QDir(host.LocalPath(E)).removeRecursively();

    // SweepAllDrives returns 0 and still shows its closing message, even though the copy was never
    // reached.
    EXPECT_EQ(cleaner::SweepAllDrives(host, controls), 0);
    EXPECT_EQ(host.messages.size(), 1u);
}

// One listing per root, no attribute query where the listing tells folders
// from files, and at most one length query per folder.
TEST_F(WormSweep, CostsOneListingAndOneLengthQueryPerFolder)
{
    host.AddDrive(E, DRIVE_REMOVABLE);
    for (int i = 0; i < 20; ++i) {
        // This makes folders d0 to d19. Every fourth, namely d0, d4, d8, d12 and d16, gets a copy,
        // giving the five removals.
        const QString folder = E + QStringLiteral("d%1").arg(i);
        if (i % 4 == 0)
            host.AddWormPair(folder);
        else
            host.MakeDir(folder);
        // Each folder also gets a 5-byte .txt. That is not the folder name plus ".exe", so its
        // length is never asked.
        host.WriteFile(folder + u".txt", 5);
    }
    // This is a candidate companion with the wrong length: it is queried once and kept.
    host.WriteFile(QStringLiteral("E:\\d1.exe"), 7);

    EXPECT_EQ(cleaner::SweepAllDrives(host, controls), 5);
    EXPECT_EQ(host.listings, 1);
    // Kinds come from the listing, and the bits are cleared through SetAttr, which is not counted,
    // so no GetAttr is needed.
    EXPECT_EQ(host.attributeQueries, 0);
    EXPECT_EQ(host.lengthQueries, 6); // the five copies and d1.exe
}

} // namespace
} // namespace cleaner_tests
