#pragma once
// The command "Транскрипция" (APhonemeHelper): shows the phonetic alphabet window with the current
// editor's selection, inserts what the window composes into that editor, and speaks a test through the
// clipboard reading with the dictionary set out of force for it.

#include <QObject>

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::speech {
class VoiceSession;
}

namespace vocitor::phonetics {

class TPH;

class PhonemeHelper : public QObject
{
    Q_OBJECT
public:
    PhonemeHelper(workbench::MainView& form, workbench::SettingsService& settings,
                  speech::VoiceSession& session);

    void APhonemeHelperExecute();
    TPH* window() const { return m_window; }

private:
    void test(const QString& tag);
    void insert(const QString& tag);
    void loadUniversalPhones();

    workbench::MainView& m_form;
    workbench::SettingsService& m_settings;
    speech::VoiceSession& m_session;
    TPH* m_window;
};

} // namespace vocitor::phonetics
