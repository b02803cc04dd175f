#pragma once
// The extended search mode writes characters by their codes: "#13" is a paragraph break, "#9" a TAB.

#include <QString>
#include <QStringView>

namespace vocitor::search {

/// Every `marker` followed by decimal digits (any script's digits) becomes the character with that code,
/// taken to 16 bits; a marker without digits disappears, so "50#" is "50" and "#35" is "#".
QString DecodeCharCodes(QStringView text, QChar marker = u'#');

} // namespace vocitor::search
