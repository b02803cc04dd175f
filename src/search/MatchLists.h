#pragma once
// The "all matching" lists of the DIC-template and fuzzy modes. They read the text as a list of words cut
// at blanks and NUL, with a paragraph mark as a word of its own after each line, so a list item of several
// words has single blanks between them and shows a paragraph break as "¶".

#include "search/LoopControl.h"

#include <QStringList>
#include <QStringView>

namespace vocitor::search {

/// Every group of words that fits the DIC template, in text order. A leading "$" makes the template
/// case-sensitive; an empty template lists nothing.
QStringList HuntD(QStringView templ, QStringView text, const LoopControl& control = {});
/// Every word, without its outer punctuation and lower-cased, whose similarity to `pattern` reaches
/// `level` percent. Words are cut at blanks only, so "кот-кот" is one word here.
QStringList HuntF(QStringView pattern, QStringView text, int level, const LoopControl& control = {});

} // namespace vocitor::search
