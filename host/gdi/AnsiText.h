// The ANSI code page of the system the controls were written for (936,
// Simplified Chinese). Text handed to the ANSI drawing calls and font face
// names go through it.
#pragma once

#include <QByteArray>
#include <QString>

namespace host::gdi {

QByteArray ToAnsi(const QString &text);
QString FromAnsi(const QByteArray &bytes);

// Copies `name` into a face-name field of `size` bytes: converted to the ANSI
// code page and cut (never inside a character) so that it ends in a NUL.
void CopyFaceName(const QString &name, char *field, int size);

} // namespace host::gdi
