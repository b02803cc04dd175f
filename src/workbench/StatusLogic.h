#pragma once
// The texts of the five status-bar panels and of the application title, computed from the
// state of the active editor and of reading or recording.

#include <QString>
#include <optional>

namespace vocitor::workbench {

struct StatusInput
{
    qsizetype textLength = 0;            ///< L: paragraphs counted with one separator each
    qsizetype caretEnd = 0;              ///< P: selection start + selection length
    int line = 1;                        ///< caret line, from 1
    int column = 1;                      ///< caret column, from 1
    std::optional<char32_t> charAtCaret; ///< nothing at the end of the text
    // Reading and recording.
    bool speaking = false;      ///< Speak
    bool paused = false;        ///< Pause
    int modeIO = 0;             ///< 1 while recording
    int mSpeak = 0;             ///< 0 document, 1 selection, 2 clipboard, 3 script
    qsizetype readPosition = 0; ///< position within the selection or clipboard text (mSpeak 1, 2)
    qsizetype readLength = 0;
    bool splitParts = false; ///< recording in parts with a known number of parts
    int currentPart = 0;
    int partCount = 0;
    // Panel 3 sources, the first that applies wins.
    QString recordingOutput;     ///< output file while recording (extension already applied)
    QString recordingResult;     ///< how the last recording ended, until the next command
    QString pictureInfo;         ///< "(n/m) caption" when the picture toolbar is visible
    QString multilingualCaption; ///< when multilingual markup is on
    QString comparisonInfo;      ///< "DIFF. ..." while a comparison runs
    QString hint;                ///< panel 4
};

struct StatusTexts
{
    QString panel0;
    std::optional<QString> panel1; ///< nothing: leave the panel as it was
    QString panel2;
    QString panel3;
    QString panel4;
    QString appTitle;
    std::optional<int> taskbarPercent; ///< nothing: leave the taskbar progress alone
};

/// The percentage of the caret in the text: 0 for an empty text, 100 at or past the end.
int caretPercent(qsizetype caretEnd, qsizetype textLength);

StatusTexts computeStatus(const StatusInput& in);

} // namespace vocitor::workbench
