#pragma once
// Rules of the sixteen tabs that need no widgets: labels, the choice of a tab for an incoming
// document and the captions of tabs and of the main window.

#include <QString>
#include <functional>

namespace vocitor::app {

constexpr int TabCount = 16;
constexpr int StatisticsTab = 16; ///< by number; its index is 15

/// "1".."9", "A".."F" for tabs 10..15, "0" for the statistics tab (numbers 1..16).
QString tabLabel(int number);

/// What the tab choice needs to know of the tabs, by number 1..16.
struct TabsSnapshot
{
    int visibleTabs = 10; ///< NTS: visible tabs, the statistics tab included
    std::function<QString(int)> fileName;
    std::function<bool(int)> isBlank;
};

/// The tab index (0-based) that receives a document: the visible tab already holding the name,
/// else the first visible untitled blank tab, else the statistics tab.
int WhereToPlace(const QString& fileName, const TabsSnapshot& tabs);

/// The caption of the tab at `index` (0-based) for a document named `fileName`;
/// the statistics tab keeps `currentCaption`.
QString APTitle(const QString& fileName, int index, const QString& currentCaption);

/// The main window caption: "Vocitor - " and the document's file name without its folder, "* " first
/// when the document is modified.
QString GoodMainFormCap(const QString& fileName, bool modified);

} // namespace vocitor::app
