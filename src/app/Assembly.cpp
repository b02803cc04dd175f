/*
 * Builds the main window and the controllers behind it, in an order the constructors depend on.
 * The form is built on the workbench, and most command objects follow the settings controller. The
 * speech side grows from one CombinedSpeechEngine through a VoiceSession up to reading and
 * recording. Settings come in from prefs() and go out through contributor callbacks that copy live
 * state back into a Prefs. Preference changes reach the hot keys and the voice through an apply
 * step. Several controllers are created with new, and no pointer to them is kept here.
 */
#include "app/Assembly.h"

#include "app/HotKeyBinding.h"
#include "app/SecondaryWindows.h"
#include "app/SettingsController.h"
#include "app/TabCommands.h"
#include "documents/ui/BatchCommands.h"
#include "documents/ui/BookmarkCommands.h"
#include "documents/ui/DocumentCommands.h"
#include "documents/ui/FormatCommands.h"
#include "phonetics/ui/PhonemeHelper.h"
#include "scripting/ui/ScriptController.h"
#include "search/ui/SearchController.h"
#include "speech/CombinedSpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/ui/DictionaryPanel.h"
#include "speech/ui/MultilingvaController.h"
#include "speech/ui/ReadingController.h"
#include "speech/ui/RecordingController.h"
#include "speech/ui/SpeechPipeline.h"
#include "speech/ui/SpeechServices.h"
#include "speech/ui/VoiceController.h"
#include "workbench/ui/PrefsController.h"
#include "workbench/ui/ProfileCommands.h"
#include "workbench/ui/RecentMenu.h"
#include "workbench/ui/TToolList.h"

#include <QDialog>
#include <QListWidget>

namespace vocitor::app {

Assembly::Assembly(const QString& startDir, const QString& cfgPath) : workbench(startDir), form(workbench)
{
    new TabCommands(form);
    settings = new SettingsController(form, cfgPath);
    documents = new documents::DocumentCommands(form, settings->prefs());
    new documents::BatchCommands(form, settings->prefs(), *documents);
    new documents::BookmarkCommands(form);
    // The settings are read here, after the document, batch and bookmark commands exist and before
    // search and everything below them is built.
    settings->GetOtherPrefs();
    settings->GetGeneralPrefs();
    new documents::FormatCommands(form);
    search = new search::SearchController(form, *settings);
    documents->DefaultEnc();
    documents->ODFilter();
    recent = new workbench::ui::RecentMenu(form, *settings);
    new workbench::ui::ProfileCommands(form, *settings, *recent);
    workbench.commands.setHandler(QStringLiteral("AShowButtons"),
                                  [this] { workbench::ui::TToolList::AShowButtonsExecute(form, *settings); });
    // espeak-ng's voices, then the command voices of profiles/voices/*.voice.
    auto* engine =
        speech::CombinedSpeechEngine::createDefault(startDir + QStringLiteral("profiles/voices"), &form);
    voiceSession = new speech::VoiceSession(engine, &form);
    voices = new speech::VoiceController(form, *voiceSession);
    {
        // The stored voice choices go into the controllers before VoicesListCreate builds the
        // voice list.
        const common::Prefs& p = settings->prefs();
        voices->SelVoice = p.SelVoice;
        voices->SelVoiceName = p.SelVoiceName;
        voices->VoiceStored = settings->voiceStored();
        voiceSession->PrevVoice = p.PrevVoice;
        voiceSession->setRate(p.SelSpeedVoice);
        voiceSession->setPitch(p.SelPitchVoice);
        voiceSession->setAudioFormat(p.SpeedAudio);
        voiceSession->setXml(p.IsXML);
    }
    voices->VoicesListCreate();
    // Mirrors the block above: on each call it copies the session's current voice, rate, pitch,
    // audio format and markup flag into the Prefs it is given. VoiceStored is not written back.
    settings->addContributor([session = voiceSession](common::Prefs& p) {
        p.SelVoice = session->voiceIndex();
        p.SelVoiceName = session->voiceName();
        p.PrevVoice = session->PrevVoice;
        p.SelSpeedVoice = session->rate();
        p.SelPitchVoice = session->pitch();
        p.SpeedAudio = session->audioFormat();
        p.IsXML = session->isXml();
    });
    dictionaryPanel = new speech::DictionaryPanel(form, *voiceSession);
    dictionaryPanel->LastOpenedDic = settings->prefs().LastOpenedDic;
    voiceSession->restoreVoiceSets(settings->prefs().sMetaDict);
    // If the list control is not found, only the two dictionary fields are written. The width is
    // taken only while the list is visible, so a hidden panel keeps its last saved width.
    settings->addContributor([panel = dictionaryPanel, this](common::Prefs& prefs) {
        prefs.sMetaDict = panel->sMetaDict();
        prefs.LastOpenedDic = panel->LastOpenedDic;
        if (auto* list = workbench.windows.control<QListWidget>(QStringLiteral("Form1"),
                                                                QStringLiteral("CheckListBox1"))) {
            prefs.DicsPanelOpen = list->isVisible();
            if (list->isVisible()) prefs.DicsPanelWidth = list->width();
        }
    });
    scripts = new scripting::ScriptController(form, *settings);
    scripts->setVoiceSession(voiceSession);
    new phonetics::PhonemeHelper(form, *settings, *voiceSession);
    auto* pipeline = new speech::SpeechPipeline(form, *voices, *settings);
    reading = new speech::ReadingController(form, *engine, *voices, *pipeline, *settings);
    new speech::MultilingvaController(form, *voices, *settings);
    recorder = new speech::RecordingController(form, *voices, *pipeline, *settings);
    // m_speech owns the SpeechServices, and the workbench gets only a raw pointer to it.
    m_speech = std::make_unique<speech::SpeechServices>(voiceSession, reading, recorder);
    workbench.speech = m_speech.get();
    hotKeys = new HotKeyBinding(form);
    preferences = new workbench::PrefsController(form, *settings);
    // What the preferences change outside the settings in force: the keys, and whether markup reaches
    // the voice.
    preferences->addApplyStep([this](const common::Prefs& p) {
        hotKeys->apply(p);
        voiceSession->setXml(p.IsXML);
    });
    // The secondary windows are made with the form as parent and registered with the workbench.
    for (QDialog* window : createSecondaryWindows(&form))
        workbench.windows.add(window);
    // Reopening the dictionary panel comes last, after every controller above has been created.
    if (settings->prefs().DicsPanelOpen) workbench.commands.run(QStringLiteral("ADic"));
}

Assembly::~Assembly()
{
    // This runs in the destructor body, before any member is destroyed, so the workbench no longer
    // points to the SpeechServices that m_speech owns.
    workbench.speech = nullptr;
}

} // namespace vocitor::app
