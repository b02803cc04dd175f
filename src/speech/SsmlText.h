#pragma once
// A text as it goes to espeak-ng (SSML with phoneme input, one wide character per code point, since
// espeak-ng counts event positions in code points) together with the place in the caller's text that every
// one of its characters stands for, so that word events can name positions in the caller's text.

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vocitor::speech {

/// A stretch of the caller's text in UTF-16 units: [begin, end).
struct SourceSpan
{
    int begin = 0;
    int end = 0;
    int length() const { return end - begin; }
    friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

class SsmlText
{
public:
    static_assert(sizeof(wchar_t) == 4, "espeak-ng gets UTF-32 text");

    /// Appends text (any UTF-16) standing for the caller's characters [begin, end).
    void append(QStringView text, int begin, int end);
    void append(char32_t codePoint, int begin, int end);

    const std::wstring& text() const { return m_text; }
    QString toString() const;
    bool isEmpty() const { return m_text.empty(); }
    int size() const { return int(m_text.size()); }
    /// The last code point appended, 0 for none.
    char32_t last() const { return m_text.empty() ? 0 : char32_t(m_text.back()); }
    /// Replaces the last code point, keeping its span.
    void replaceLast(char32_t codePoint);

    /// The caller's stretch for an espeak-ng word event: position counted from 1 and length, both in code
    /// points of text(). None when the position lies outside the text.
    std::optional<SourceSpan> sourceOf(int position, int length) const;
    SourceSpan spanAt(int index) const { return m_spans.at(std::size_t(index)); }

private:
    std::wstring m_text;
    std::vector<SourceSpan> m_spans;
};

} // namespace vocitor::speech
