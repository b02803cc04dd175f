#pragma once
// One pass over a web page, an FB2 book or the joined chapters of an EPUB: keeps the text, drops tags and
// skipped elements, turns block tags into line breaks, leaves a mark where each picture stands and collects
// FB2 picture blocks. With a note template, FB2 note links become the notes' text in brackets.
// Hand-written on purpose: broken markup still gives its text, and nothing in the input can stop the pass.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace vocitor::documents {

class MarkupScanner
{
public:
    struct Anchor
    {
        QString name;           ///< what the gallery calls the picture
        QString reference;      ///< the reference as written (src or href value)
        qsizetype sourceOffset; ///< where its tag stands in the source
    };
    struct Block
    {
        QString id;
        qsizetype dataStart;
        qsizetype dataLength;
    };

    MarkupScanner(QString source, bool fb2, bool dropStyleSheets, QString noteTemplate);

    /// The scanned text with CR LF line breaks and TextLayout's picture marks, one per anchor.
    QString scan();

    const QList<Anchor>& anchors() const { return m_anchors; }
    const QList<Block>& blocks() const { return m_blocks; }
    QStringView blockData(const Block& block) const;

private:
    qsizetype atTag(qsizetype lt);
    qsizetype skipElement(qsizetype lt, QStringView name);
    qsizetype readBlock(qsizetype lt);
    qsizetype fb2Picture(qsizetype lt);
    qsizetype webPicture(qsizetype lt);
    qsizetype inlineNote(qsizetype lt);
    void sequence(qsizetype lt);
    void appendText(QChar c);
    qsizetype plainRunEnd(qsizetype from) const;
    qsizetype tagEnd(qsizetype lt) const;
    qsizetype findSection(QStringView id);
    bool isSkipped(QStringView name) const;

    QString m_source;
    QStringView m_text; // the source being read; note sections are blanked in it as they are taken
    bool m_fb2;
    bool m_dropStyleSheets;
    QString m_noteTemplate;
    QString m_out;
    bool m_inPre = false;
    QList<Anchor> m_anchors;
    QList<Block> m_blocks;
    bool m_sectionsIndexed = false;
    QHash<QString, qsizetype> m_sections;
    qsizetype m_notesBody = -1;
};

} // namespace vocitor::documents
