/*
 * Converts IPA text to the symbols of a speech engine's phone set through a table read from a
 * file: parseIpaToUpsTable turns "key=value" lines into entries ordered by key length, and
 * ipaToUps walks the text, each time taking the longest key that matches at the current position.
 * IpaToUps loads the table anew on each call and converts.
 */
#include "phonetics/IpaToUps.h"

#include "common/TextCodec.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace vocitor::phonetics {

IpaToUpsTable parseIpaToUpsTable(const QString& text)
{
    IpaToUpsTable table;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        table.entries.emplace_back(line.left(eq).toString(), line.sliced(eq + 1).toString());
    }
    // Stable and shortest first, so scanning from the end tries "tʃ" before "t", and of a key
    // given twice the later line first.
    std::stable_sort(table.entries.begin(), table.entries.end(),
                     [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
    return table;
}

LoadedIpaToUpsTable loadIpaToUpsTable(const QString& path)
{
    LoadedIpaToUpsTable loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = i18n::formatMsg(i18n::msg(u"Msg_NoFile"), {path});
        return loaded;
    }
    loaded.table = parseIpaToUpsTable(common::TextCodec::decodeOwnFile(file.readAll()).text);
    return loaded;
}

QString ipaToUps(const QString& text, const IpaToUpsTable& table)
{
    if (text.contains(u'*') || text.trimmed().isEmpty()) return {};
    QString input = text;
    input.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    input.replace(u'\r', u' ');
    input.replace(u'\n', u' ');

    QString out;
    const QStringView in(input);
    qsizetype pos = 0;
    while (pos < in.size()) {
        bool matched = false;
        for (auto it = table.entries.rbegin(); it != table.entries.rend(); ++it) {
            const QString& key = it->first;
            if (key.isEmpty() || !in.sliced(pos).startsWith(key)) continue;
            if (!out.isEmpty()) out += u' ';
            out += it->second;
            pos += key.size();
            matched = true;
            break;
        }
        if (matched) continue;
        // No key matches: one "*" goes out and the position moves one UTF-16 unit, so an unmatched
        // blank also becomes "*".
        out += out.isEmpty() ? QStringLiteral("*") : QStringLiteral(" *");
        ++pos;
    }
    // Values that begin or end with a blank meet the separator and leave runs of blanks; each run
    // becomes one.
    static const QRegularExpression Spaces(QStringLiteral(" {2,}"));
    out.replace(Spaces, QStringLiteral(" "));
    return out;
}

QString IpaToUps(const QString& text, const QString& file)
{
    const LoadedIpaToUpsTable loaded = loadIpaToUpsTable(file);
    // The load error is dropped; the caller only sees an empty text.
    if (!loaded.error.isEmpty()) return {};
    return ipaToUps(text, loaded.table);
}

} // namespace vocitor::phonetics
