#pragma once
// Case mapping that keeps positions: character i of the result stands where character i of the input stood,
// so a position found in the mapped text is a position in the original. The mapping is Unicode's simple
// one-to-one case mapping per code point, plus the dotted and dotless I of Turkish and Azerbaijani; a
// character whose mapped form would take another number of UTF-16 code units stays as it is. Nothing
// depends on the process locale.

#include <QLocale>
#include <QString>

namespace vocitor::common {

QString lowerCased(QStringView text, QLocale::Language language = QLocale::Russian);
QString upperCased(QStringView text, QLocale::Language language = QLocale::Russian);

} // namespace vocitor::common
