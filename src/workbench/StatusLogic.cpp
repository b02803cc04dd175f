/*
 * Turns a snapshot of editor and reading state into the status panels, title and taskbar progress.
 * computeStatus is a pure function built on caretPercent and two local formatters, and its
 * captions come from the message catalogue.
 */
#include "workbench/StatusLogic.h"

#include "common/CharClasses.h"
#include "i18n/Messages.h"

namespace vocitor::workbench {

using i18n::msg;

int caretPercent(qsizetype caretEnd, qsizetype textLength)
{
    if (textLength <= 0) return 0;
    // Multiplying before dividing keeps precision, and the integer division truncates: caret 1 of
    // 3 gives 33.
    if (caretEnd < textLength) return int(100 * caretEnd / textLength);
    return 100;
}

namespace {

QString characterPanel(char32_t c)
{
    // For example U+00E9 gives "233 (E9)", with " *" added for a punctuation character.
    QString text = QString::number(uint(c)) + QStringLiteral(" (") + QString::number(uint(c), 16).toUpper() +
                   QLatin1Char(')');
    if (common::isPunctuation(c)) text += QStringLiteral(" *");
    return text;
}

QString percentText(const QString& word, int percent)
{
    return word + QLatin1Char('=') + QString::number(percent) + QLatin1Char('%');
}

} // namespace

StatusTexts computeStatus(const StatusInput& in)
{
    StatusTexts out;
    out.panel0 = QString::number(in.line) + QStringLiteral(": ") + QString::number(in.column);
    if (in.charAtCaret) out.panel1 = characterPanel(*in.charAtCaret);

    const int r = caretPercent(in.caretEnd, in.textLength);
    if (in.speaking) {
        const QString word = in.modeIO == 1 ? msg(u"Msg_Audio") : msg(u"Msg_Aloud");
        // An empty value, not nullopt, so the character panel is cleared while speaking.
        out.panel1 = QString();
        int percent = r;
        if (in.mSpeak == 1 || in.mSpeak == 2) {
            // Reading a selection or the clipboard uses the position in that text, capped at 100:
            // position 50 of 200 gives 25; a zero length gives 0.
            percent =
                in.readLength <= 0 ? 0 : int(qMin<qsizetype>(100, in.readPosition * 100 / in.readLength));
            out.panel2 = percentText(msg(u"Msg_Aloud"), percent);
        } else if (in.mSpeak == 3) {
            out.panel2 = word;
        } else if (in.splitParts && in.partCount > 0) {
            // currentPart counts from 0, so the second of four parts gives (1 + 1) * 100 / 4 = 50.
            percent = (in.currentPart + 1) * 100 / in.partCount;
            out.panel2 = percentText(msg(u"Msg_Audio"), percent);
        } else {
            out.panel2 = percentText(word, r);
        }
        out.appTitle = out.panel2;
        if (in.mSpeak != 3) out.taskbarPercent = percent;
    } else if (in.modeIO == 1) {
        out.panel2 = percentText(msg(u"Msg_Audio"), r);
        out.appTitle = out.panel2;
    } else if (in.paused) {
        out.panel2 = msg(u"Msg_Pause");
        out.appTitle = out.panel2;
    } else {
        // When idle, for example caret end 120 of 480 gives "120=25%".
        out.panel2 = QString::number(in.caretEnd) + QLatin1Char('=') + QString::number(r) + QLatin1Char('%');
        out.appTitle = QStringLiteral("Vocitor");
    }

    // The recording's output name is shown only while recording; otherwise the first non-empty
    // later source fills panel 3.
    if (in.modeIO == 1 && !in.recordingOutput.isEmpty())
        out.panel3 = in.recordingOutput;
    else if (!in.recordingResult.isEmpty())
        out.panel3 = in.recordingResult;
    else if (!in.pictureInfo.isEmpty())
        out.panel3 = in.pictureInfo;
    else if (!in.multilingualCaption.isEmpty())
        out.panel3 = in.multilingualCaption;
    else if (!in.comparisonInfo.isEmpty())
        out.panel3 = in.comparisonInfo;
    out.panel4 = in.hint;
    return out;
}

} // namespace vocitor::workbench
