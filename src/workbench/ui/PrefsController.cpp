/*
 * Drives the preferences window: one TPrefsBox, made once as a child of the main window and listed
 * among the workbench windows, is reused on every run of ASetPrefs. A run is begin(), which fills
 * the window from the settings in force and the pairs file, then the modal window, then end(). On
 * acceptance, end() takes the values into the settings, rewrites the pairs file if it was edited
 * and applies everything; on either outcome it saves the settings. Steps added through
 * addApplyStep run in the order added, after the editors are updated.
 */
#include "workbench/ui/PrefsController.h"

#include "common/Interaction.h"
#include "common/PrefsFile.h"
#include "common/SafeWrite.h"
#include "common/TextCodec.h"
#include "common/ui/ModalDialog.h"
#include "i18n/Messages.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/TabLogic.h"
#include "workbench/ui/PrefsBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>

namespace vocitor::workbench {

PrefsController::PrefsController(MainView& form, SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_settings(settings)
{
    m_dialog = new TPrefsBox(form.widget());
    form.workbench().windows.add(m_dialog);
    // A colour and the page shown are kept as soon as they change, whatever button ends the window.
    connect(m_dialog, &TPrefsBox::colourChosen, this,
            [this](int index, int stored) { TPrefsBox::colourSetting(m_settings.prefs(), index) = stored; });
    connect(m_dialog, &TPrefsBox::pageChanged, this,
            [this](int index) { m_settings.prefs().LastOpenedPrefs = index; });
    form.workbench().commands.setHandler(QStringLiteral("ASetPrefs"), [this] { ASetPrefsExecute(); });
}

void PrefsController::addApplyStep(std::function<void(const common::Prefs&)> step)
{
    m_applySteps.push_back(std::move(step));
}

QString PrefsController::pairsPath() const
{
    return m_form.StartDir() + QStringLiteral("profiles/pairs.csv");
}

void PrefsController::ASetPrefsExecute()
{
    TPrefsBox& dialog = begin();
    end(common::ui::runModal(dialog) == QDialog::Accepted);
}

TPrefsBox& PrefsController::begin()
{
    m_settings.file().writeValue(u"Text", u"NumberOfTabs", QString::number(m_form.workspace().NTS));
    QString pairs;
    QFile file(pairsPath());
    // A missing or unreadable pairs file leaves the list empty; line breaks become single LF for
    // the editor, and writePairs turns them back into CRLF.
    if (file.open(QIODevice::ReadOnly))
        pairs = common::TextCodec::decodeOwnFile(file.readAll())
                    .text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_dialog->fill(m_settings.prefs(), pairs);
    return *m_dialog;
}

void PrefsController::end(bool ok)
{
    if (ok) {
        common::Prefs& prefs = m_settings.prefs();
        m_dialog->takeOver(prefs);
        // A failed pairs write shows its own message, and the settings are applied all the same.
        if (m_dialog->pairsEdited()) writePairs(m_dialog->pairsText());
        apply();
    }
    // Saved after Esc too, so the colour and page kept while the window was open reach the file.
    m_settings.SavePrefs();
}

void PrefsController::apply()
{
    const common::Prefs& prefs = m_settings.prefs();
    if (!prefs.PicImport) m_form.workspace().GalleryList.clear();
    m_form.SetRTFFeatures();

    // Tab is typed into the text unless both CanAutoTyping and ForbidTab are on; true and true
    // give tabsAccepted false, so Tab moves focus out of each editor instead.
    const bool tabsAccepted = !(prefs.CanAutoTyping && prefs.ForbidTab);
    for (int n = 1; n <= TabCount; ++n) {
        // Tab numbers run from 1 to TabCount; a number with no editor is skipped.
        if (QTextEdit* editor = m_form.editor(n)) {
            editor->setTabChangesFocus(!tabsAccepted);
            editor->viewport()->setCursor(prefs.HPCursor ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
    }
    for (const auto& step : m_applySteps)
        step(prefs);
    // The active tab shown again: its highlighting with the new settings, and no picture once they are
    // dropped.
    m_form.PageControl1Change();
    m_form.StatusExecute();
}

bool PrefsController::writePairs(const QString& text)
{
    QString lines = text;
    // CRLF is first reduced to LF so existing pairs are not doubled, then every LF becomes CRLF:
    // "a\r\nb\nc" gives "a\nb\nc" and then "a\r\nb\r\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    QString why;
    const QString path = pairsPath();
    // The folder is made first; if that fails, the message carries an empty reason, since why is
    // only set by the write.
    if (QDir().mkpath(QFileInfo(path).absolutePath()) &&
        common::writeFileAtomically(path, common::TextCodec::encode(lines, common::Encoding::Utf16LE, true),
                                    &why))
        return true;
    common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                            i18n::msg(u"Msg_CannotCreate") + u' ' + path + u' ' + why,
                                            common::MessageKind::Error);
    return false;
}

} // namespace vocitor::workbench
