#pragma once
// The star templates of plain rules and of the DIC search mode: does a group of words fit a template?

#include <QStringView>

namespace vocitor::dictionaries {

/// Whether `group` fits `templ`. A group that begins with "$" (a case-sensitive rule's group) loses its
/// first character, and so does the template. The template's pieces between stars must occur in the group
/// in order; unless the template begins with a star, only punctuation may come before the first piece,
/// and unless it ends with one, only punctuation may follow the last occurrence of the last piece.
/// Letter case counts: callers lower-case both sides for rules that ignore it.
bool MatchTemplate(QStringView group, QStringView templ);

} // namespace vocitor::dictionaries
