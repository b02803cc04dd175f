#pragma once
// Opening and saving as the rest of the program asks for them: the main window reopening its tabs, a
// dictionary opened for editing, a script's file operations. The documents controller provides it.

#include "common/TextCodec.h"

#include <QString>
#include <QStringView>
#include <optional>

class QTextEdit;

namespace vocitor::workbench {

class DocumentService
{
public:
    virtual ~DocumentService() = default;

    /// Opens a file into the tab at `index` (0..15) as a document of the user: asks first about unsaved
    /// changes there; the opened tab is unmodified. False when nothing was opened.
    virtual bool openIntoTab(int index, const QString& path) = 0;
    /// Loads a file into the tab at `index` (0..15) or, for a negative index, into the hidden editor, for
    /// scripts; the tab's name, caption and modified mark stay the caller's.
    virtual bool YOpen(int index, const QString& name, bool importPictures) = 0;
    /// Saves the active tab; false when nothing was saved (cancelled or failed).
    virtual bool ASaveExecute() = 0;
    /// The open dialog's filter, with the converters of the user's list.
    virtual QString openFilter() const = 0;
    /// Writes `editor` as a .vok document with the bookmarks and, with `pictures`, the pictures of tab
    /// `number` (1..16; 0 for the hidden editor). Shows a message when writing fails.
    virtual bool SaveVOK(QTextEdit* editor, int number, const QString& path, bool pictures) = 0;
    /// The encoding `text` is written in to `path` when `wanted` is asked for; nothing when the user
    /// would rather not save than lose characters.
    virtual std::optional<common::Encoding> encodingForWriting(const QString& path, QStringView text,
                                                               common::Encoding wanted) = 0;
    /// File choices for scripts; empty when cancelled (several names joined by "|").
    virtual QString _SaveAs() = 0;
    virtual QString _OpenAs(bool multiSelect, const QString& title, const QString& folder,
                            const QString& filter, int filterIndex) = 0;
};

} // namespace vocitor::workbench
