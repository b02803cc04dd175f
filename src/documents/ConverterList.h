#pragma once
// The external converters of profiles/aliens.lst: programs that turn document types the program does not
// read itself into text. One converter a line, "Description|.ext1|.ext2=command %1 %2" (the separator
// may also be U+0006 or "::"); blank lines and lines starting with "#" are skipped.
//
// A command is a template: it is split into program and arguments first, and the placeholders are put into
// each argument afterwards, so a file name can never become part of a command line:
//   %1    the file being opened        %~p1  its folder, ending with "/"
//   %~n1  its name without folder and extension
//   %2    the text file the converter writes (in a private folder of this run)

#include <QList>
#include <QString>
#include <QStringList>

namespace vocitor::documents {

struct Converter
{
    QString description;    ///< the label for the open dialog
    QStringList extensions; ///< lower case, each with its dot: ".pdf"
    QString command;        ///< the command template as written
    QString program;        ///< the first word of the command
    QStringList arguments;  ///< the rest, placeholders still in them
};

class ConverterList
{
public:
    /// Reads the list file; a missing file gives an empty list. A byte-order mark decides the encoding,
    /// else valid UTF-8 is UTF-8, else ANSI.
    static ConverterList load(const QString& path);
    static ConverterList parse(const QString& text);

    const QList<Converter>& converters() const { return m_converters; }

    /// The first line listing `extension` (with its dot, any case), whether or not its program exists;
    /// nullptr when none does. An empty extension matches nothing.
    const Converter* find(const QString& extension) const;

    /// The open dialog's filter with the converters whose program exists (found through `findProgram`,
    /// relative to `baseDir`) and that have a description and extensions: their patterns are added to the
    /// second entry ("all supported formats") and each gets an entry of its own at the end.
    QString extendFilter(const QString& filter, const QString& baseDir) const;

    /// The full path of the converter's program, or empty when it cannot be found (bare names are looked
    /// up on PATH, then in `baseDir`).
    static QString programPath(const Converter& converter, const QString& baseDir);

    /// The converter's arguments for `source`, writing its text to `output`.
    static QStringList arguments(const Converter& converter, const QString& source, const QString& output);

private:
    QList<Converter> m_converters;
};

} // namespace vocitor::documents
