/*
 * Implements IniFile. fromText splits the text into a preamble and a list of sections. Each line
 * is either a key line (the key, plus the text after the first "=") or kept whole. rebuildIndex
 * then maps each case-folded section name to the positions of its sections. Every lookup goes
 * through that index via sectionsNamed and findLine, so any change to m_sections must be followed
 * by an index update, as sectionForWriting and removeSection do. toText writes the lines back in
 * order, and toBytes encodes them in the encoding that fromBytes recorded.
 */
#include "common/IniFile.h"

#include "common/SafeWrite.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>

namespace vocitor::common {

// Accumulates in 64 bits and gives up as soon as the magnitude passes INT_MAX + 1, so no digit
// string can overflow. The + 1 lets "-2147483648" through, while "2147483648" fails the range
// check after the sign is applied. Example: "  -12 " trims to "-12", builds 12, then returns -12.
std::optional<int> IniFile::toInt(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    const bool negative = text[0] == u'-';
    if (text[0] == u'-' || text[0] == u'+') ++i;
    // A lone sign has no digits and is not a number.
    if (i == text.size()) return std::nullopt;
    qint64 number = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + (c - u'0');
        if (number > qint64(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) number = -number;
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(number);
}

namespace {

// Returns the value unchanged when it has no line break, else a copy with each CR and LF turned
// into a space: "a\r\nb" becomes "a  b".
QString oneLine(const QString& value)
{
    if (!value.contains(u'\n') && !value.contains(u'\r')) return value;
    QString line = value;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

} // namespace

IniFile IniFile::fromBytes(QByteArrayView bytes)
{
    // No bytes keeps the default of UTF-8 with a mark, rather than whatever decoding would report
    // for an empty input.
    if (bytes.isEmpty()) return IniFile();
    DecodedText decoded = TextCodec::decodeOwnFile(bytes);
    IniFile file = fromText(decoded.text);
    file.m_encoding = decoded.encoding;
    file.m_mark = decoded.hadMark;
    return file;
}

IniFile IniFile::fromText(const QString& text)
{
    IniFile file;
    // Splits on LF only; a CR left at a line's end is chopped below, so CR LF and LF files parse
    // alike.
    QList<QStringView> rawLines = QStringView(text).split(u'\n');
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast(); // the break after the last line does not start another line
    for (QStringView raw : rawLines) {
        if (raw.endsWith(u'\r')) raw.chop(1);
        const QStringView trimmed = raw.trimmed();
        // A trimmed line wrapped in brackets opens a section even if it also holds "="; the name
        // is trimmed inside the brackets, so "[ Form ]" is section "Form".
        if (trimmed.size() >= 2 && trimmed.front() == u'[' && trimmed.back() == u']') {
            file.m_sections.append({trimmed.sliced(1, trimmed.size() - 2).trimmed().toString(), {}});
            continue;
        }
        Line line;
        const qsizetype eq = raw.indexOf(u'=');
        // Key lines exist only inside a section and never start with ";". The key is trimmed, the
        // value keeps its blanks, and only the first "=" splits, so "a = b=c" gives key "a" and
        // text " b=c".
        if (!file.m_sections.isEmpty() && eq >= 0 && !trimmed.startsWith(u';')) {
            line.isKey = true;
            line.key = raw.first(eq).trimmed().toString();
            line.text = raw.sliced(eq + 1).toString();
        } else {
            line.text = raw.toString();
        }
        (file.m_sections.isEmpty() ? file.m_preamble : file.m_sections.last().lines).append(line);
    }
    file.rebuildIndex();
    return file;
}

bool IniFile::load(const QString& path, QString* error)
{
    *this = IniFile();
    QFile file(path);
    // A missing file is not an error: this has already been reset to an empty new file.
    if (!file.exists()) return true;
    const auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(), why);
        return false;
    };
    if (QFileInfo(path).isDir()) return fail(QStringLiteral("is a folder"));
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    if (file.size() > maxFileSize) return fail(QStringLiteral("file too large"));
    // The size is checked before reading and again after, because the reported size may differ
    // from what is read; asking for maxFileSize + 1 bytes is what lets the second check notice an
    // oversized file.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (bytes.size() > maxFileSize) return fail(QStringLiteral("file too large"));
    *this = fromBytes(bytes);
    return true;
}

bool IniFile::save(const QString& path, QString* error) const
{
    const QString shown = QFileInfo(path).absoluteFilePath();
    // A folder is refused before any write is attempted, so the message gives that plain reason.
    if (QFileInfo(path).isDir()) {
        if (error) *error = QStringLiteral("%1: is a folder").arg(shown);
        return false;
    }
    QString why;
    if (!writeFileAtomically(path, toBytes(), &why)) {
        if (error) *error = QStringLiteral("%1: %2").arg(shown, why);
        return false;
    }
    return true;
}

QString IniFile::toText() const
{
    // Every line, the last included, ends with CR LF, whatever line ends the file had when read.
    static const QString crlf = QStringLiteral("\r\n");
    QString text;
    const auto put = [&](const QList<Line>& lines) {
        for (const Line& line : lines) {
            // A key line is rebuilt from the trimmed key, so blanks that stood around the key
            // before "=" are not written back; blanks in the value are.
            if (line.isKey) text += line.key + u'=';
            text += line.text + crlf;
        }
    };
    put(m_preamble);
    for (const Section& section : m_sections) {
        text += u'[' + section.name + u']' + crlf;
        put(section.lines);
    }
    return text;
}

QByteArray IniFile::toBytes() const
{
    const QString text = toText();
    if (m_encoding == Encoding::Ansi) {
        const QByteArray ansi = TextCodec::encodeAnsi(text);
        // Round-trips the text through the ANSI code page; if anything does not come back the
        // same, the bytes are UTF-8 with a mark, while m_encoding stays Ansi for the next save.
        if (TextCodec::decodeAnsi(ansi) == text) return ansi;
        return TextCodec::encode(text, Encoding::Utf8, true);
    }
    return TextCodec::encode(text, m_encoding, m_mark);
}

void IniFile::setEncoding(Encoding encoding, bool withMark)
{
    m_encoding = encoding;
    // ANSI carries no byte-order mark, so withMark is dropped for it.
    m_mark = withMark && encoding != Encoding::Ansi;
}

const IniFile::Line* IniFile::findLine(QStringView section, QStringView key) const
{
    // Same-named sections are searched in file order, so the first matching key in the first such
    // section wins.
    for (const int i : sectionsNamed(section)) {
        for (const Line& line : m_sections[i].lines) {
            if (line.isKey && line.key.compare(key, Qt::CaseInsensitive) == 0) return &line;
        }
    }
    return nullptr;
}

bool IniFile::contains(QStringView section, QStringView key) const
{
    return findLine(section, key) != nullptr;
}

QString IniFile::value(QStringView section, QStringView key, const QString& defaultValue) const
{
    const Line* line = findLine(section, key);
    return line ? line->text : defaultValue;
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const
{
    const Line* line = findLine(section, key);
    if (!line) return defaultValue;
    const std::optional<int> number = toInt(line->text);
    return number ? *number != 0 : defaultValue;
}

int IniFile::readInt(QStringView section, QStringView key, int defaultValue) const
{
    const Line* line = findLine(section, key);
    if (!line) return defaultValue;
    return toInt(line->text).value_or(defaultValue);
}

IniFile::Section& IniFile::sectionForWriting(QStringView section)
{
    const QList<int> named = sectionsNamed(section);
    // An existing section of that name is reused, the first one in file order.
    if (!named.isEmpty()) return m_sections[named.first()];
    // Keep a blank line between sections, as a person would write the file.
    QList<Line>& previous = m_sections.isEmpty() ? m_preamble : m_sections.last().lines;
    const bool fileIsEmpty = m_sections.isEmpty() && m_preamble.isEmpty();
    // Adds a blank line before the new header unless the file is empty or the previous part
    // already ends with a blank non-key line; a key with an empty value still counts as non-blank.
    if (!fileIsEmpty &&
        (previous.isEmpty() || previous.last().isKey || !previous.last().text.trimmed().isEmpty()))
        previous.append(Line{});
    m_sections.append({section.toString(), {}});
    // Appends to the index instead of rebuilding it, since the new section is last and sits at
    // position size - 1.
    m_index[foldName(section)].append(int(m_sections.size() - 1));
    return m_sections.last();
}

void IniFile::setValue(QStringView section, QStringView key, const QString& value)
{
    // An existing key keeps its spelling and place; only its text is replaced.
    if (Line* line = const_cast<Line*>(findLine(section, key))) {
        line->text = oneLine(value);
        return;
    }
    Section& target = sectionForWriting(section);
    // insertAt ends just after the last key line, or at 0 when the section has none, so comments
    // and blank lines after the keys stay below the new key.
    qsizetype insertAt = 0;
    for (qsizetype i = 0; i < target.lines.size(); ++i) {
        if (target.lines[i].isKey) insertAt = i + 1;
    }
    target.lines.insert(insertAt, Line{key.toString(), oneLine(value), true});
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInt(QStringView section, QStringView key, int value)
{
    setValue(section, key, QString::number(value));
}

bool IniFile::removeSection(QStringView section)
{
    const qsizetype before = m_sections.size();
    // Later sections shift position after removal, so the whole index is rebuilt rather than
    // patched.
    m_sections.removeIf([&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
    if (m_sections.size() == before) return false;
    rebuildIndex();
    return true;
}

bool IniFile::removeKey(QStringView section, QStringView key)
{
    // Only the first matching key line is removed; a later duplicate in the same or a same-named
    // section stays and becomes the value read.
    for (const int i : sectionsNamed(section)) {
        QList<Line>& lines = m_sections[i].lines;
        for (qsizetype j = 0; j < lines.size(); ++j) {
            if (lines[j].isKey && lines[j].key.compare(key, Qt::CaseInsensitive) == 0) {
                lines.removeAt(j);
                return true;
            }
        }
    }
    return false;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        // A section is listed only where it first appears: its position must be the first in its
        // name's index list.
        if (sectionsNamed(m_sections[i].name).first() == i) names.append(m_sections[i].name);
    }
    return names;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList names;
    for (const int i : sectionsNamed(section)) {
        for (const Line& line : m_sections[i].lines) {
            // Keys repeated within or across same-named sections are listed once, with their first
            // spelling.
            if (line.isKey && !names.contains(line.key, Qt::CaseInsensitive)) names.append(line.key);
        }
    }
    return names;
}

bool IniFile::hasSection(QStringView section) const
{
    return m_index.contains(foldName(section));
}

bool IniFile::hasAnyKey(QStringView section) const
{
    for (const int i : sectionsNamed(section)) {
        const QList<Line>& lines = m_sections[i].lines;
        if (std::any_of(lines.begin(), lines.end(), [](const Line& line) { return line.isKey; })) return true;
    }
    return false;
}

void IniFile::rebuildIndex()
{
    // Positions are appended in increasing order, which keeps each list in file order as findLine
    // and sections() expect.
    m_index.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_index[foldName(m_sections[i].name)].append(int(i));
}

} // namespace vocitor::common
