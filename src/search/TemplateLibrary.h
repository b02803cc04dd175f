#pragma once
// The file of saved search requests, profiles/search.lst: one template line each (see TemplateLine.h),
// re-read whenever the library is opened or a request is stored, so edits made outside the program count.

#include "common/TextCodec.h"

#include <QString>
#include <QStringList>

namespace vocitor::search {

class TemplateLibrary
{
public:
    /// `encoding` is the one new files are written in (the DefaultEncodingNumber setting).
    explicit TemplateLibrary(QString path, common::Encoding encoding = common::Encoding::Utf16LE);

    const QString& path() const { return m_path; }
    /// The lines of the file; none when it is missing. A byte-order mark decides the encoding, else
    /// valid UTF-8 is UTF-8, else the ANSI code page.
    QStringList load() const;
    /// Writes the lines (CR LF after each) through a temporary file. Text the ANSI code page cannot hold
    /// is written as UTF-8 with a mark rather than lost. False, with the system's reason in `error`, when
    /// the file could not be written; the old file is then unchanged.
    bool save(const QStringList& lines, QString* error = nullptr) const;

    /// Adds `line` unless an identical line is there already (looking from the end); returns its index.
    /// The file is written only when the line was added; -1, with the reason in `error`, when writing failed.
    qsizetype store(const QString& line, QString* error = nullptr) const;

private:
    QString m_path;
    common::Encoding m_encoding;
};

} // namespace vocitor::search
