// Names as a line shows them. A name from a drive (a folder's name, the
// program an autorun.inf names, the folder a drive is mounted on) may hold a
// line break or another control character, which would split a log line in
// two or start a forged one. Every log, list, status and printed line takes
// such names through ShownName at the point the name enters the line.
//
// The form: "\n", "\r" and "\t" for line feed, carriage return and tab;
// "\xHH" (two lower-case hex digits, the code point) for every other control
// character of C0 (U+0000-U+001F), DEL (U+007F) and C1 (U+0080-U+009F); and
// "\uHHHH" for the line and paragraph separators (U+2028, U+2029), which the
// list controls also break lines at. Everything else, a backslash included,
// is shown as it is: paths already use "\" as their separator and are shown
// exactly as the programs write them, so a name that itself holds "\n" (a
// backslash and an n) reads the same as one with a line break. The escape
// only keeps lines whole; it is not meant to be undone.
#pragma once

#include <QString>
#include <QStringView>

namespace host {

QString ShownName(QStringView name);

} // namespace host
