/*
 * Reads RTF one token per next() call from a view it does not own, so the bytes must outlive the
 * tokenizer; m_pos is its only state. CR and LF are skipped between tokens and end text runs, so
 * line breaks in the source never reach the text. takeBinary lets the caller take raw \bin data
 * straight from the current position, after the control word that announced it.
 */
#include "documents/formats/rtf/RtfTokenizer.h"

#include <climits>

namespace vocitor::documents {
namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of one hex digit in either case, or -1 when the character is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

RtfToken RtfTokenizer::next()
{
    RtfToken token;
    const qsizetype size = m_data.size();
    const char* data = m_data.data();
    while (m_pos < size && (data[m_pos] == '\r' || data[m_pos] == '\n'))
        ++m_pos;
    // At the end the default token, of kind End, is returned again on every later call.
    if (m_pos >= size) return token;

    const char c = data[m_pos];
    if (c == '{') {
        ++m_pos;
        token.kind = RtfToken::GroupStart;
        return token;
    }
    if (c == '}') {
        ++m_pos;
        token.kind = RtfToken::GroupEnd;
        return token;
    }
    if (c != '\\') {
        const qsizetype start = m_pos;
        while (m_pos < size) {
            const char d = data[m_pos];
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') break;
            ++m_pos;
        }
        token.kind = RtfToken::Text;
        token.word = m_data.sliced(start, m_pos - start);
        return token;
    }

    // A backslash.
    ++m_pos;
    if (m_pos >= size) {
        token.kind = RtfToken::ControlSymbol;
        token.symbol = '\\';
        return token;
    }
    const char first = data[m_pos];
    if (!isLetter(first)) {
        ++m_pos;
        if (first == '\'') {
            // For example \'e9 gives 14 * 16 + 9 = 233.
            const int high = m_pos < size ? hexValue(data[m_pos]) : -1;
            const int low = m_pos + 1 < size ? hexValue(data[m_pos + 1]) : -1;
            if (high >= 0 && low >= 0) {
                m_pos += 2;
                token.kind = RtfToken::HexByte;
                token.byte = static_cast<unsigned char>(high * 16 + low);
                return token;
            }
            // A broken \' escape: drop it, keep what follows as ordinary input.
            if (high >= 0) ++m_pos;
            // In \'4x the valid 4 is consumed and x is read next; in \'zz both letters stay in the
            // input.
            token.kind = RtfToken::ControlSymbol;
            token.symbol = '\'';
            return token;
        }
        token.kind = RtfToken::ControlSymbol;
        // A backslash before a line break is a paragraph mark.
        token.symbol = (first == '\r' || first == '\n') ? '\n' : first;
        return token;
    }

    const qsizetype start = m_pos;
    while (m_pos < size && isLetter(data[m_pos]))
        ++m_pos;
    token.kind = RtfToken::ControlWord;
    token.word = m_data.sliced(start, m_pos - start);

    bool negative = false;
    // A minus counts only before a digit, so in "\li-x" the minus stays in the input as text.
    if (m_pos + 1 < size && data[m_pos] == '-' && isDigit(data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < size && isDigit(data[m_pos])) {
        qint64 value = 0;
        while (m_pos < size && isDigit(data[m_pos])) {
            // Digits are still consumed once the value passes INT_MAX, but it stops growing, so
            // the qint64 cannot overflow. \fs99999999999 yields INT_MAX, and the negative form
            // yields -INT_MAX.
            if (value <= INT_MAX) value = value * 10 + (data[m_pos] - '0');
            ++m_pos;
        }
        if (value > INT_MAX) value = INT_MAX;
        token.hasParameter = true;
        token.parameter = negative ? -static_cast<int>(value) : static_cast<int>(value);
    }
    // One space after a control word is its delimiter and is dropped; any further spaces are text.
    if (m_pos < size && data[m_pos] == ' ') ++m_pos;
    return token;
}

QByteArrayView RtfTokenizer::takeBinary(qint64 count)
{
    // A negative count takes nothing and a count past the end takes the rest, so m_pos never
    // passes the size.
    const qint64 available = m_data.size() - m_pos;
    if (count < 0) count = 0;
    if (count > available) count = available;
    const QByteArrayView bytes = m_data.sliced(m_pos, count);
    m_pos += count;
    return bytes;
}

} // namespace vocitor::documents
