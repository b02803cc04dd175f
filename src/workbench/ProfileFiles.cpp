/*
 * Names profile files and checks whether given bytes look like a settings file before they may
 * replace the settings. The three functions are independent and keep no state.
 */
#include "workbench/ProfileFiles.h"

#include "common/TextCodec.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vocitor::workbench::ProfileFiles {

QString suggestedName(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString withProfileExtension(const QString& chosen)
{
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that is only a dot and letters (".cfg") has no extension to change.
    const QString base = dot > 0 ? name.left(dot) : name;
    // The folder part is the chosen path minus its file name, so "dir/mine.txt" gives "dir/" +
    // "mine" + ".cfg", and "mine" without a dot gives "mine.cfg".
    const QString folder = chosen.left(chosen.size() - name.size());
    return folder + base + QStringLiteral(".cfg");
}

bool isSettingsText(QByteArrayView bytes)
{
    const QString text = common::TextCodec::decodeOwnFile(bytes).text;
    // A decoded NUL character marks binary content, which is refused at once.
    if (text.contains(QChar(0))) return false;
    // Matches a line that, apart from spaces and tabs, is a bracketed non-empty name without "]";
    // the trailing "\r" is allowed because multiline "$" stops before "\n", leaving a CR LF file's
    // "\r" on the line.
    static const QRegularExpression section(QStringLiteral("^[ \\t]*\\[[^\\]\\r\\n]+\\][ \\t\\r]*$"),
                                            QRegularExpression::MultilineOption);
    return section.match(text).hasMatch();
}

} // namespace vocitor::workbench::ProfileFiles
