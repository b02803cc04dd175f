#pragma once
// Small text predicates shared by the editor, the engines and the reports.

#include <QString>

namespace vocitor::common {

/// A text is blank when it has at most 32768 characters, all of them space, TAB, CR or LF.
/// A longer text is never blank, so that a huge whitespace-only document is not taken for an empty tab.
bool isBlankText(const QString& text);

} // namespace vocitor::common
