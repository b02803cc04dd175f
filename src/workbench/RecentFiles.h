#pragma once
// The recently opened and saved documents behind the "Недавние" submenu, most recent first, and their list
// file `$.rec` in the program folder. The submenu is drawn from this list; the list never touches a widget.

#include "common/TextCodec.h"

#include <QString>
#include <QStringList>

namespace vocitor::workbench {

class RecentFiles
{
public:
    /// The list never holds more files, whether it was read or grew while the program ran.
    static constexpr int kMaxFiles = 15;

    /// The list file in the program folder.
    static QString listPath(const QString& startDir);

    /// Reads the list file: blank lines, names whose file does not exist (a relative name is taken from the
    /// list file's folder) and repeats of a name are dropped, the first kMaxFiles others are kept in order.
    /// A missing or unreadable file gives an empty list.
    void RecentLoad(const QString& listFile);

    /// Puts a file at the top (an opened or saved document). A name already listed (exact comparison) moves
    /// up; a new name pushes the oldest out of a full list. An empty name changes nothing.
    void RecentChange(const QString& name);

    /// Writes the list, one name a line with CR LF, through a temporary file so that a failed write keeps the
    /// old list. `encoding` is the program's default one; when it is ANSI and a name holds a character the
    /// ANSI code page lacks, the file is written in UTF-8 with a byte-order mark instead, so that the name
    /// comes back intact. An empty list is an empty file. False, with the system's reason, when it failed.
    bool RecentSave(const QString& listFile, common::Encoding encoding, QString* error = nullptr) const;
    /// The bytes RecentSave writes.
    QByteArray fileBytes(common::Encoding encoding) const;

    /// Drops the first entry with exactly this name (a clicked file that has gone); false when none.
    bool remove(const QString& name);
    /// "ОЧИСТИТЬ СПИСОК".
    void clear() { m_files.clear(); }

    const QStringList& files() const { return m_files; }
    bool isEmpty() const { return m_files.isEmpty(); }

    /// The caption of a file's menu item: the name itself, with "&" doubled so that it shows as typed
    /// instead of marking an accelerator letter.
    static QString menuCaption(const QString& name);

private:
    QStringList m_files;
};

} // namespace vocitor::workbench
