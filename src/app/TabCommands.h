#pragma once
// Commands on the document tabs: new documents, paste, moving a document between tabs,
// the number of tabs, toolbar and status bar visibility, the editor's own operations.

#include <QObject>

namespace vocitor::app {

class TForm1;

class TabCommands : public QObject
{
    Q_OBJECT
public:
    explicit TabCommands(TForm1& form);

    void ANewExecute();
    void ANewAllExecute();
    void ANewAllExCurExecute();
    void AInsAsNewExecute();
    void AlternatePaste();
    void APasteAsTextExecute();
    void AMoveToAnotherTabExecute();
    void AGetFromTabExecute();
    void ANumTabsExecute();

private:
    /// Asks about saving the active tab's changes; false when the user cancelled or saving failed.
    bool askSaveActive();
    /// Asks about saving each unsaved document of the tabs that `visibleTabs` would hide; false when the
    /// user cancelled or a document could not be saved, and the number of tabs must stay.
    bool askSaveDisappearing(int visibleTabs);

    TForm1& m_form;
    int m_moveSource = -1; ///< index of the tab marked by "Переместить", -1 for none
    int m_moveSelStart = 0;
    int m_moveSelLength = 0;
};

} // namespace vocitor::app
