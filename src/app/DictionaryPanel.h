#pragma once
// The dictionary panel at the left of the main window: the dictionary files of the `dic` folder with
// check boxes, one ticked set per voice, and the commands of its pop-up menu.

#include <QObject>

#include "dictionaries/DictionaryFolder.h"

class QListWidget;
class QListWidgetItem;

namespace vocitor::app {

class TForm1;

class DictionaryPanel : public QObject
{
    Q_OBJECT
public:
    explicit DictionaryPanel(TForm1& form);

    /// The stored per-voice map ([SpeechEngine] Dictionary) and the current voice's name; an old
    /// single set becomes the current set.
    void restore(const QString& storedMap, const QString& voice);
    /// The stored form of the per-voice map.
    QString sMetaDict() const { return m_map.toStored(); }
    /// Another voice was chosen: its own set comes into force.
    void voiceChanged(const QString& voice);
    QString dicFolder() const;

    void ADicExecute();
    void MetaDictUpdate();
    void AEditDicExecute();
    void AExploreDicExecute();
    /// Ticks or clears the selected item (`all` false) or every item.
    void setTicks(bool ticked, bool all);

    int LastOpenedDic = 0;

signals:
    /// The set in force changed (ticks or voice).
    void setChanged(const QString& set);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void updateKindCommands();

    TForm1& m_form;
    QListWidget* m_list = nullptr;
    dictionaries::VoiceSetMap m_map;
    QString m_voice;
    bool m_filling = false;
};

} // namespace vocitor::app
