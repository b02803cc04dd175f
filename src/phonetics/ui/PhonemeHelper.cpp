#include "phonetics/ui/PhonemeHelper.h"

#include "phonetics/IpaToUps.h"
#include "phonetics/ui/TPH.h"
#include "speech/PhonemeConverter.h"
#include "speech/VoiceSession.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextEdit>

namespace vocitor::phonetics {

PhonemeHelper::PhonemeHelper(workbench::MainView& form, workbench::SettingsService& settings,
                             speech::VoiceSession& session)
    : QObject(form.widget()), m_form(form), m_settings(settings), m_session(session),
      m_window(new TPH(settings.prefs(), form.widget()))
{
    m_window->setStartDir(form.StartDir());
    m_window->setPlacementFile(&settings.file());
    m_window->setTestHandler([this](const QString& tag) { test(tag); });
    m_window->setInsertHandler([this](const QString& tag) { insert(tag); });
    m_form.workbench().windows.add(m_window);
    m_form.workbench().commands.setHandler(QStringLiteral("APhonemeHelper"),
                                           [this] { APhonemeHelperExecute(); });
    loadUniversalPhones();
}

void PhonemeHelper::loadUniversalPhones()
{
    // Pronunciation tags may be written in the phone symbols of the user's table, as it is now.
    speech::PhonemeConverter::setUniversalPhones(
        loadIpaToUpsTable(m_form.StartDir() + QStringLiteral("profiles/ipa2ups.lst")).table.entries);
}

void PhonemeHelper::APhonemeHelperExecute()
{
    loadUniversalPhones();
    const QTextEdit* editor = m_form.RichEdit();
    m_window->showWindow(editor ? editor->textCursor().selectedText() : QString());
}

void PhonemeHelper::test(const QString& tag)
{
    QGuiApplication::clipboard()->setText(tag);
    // The dictionaries must not rewrite the tag: the set is out of force while the first fragment is
    // prepared, and back in force however the reading goes.
    struct Restore
    {
        speech::VoiceSession& session;
        QString set;
        ~Restore() { session.replaceDictionarySet(set); }
    } restore{m_session, m_session.dictionarySet()};
    m_session.replaceDictionarySet(QString());
    m_form.workbench().commands.run(QStringLiteral("ACBSpeak"));
}

void PhonemeHelper::insert(const QString& tag)
{
    QTextEdit* editor = m_form.RichEdit();
    if (!editor) return;
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(tag);
    editor->setTextCursor(cursor);
}

} // namespace vocitor::phonetics
