#pragma once
// Turns the bytes of a web page or FB2 file into text: a byte-order mark decides; else the encoding the file
// declares (XML declaration or meta charset) when it is one the program knows; else strictly valid UTF-8;
// else the ANSI code page. Russian FB2 books are often Windows-1251 and say so in their declaration.

#include <QByteArray>
#include <QString>

namespace vocitor::documents::MarkupSource {

QString decode(const QByteArray& bytes);

} // namespace vocitor::documents::MarkupSource
