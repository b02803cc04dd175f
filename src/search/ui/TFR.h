#pragma once
// The find/replace dialog: three pages (find, replace, search in files), each with its own pattern, mode,
// option boxes and fuzzy level. It keeps the boxes consistent with the mode, reads the request of each
// button at the moment it is pressed and hands it on; the search itself is EditorSearch's.

#include "common/TextCodec.h"
#include "search/SearchRequest.h"
#include "search/TemplateLine.h"

#include <QDialog>
#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QFormLayout;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vocitor::common {
class PrefsFile;
class WindowPlacement;
} // namespace vocitor::common

namespace vocitor::search {

class TFrlBox;

class TFR : public QDialog
{
    Q_OBJECT
public:
    using Page = TemplateLine::Page;

    explicit TFR(QWidget* parent = nullptr);

    Page currentPage() const;
    void setCurrentPage(Page page);
    SearchMode mode(Page page) const;
    void setMode(Page page, SearchMode mode);

    /// Shows the dialog for the find command. With text selected in the editor, the find and replace
    /// patterns of pages in Normal mode take its first 1024 characters; without, the pattern fields are
    /// selected whole so that typing replaces them. The active page's pattern takes the focus.
    void showForEditor(const QString& selectedText);

    /// The request an operation reads from the dialog now (see the button handlers); nothing when the
    /// dialog refuses it (a fuzzy replace all whose level is not a number, after saying so).
    std::optional<SearchRequest> requestFor(SearchAction action);

    /// Puts a saved request into its page and selects that page.
    void applyTemplate(const TemplateLine& line);
    /// The request of the active page as a library line; empty when its pattern is empty.
    QString templateLineOfPage() const;

    /// Where the template library lives and the encoding new files get.
    void setLibraryFile(const QString& path, common::Encoding encoding);
    /// Remembers the places of the dialog and the library window in the settings file.
    void setPlacementFile(common::PrefsFile* file);
    void setLibrarianFolder(const QString& folder);
    /// Buttons that start an operation are disabled while one runs.
    void setBusy(bool busy);

    /// What scripts read of the dialog: both "Что" fields, "Чем", the page (0..2), the report headings.
    QString scriptState() const;
    TFrlBox* library() const { return m_library; }

    void ButtonFindNextOnClick();
    void ButtonFindCalcOnClick();
    void ButtonFindAllMatchesOnClick();
    void ButtonReplaceOnClick();
    void ButtonReplaceAllOnClick();
    /// "+": stores the active page's request in the library (once) and selects its line there.
    void ToLib();
    /// "...": shows the library with its first line selected.
    void OpenLib();

signals:
    void searchRequested(vocitor::search::SearchAction action, const vocitor::search::SearchRequest& request);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageWidgets
    {
        QWidget* sheet = nullptr;
        QLineEdit* pattern = nullptr;
        QLineEdit* replacement = nullptr; ///< replace page only
        QButtonGroup* modes = nullptr;
        std::array<QRadioButton*, 6> modeButtons{}; ///< by SearchMode; no Lua on the librarian page
        QCheckBox* matchCase = nullptr;
        QCheckBox* wholeWords = nullptr;
        QLineEdit* level = nullptr;
        QList<QPushButton*> actions; ///< buttons that start an operation
    };

    void buildFindPage();
    void buildReplacePage();
    void buildLibrarianPage();
    /// The mode group, the option boxes and the level field of a page, under its pattern fields.
    QWidget* buildOptions(PageWidgets& page, const char* prefix, bool withLua);
    /// The find and replace pages share one layout: fields and options left, buttons right.
    void layOutSearchPage(PageWidgets& page, Page id, const char* prefix, QFormLayout* fields,
                          const QList<QPushButton*>& actions,
                          const std::array<QPushButton*, 3>& escAndLibrary, const QString& title);
    void modeChanged(Page page);
    /// "Все подходящие" lists what the DIC, REX, fuzzy and Lua modes find; the literal modes have no list.
    void updateAllMatchesButton();
    /// The level of a page as an operation uses it; a level above 100 is written back as "100".
    int levelOf(Page page);
    void emitRequest(SearchAction action);
    void focusAfterFind(Page page);
    PageWidgets& widgets(Page page) { return m_pages[int(page)]; }
    const PageWidgets& widgets(Page page) const { return m_pages[int(page)]; }

    QTabWidget* m_tabs = nullptr;
    std::array<PageWidgets, 3> m_pages;
    QPushButton* m_allMatches = nullptr;
    QLineEdit* m_librarianFolder = nullptr;
    QLineEdit* m_lastReplaceField = nullptr;
    TFrlBox* m_library = nullptr;
    common::WindowPlacement* m_placement = nullptr;
    common::WindowPlacement* m_libraryPlacement = nullptr;
};

} // namespace vocitor::search
