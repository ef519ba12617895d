/*
 * Prints one text as a UTF-8 line and flushes it at once, unless the journal echo calls it a
 * repeat.
 */
#include "ConsoleView.h"

namespace monitor {

void ConsoleView::Print(const QString &text)
{
    if (m_echo && m_echo->Repeats(text))
        return;
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), m_out);
    std::fflush(m_out);
}

} // namespace monitor
