/*
 * Turns each marker-and-digit run into one character in a single pass: ordinary characters are
 * copied, and at a marker the digits that follow are read into a 16-bit code until the first
 * non-digit, which is then copied in the next turn of the outer loop.
 */
#include "search/CharCodes.h"

namespace vocitor::search {

QString DecodeCharCodes(QStringView text, QChar marker)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != marker) {
            result += text[i++];
            continue;
        }
        ++i;
        bool anyDigit = false;
        char16_t code = 0;
        while (i < text.size()) {
            char32_t c = text[i].unicode();
            qsizetype width = 1;
            // Digits outside the basic plane come as surrogate pairs; the pair is read as one
            // character and skipped as two.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                width = 2;
            }
            const int digit = QChar::digitValue(c);
            // Both tests must pass, so a character with a digit value that is not a decimal digit
            // ends the run.
            if (QChar::category(c) != QChar::Number_DecimalDigit || digit < 0) break;
            // Unsigned 16-bit arithmetic keeps the code modulo 65536 however long the digit run is.
            code = char16_t(code * 10 + digit);
            anyDigit = true;
            i += width;
        }
        // A marker with no digits adds nothing.
        if (anyDigit) result += QChar(code);
    }
    return result;
}

} // namespace vocitor::search
