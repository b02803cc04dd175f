#pragma once
// ScriptedInteraction: the Interaction of runs with no one at the screen. Nothing is shown; every message and
// question is written to standard error with its key, text and the answer given, and kept in log() for tests.
//
// Answers file
// ------------
// The environment variable VOCITOR_ANSWERS names a UTF-8 text file (a byte-order mark is allowed):
//
//     # answers for the batch test
//     Msg_SaveQuery = No
//     question      = Yes
//     open          = /data/book.txt|/data/notes.txt
//     save          = out/book.txt|4
//     input         = Иванов
//     font          = DejaVu Sans,14,-1,5,700,0,0,0,0,0,0,0,0,0,0,1
//     colour        = #ff8000
//     folder        = cancel
//
// - One answer a line: `<key> = <answer>`. Lines whose first visible character is "#" and blank lines are
//   ignored; "#" elsewhere is part of the answer (colours). Key and answer are trimmed. A line without "=" or
//   with an empty key is reported on standard error and ignored.
// - The key is the key of one question (a Msg_ key such as Msg_SaveQuery) or a dialog kind answering any
//   question of that kind: message, question, input, open, save, folder, font, colour. Keys and kinds are
//   compared without regard to case.
// - Each question takes the first unused line, in file order, whose key is its own key or its kind; that line
//   is used up. Messages use up matching lines too (their answer does not matter).
// - A dialog of the program's own is answered by a line keyed by its window name (or by the kind "dialog"):
//   `PrefsBox = eNB=300; chkbTags=1; OKButton` (see ui/ModalDialog.h). Unanswered, it closes with Esc.
// - Answers: for a question, a button name (Ok, Cancel, Yes, No, Abort, Retry, Ignore; any case) among the
//   buttons it offers; for input, the text; for open, a path or several separated by "|" (only the first when
//   the dialog takes one file); for save, a path optionally followed by "|" and an encoding number (1 ANSI,
//   2 Unicode, 3 Unicode Big Endian, 4 UTF-8); for folder, a path; for font, a font description as written by
//   QFont::toString; for colour, #rrggbb or a colour name. A relative path is taken relative to the folder
//   the dialog starts in. "cancel" (any case) cancels any dialog; a question then gets Cancel when it offers
//   it.
// - A question the file does not answer, or answers with something unusable, gets the answer that changes no
//   user file: No when the question offers No (so "save changes?" is answered No), else its default button,
//   else Cancel, else the first button it offers. Every dialog is cancelled.
// - For save and open the filter index becomes that of the first filter entry matching the chosen name, so
//   the caller does not add an extension the script did not ask for.

#include "common/Interaction.h"

#include <QList>

namespace vocitor::common {

class ScriptedInteraction : public Interaction
{
public:
    /// One message or question as it was put and answered.
    struct LogEntry
    {
        QString kind; ///< message, question, input, open, save, folder, font, colour or dialog
        QString key;
        QString title;
        QString text; ///< the message or question text, or the dialog's prompt or title
        QString answer;
        bool fromAnswers = false; ///< answered by a line of the answers file rather than by the default
    };

    /// No answers: every question gets its default.
    ScriptedInteraction();

    /// Reads the file named by VOCITOR_ANSWERS when it is set.
    static std::unique_ptr<ScriptedInteraction> fromEnvironment();

    /// Replaces the answers by those of the file; false (and no answers) when it cannot be read.
    bool loadAnswersFile(const QString& path);
    /// Replaces the answers by those of a text in the answers file format.
    void setAnswers(const QString& text);
    /// Answer lines not used up yet, as "key = answer".
    QStringList unusedAnswers() const;

    const QList<LogEntry>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    /// On by default; tests that expect noise may turn it off.
    void setEchoToStandardError(bool echo) { m_echo = echo; }

    void message(const QString& key, const QString& text, MessageKind kind = MessageKind::Information,
                 const QString& title = {}) override;
    Button question(const QString& key, const QString& text, Buttons buttons, Button defaultButton,
                    const QString& title = {}, MessageKind kind = MessageKind::Question) override;
    std::optional<QString> inputText(const QString& key, const QString& caption, const QString& prompt,
                                     const QString& value) override;
    QStringList openFileNames(const QString& key, const QString& title, const QString& dir,
                              const QString& filter, bool multiple, int* filterIndex = nullptr) override;
    std::optional<QString> saveFileName(const QString& key, const QString& title, const QString& suggested,
                                        const QString& filter, Encoding* encoding = nullptr,
                                        int* filterIndex = nullptr) override;
    std::optional<QString> folder(const QString& key, const QString& title, const QString& dir) override;
    std::optional<QFont> font(const QString& key, const QFont& initial) override;
    std::optional<QColor> colour(const QString& key, const QColor& initial) override;
    std::optional<QString> programDialog(const QString& windowName) override;

    /// The answer a question gets when the answers file does not answer it.
    static Button defaultAnswer(Buttons buttons, Button defaultButton);

private:
    struct AnswerLine
    {
        QString key;
        QString answer;
        bool used = false;
    };

    /// Uses up the first unused line for this key or kind.
    std::optional<QString> takeAnswer(const QString& kind, const QString& key);
    void record(LogEntry entry);
    static bool isCancel(const QString& answer);
    static QString resolvePath(const QString& path, const QString& startDir);

    QList<AnswerLine> m_answers;
    QList<LogEntry> m_log;
    bool m_echo = true;
};

} // namespace vocitor::common
