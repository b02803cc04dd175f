/*
 * Returns the editor's raw text with each paragraph end and frame boundary replaced in place by a
 * CR, so every index still matches a cursor position.
 */
#include "common/RawEditorText.h"

#include <QTextDocument>

namespace vocitor::common {

QString rawEditorText(const QTextDocument& document)
{
    QString text = document.toRawText();
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == 0xFDD0 ||
            u == 0xFDD1) // 0xFDD0/1: QTextBeginning/EndOfFrame
            c = u'\r';
    }
    return text;
}

} // namespace vocitor::common
