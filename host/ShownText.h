// Names as a line shows them. A name from a drive (a folder's name, the
// program an autorun.inf names, the folder a drive is mounted on) may hold a
// line break or another control character, which would split a log line in
// two or start a forged one, or a format character that reorders or hides
// what follows it (a right-to-left override makes "…\u202egpj.exe" read
// "…exe.jpg"). Every log, list, status and printed line, and every journal
// field that names a file, takes such names through ShownName at the point
// the name enters the line.
//
// The form: "\n", "\r" and "\t" for line feed, carriage return and tab;
// "\xHH" (two lower-case hex digits, the code point) for every other control
// character of C0 (U+0000-U+001F) and DEL (U+007F); "\uHHHH" for the C1
// controls (U+0080-U+009F), for the line and paragraph separators (U+2028,
// U+2029), which the list controls also break lines at, for every format
// character (Unicode's
// category Cf: bidirectional embeddings, overrides, isolates and marks,
// zero-width spaces and joiners, the byte-order mark, soft hyphens ...) and
// for a surrogate that is not half of a pair; "\UHHHHHHHH" for a format
// character beyond U+FFFF. A byte of a name that is not valid UTF-8, which
// DecodeName keeps, is shown as "\xHH" with the byte's value (80 to ff, which
// no character is shown as), so that "a\xffb.exe" and "a\xfeb.exe" read apart. Everything else, a
// backslash included, is shown as it is: paths already use "\" as their separator and are shown
// exactly as the programs write them, so a name that itself holds
// "\n" (a backslash and an n) reads the same as one with a line break. The
// escape keeps lines whole and names apart; it is not meant to be undone.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace host {

QString ShownName(QStringView name);

// A name's bytes as text. Valid UTF-8 is decoded; each byte that is not part
// of a valid sequence becomes the lone surrogate U+DC80 + (byte - 0x80),
// which no decoded text holds, so two different names never decode to the
// same text. ShownName shows such a byte as "\xHH"; EncodeName gives it back.
QString DecodeName(QByteArrayView bytes);
// The bytes DecodeName took the text from: UTF-8, with each kept byte put
// back. Whether the text holds such a byte: NameHasUndecodedBytes.
QByteArray EncodeName(QStringView name);
bool NameHasUndecodedBytes(QStringView name);

} // namespace host
