/*
 * Implements the workbench's document service: opening files into tabs or into the hidden editor,
 * saving tabs as .vok, RTF or plain text, choosing the default encoding, and printing the active
 * editor. The constructor binds the file commands, each behind a LongOperation guard. Opening goes
 * through openInto to DocumentOpener; saving goes through saveTab or saveTabAs to writeTab or
 * writePlainText, then DocumentSaver, then markSaved. Tabs are addressed two ways: a 0-based index
 * for the tab widget and GalleryList, and a number (index + 1) for the workspace arrays and
 * m_textFiles. m_textFiles records which tabs hold plain text; openInto and writePlainText fill
 * it, and RTF writes or non-plain opens drop the entry.
 */
#include "documents/ui/DocumentCommands.h"

#include "common/Interaction.h"
#include "common/Prefs.h"
#include "common/RawEditorText.h"
#include "common/TextUtil.h"
#include "documents/ConverterList.h"
#include "documents/DocumentNames.h"
#include "documents/DocumentOpener.h"
#include "documents/DocumentSaver.h"
#include "documents/PlainText.h"
#include "documents/formats/vok/VokContent.h"
#include "documents/ui/PrintSetup.h"
#include "documents/ui/TabEditor.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "workbench/LongOperation.h"
#include "workbench/MainView.h"
#include "workbench/TabLogic.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

using vocitor::workbench::TabCount;
using vocitor::workbench::tabLabel;

namespace vocitor::documents {

using common::Encoding;
using common::Interaction;
using i18n::msg;

namespace {

// Cap on the number of files taken from one open dialog; any further selected files are dropped
// before tabs are chosen.
constexpr int MaxOpenedFiles = 16;

// Names encodings 1..4 for the encoding menu's caption; any other number gives an empty string.
QString encodingName(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("ANSI");
    case 2:
        return QStringLiteral("Unicode");
    case 3:
        return QStringLiteral("Unicode Big Endian");
    case 4:
        return QStringLiteral("UTF-8");
    default:
        return {};
    }
}

} // namespace

// Registers itself as the workbench's document service first, so that other code reaches it as
// soon as it exists.
DocumentCommands::DocumentCommands(workbench::MainView& form, common::Prefs& prefs)
    : QObject(form.widget()), m_form(form), m_prefs(prefs), m_openFilter(DocumentNames::openFilter()),
      m_printSetup(std::make_unique<PrintDialogSetup>())
{
    m_form.workbench().documents = this;

    // Wraps each file command so that it runs only when the "documents" long operation is not
    // refused; a refused command does nothing.
    auto bind = [this](const char* id, auto handler) {
        m_form.workbench().commands.setHandler(QString::fromLatin1(id), [this, handler] {
            // One file command at a time: converters keep the window alive while they work.
            const workbench::LongOperation operation(m_form.runState(), QStringLiteral("documents"));
            if (!operation.refused()) handler();
        });
    };
    bind("AOpen", [this] { AOpenExecute(); });
    bind("ASave", [this] { ASaveExecute(); });
    bind("ASaveAs", [this] { ASaveAsExecute(); });
    bind("ASaveAll", [this] { ASaveAllExecute(); });
    bind("APrint", [this] { APrintExecute(); });
    // The encoding items are bound without the LongOperation guard, so they still work while a
    // file command runs. Item n of this array maps to encoding number n, so the index is number -
    // 1.
    const char* encodings[] = {"EncANSI", "EncUnicode", "EncUnicodeBE", "EncUTF8"};
    for (int number = 1; number <= 4; ++number)
        m_form.workbench().commands.setHandler(QString::fromLatin1(encodings[number - 1]),
                                               [this, number] { setDefaultEncoding(number); });
}

DocumentCommands::~DocumentCommands()
{
    // Clears the service slot only if it still points here, so another service registered later is
    // left in place.
    if (m_form.workbench().documents == this) m_form.workbench().documents = nullptr;
}

bool DocumentCommands::openIntoTab(int index, const QString& path)
{
    const int number = index + 1;
    // A cancelled question, or a failed save, leaves the tab untouched and nothing is loaded.
    if (!mayReplace(number)) return false;
    const OpenResult result = openInto(index, path, m_form.workbench().prefs.PicImport);
    // A file that could not be read leaves the tab, and its unsaved mark, as they were.
    QTextEdit* edit = m_form.editor(number);
    // A missing file counts like an opened one here: the tab is left empty and unmodified. Only a
    // real open reports success, though.
    if (edit && (result.opened() || result.status == OpenResult::Status::Missing)) {
        edit->document()->setModified(false);
        m_form.workspace().Modi[number] = false;
    }
    return result.opened();
}

// ---------------------------------------------------------------------------------------------------------------
// Opening

OpenResult DocumentCommands::openInto(int index, const QString& name, bool importPictures)
{
    // A negative index targets the hidden editor. An empty name or a missing editor returns a
    // default result before any state is touched.
    QTextEdit* edit = index < 0 ? m_form.BufferEdit() : m_form.editor(index + 1);
    if (!edit || name.isEmpty()) return {};
    m_form.setRichEdit(edit);
    const bool tab = index >= 0;
    // Basta is the stop flag handed to the opener through options.stop; it is reset so that an
    // earlier stop request does not abort this load.
    m_form.runState().Basta = false;
    auto* tabEditor = qobject_cast<documents::TabEditor*>(edit);
    if (tabEditor) tabEditor->prepareForLoading();
    // Loading clears the document and inserts the new text at 0, which would carry the editor's caret (or
    // the other end of its selection) to the end of the text: taking it back to the start afterwards makes
    // the editor repaint the old caret or selection, which lays out the whole document before anything is
    // shown. So while loading, the editor's caret is parked in a document of its own; a document that is
    // not replaced gets its caret back where it was.
    QTextDocument parking;
    // The destructor covers a load that throws: it puts the original caret back if the editor is
    // still parked. Because it is declared after `parking`, it is destroyed first, while the
    // parking document still exists.
    struct Parked
    {
        QTextEdit* edit;
        QTextCursor back; ///< where the caret goes when loading leaves the document as it was
        ~Parked()
        {
            if (edit->textCursor().document() != edit->document()) edit->setTextCursor(back);
        }
    } parked{edit, edit->textCursor()};
    edit->setTextCursor(QTextCursor(&parking));
    documents::OpenOptions options;
    options.startDir = m_form.StartDir();
    options.heuristic = m_prefs.Evrika;
    // Pictures are imported only into tabs, never into the hidden editor.
    options.importPictures = importPictures && tab;
    options.stop = &m_form.runState().Basta;
    // Only a positive preference overrides the opener's default import limit; zero or a negative
    // value keeps the default.
    if (m_prefs.MaxImportChars > 0) options.maxImportChars = m_prefs.MaxImportChars;
    const OpenResult result = documents::DocumentOpener(options).open(name, *edit->document());
    if (tabEditor) tabEditor->chooseLineBreaking();
    // A failed read leaves the tab's text-file entry as it was. A successful non-plain open, or a
    // missing file, removes it, so the tab is no longer saved back as plain text.
    if (tab && (result.opened() || result.status == OpenResult::Status::Missing)) {
        if (result.opened() && result.plainText)
            m_textFiles.insert(index + 1, {result.path, *result.plainText});
        else
            m_textFiles.remove(index + 1);
    }
    if (result.status == OpenResult::Status::Opened || result.status == OpenResult::Status::Missing) {
        edit->setAcceptRichText(result.rich);
        // Bookmarks are replaced only when the document brings some. Otherwise the old ones stay
        // here, and AOpenExecute clears them itself.
        if (tab && result.bookmarks) m_form.workspace().BookMarks[index + 1] = *result.bookmarks;
        // The tab's pictures belong to the document it held, whether or not this one brings its own.
        if (tab) m_form.workspace().GalleryList.removeTab(index);
        if (tab && importPictures) {
            for (const documents::ImportedPicture& picture : result.pictures)
                m_form.workspace().GalleryList.add(index, int(picture.position),
                                                   documents::VokContent::safePictureName(picture.name),
                                                   picture.bytes);
        }
        // A document opens at its first page, with nothing selected.
        parked.back = QTextCursor(edit->document());
    }
    // After this the editor's cursor belongs to its own document again, so Parked's destructor
    // does nothing.
    edit->setTextCursor(parked.back);
    m_form.StatusExecute();
    return result;
}

bool DocumentCommands::YOpen(int index, const QString& name, bool importPictures)
{
    // Reports only whether the file was opened. The tab name, caption and modified mark stay as
    // they were.
    return openInto(index, name, importPictures).opened();
}

bool DocumentCommands::mayReplace(int number)
{
    QTextEdit* edit = m_form.editor(number);
    // No question is asked when there is no editor, when the NoModiSave preference is on, or when
    // neither the workspace mark nor the document reports a change.
    if (!edit || m_form.workbench().prefs.NoModiSave ||
        !(m_form.workspace().Modi[number] || edit->document()->isModified()))
        return true;
    // An untitled tab holding only blank text is replaced without asking.
    if (m_form.workspace().FNames[number].isEmpty() &&
        common::isBlankText(common::rawEditorText(*edit->document())))
        return true;
    const QString text = msg(u"Msg_SaveQuery") + u' ' + tabLabel(number) + QStringLiteral(" ?");
    const common::Button answer = Interaction::instance().question(
        QStringLiteral("Msg_SaveQuery"), text,
        common::Button::Yes | common::Button::No | common::Button::Cancel, common::Button::Yes);
    // Yes saves through saveTab, which may open the save dialog for an untitled tab; a cancelled
    // dialog or a failed write refuses the replacement. No allows the replacement; Cancel refuses
    // it.
    if (answer == common::Button::Yes) return saveTab(number);
    return answer == common::Button::No;
}

QList<int> DocumentCommands::openTargets(int active, int count, const std::function<bool(int)>& usable)
{
    QList<int> targets;
    int index = active;
    // At most 2 * TabCount steps. The walk stops early when it comes back to a tab it already
    // took, so each tab is taken at most once even when there are fewer usable tabs than files.
    for (int step = 0; step < 2 * TabCount && targets.size() < count; ++step) {
        if (targets.contains(index)) break;
        if (usable(index)) targets << index;
        // The index after TabCount - 1 is 1, so index 0 is only ever the starting tab. Example:
        // from active TabCount - 2 with three usable files, the targets are TabCount - 2, TabCount
        // - 1 and 1.
        index = index + 1 > TabCount - 1 ? index + 1 - (TabCount - 1) : index + 1;
    }
    return targets;
}

void DocumentCommands::AOpenExecute()
{
    int filterIndex = m_prefs.LastOpenedType;
    QString folder = m_openFolder.isEmpty() ? m_form.StartDir() : m_openFolder;
    // The active tab's own file folder takes precedence over the remembered folder and the program
    // folder.
    if (!m_form.workspace().sFileName.isEmpty())
        folder = QFileInfo(m_form.workspace().sFileName).absolutePath();
    QStringList files = Interaction::instance().openFileNames(QStringLiteral("open"), msg(u"Msg_ODTitle"),
                                                              folder, m_openFilter, true, &filterIndex);
    if (files.isEmpty()) return;
    files = files.mid(0, MaxOpenedFiles);
    QTabWidget* tabs = m_form.pageControl();
    // Only visible tabs receive files. When there are fewer targets than files, the loop runs over
    // the targets, so the surplus files are not opened.
    const QList<int> targets = openTargets(tabs->currentIndex(), int(files.size()),
                                           [tabs](int index) { return tabs->isTabVisible(index); });
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const int index = targets[i];
        const int number = index + 1;
        // A cancelled question stops the files still to come, so no tab is overwritten unasked.
        if (!mayReplace(number)) break;
        const OpenResult result = openInto(index, files[i], m_form.workbench().prefs.PicImport);
        // A file that could not be read leaves its tab's name, caption and marks unchanged and
        // moves on to the next file.
        if (result.status == OpenResult::Status::BadEncoding ||
            result.status == OpenResult::Status::Cancelled || result.status == OpenResult::Status::Unreadable)
            continue;
        // openInto keeps a tab's old bookmarks when the document brings none; a freshly opened
        // file must not inherit them.
        if (!result.bookmarks) m_form.workspace().BookMarks[number].clear();
        m_form.workspace().CharPos[number] = 0;
        // A missing file leaves the tab untitled.
        m_form.workspace().FNames[number] = result.opened() ? result.path : QString();
        m_form.editor(number)->document()->setModified(false);
        m_form.workspace().Modi[number] = false;
        m_form.APTitle(m_form.workspace().FNames[number], index);
        if (result.opened()) emit m_form.workspace().fileUsed(result.path);
    }
    // Remembers the folder of the last selected file, whether or not it was opened, together with
    // the filter the user ended on.
    m_openFolder = QFileInfo(files.last()).absolutePath();
    m_prefs.LastOpenedType = filterIndex;
    // The active tab stays where it was; its editor becomes the current one again, ready for typing.
    m_form.PageControl1Change();
    if (m_form.isShown()) m_form.RichEdit()->setFocus();
}

void DocumentCommands::ODFilter()
{
    // The extension always starts from the base filter, so calling this again does not add the
    // converters a second time.
    m_openFilter = documents::ConverterList::load(m_form.StartDir() + QStringLiteral("profiles/aliens.lst"))
                       .extendFilter(DocumentNames::openFilter(), m_form.StartDir());
}

QString DocumentCommands::openFolder() const
{
    return m_openFolder.isEmpty() ? m_form.StartDir() : m_openFolder;
}

QString DocumentCommands::_OpenAs(bool multiSelect, const QString& title, const QString& folder,
                                  const QString& filter, int filterIndex)
{
    // A filter index of 1 or more is used as given; otherwise the last used index applies. The
    // index the user picks is not written back to the preferences.
    int index = filterIndex > 0 ? filterIndex : m_prefs.LastOpenedType;
    const QStringList files = Interaction::instance().openFileNames(
        QStringLiteral("open"), title.isEmpty() ? msg(u"Msg_ODTitle") : title,
        folder.isEmpty() ? openFolder() : folder, filter.isEmpty() ? m_openFilter : filter, multiSelect,
        &index);
    // A cancelled dialog yields an empty list, so both forms return an empty string.
    return multiSelect ? files.join(u'|') : files.value(0);
}

void DocumentCommands::setDefaultEncoding(int number)
{
    m_prefs.DefaultEncodingNumber = number;
    // Refreshes the menu right away so that the checked item and the caption follow the new
    // number.
    DefaultEnc();
}

void DocumentCommands::DefaultEnc()
{
    const int number = m_prefs.DefaultEncodingNumber;
    // An out-of-range number leaves the menu's checks and caption as they were.
    if (number < 1 || number > 4) return;
    const char* ids[] = {"EncANSI", "EncUnicode", "EncUnicodeBE", "EncUTF8"};
    for (int n = 1; n <= 4; ++n)
        m_form.workbench().commands.setChecked(QString::fromLatin1(ids[n - 1]), n == number);
    if (QMenu* menu = m_form.menu(QStringLiteral("NFileEncoding")))
        menu->setTitle(msg(u"Msg_Encoding") + u' ' + encodingName(number));
}

Encoding DocumentCommands::GetDefaultEnc() const
{
    const int number = m_prefs.DefaultEncodingNumber;
    // Converts the stored number straight to the enum; anything outside 1..4 falls back to ANSI.
    return number >= 1 && number <= 4 ? Encoding(number) : Encoding::Ansi;
}

// ---------------------------------------------------------------------------------------------------------------
// Saving

void DocumentCommands::reportWriteFailure(const QString& path, const QString& error)
{
    // Shows the prefix, the path in quotes, then the system's reason on its own line.
    Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                    msg(u"Msg_CannotCreate") + QStringLiteral(" \"") + path +
                                        QStringLiteral("\"\n") + error,
                                    common::MessageKind::Error);
}

bool DocumentCommands::SaveVOK(QTextEdit* editor, int number, const QString& path, bool pictures)
{
    if (!editor) return false;
    // The editor is switched to accept rich text before a .vok is written.
    editor->setAcceptRichText(true);
    // Numbers outside 1..TabCount (0 for the hidden editor) get empty bookmarks and no pictures.
    const bool tab = number >= 1 && number <= TabCount;
    QList<documents::VokContent::Picture> attached;
    // The pictures are looked up by 0-based index, hence number - 1.
    if (tab && pictures)
        for (const workbench::GalleryPicture& p : m_form.workspace().GalleryList.picturesOf(number - 1))
            attached << documents::VokContent::Picture{p.pos, p.name, p.data};
    QString error;
    if (DocumentSaver::saveVok(*editor->document(), path,
                               tab ? m_form.workspace().BookMarks[number] : QString(), attached, &error))
        return true;
    reportWriteFailure(path, error);
    return false;
}

bool DocumentCommands::writeTab(int number, const QString& path, Encoding encoding)
{
    QTextEdit* edit = m_form.editor(number);
    QString error;
    bool written = false;
    // The form is chosen from the target path, not from the tab's current name. The .vok and
    // plain-text branches report their own failures and return at once.
    switch (DocumentSaver::formFor(path)) {
    case documents::SaveForm::Vok:
        return SaveVOK(edit, number, path, true);
    case documents::SaveForm::Rtf:
        edit->setAcceptRichText(true);
        written = DocumentSaver::saveRtf(*edit->document(), path, &error);
        break;
    case documents::SaveForm::PlainText:
        // Plain text is written in the given encoding, with the mark flag set to true.
        return writePlainText(number, path, {encoding, true});
    }
    if (written)
        m_textFiles.remove(number);
    else
        reportWriteFailure(path, error);
    return written;
}

std::optional<Encoding> DocumentCommands::encodingForWriting(const QString& path, QStringView text,
                                                             Encoding wanted)
{
    // Only ANSI can lose characters, so any other encoding is returned unchanged without asking.
    if (wanted != Encoding::Ansi) return wanted;
    const qsizetype missing = common::TextCodec::firstMissingInAnsi(text);
    if (missing < 0) return wanted;
    // A character stored as a surrogate pair is shown whole. If the first missing unit is a high
    // surrogate with a unit after it, two UTF-16 units are quoted; otherwise one.
    const qsizetype length = text[missing].isHighSurrogate() && missing + 1 < text.size() ? 2 : 1;
    const QString question = i18n::formatMsg(
        msg(u"Msg_AnsiLoss"), {QFileInfo(path).fileName(), text.sliced(missing, length).toString()});
    switch (
        Interaction::instance().question(QStringLiteral("Msg_AnsiLoss"), question,
                                         common::Button::Yes | common::Button::No | common::Button::Cancel,
                                         common::Button::No, {}, common::MessageKind::Warning)) {
    case common::Button::Yes:
        return Encoding::Ansi;
    case common::Button::No:
        return Encoding::Utf8;
    // Cancel, or any other answer, means nothing is written.
    default:
        return std::nullopt;
    }
}

bool DocumentCommands::writePlainText(int number, const QString& path, documents::TextSource form)
{
    const QString text = documents::PlainText::documentText(*m_form.editor(number)->document());
    const std::optional<Encoding> encoding = encodingForWriting(path, text, form.encoding);
    if (!encoding) return false;
    // If the question switched the encoding, the original mark flag no longer applies; the new
    // encoding is written with the flag set.
    if (*encoding != form.encoding) form = {*encoding, true};
    QString error;
    if (!DocumentSaver::saveText(text, path, form.encoding, form.hadMark, &error)) {
        reportWriteFailure(path, error);
        return false;
    }
    // Stores the absolute path, which textSourceOf compares against the tab's resolved name,
    // together with the form actually written.
    m_textFiles.insert(number, {QFileInfo(path).absoluteFilePath(), form});
    return true;
}

std::optional<documents::TextSource> DocumentCommands::textSourceOf(int number) const
{
    const auto found = m_textFiles.constFind(number);
    const QString& name = m_form.workspace().FNames[number];
    // The entry counts only while the tab's name still resolves to the stored absolute path. A tab
    // renamed or cleared since then loses its plain-text form.
    if (found == m_textFiles.constEnd() || name.isEmpty() ||
        documents::DocumentOpener::resolvePath(name, m_form.StartDir()) != found->path)
        return std::nullopt;
    return found->source;
}

void DocumentCommands::markSaved(int number, const QString& path)
{
    m_form.workspace().FNames[number] = path;
    // sFileName follows only the active tab.
    if (number == m_form.activeNumber()) m_form.workspace().sFileName = path;
    m_form.editor(number)->document()->setModified(false);
    m_form.workspace().Modi[number] = false;
    // APTitle takes the 0-based tab index.
    m_form.APTitle(path, number - 1);
    emit m_form.workspace().fileUsed(QFileInfo(path).absoluteFilePath());
}

bool DocumentCommands::saveTab(int number)
{
    const QString path = m_form.workspace().FNames[number];
    const QString extension = DocumentNames::extensionOf(path);
    bool saved = false;
    // textSourceOf already returns nothing for an empty name, so its result only matters in the
    // branches that follow.
    const std::optional<documents::TextSource> source = textSourceOf(number);
    if (path.isEmpty()) {
        saved = saveTabAs(number);
    } else if (source) {
        // A file read as plain text goes back as plain text under its own name, whatever its extension.
        // Rules and scripts keep the encoding they came in; other texts take the default encoding.
        const documents::TextSource form = DocumentNames::keepsItsEncoding(extension)
                                               ? *source
                                               : documents::TextSource{GetDefaultEnc(), true};
        saved = writePlainText(number, path, form);
        if (saved) markSaved(number, path);
    } else if (DocumentNames::isTextExtension(extension) || DocumentNames::isRichExtension(extension)) {
        saved = writeTab(number, path, GetDefaultEnc());
        if (saved) markSaved(number, path);
    } else {
        // Web pages, books, office documents and converted files are never written back in their own format.
        saved = saveTabAs(number);
    }
    m_form.StatusExecute();
    return saved;
}

bool DocumentCommands::saveTabAs(int number)
{
    QTextEdit* edit = m_form.editor(number);
    const QString current = m_form.workspace().FNames[number];
    const QString extension = DocumentNames::extensionOf(current);
    // An untitled tab gets a name suggested from its text and the program folder. A named tab
    // offers its own base name and folder.
    const QString name = current.isEmpty()
                             ? DocumentNames::suggestedName(common::rawEditorText(*edit->document()))
                             : QFileInfo(current).completeBaseName();
    const QString folder = current.isEmpty() ? m_form.StartDir() : QFileInfo(current).absolutePath();
    // The dialog opens on filter 2 for a rich extension and on filter 1 otherwise. Both this index
    // and the encoding are read back from the dialog.
    int filterIndex = DocumentNames::isRichExtension(extension) ? 2 : 1;
    Encoding encoding = GetDefaultEnc();
    const QString filter = DocumentNames::saveFilter();
    QString caption;
    // The dialog caption is the Save As action's text without its "...".
    if (QAction* saveAs = m_form.action(QStringLiteral("ASaveAs")))
        caption = saveAs->text().remove(QStringLiteral("..."));

    bool saved = false;
    const std::optional<QString> chosen = Interaction::instance().saveFileName(
        QStringLiteral("save"), caption, QDir(folder).filePath(name), filter, &encoding, &filterIndex);
    if (chosen && !chosen->isEmpty()) {
        // The extension of the chosen filter is enforced on the returned name before the existence
        // check, so the question concerns the file that will actually be written.
        const QString path = DocumentNames::enforceExtension(*chosen, filter, filterIndex);
        bool write = true;
        if (QFileInfo::exists(path)) {
            const QString question = i18n::formatMsg(msg(u"Msg_Overwrite"), {QFileInfo(path).fileName()});
            // The overwrite question defaults to No; any other answer than Yes writes nothing.
            write = Interaction::instance().question(QStringLiteral("Msg_Overwrite"), question,
                                                     common::Button::Yes | common::Button::No,
                                                     common::Button::No) == common::Button::Yes;
        }
        // A plain-text target turns off rich text in the editor before writing.
        if (write && DocumentSaver::formFor(path) == documents::SaveForm::PlainText)
            edit->setAcceptRichText(false);
        if (write && writeTab(number, path, encoding)) {
            markSaved(number, path);
            saved = true;
        }
    }
    // The editor's rich-text features and the status bar are refreshed even when the dialog was
    // cancelled.
    m_form.SetRTFFeatures();
    m_form.StatusExecute();
    return saved;
}

bool DocumentCommands::ASaveExecute()
{
    return saveTab(m_form.activeNumber());
}

bool DocumentCommands::ASaveAsExecute()
{
    return saveTabAs(m_form.activeNumber());
}

void DocumentCommands::ASaveAllExecute()
{
    // Copies the active editor's modified state into the workspace before the tabs are switched.
    if (m_form.RichEdit() && m_form.RichEdit()->document()->isModified())
        m_form.workspace().Modi[m_form.activeNumber()] = true;
    QTabWidget* tabs = m_form.pageControl();
    const int original = tabs->currentIndex();
    // Covers indexes 0 to TabCount - 2. Each visible tab is activated before it is handled.
    for (int index = 0; index < TabCount - 1; ++index) {
        if (!tabs->isTabVisible(index)) continue;
        m_form.activateTab(index);
        const int number = index + 1;
        // Untitled blank tabs are cleared instead of offering a save dialog. Every other visible
        // tab is saved whether modified or not, so untitled ones open Save As.
        if (m_form.workspace().FNames[number].isEmpty() &&
            common::isBlankText(common::rawEditorText(*m_form.editor(number)->document()))) {
            m_form.clearTab(number);
            continue;
        }
        saveTab(number);
    }
    // Returns to the tab that was active before.
    m_form.activateTab(original);
}

QString DocumentCommands::_SaveAs()
{
    const QString filter = msg(u"Msg_SDFilter");
    int filterIndex = 1;
    const std::optional<QString> chosen = Interaction::instance().saveFileName(
        QStringLiteral("save"), QString(), m_form.StartDir(), filter, nullptr, &filterIndex);
    if (!chosen || chosen->isEmpty()) return {};
    return DocumentNames::enforceExtension(*chosen, filter, filterIndex);
}

// ---------------------------------------------------------------------------------------------------------------
// Printing

void DocumentCommands::setPrintSetup(std::unique_ptr<PrintSetup> setup)
{
    // A null setup makes printing a no-op, since APrintExecute returns when there is none.
    m_printSetup = std::move(setup);
}

void DocumentCommands::APrintExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_form.workspace().sFileName);
    // The preference margins are taken in millimetres.
    printer.setPageMargins(QMarginsF(m_prefs.PrnMargL, m_prefs.PrnMargT, m_prefs.PrnMargR, m_prefs.PrnMargB),
                           QPageLayout::Millimeter);
    // A missing setup, or a dialog the user declined, prints nothing.
    if (!m_printSetup || !m_printSetup->choose(printer, m_form.widget())) return;
    PrintRichEdit(printer);
}

bool DocumentCommands::PrintRichEdit(QPrinter& printer)
{
    // Prints the active editor only; returns false when there is none.
    if (!m_form.RichEdit()) return false;
    // A copy laid out for the printer's page: the editor keeps its own layout, and the page is exactly the
    // area inside the margins (the document adds none of its own). Copies are the printer's business.
    std::unique_ptr<QTextDocument> copy(m_form.RichEdit()->document()->clone());
    // A font sized in pixels would shrink to printer dots: it prints at the size it has on the screen.
    QFont font = copy->defaultFont();
    // Qt reports a pixel size only for pixel-sized fonts. The conversion maps 96 screen pixels to
    // 72 points, so 16 px becomes 12 pt.
    if (font.pixelSize() > 0) {
        font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
        copy->setDefaultFont(font);
    }
    // The copy is laid out in the printer's own resolution, while the editor's layout stays
    // untouched.
    copy->documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    copy->rootFrame()->setFrameFormat(frame);
    // The page is the printer's paintable area in its device units; with the root frame margin at
    // 0, nothing is added around it.
    copy->setPageSize(QSizeF(printer.width(), printer.height()));
    copy->print(&printer);
    // Success means only that the printer did not end in the Error state.
    return printer.printerState() != QPrinter::Error;
}

} // namespace vocitor::documents
