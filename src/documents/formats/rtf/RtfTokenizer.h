#pragma once
// Splits RTF bytes into groups, control words, control symbols and runs of text.
// It never reads past the end and always advances, so any input ends in a bounded number of tokens.

#include <QByteArrayView>

namespace vocitor::documents {

struct RtfToken
{
    enum Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };
    Kind kind = End;
    QByteArrayView word; ///< ControlWord: the letters; Text: the bytes (no CR or LF)
    int parameter = 0;   ///< ControlWord: the number, clamped to the int range
    bool hasParameter = false;
    char symbol = 0;        ///< ControlSymbol: the character after the backslash
    unsigned char byte = 0; ///< HexByte: the value of \'hh
};

class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView data) : m_data(data) {}

    RtfToken next();
    /// The raw bytes after \binN; fewer when the input ends first.
    QByteArrayView takeBinary(qint64 count);
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace vocitor::documents
