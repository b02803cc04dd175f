#pragma once
// Opening, saving and printing the documents of the tabs: the commands of the "Файл" menu that deal with
// files, the open routine every other part uses (YOpen), the default text encoding, and the file choices
// offered to scripts. The reading and writing itself lives in the documents core.

#include "common/TextCodec.h"
#include "documents/DocumentOpener.h"
#include "workbench/DocumentService.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class QPrinter;
class QTextEdit;

namespace vocitor::common {
struct Prefs;
}

namespace vocitor::workbench {
class MainView;
}

namespace vocitor::documents {

class PrintSetup;

class DocumentCommands : public QObject, public workbench::DocumentService
{
    Q_OBJECT
public:
    /// Attaches the commands to the window and becomes the workbench's document service. `prefs` are the
    /// running window's settings (encoding, heuristic, open filter index, print margins); they must outlive
    /// this.
    DocumentCommands(workbench::MainView& form, common::Prefs& prefs);
    ~DocumentCommands() override;

    // Opening
    /// Loads a file into the tab at `index` (0..15) or, for a negative index, into the hidden editor. Leaves
    /// the tab's name, caption and modified mark to the caller; stores a .vok or .docx document's bookmarks
    /// (tabs only) and, with `importPictures`, replaces the tab's pictures by the document's.
    bool YOpen(int index, const QString& name, bool importPictures) override;
    bool openIntoTab(int index, const QString& path) override;
    void AOpenExecute();
    /// Adds the converters of profiles/aliens.lst to the open dialog's filter.
    void ODFilter();
    QString openFilter() const override { return m_openFilter; }
    /// Where the open dialog starts: where it was last left, else the program folder.
    QString openFolder() const;
    /// A file choice for scripts: several names joined by "|" with `multiSelect`; empty when cancelled.
    /// An empty title, folder or filter, or a filter index below 1, means the open dialog's own.
    QString _OpenAs(bool multiSelect, const QString& title, const QString& folder, const QString& filter,
                    int filterIndex) override;

    /// The radio items of "Кодировка:": 1 ANSI, 2 Unicode, 3 Unicode Big Endian, 4 UTF-8.
    void setDefaultEncoding(int number);
    /// Checks the item and names the encoding in the menu's caption for the stored number.
    void DefaultEnc();
    /// The encoding text files are written in; a stored number outside 1..4 means ANSI.
    common::Encoding GetDefaultEnc() const;

    // Saving
    bool ASaveExecute() override;
    bool ASaveAsExecute();
    void ASaveAllExecute();
    /// Writes `editor` as a .vok document with the bookmarks and, with `pictures`, the pictures of tab
    /// `number` (1..16); 0 for the hidden editor, which has neither. Shows a message when writing fails.
    bool SaveVOK(QTextEdit* editor, int number, const QString& path, bool pictures) override;
    /// The message of a file that could not be written, with the system's reason.
    void reportWriteFailure(const QString& path, const QString& error);
    /// The encoding `text` is written in to `path` when `wanted` is asked for: ANSI that would lose
    /// characters asks first (Yes: ANSI all the same, No: UTF-8 instead, which an unanswered question also
    /// gets, since it loses nothing); nothing when the user cancelled.
    std::optional<common::Encoding> encodingForWriting(const QString& path, QStringView text,
                                                       common::Encoding wanted) override;
    /// A file name for scripts from the save dialog with the scripts' filter; empty when cancelled.
    QString _SaveAs() override;

    // Printing
    void APrintExecute();
    /// Prints the active editor's document into the printer's page, inside its margins.
    bool PrintRichEdit(QPrinter& printer);
    void setPrintSetup(std::unique_ptr<PrintSetup> setup);

    /// The tab indexes that receive `count` opened files: from `active` onwards, index 1 following index 15,
    /// skipping tabs that cannot be used, each tab at most once.
    static QList<int> openTargets(int active, int count, const std::function<bool(int)>& usable);

private:
    documents::OpenResult openInto(int index, const QString& name, bool importPictures);
    /// Asks whether to save the unsaved changes of tab `number` before it receives another document; false
    /// when the user cancelled or saving failed.
    bool mayReplace(int number);
    bool saveTab(int number);
    bool saveTabAs(int number);
    /// Writes the tab's document in the form its extension asks for; shows a message when that fails.
    bool writeTab(int number, const QString& path, common::Encoding encoding);
    /// Writes the tab's text as a plain-text file and remembers it as the tab's text source.
    bool writePlainText(int number, const QString& path, documents::TextSource form);
    /// How the tab's file was read or last written as plain text, while the tab still holds that file.
    std::optional<documents::TextSource> textSourceOf(int number) const;
    void markSaved(int number, const QString& path);

    workbench::MainView& m_form;
    common::Prefs& m_prefs;
    QString m_openFilter;
    QString m_openFolder; ///< where the open dialog was last left
    std::unique_ptr<PrintSetup> m_printSetup;
    struct TextFile
    {
        QString path; ///< absolute
        documents::TextSource source;
    };
    /// By tab number: the plain-text file the tab's document was read from or written to. Such a document is
    /// saved again as plain text whatever its extension.
    QHash<int, TextFile> m_textFiles;
};

} // namespace vocitor::documents
