/*
 * Builds the UTF-32 text handed to espeak-ng and keeps one caller span per code point, so both
 * containers always grow together. Positions reported back in code points can then be mapped to
 * UTF-16 stretches of the caller's text.
 */
#include "speech/SsmlText.h"

#include <algorithm>

namespace vocitor::speech {

void SsmlText::append(QStringView text, int begin, int end)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A valid surrogate pair becomes one code point under one span; a lone surrogate becomes
        // U+FFFD, so the text stays valid UTF-32.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        append(c, begin, end);
    }
}

void SsmlText::append(char32_t codePoint, int begin, int end)
{
    // A NUL would end the text for espeak-ng.
    m_text.push_back(wchar_t(codePoint == 0 ? U' ' : codePoint));
    m_spans.push_back({begin, end});
}

QString SsmlText::toString() const
{
    // The cast relies on wchar_t being 4 bytes, which the header's static_assert enforces.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(m_text.data()), qsizetype(m_text.size()));
}

void SsmlText::replaceLast(char32_t codePoint)
{
    if (!m_text.empty()) m_text.back() = wchar_t(codePoint);
}

std::optional<SourceSpan> SsmlText::sourceOf(int position, int length) const
{
    const int first = position - 1;
    if (first < 0 || first >= size()) return std::nullopt;
    // Example: position 3 and length 4 on a 5-point text give first 2, and last clamps from 5 to
    // 4; a length of 0 or less counts as 1.
    const int last = std::clamp(first + std::max(length, 1) - 1, first, size() - 1);
    const SourceSpan& a = m_spans[std::size_t(first)];
    const SourceSpan& b = m_spans[std::size_t(last)];
    // Taking the larger end keeps the stretch from shrinking when the last point's span ends
    // before the first one's.
    return SourceSpan{a.begin, std::max(a.end, b.end)};
}

} // namespace vocitor::speech
