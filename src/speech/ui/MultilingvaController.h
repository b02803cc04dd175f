#pragma once
// Multilingual markup in the main window: the switch that makes readings obey voice markers, with its
// check mark and status caption, and the markup dialog working on the active tab.

#include <QObject>

namespace vocitor::workbench {
class MainView;
class SettingsService;
struct StatusInput;
} // namespace vocitor::workbench

namespace vocitor::speech {

class TBil;
class VoiceController;

class MultilingvaController : public QObject
{
    Q_OBJECT
public:
    MultilingvaController(workbench::MainView& form, VoiceController& voices,
                          workbench::SettingsService& settings);

    void AMultilingvaExecute();
    void ABilinvaOptionsExecute();

    speech::TBil* dialog() const { return m_dialog; }

    // The dialog's buttons, on the active tab.
    void insertMarkup();
    void removeMarkup();
    void verifyAlphabets();

private:
    /// The short names of the voice list's entries.
    QStringList shortVoiceNames() const;
    QString shortVoiceName(const QString& name) const;
    /// The stored voice string, or one made from the first voice whose name holds `language`.
    QString voiceOrDefault(const QString& stored, const QString& language) const;
    /// Puts a whole new text into the active tab as one edit step and marks the tab modified.
    void replaceActiveText(const QString& text);
    void contributeStatus(workbench::StatusInput& in);

    workbench::MainView& m_form;
    VoiceController& m_voices;
    workbench::SettingsService& m_settings;
    speech::TBil* m_dialog;
};

} // namespace vocitor::speech
