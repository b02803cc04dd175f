/*
 * Opens files into the form's numbered tab editors and saves the active tab, remembering for each
 * tab its encoding and whether it had a byte-order mark, so that a save writes the text back as it
 * was read. The constructor installs openInto and saveActive as the form's YOpen and ASaveExecute
 * hooks, and the form and other controllers call them through those members. Both arrays are
 * indexed by tab number, which openInto gets as index + 1.
 */
#include "app/DocumentBasics.h"

#include "app/TForm1.h"
#include "common/Interaction.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextEdit>

namespace vocitor::app {

using common::Encoding;

DocumentBasics::DocumentBasics(TForm1& form) : QObject(&form), m_form(form)
{
    // A tab that was never read from a file is saved as UTF-16 LE with a mark. For an unnamed
    // document, saveActive replaces this with the encoding chosen in the save dialog.
    m_encodings.fill(Encoding::Utf16LE);
    m_marks.fill(true);
    m_form.YOpen = [this](int index, const QString& path) { return openInto(index, path); };
    m_form.ASaveExecute = [this] { return saveActive(); };
}

bool DocumentBasics::openInto(int index, const QString& path)
{
    // Callers pass a 0-based index, but the editors, the arrays and Modi use tab numbers one
    // higher, so index 0 is tab 1.
    const int n = index + 1;
    QTextEdit* edit = m_form.editor(n);
    if (!edit)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        common::Interaction::instance().message(QStringLiteral("Msg_NoFile"),
                                                i18n::formatMsg(i18n::msg(u"Msg_NoFile"), {path}),
                                                common::MessageKind::Warning);
        return false;
    }
    const common::DecodedText decoded = common::TextCodec::decodeOwnFile(file.readAll());
    m_encodings[n] = decoded.encoding;
    m_marks[n] = decoded.hadMark;
    // The editor stays plain text, so formatting pasted later cannot enter a document that is only
    // ever saved as plain text.
    edit->setAcceptRichText(false);
    edit->setPlainText(decoded.text);
    // Both the editor's modified flag and Modi are cleared, so a file that was just opened does
    // not count as changed.
    edit->document()->setModified(false);
    m_form.Modi[n] = false;
    return true;
}

bool DocumentBasics::writeTab(int number, const QString& path)
{
    QTextEdit* edit = m_form.editor(number);
    QString text = edit->document()->toRawText();
    // The raw text keeps Qt's paragraph and line separators. Both become CR LF, so the file gets
    // those line ends whatever the editor holds.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(common::TextCodec::encode(text, m_encodings[number], m_marks[number])) < 0 || !file.commit()) {
        common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                                i18n::msg(u"Msg_CannotCreate") + QStringLiteral(" \"") + path
                                                    + QStringLiteral("\": ") + file.errorString(),
                                                common::MessageKind::Error);
        return false;
    }
    return true;
}

bool DocumentBasics::saveActive()
{
    const int n = m_form.activeNumber();
    QString path = m_form.FNames[n];
    // An unnamed document asks for a name, and the dialog may change the encoding. A cancel or an
    // empty name returns false and writes nothing.
    if (path.isEmpty()) {
        Encoding encoding = defaultEncoding;
        const auto chosen = common::Interaction::instance().saveFileName(
            QStringLiteral("save"), QString(), m_form.StartDir, i18n::msg(u"Msg_SDFilter"), &encoding);
        if (!chosen || chosen->isEmpty())
            return false;
        path = *chosen;
        m_encodings[n] = encoding;
        m_marks[n] = true;
    }
    if (!writeTab(n, path))
        return false;
    // The name, the title and the clean state are recorded only after a successful write. APTitle
    // takes the 0-based index, hence n - 1.
    m_form.FNames[n] = path;
    m_form.sFileName = path;
    m_form.Modi[n] = false;
    m_form.editor(n)->document()->setModified(false);
    m_form.APTitle(path, n - 1);
    m_form.StatusExecute();
    return true;
}

} // namespace vocitor::app
