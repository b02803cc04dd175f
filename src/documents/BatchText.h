#pragma once
// Many documents to plain text at once: one ".txt" per document in a chosen folder, or the texts of all of
// them joined into one ".txt". The loop reads and writes through the functions it is given (the program
// reads through its hidden editor, so that a document is read exactly as when it is opened), never
// replaces a chosen document, and says what it did: the files written, those that could not be read, a
// stop, or the output that could not be written.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vocitor::documents::BatchText {

struct Steps
{
    /// Before document `index` (0-based) of `count`: shows the progress and lets events through; false
    /// stops the run before that document.
    std::function<bool(int index, int count, const QString& file)> next;
    /// The text of a document; nothing when it could not be read.
    std::function<std::optional<QString>(const QString& file)> read;
    /// Writes a text (through a temporary file); false with the reason.
    std::function<bool(const QString& path, const QString& text, QString* error)> write;
};

struct Outcome
{
    int written = 0;      ///< documents whose text was written
    QStringList unread;   ///< documents that could not be read (nothing was written for them)
    bool stopped = false; ///< the run was stopped before its end
    QString failedPath;   ///< the output that could not be written, which ended the run
    QString failure;      ///< why
    QStringList outputs;  ///< the files written, in order
};

/// The extensions (lower case, with the dot) of the patterns "*.ext" of a filter in the program's form,
/// "*.*" left out: the formats the open dialog offers.
QStringList openedExtensions(const QString& openFilter);

/// The text file a document becomes in `folder`: its name with the extension replaced by ".txt" when it
/// is one of `opened` ("book.fb2" -> "book.txt"), else with ".txt" added ("Vol. 2" -> "Vol. 2.txt").
QString textName(const QString& folder, const QString& document, const QStringList& opened);

/// The name the merge suggests in `folder`: "United1.txt", or the first of "United2.txt" ... "United9999.txt"
/// that does not exist yet; "United.txt" when all of them do.
QString unitedSuggestion(const QString& folder);

/// The merged file's name from the user's answer: without the characters " * / : < > ? \ |, trimmed, with
/// its extension made ".txt" as textName does; empty when nothing is left.
QString mergeName(const QString& answer, const QStringList& opened);

/// `output`, or the next free name beside it when it is one of `documents` (the same file, links
/// included): a chosen document is never written over.
QString sparingDocuments(const QString& output, const QStringList& documents);

/// One text file per document into `folder`, in the given order. A document that cannot be read is
/// skipped; an output that cannot be written ends the run.
Outcome convertEach(const QStringList& documents, const QString& folder, const QStringList& opened,
                    const Steps& steps);

/// The texts of the documents, in order and separated by three line breaks, into the file `target`.
Outcome merge(const QStringList& documents, const QString& target, const Steps& steps);

} // namespace vocitor::documents::BatchText
