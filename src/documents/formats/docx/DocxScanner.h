#pragma once
// One pass over WordprocessingML (word/document.xml, or one note of word/footnotes.xml): keeps the text of
// the runs (what stands inside <w:t>, so the white space of pretty-printed XML stays out), ends a line at
// each paragraph and line break, marks pictures and bookmarks for TextLayout, and drops what is not read
// aloud: field codes, content controls, positions, deleted text and the duplicate fallback copies of
// drawings. The words of a hyperlink are text like any other; only its target stays out.

#include <QList>
#include <QString>
#include <QStringView>

namespace vocitor::documents {

class DocxScanner
{
public:
    enum class Marks { Keep, Drop };

    DocxScanner(QStringView xml, Marks marks);

    /// The scanned text; note references appear as "[n]", n counted separately for foot- and endnotes.
    QString scan();

    /// Per picture mark, in order: the relationship id of its picture (empty when the drawing names none).
    const QList<QString>& pictureRelations() const { return m_pictureRelations; }
    /// Ids of the footnotes and endnotes referred to, in the order of their numbers.
    const QList<QString>& footnoteIds() const { return m_footnoteIds; }
    const QList<QString>& endnoteIds() const { return m_endnoteIds; }

    /// For the text of one note: the number its own reference mark shows.
    void setNoteNumber(int number) { m_noteNumber = number; }

private:
    qsizetype atTag(qsizetype lt);
    qsizetype tagEnd(qsizetype lt) const;
    void appendText(QChar c);
    void appendBookmarkMark(QChar mark);

    QStringView m_xml;
    Marks m_marks;
    QString m_out;
    QList<QString> m_pictureRelations;
    QList<QString> m_footnoteIds;
    QList<QString> m_endnoteIds;
    int m_noteNumber = 0;
    bool m_spaceAfterNumber = false;
    bool m_inRunText = false; ///< inside <w:t>: the only text of a document (the rest is layout white space)
};

} // namespace vocitor::documents
