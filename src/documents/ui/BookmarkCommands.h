#pragma once
// "Вставить закладку" (Ctrl+F3), "Перейти по закладке" (Shift+F3) with the bookmarks window, and "Создать
// оглавление" over the heading patterns of profiles/headers.re. A tab's bookmarks live in the workspace;
// only the tab's BookMarks key is written when they change, and nothing while saving is off.

#include <QObject>
#include <QPointer>

namespace vocitor::workbench {
class MainView;
}

namespace vocitor::documents {

class TZakBox;

class BookmarkCommands : public QObject
{
    Q_OBJECT
public:
    explicit BookmarkCommands(workbench::MainView& form);

    void AZakAddExecute();
    void AZakGoExecute();
    void AZakContentsExecute();

    /// The window (made when first needed).
    TZakBox& window();

private:
    /// Lists the active tab's bookmarks in the window.
    void rebuild();
    void goTo();
    void deleteSelected();
    void deleteAll();
    void split();
    /// "Перейти по закладке" is enabled when the active tab has bookmarks.
    void updateAvailability();
    /// Writes the tab's bookmarks into its BookMarks key.
    void store(int number);
    /// A .vok document keeps its bookmarks inside: a change marks it modified.
    void markVokModified(int number);

    workbench::MainView& m_form;
    QPointer<TZakBox> m_window;
};

} // namespace vocitor::documents
