#pragma once
// The program's INI codec, used for the settings file and the interface language files.
// The whole file lives in memory: sections and keys are matched without regard to case, the file's own
// order (and its comments and blank lines) is kept, and it is written back whole in the encoding it was
// read in. QSettings is not used because it is case-sensitive, UTF-8 only and rewrites the values.

#include "common/TextCodec.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vocitor::common {

class IniFile
{
public:
    /// An empty file that has never existed: it is written in UTF-8 with a byte-order mark.
    IniFile() = default;

    /// Parses bytes decoded as the program's own files are (mark, else strict UTF-8, else ANSI).
    /// No bytes at all count as a new file.
    static IniFile fromBytes(QByteArrayView bytes);
    /// Parses text; the encoding stays that of a new file until setEncoding().
    static IniFile fromText(const QString& text);

    /// Reads a file whole. A missing file gives an empty, new file and true; a file that exists but
    /// cannot be read (or is larger than maxFileSize) gives false, `error` says why, and this stays empty.
    bool load(const QString& path, QString* error = nullptr);
    /// Writes the whole file through a temporary that replaces the target only when complete,
    /// so a failed write leaves the old file as it was.
    bool save(const QString& path, QString* error = nullptr) const;

    /// The text with CR LF line ends, encoded as it was read. A text the ANSI code page cannot hold
    /// is written in UTF-8 with a mark instead of losing characters.
    QByteArray toBytes() const;
    QString toText() const;

    Encoding encoding() const { return m_encoding; }
    bool hasMark() const { return m_mark; }
    void setEncoding(Encoding encoding, bool withMark);

    bool contains(QStringView section, QStringView key) const;
    /// The text after "=" to the end of the line; `defaultValue` when the key is missing.
    QString value(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    QString readString(QStringView section, QStringView key, const QString& defaultValue = {}) const
    {
        return value(section, key, defaultValue);
    }
    /// A number: 0 is false, any other number true; anything else gives the default.
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;
    /// A decimal number (blanks around it allowed); anything else gives the default.
    int readInt(QStringView section, QStringView key, int defaultValue) const;

    /// Changes the first line of the key, keeping its spelling and place; a new key goes after the
    /// last key of its section, a new section at the end of the file. Line breaks inside `value`
    /// would split the line and are written as spaces.
    void setValue(QStringView section, QStringView key, const QString& value);
    void writeBool(QStringView section, QStringView key, bool value);
    void writeInt(QStringView section, QStringView key, int value);

    /// Removes every section of that name with its lines; false when there was none.
    bool removeSection(QStringView section);
    bool removeKey(QStringView section, QStringView key);

    /// Section names in file order, as spelled in the file. A section that appears twice is listed once
    /// and its keys are looked up in both places, the first one winning.
    QStringList sections() const;
    /// Keys of the section in file order, as spelled in the file.
    QStringList keys(QStringView section) const;
    bool hasSection(QStringView section) const;
    bool hasAnyKey(QStringView section) const;

    /// The number rule of the file: optional blanks and sign, decimal digits, within the int range.
    static std::optional<int> toInt(QStringView text);

    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

private:
    struct Line
    {
        QString key;  ///< empty for comments, blank lines and lines without "="
        QString text; ///< the value of a key line, else the whole line
        bool isKey = false;
    };
    struct Section
    {
        QString name;
        QList<Line> lines;
    };

    static QString foldName(QStringView name) { return name.toString().toCaseFolded(); }
    QList<int> sectionsNamed(QStringView section) const { return m_index.value(foldName(section)); }
    const Line* findLine(QStringView section, QStringView key) const;
    Section& sectionForWriting(QStringView section);
    void rebuildIndex();

    QList<Line> m_preamble; ///< lines before the first section, kept as they are
    QList<Section> m_sections;
    /// folded name -> the sections of that name in file order; a name written twice reads as one section
    QHash<QString, QList<int>> m_index;
    Encoding m_encoding = Encoding::Utf8;
    bool m_mark = true;
};

} // namespace vocitor::common
