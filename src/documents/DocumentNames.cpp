/*
 * Pure helpers on file names and filter strings: classifying extensions, deriving a file name from
 * a document's first line, and finding the extension a chosen filter entry demands.
 * demandedExtension and enforceExtension parse the same "Label|patterns" form that openFilter and
 * saveFilter return, so the entry order of those filters fixes the indexes callers pass.
 */
#include "documents/DocumentNames.h"

#include "common/Interaction.h"

#include <QFileInfo>
#include <QStringList>

namespace vocitor::documents::DocumentNames {

QString extensionOf(const QString& path)
{
    // The suffix is what follows the last dot: "a.tar.GZ" gives ".gz", while "notes." and "notes"
    // give empty.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

bool isTextExtension(const QString& extension)
{
    static const QStringList text{".txt", ".dic", ".rex", ".orfo", ".hmg", ".lua", ".py", ".pyw"};
    return text.contains(extension.toLower());
}

bool keepsItsEncoding(const QString& extension)
{
    // Plain .txt is excluded, so only the other text extensions keep their encoding; the case of
    // `extension` does not matter.
    return extension.compare(QLatin1String(".txt"), Qt::CaseInsensitive) != 0 && isTextExtension(extension);
}

bool isRichExtension(const QString& extension)
{
    const QString e = extension.toLower();
    return e == QLatin1String(".vok") || e == QLatin1String(".rtf");
}

QString suggestedName(const QString& text)
{
    QString line;
    qsizetype start = 0;
    // The pass with i equal to the size acts as a final line break, so the last line is also
    // tried.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r' && text[i] != QChar::ParagraphSeparator &&
            text[i] != QChar::LineSeparator)
            continue;
        const QStringView candidate = QStringView(text).sliced(start, i - start);
        if (!candidate.trimmed().isEmpty()) {
            line = candidate.toString();
            break;
        }
        start = i + 1;
    }
    // Cutting happens before trimming, so "...Chapter One" is cut at index 0 and ends as
    // "Untitled", and "Hello, world" becomes "Hello".
    static const QString cuts = QStringLiteral(".,;:!?\t");
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (cuts.contains(line[i])) {
            line.truncate(i);
            break;
        }
    }
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    QString name;
    for (const QChar c : std::as_const(line))
        if (!forbidden.contains(c)) name += c;
    // The 64-character cap is applied before the ends are trimmed, so the result can be shorter
    // than 64 even when the line was longer.
    name.truncate(64);
    const auto trimmable = [](QChar c) { return c.unicode() <= 0x20 || c.isPunct(); };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && trimmable(name[begin]))
        ++begin;
    while (end > begin && trimmable(name[end - 1]))
        --end;
    name = name.sliced(begin, end - begin);
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

QString demandedExtension(const QString& filter, int filterIndex)
{
    const QList<common::FileFilterEntry> entries = common::Interaction::parseFilter(filter);
    // The index is 1-based; 0, negatives and indexes past the last entry demand nothing.
    if (filterIndex < 1 || filterIndex > entries.size()) return {};
    const QStringList& patterns = entries[filterIndex - 1].patterns;
    if (patterns.size() != 1 || !patterns.first().startsWith(QLatin1String("*."))) return {};
    const QString extension = patterns.first().mid(1).toLower();
    // "*.txt" gives ".txt"; "*.*" gives ".*" and "*." gives ".", both rejected, so "All files"
    // never forces an extension.
    if (extension.size() < 2 || extension.contains(u'*') || extension.contains(u'?')) return {};
    return extension;
}

QString enforceExtension(const QString& name, const QString& filter, int filterIndex)
{
    const QString extension = demandedExtension(filter, filterIndex);
    // With entry 1 of saveFilter, "notes" becomes "notes.txt" and "notes.TXT" stays, but
    // "notes.rtf" becomes "notes.rtf.txt".
    if (extension.isEmpty() || extensionOf(name) == extension) return name;
    return name + extension;
}

QString openFilter()
{
    return QStringLiteral(
        "Все файлы|*.*|"
        "Все поддерживаемые "
        "форматы|*.txt;*.vok;*.html;*.htm;*.shtml;*.fb2;*.epub;*.rtf;*.doc;*.docx;*.dic;*.rex;"
        "*.orfo;*.hmg;*.lua;*.py;*.pyw|"
        "Текстовые файлы (.txt)|*.txt|"
        "Документы Vocitor (.vok)|*.vok|"
        "Веб-страницы (.html, .htm, .shtml)|*.html;*.htm;*.shtml|"
        "Электронные книги (.fb2, .epub)|*.fb2;*.epub|"
        "Тексты в формате RTF|*.rtf|"
        "Документы Word (.doc, .docx)|*.doc;*.docx|"
        "Словари (.dic, .rex, .orfo, .hmg)|*.dic;*.rex;*.orfo;*.hmg|"
        "Скрипты (.lua, .py, .pyw)|*.lua;*.py;*.pyw");
}

// demandedExtension indexes these entries from 1, so reordering them changes what each save choice
// appends.
QString saveFilter()
{
    return QStringLiteral("Обычный текст (.txt)|*.txt|"
                          "Документ Vocitor (.vok)|*.vok|"
                          "Текст в формате RTF|*.rtf|"
                          "Скрипт Lua (.lua)|*.lua|"
                          "Скрипт Python (.py)|*.py|"
                          "Все файлы|*.*");
}

} // namespace vocitor::documents::DocumentNames
