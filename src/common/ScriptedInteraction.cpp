/*
 * Answers the program's dialogs (messages, questions, text input, open, save, folder, font, colour
 * and program dialogs) from a script instead of a user. Answer lines of the form "key = answer"
 * come from the file named by VOCITOR_ANSWERS or are given as text. Each dialog takes the first
 * unused line whose key equals, case-insensitively, either the dialog's own key or its kind, and
 * marks that line used. Without a line, a question gets a default button and the other dialogs
 * return their cancel result. Every dialog is appended to the log and, with echo on, printed to
 * standard error; unusedAnswers() lists lines that no dialog took.
 */
#include "common/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace vocitor::common {

namespace {

// The fallback order for defaultAnswer when the buttons include neither No, nor the given default,
// nor Cancel.
constexpr Button kButtonOrder[] = {Button::Ok,    Button::Cancel, Button::Yes,   Button::No,
                                   Button::Abort, Button::Retry,  Button::Ignore};

void writeToStandardError(const QString& line)
{
    // Encoded as UTF-8 with a newline and flushed at once, so each line is out before the call
    // returns.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Question:
        return QStringLiteral("question");
    }
    // Reached only for a value outside the four kinds, which gets an empty name.
    return {};
}

QString titleOrDefault(const QString& title)
{
    return title.isEmpty() ? Interaction::programTitle() : title;
}

/// The folder a dialog starts in when it was given a folder or a file name to suggest.
QString startFolder(const QString& suggested)
{
    // An empty suggestion means the current folder. An existing folder is used itself. Anything
    // else, such as a file name or a path that does not exist, gives its containing folder:
    // "docs/a.txt" gives the absolute "docs".
    if (suggested.isEmpty()) return QDir::currentPath();
    const QFileInfo info(suggested);
    if (info.isDir()) return info.absoluteFilePath();
    return info.absolutePath();
}

} // namespace

ScriptedInteraction::ScriptedInteraction() = default;

std::unique_ptr<ScriptedInteraction> ScriptedInteraction::fromEnvironment()
{
    auto interaction = std::make_unique<ScriptedInteraction>();
    const QString path = qEnvironmentVariable("VOCITOR_ANSWERS");
    // Without the variable there are no answers. With an unreadable file the problem is reported,
    // and every dialog gets its default.
    if (!path.isEmpty() && !interaction->loadAnswersFile(path))
        writeToStandardError(
            QStringLiteral("Vocitor: cannot read the answers file \"%1\"; every question gets "
                           "its default answer")
                .arg(path));
    return interaction;
}

bool ScriptedInteraction::loadAnswersFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Clearing means a failed load does not leave answers from an earlier load in place.
        m_answers.clear();
        return false;
    }
    // QString::fromUtf8 drops a leading byte-order mark.
    setAnswers(QString::fromUtf8(file.readAll()));
    return true;
}

void ScriptedInteraction::setAnswers(const QString& text)
{
    m_answers.clear();
    QString content = text;
    // Strips a byte-order mark from text that is passed in directly, not read through
    // loadAnswersFile.
    if (content.startsWith(QChar(0xFEFF))) content.remove(0, 1);
    // Splitting on LF alone is enough, because trimmed() removes the CR of CR LF line ends.
    const QStringList lines = content.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype equals = line.indexOf(u'=');
        // The key is what comes before the first "=", and the answer is everything after it. So
        // "open = a=b.txt" has the answer "a=b.txt".
        const QString key = equals < 0 ? QString() : line.left(equals).trimmed();
        // A line with no "=" or with nothing before it is reported and skipped. The reported
        // number is 1-based and counts blank and comment lines.
        if (key.isEmpty()) {
            writeToStandardError(QStringLiteral("Vocitor: answers line %1 ignored (not \"key = answer\"): %2")
                                     .arg(i + 1)
                                     .arg(line));
            continue;
        }
        m_answers.append({key, line.mid(equals + 1).trimmed(), false});
    }
}

QStringList ScriptedInteraction::unusedAnswers() const
{
    QStringList result;
    for (const AnswerLine& line : m_answers) {
        // Lines are shown as "key = answer" with both sides trimmed, not as they stood in the
        // file.
        if (!line.used) result << line.key + QStringLiteral(" = ") + line.answer;
    }
    return result;
}

std::optional<QString> ScriptedInteraction::takeAnswer(const QString& kind, const QString& key)
{
    // Lines are tried in file order. A generic "question = Yes" placed above "overwrite = No" is
    // taken by whichever question comes first, even the keyed one.
    for (AnswerLine& line : m_answers) {
        if (line.used) continue;
        // An empty key can match only by kind.
        const bool keyMatches = !key.isEmpty() && line.key.compare(key, Qt::CaseInsensitive) == 0;
        bool kindMatches = line.key.compare(kind, Qt::CaseInsensitive) == 0;
        // Lets an answers file spell the colour kind "color".
        if (kind == u"colour" && line.key.compare(u"color", Qt::CaseInsensitive) == 0) kindMatches = true;
        if (keyMatches || kindMatches) {
            // Each line answers at most one dialog, so two dialogs of the same kind need two
            // lines.
            line.used = true;
            return line.answer;
        }
    }
    return std::nullopt;
}

void ScriptedInteraction::record(LogEntry entry)
{
    if (m_echo) {
        // For example: Vocitor question [overwrite] "Save": "Replace the file?" -> No (default).
        QString line = QStringLiteral("Vocitor %1").arg(entry.kind);
        if (!entry.key.isEmpty()) line += QStringLiteral(" [%1]").arg(entry.key);
        line += QStringLiteral(" \"%1\": \"%2\" -> %3%4")
                    .arg(entry.title, entry.text, entry.answer,
                         entry.fromAnswers ? QString() : QStringLiteral(" (default)"));
        writeToStandardError(line);
    }
    // The entry is logged whether or not echo is on.
    m_log.append(std::move(entry));
}

bool ScriptedInteraction::isCancel(const QString& answer)
{
    return answer.compare(u"cancel", Qt::CaseInsensitive) == 0;
}

QString ScriptedInteraction::resolvePath(const QString& path, const QString& startDir)
{
    // Relative answers are taken against the start folder and then cleaned: "../a.txt" from
    // "/data/docs" gives "/data/a.txt".
    if (QDir::isRelativePath(path)) return QDir::cleanPath(QDir(startDir).absoluteFilePath(path));
    return QDir::cleanPath(path);
}

Button ScriptedInteraction::defaultAnswer(Buttons buttons, Button defaultButton)
{
    // No wins over everything, the caller's default included. Otherwise the given default is used
    // when it is offered, then Cancel, then the first offered button in kButtonOrder.
    if (buttons.testFlag(Button::No)) return Button::No;
    if (defaultButton != Button::NoButton && buttons.testFlag(defaultButton)) return defaultButton;
    if (buttons.testFlag(Button::Cancel)) return Button::Cancel;
    for (Button button : kButtonOrder) {
        if (buttons.testFlag(button)) return button;
    }
    // A box without buttons still has to be closed; it shows Ok.
    return Button::Ok;
}

void ScriptedInteraction::message(const QString& key, const QString& text, MessageKind kind,
                                  const QString& title)
{
    // A message has only Ok, so the answer text is ignored. Only whether a line was there is
    // logged.
    const std::optional<QString> answer = takeAnswer(QStringLiteral("message"), key);
    record({QStringLiteral("message"), key, titleOrDefault(title), text,
            kindName(kind) + QStringLiteral(", Ok"), answer.has_value()});
}

Button ScriptedInteraction::question(const QString& key, const QString& text, Buttons buttons,
                                     Button defaultButton, const QString& title, MessageKind)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("question"), key);
    Button pressed = Button::NoButton;
    if (answer) {
        // The answer must name one of the offered buttons. If it does not, the default button is
        // used, the mismatch is logged, and the line still counts as used.
        const Button named = buttonFromName(*answer);
        if (named != Button::NoButton && buttons.testFlag(named)) pressed = named;
    }
    const bool fromAnswers = pressed != Button::NoButton;
    if (!fromAnswers) pressed = defaultAnswer(buttons, defaultButton);
    QString logged = buttonName(pressed);
    if (answer && !fromAnswers) logged += QStringLiteral(" (\"%1\" is not one of its buttons)").arg(*answer);
    record({QStringLiteral("question"), key, titleOrDefault(title), text, logged, fromAnswers});
    return pressed;
}

std::optional<QString> ScriptedInteraction::inputText(const QString& key, const QString& caption,
                                                      const QString& prompt, const QString& value)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("input"), key);
    std::optional<QString> result;
    // Only "cancel" cancels. An empty answer gives an empty string.
    if (answer && !isCancel(*answer)) result = *answer;
    // The initial value, when there is one, is logged in brackets after the prompt.
    record({QStringLiteral("input"), key, caption,
            value.isEmpty() ? prompt : prompt + QStringLiteral(" [") + value + u']',
            result ? *result : QStringLiteral("cancel"), answer.has_value()});
    return result;
}

QStringList ScriptedInteraction::openFileNames(const QString& key, const QString& title, const QString& dir,
                                               const QString& filter, bool multiple, int* filterIndex)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("open"), key);
    QStringList files;
    if (answer && !isCancel(*answer)) {
        const QString start = startFolder(dir);
        // Several files are separated by "|". Blank parts are skipped, and when multiple is false
        // only the first non-blank one is kept.
        for (const QString& part : answer->split(u'|')) {
            const QString trimmed = part.trimmed();
            if (!trimmed.isEmpty()) files << resolvePath(trimmed, start);
            if (!multiple && !files.isEmpty()) break;
        }
    }
    // filterIndex changes only when matchingFilterIndex gives a number above 0 for the first file;
    // otherwise the caller's value stays.
    if (filterIndex && !files.isEmpty()) {
        if (const int index = matchingFilterIndex(filter, files.first()); index > 0) *filterIndex = index;
    }
    record({QStringLiteral("open"), key, title, dir,
            files.isEmpty() ? QStringLiteral("cancel") : files.join(u'|'), answer.has_value()});
    return files;
}

std::optional<QString> ScriptedInteraction::saveFileName(const QString& key, const QString& title,
                                                         const QString& suggested, const QString& filter,
                                                         Encoding* encoding, int* filterIndex)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("save"), key);
    std::optional<QString> result;
    QString logged = QStringLiteral("cancel");
    if (answer && !isCancel(*answer)) {
        QString path = *answer;
        // A trailing "|n" chooses the encoding: "out.txt | 2" gives the path "out.txt" and
        // Encoding(2). A number outside 1..4 is still removed but leaves the encoding alone. Text
        // after the last "|" that is not a number stays part of the path.
        const qsizetype bar = path.lastIndexOf(u'|');
        if (bar >= 0) {
            bool ok = false;
            const int number = path.mid(bar + 1).trimmed().toInt(&ok);
            if (ok) {
                if (encoding && number >= 1 && number <= 4) *encoding = Encoding(number);
                path = path.left(bar).trimmed();
            }
        }
        if (!path.isEmpty()) {
            result = resolvePath(path, startFolder(suggested));
            if (filterIndex) {
                if (const int index = matchingFilterIndex(filter, *result); index > 0) *filterIndex = index;
            }
            logged = *result;
            // Logs the encoding's current number, whether or not the answer changed it.
            if (encoding) logged += QStringLiteral(" (encoding %1)").arg(int(*encoding));
        }
    }
    record({QStringLiteral("save"), key, title, suggested, logged, answer.has_value()});
    return result;
}

std::optional<QString> ScriptedInteraction::folder(const QString& key, const QString& title,
                                                   const QString& dir)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("folder"), key);
    std::optional<QString> result;
    // Unlike inputText, an empty answer counts as cancel here. A relative answer is taken against
    // dir as given, or against the current folder when dir is empty.
    if (answer && !isCancel(*answer) && !answer->isEmpty())
        result = resolvePath(*answer, dir.isEmpty() ? QDir::currentPath() : dir);
    record({QStringLiteral("folder"), key, title, dir, result ? *result : QStringLiteral("cancel"),
            answer.has_value()});
    return result;
}

std::optional<QFont> ScriptedInteraction::font(const QString& key, const QFont& initial)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("font"), key);
    std::optional<QFont> result;
    if (answer && !isCancel(*answer)) {
        QFont chosen = initial;
        // Starts from the initial font, so a description that QFont::fromString rejects leaves the
        // result empty and is logged as not a font.
        if (chosen.fromString(*answer)) result = chosen;
    }
    QString logged = result ? result->toString() : QStringLiteral("cancel");
    if (answer && !result && !isCancel(*answer))
        logged += QStringLiteral(" (\"%1\" is not a font description)").arg(*answer);
    record({QStringLiteral("font"), key, QString(), initial.toString(), logged, answer.has_value()});
    return result;
}

std::optional<QColor> ScriptedInteraction::colour(const QString& key, const QColor& initial)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("colour"), key);
    std::optional<QColor> result;
    if (answer && !isCancel(*answer)) {
        // QColor accepts forms such as "#ff0000" or "red". Anything it marks invalid is treated as
        // cancel, with a note in the log.
        const QColor chosen(*answer);
        if (chosen.isValid()) result = chosen;
    }
    QString logged = result ? result->name() : QStringLiteral("cancel");
    if (answer && !result && !isCancel(*answer))
        logged += QStringLiteral(" (\"%1\" is not a colour)").arg(*answer);
    record({QStringLiteral("colour"), key, QString(), initial.name(), logged, answer.has_value()});
    return result;
}

std::optional<QString> ScriptedInteraction::programDialog(const QString& windowName)
{
    const std::optional<QString> answer = takeAnswer(QStringLiteral("dialog"), windowName);
    // The result always holds a string: the answer, or an empty string for cancel or no answer.
    const QString result = answer && !isCancel(*answer) ? *answer : QString();
    record({QStringLiteral("dialog"), windowName, windowName, QString(),
            result.isEmpty() ? QStringLiteral("cancel") : result, answer.has_value()});
    return result;
}

} // namespace vocitor::common
