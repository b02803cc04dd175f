#pragma once
// The dictionary panel at the left of the main window: the dictionary files of the `dic` folder with
// check boxes showing the voice session's set of the voice in force, and the commands of its pop-up menu.

#include <QObject>

#include "dictionaries/DictionaryFolder.h"

class QListWidget;
class QListWidgetItem;

namespace vocitor::workbench {
class MainView;
}

namespace vocitor::speech {

class VoiceSession;

class DictionaryPanel : public QObject
{
    Q_OBJECT
public:
    DictionaryPanel(workbench::MainView& form, speech::VoiceSession& session);

    /// The stored form of the per-voice map.
    QString sMetaDict() const;
    QString dicFolder() const;

    void ADicExecute();
    void MetaDictUpdate();
    void AEditDicExecute();
    void AExploreDicExecute();
    /// Ticks or clears the selected item (`all` false) or every item.
    void setTicks(bool ticked, bool all);

    int LastOpenedDic = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void updateKindCommands();

    workbench::MainView& m_form;
    speech::VoiceSession& m_session;
    QListWidget* m_list = nullptr;
    bool m_filling = false;
};

} // namespace vocitor::speech
