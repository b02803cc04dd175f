#pragma once
// The sixteen tabs: each tab's document and its state (file name, bookmarks, modified mark, caret,
// picture index), which tabs are visible and which is active. Opening and saving (documents) fill it;
// the main window shows it.

#include "workbench/PictureGallery.h"
#include "workbench/TabLogic.h"

#include <QObject>
#include <QStringList>
#include <array>

class QTextDocument;

namespace vocitor::workbench {

class Workspace;

/// The modified marks of the tabs, by number 1..16. `Modi[n] = true` reads like a plain array and
/// announces the change.
class ModifiedMarks
{
public:
    class Mark
    {
    public:
        Mark& operator=(bool value);
        Mark& operator=(const Mark& other) { return *this = bool(other); }
        operator bool() const;

    private:
        friend class ModifiedMarks;
        Mark(ModifiedMarks& marks, int number) : m_marks(marks), m_number(number) {}
        ModifiedMarks& m_marks;
        int m_number;
    };

    explicit ModifiedMarks(Workspace* owner) : m_owner(owner) {}
    Mark operator[](int number) { return Mark(*this, number); }
    bool operator[](int number) const { return m_values.at(number); }

private:
    Workspace* m_owner;
    std::array<bool, TabCount + 1> m_values{};
};

class Workspace : public QObject
{
    Q_OBJECT
public:
    explicit Workspace(QObject* parent = nullptr);
    ~Workspace() override;

    // Per-tab state, indexed by tab number 1..16 (entry 0 unused).
    std::array<QString, TabCount + 1> FNames;
    std::array<QString, TabCount + 1> BookMarks;
    ModifiedMarks Modi{this};
    std::array<int, TabCount + 1> CharPos{};
    std::array<int, TabCount + 1> PicIndex{};
    PictureGallery GalleryList; ///< the pictures of the tabs' documents, by tab index 0..15

    int NTS = 10;            ///< visible tabs, the statistics tab included
    QString sFileName;       ///< file name of the active tab's document
    QStringList StartupTabs; ///< tab indexes to load at start; the last one is activated

    /// The document of tab `number` (1..16); nullptr outside that range.
    QTextDocument* document(int number) const;
    /// The hidden document used for conversions and scripts.
    QTextDocument* bufferDocument() const { return m_buffer; }

    int activeNumber() const { return m_active; } ///< 1..16
    /// Makes tab `number` the active one (announced by activeChanged when it changes).
    void setActiveNumber(int number);
    /// Whether tab `number` (1..16) is shown: the first NTS - 1 document tabs and the statistics tab.
    bool isVisible(int number) const;
    /// The active tab has unsaved changes (its document's own flag or its mark).
    bool activeModified() const;

    /// The tab index (0-based) that receives a document: the visible tab already holding the name,
    /// else the first visible untitled blank tab, else the statistics tab.
    int WhereToPlace(const QString& fileName) const;

    /// Empties a tab: its document, name, bookmarks, modified mark, caret, pictures and picture index.
    void clearTab(int number);
    /// The statistics tab received a report: it names no file and has no bookmarks or pictures, and it
    /// counts as modified.
    void reportReady();

signals:
    void activeChanged(int number);
    void modifiedChanged(int number, bool modified);
    /// A tab's document was replaced or emptied as a whole: what belonged to the old one goes with it.
    void documentReplaced(int number);
    /// The user opened a document into a tab or saved one under this name (full path): the recent files
    /// list takes it. Opening and saving announce it; nothing else needs to know who listens.
    void fileUsed(const QString& path);

private:
    friend class ModifiedMarks;
    void markChanged(int number, bool modified) { emit modifiedChanged(number, modified); }

    std::array<QTextDocument*, TabCount + 1> m_documents{};
    QTextDocument* m_buffer = nullptr;
    int m_active = 1;
};

} // namespace vocitor::workbench
