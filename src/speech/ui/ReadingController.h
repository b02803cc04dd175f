#pragma once
// Reading aloud: the seven speech commands, the readings of scripts and strings, and the chain that
// sends a text to the voice one fragment at a time (the next fragment goes out on a 20 ms timer after the
// voice reports the end of the last one), marking the read part in the editor as the words are spoken.

#include "common/Fragments.h"

#include <QObject>
#include <QPointer>

class QTextEdit;
class QTimer;

namespace vocitor::workbench {
class MainView;
class SettingsService;
struct StatusInput;
} // namespace vocitor::workbench

namespace vocitor::speech {

class SpeechEngine;
class SpeechPipeline;
class VoiceController;

class ReadingController : public QObject
{
    Q_OBJECT
public:
    ReadingController(workbench::MainView& form, speech::SpeechEngine& engine, VoiceController& voices,
                      SpeechPipeline& pipeline, workbench::SettingsService& settings);

    // The reading under way (the rest of it lives on the main window: Speak, Pause, MSpeak, ExtraStop).
    QList<common::TFrag> Frags;    ///< the fragments of the text being read
    int TF = 0;                    ///< the fragment being spoken
    bool WaitNextFragment = false; ///< the voice has finished fragment TF; the timer may send the next
    int ReadAloudPos = 0;          ///< the last read position (in the document for a document reading)
    int SpokenLength = 0;          ///< length of a selection, clipboard or script text being read
    double PositionRatio = 1;      ///< maps positions in SpeechBuffer to the fragment's text
    QString SpeechBuffer;          ///< the fragment as sent to the voice, before pitch markup

    void ASpeakExecute();
    void APauseExecute();
    void AStopExecute();
    void ASelSpeakExecute();
    void ACBSpeakExecute();
    void ALineSpeakExecute();
    void ARepeatSpeakExecute();

    /// Starts reading a text: the common entry of every reading.
    void SpeakText(const QString& s);
    void SpeakNextFragment();
    void PauseSpeech();
    void ResumeSpeech();
    void StopSpeech();
    /// Reads a string as a script reading, through the hidden editor.
    void StrSpeak(const QString& s);
    /// Reads the text of tab `i` (1..16; 0 and above 16 mean 16; -1 the hidden editor) as a script
    /// reading; with `wait`, returns only when the reading has ended (events keep running meanwhile).
    void WSpeak(int i, bool wait = false);
    /// Stops a reading of the document and collapses its selection; false when none was under way.
    bool StopDocumentReading();

    QTimer* TimerNextFragment() const { return m_timer; }

signals:
    /// A reading ended: spoken to its end, stopped, or failed.
    void readingFinished();

private:
    void SpVoiceEndStream(int stream);
    void SpVoiceWord(int stream, int position, int length);
    void TimerNextFragmentTimer();
    /// Prepares fragment k (voice, dictionaries, DEBUG text) and sends it; false when the voice refused it
    /// (the message has been shown).
    bool sendFragment(int k);
    /// Starts a selection, clipboard or script reading (MSpeak 1..3), or resumes a paused reading.
    void speakOther(int mSpeak, const QString& text, bool withoutDictionaries);
    void setSpeak(bool on);
    void endReadingControls();
    void contributeStatus(workbench::StatusInput& in);
    bool voiceMissing();
    void syncCheckMarks();

    workbench::MainView& m_form;
    speech::SpeechEngine& m_engine;
    VoiceController& m_voices;
    SpeechPipeline& m_pipeline;
    workbench::SettingsService& m_settings;
    QTimer* m_timer;
    int m_stream = 0;        ///< stream number of the fragment being spoken; 0 when none
    int m_silentStreams = 0; ///< negative numbers given to fragments with nothing to say
    int m_sentOffset = 0;    ///< where SpeechBuffer begins in the text sent (after pitch markup)
    int m_readStart = 0;     ///< document position where a document reading began
    int m_prefixLength = 0;  ///< length of the governing voice marker put in front of a document reading
    bool m_withoutDictionaries = false; ///< the text read is itself a dictionary
    QPointer<QTextEdit> m_editor;       ///< the editor of a document reading
};

} // namespace vocitor::speech
