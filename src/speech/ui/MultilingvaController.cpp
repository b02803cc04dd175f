/*
 * Joins the multilingual switch and the TBil markup dialog to the main window. The constructor
 * seeds the dialog with the stored voice strings and a live voice list. It sends the dialog's
 * insert, remove and verify signals to methods that rewrite or check the raw text of the active
 * tab, and registers the two commands and a status contributor. The switch lives only in
 * prefs().Multilingva. Toggling it flips the pref and calls StatusExecute, and contributeStatus
 * then brings the command check, the menu mark and the caption in line with it.
 */
#include "speech/ui/MultilingvaController.h"

#include "common/Interaction.h"
#include "common/RawEditorText.h"
#include "i18n/Messages.h"
#include "speech/MultilingvaMarkup.h"
#include "speech/VoiceParams.h"
#include "speech/VoiceSession.h"
#include "speech/ui/TBil.h"
#include "speech/ui/VoiceController.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/StatusLogic.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QTextEdit>

using vocitor::workbench::StatisticsTab;

namespace vocitor::speech {

MultilingvaController::MultilingvaController(workbench::MainView& form, VoiceController& voices,
                                             workbench::SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_voices(voices), m_settings(settings),
      m_dialog(new speech::TBil(form.widget()))
{
    const common::Prefs& p = m_settings.prefs();
    m_dialog->setVoiceStrings(p.BilingvaRusVoice, p.BilingvaEngVoice);
    m_dialog->setPlacementFile(&m_settings.file());
    // The names are handed over as a callback, so the dialog reads the voice list as it is when it
    // needs it.
    m_dialog->setVoiceNames([this] { return shortVoiceNames(); });
    connect(m_dialog, &speech::TBil::insertRequested, this, &MultilingvaController::insertMarkup);
    connect(m_dialog, &speech::TBil::removeRequested, this, &MultilingvaController::removeMarkup);
    connect(m_dialog, &speech::TBil::verifyRequested, this, &MultilingvaController::verifyAlphabets);

    m_form.workbench().commands.setHandler(QStringLiteral("AMultilingva"), [this] { AMultilingvaExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("ABilingvaOptions"),
                                           [this] { ABilinvaOptionsExecute(); });
    m_form.addStatusContributor([this](workbench::StatusInput& in) { contributeStatus(in); });
    // The menu is made checkable here so that contributeStatus can set its mark.
    if (QMenu* menu = m_form.menu(QStringLiteral("NSpeakMultilingva")))
        menu->menuAction()->setCheckable(true);
    // The first status run shows the saved state of the switch at once.
    m_form.StatusExecute();
}

void MultilingvaController::contributeStatus(workbench::StatusInput& in)
{
    // The switch may also change under a script's settings snapshot: the marks follow it here.
    const bool on = m_settings.prefs().Multilingva;
    QMenu* menu = m_form.menu(QStringLiteral("NSpeakMultilingva"));
    m_form.workbench().commands.setChecked(QStringLiteral("AMultilingva"), on);
    if (menu) menu->menuAction()->setChecked(on);
    // The caption is the menu title with its '&' accelerator marks removed. The fixed caption is
    // used only when there is no menu.
    if (on) in.multilingualCaption = menu ? menu->title().remove(u'&') : QStringLiteral("Мультилингва");
}

void MultilingvaController::AMultilingvaExecute()
{
    common::Prefs& p = m_settings.prefs();
    p.Multilingva = !p.Multilingva;
    m_form.StatusExecute();
}

QString MultilingvaController::shortVoiceName(const QString& name) const
{
    return m_voices.session().shortVoiceName(name);
}

QStringList MultilingvaController::shortVoiceNames() const
{
    return m_voices.session().shortVoiceNames();
}

QString MultilingvaController::voiceOrDefault(const QString& stored, const QString& language) const
{
    // A stored string is kept when its first comma field, the voice name, is not blank. "
    // ,0,0,100" therefore falls through to the search. The language is passed in lower case and
    // matched against lower-cased names.
    if (!stored.section(u',', 0, 0).trimmed().isEmpty()) return stored;
    // A voice of the language itself comes before one that only mentions it ("Chinese (Mandarin, latin
    // as English)" sorts before "English (America)").
    const QStringList names = m_voices.session().voiceNames();
    auto found = std::find_if(names.begin(), names.end(),
                              [&](const QString& name) { return name.toLower().startsWith(language); });
    if (found == names.end())
        found = std::find_if(names.begin(), names.end(),
                             [&](const QString& name) { return name.toLower().contains(language); });
    // The new string is the short voice name followed by ",0,0,100".
    if (found != names.end()) return shortVoiceName(*found).trimmed() + QStringLiteral(",0,0,100");
    // When no voice matches, the stored string comes back unchanged, even if it is blank.
    return stored;
}

void MultilingvaController::ABilinvaOptionsExecute()
{
    common::Prefs& p = m_settings.prefs();
    // Both prefs are filled in before the dialog opens, so a first opening already offers one
    // voice of each language.
    p.BilingvaRusVoice = voiceOrDefault(p.BilingvaRusVoice, QStringLiteral("russia"));
    p.BilingvaEngVoice = voiceOrDefault(p.BilingvaEngVoice, QStringLiteral("english"));
    // A voice field left empty takes the stored string, so that markup never names no voice.
    const QString ru = m_dialog->russianVoiceName().trimmed().isEmpty() ? p.BilingvaRusVoice
                                                                        : m_dialog->russianVoiceString();
    const QString en = m_dialog->englishVoiceName().trimmed().isEmpty() ? p.BilingvaEngVoice
                                                                        : m_dialog->englishVoiceString();
    m_dialog->setVoiceStrings(ru, en);
    m_dialog->showPlaced();
}

void MultilingvaController::replaceActiveText(const QString& text)
{
    QTextEdit* editor = m_form.RichEdit();
    {
        // The editor's signals are blocked during the replacement, so its change handlers do not
        // run. The modified state is set by hand afterwards.
        const QSignalBlocker block(editor);
        QTextCursor c(editor->document());
        // Selecting the whole document and inserting inside one edit block makes the replacement a
        // single undo step.
        c.beginEditBlock();
        c.select(QTextCursor::Document);
        QString plain = text;
        plain.replace(u'\r', u'\n');
        c.insertText(plain);
        c.endEditBlock();
        // The caret goes to the start of the new text.
        c.setPosition(0);
        editor->setTextCursor(c);
    }
    editor->document()->setModified(true);
    // The workspace's modified flag is indexed by the active tab number.
    m_form.workspace().Modi[m_form.activeNumber()] = true;
    m_form.StatusExecute();
}

void MultilingvaController::insertMarkup()
{
    if (!m_form.RichEdit()) return;
    common::Prefs& p = m_settings.prefs();
    // The dialog's current voice strings are saved to prefs first, so the markup uses them and
    // they stay for the next time.
    p.BilingvaRusVoice = m_dialog->russianVoiceString();
    p.BilingvaEngVoice = m_dialog->englishVoiceString();
    const QString raw = common::rawEditorText(*m_form.RichEdit()->document());
    replaceActiveText(speech::insertMultilingvaMarkup(raw, p.BilingvaRusVoice, p.BilingvaEngVoice));
}

void MultilingvaController::removeMarkup()
{
    if (!m_form.RichEdit()) return;
    replaceActiveText(speech::removeMultilingvaMarkup(common::rawEditorText(*m_form.RichEdit()->document())));
}

void MultilingvaController::verifyAlphabets()
{
    if (!m_form.RichEdit()) return;
    const QStringList words =
        speech::mixedAlphabetWords(common::rawEditorText(*m_form.RichEdit()->document()));
    // When no word mixes alphabets, a plain message says the text is valid. Otherwise the report
    // gives the file name and then one word per line.
    if (words.isEmpty()) {
        common::Interaction::instance().message(QStringLiteral("Msg_Valid"), i18n::msg(u"Msg_Valid"),
                                                common::MessageKind::Information);
        return;
    }
    const QString report = i18n::msg(u"Msg_MixABC").trimmed() + u' ' + m_form.workspace().sFileName +
                           QStringLiteral("\n\n") + words.join(u'\n');
    m_form.showReport(report);
}

} // namespace vocitor::speech
