/*
 * Owns one QTextDocument per tab, numbers 1..TabCount, plus a buffer document, and per-tab data
 * indexed by tab number. Writing a ModifiedMarks::Mark notifies its owner through markChanged only
 * when the value really changes. clearTab and reportReady reset a tab's data and announce it with
 * documentReplaced.
 */
#include "workbench/Workspace.h"

#include "common/RawEditorText.h"
#include "common/TextUtil.h"

#include <QTextDocument>

namespace vocitor::workbench {

ModifiedMarks::Mark& ModifiedMarks::Mark::operator=(bool value)
{
    bool& stored = m_marks.m_values.at(m_number);
    // Assigning the value already stored sends no notice.
    if (stored != value) {
        stored = value;
        m_marks.m_owner->markChanged(m_number, value);
    }
    return *this;
}

ModifiedMarks::Mark::operator bool() const
{
    return m_marks.m_values.at(m_number);
}

Workspace::Workspace(QObject* parent) : QObject(parent)
{
    for (int n = 1; n <= TabCount; ++n) {
        auto* doc = new QTextDocument(this);
        m_documents[n] = doc;
        // An edit marks the tab as modified; the mark stays until the tab is saved or cleared.
        connect(doc, &QTextDocument::modificationChanged, this, [this, n](bool changed) {
            // Only a change to modified sets the mark, so undoing back to the unmodified state
            // leaves Modi set.
            if (changed) Modi[n] = true;
        });
    }
    m_buffer = new QTextDocument(this);
}

Workspace::~Workspace() = default;

QTextDocument* Workspace::document(int number) const
{
    // Numbers outside 1..TabCount give nullptr.
    return number >= 1 && number <= TabCount ? m_documents[number] : nullptr;
}

void Workspace::setActiveNumber(int number)
{
    // Invalid numbers and the active number itself are ignored, so activeChanged comes only on a
    // real switch.
    if (number < 1 || number > TabCount || number == m_active) return;
    m_active = number;
    emit activeChanged(number);
}

bool Workspace::isVisible(int number) const
{
    // NTS is bounded to 2..16 and tabs 1..NTS-1 are shown with the statistics tab: NTS 5 shows
    // tabs 1..4 and 16, and NTS 1 counts as 2, showing only tab 1.
    return number == StatisticsTab || (number >= 1 && number < qBound(2, NTS, TabCount));
}

bool Workspace::activeModified() const
{
    // Either the workspace mark or the document's own flag counts.
    return Modi[m_active] || m_documents[m_active]->isModified();
}

int Workspace::WhereToPlace(const QString& fileName) const
{
    // The result is a 0-based index: first the tab already holding that name, then the first
    // unnamed tab with blank text, else the statistics tab (15). With NTS 5 only tabs 1..4 are
    // searched.
    const int lastDocument = qBound(1, NTS, TabCount) - 1;
    if (!fileName.isEmpty()) {
        for (int n = 1; n <= lastDocument; ++n)
            if (FNames[n] == fileName) return n - 1;
    }
    for (int n = 1; n <= lastDocument; ++n)
        if (FNames[n].isEmpty() && common::isBlankText(common::rawEditorText(*m_documents[n]))) return n - 1;
    return StatisticsTab - 1;
}

void Workspace::clearTab(int number)
{
    QTextDocument* doc = document(number);
    if (!doc) return;
    doc->clear();
    doc->setModified(false);
    Modi[number] = false;
    FNames[number].clear();
    BookMarks[number].clear();
    CharPos[number] = 0;
    PicIndex[number] = 0;
    // The gallery list takes the 0-based index.
    GalleryList.removeTab(number - 1);
    emit documentReplaced(number);
}

void Workspace::reportReady()
{
    FNames[StatisticsTab].clear();
    BookMarks[StatisticsTab].clear();
    PicIndex[StatisticsTab] = 0;
    GalleryList.removeTab(StatisticsTab - 1);
    // The report counts as modified through Modi while the document's own flag is cleared.
    Modi[StatisticsTab] = true;
    m_documents[StatisticsTab]->setModified(false);
    emit documentReplaced(StatisticsTab);
}

} // namespace vocitor::workbench
