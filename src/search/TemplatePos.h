#pragma once
// The DIC-template search mode: the first group of words that fits a template written like the left side
// of a DIC rule ("красн* роза", "$Москва", "* * *"). Here a word is a run of characters other than blanks
// and NUL, punctuation included, and a group keeps the separators that stand between its words in the text.

#include "search/TextMatch.h"

#include <QStringView>

namespace vocitor::search {

/// The first group at or after `start` that fits `templ`; a position inside a word never starts a group.
/// The template is trimmed; "#..." without "##" is a comment and finds nothing, "##5" looks for "#5"; a
/// leading "$" makes it case-sensitive; a template of stars and blanks only stands for those characters.
TextMatch TemplatePos(QStringView templ, QStringView text, qsizetype start);

/// Whether a group of words fits a template whose case is settled already (both lower-cased, or the group
/// given a "$" like the template). A template with stars fits as the dictionaries' MatchTemplate says;
/// one without stars must be the whole group apart from punctuation around it, so "а" does not find
/// "Анна" and "кот" does not find "коткот".
bool TemplateFits(QStringView group, QStringView templ);

} // namespace vocitor::search
