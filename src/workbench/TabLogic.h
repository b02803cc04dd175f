#pragma once
// Labels and captions of the sixteen tabs and of the main window.

#include <QString>

namespace vocitor::workbench {

constexpr int TabCount = 16;
constexpr int StatisticsTab = 16; ///< by number; its index is 15

/// "1".."9", "A".."F" for tabs 10..15, "0" for the statistics tab (numbers 1..16).
QString tabLabel(int number);

/// The caption of the tab at `index` (0-based) for a document named `fileName`;
/// the statistics tab keeps `currentCaption`.
QString APTitle(const QString& fileName, int index, const QString& currentCaption);

/// The main window caption: "Vocitor - " and the document's file name without its folder, "* " first
/// when the document is modified.
QString GoodMainFormCap(const QString& fileName, bool modified);

} // namespace vocitor::workbench
