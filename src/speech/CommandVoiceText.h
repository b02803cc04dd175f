#pragma once
// The text a command voice is given, and where its words are. A command voice reads plain text, so SAPI-style
// markup is taken out (tags dropped, entities decoded, the text of PRON and phoneme tags spoken as written,
// a silence tag becomes a blank); every character left remembers the stretch of the caller's text it stands
// for. Such programs report no word positions, so a word's time is estimated: its start's share of the
// spoken text is its share of the audio.

#include "speech/SsmlText.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace vocitor::speech {

class CommandVoiceText
{
public:
    struct Word
    {
        int begin = 0; ///< in text()
        int end = 0;
        SourceSpan source; ///< in the caller's text
    };

    /// `isXml` false: the whole text is plain text, tags included.
    static CommandVoiceText fromText(QStringView text, bool isXml);

    /// What goes to the program's standard input (as UTF-8).
    const QString& text() const { return m_text; }
    /// The caller's stretch for each UTF-16 unit of text().
    SourceSpan sourceAt(int index) const { return m_sources.at(std::size_t(index)); }
    /// Runs of letters, digits and combining marks, with an apostrophe or hyphen inside a word kept in it.
    const std::vector<Word>& words() const { return m_words; }
    /// Only blanks are left: there is nothing to speak.
    bool isBlank() const { return m_spokenEnd <= m_spokenBegin; }

    /// The frame at which each word starts in audio of `totalFrames` frames: the word's offset from the first
    /// non-blank character over the length up to the last one.
    std::vector<qint64> wordFrames(qint64 totalFrames) const;

private:
    void append(QChar c, int begin, int end);
    void findWords();

    QString m_text;
    std::vector<SourceSpan> m_sources;
    std::vector<Word> m_words;
    int m_spokenBegin = 0;
    int m_spokenEnd = 0;
};

} // namespace vocitor::speech
