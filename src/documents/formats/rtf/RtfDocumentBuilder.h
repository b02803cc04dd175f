#pragma once
// Puts what the RTF parser finds into a QTextDocument through one cursor: runs of text, pictures,
// paragraph ends, table cells and rows, list membership. RTF ends paragraphs with a mark while a
// document separates them, so a paragraph break is held back until something follows it.

#include <QList>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <map>
#include <utility>

class QTextList;
class QTextTable;

namespace vocitor::documents {

/// How a paragraph belongs to a list; an empty key means no list.
struct RtfListItem
{
    QString key;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int level = 0; ///< 0..8
};

/// A table row's cell right edges in twips, as \cellx gives them.
struct RtfRowDefinition
{
    QList<int> cellRightEdges;
    int left = 0;
    bool borders = false;
};

class RtfDocumentBuilder
{
public:
    enum class Mode {
        Document, ///< the text replaces a whole document: a final paragraph mark adds no empty paragraph
        Insert    ///< the text goes in at a cursor (paste): the paragraph the cursor is in keeps its format
    };

    /// Hostile files may declare any number of cells; a row never gets more columns than this.
    static constexpr int kMaxColumns = 64;

    RtfDocumentBuilder(const QTextCursor& cursor, Mode mode);

    void insertText(const QString& text, const QTextCharFormat& format, bool inTable);
    void insertImage(const QTextImageFormat& format, bool inTable);
    void endParagraph(const QTextBlockFormat& block, const QTextCharFormat& chars, const RtfListItem& list,
                      bool inTable);
    void endCell(const QTextBlockFormat& block, const RtfListItem& list);
    /// The row definition in force (\trowd ... \cellx); it may come before or after the row's cells.
    void setRowDefinition(const RtfRowDefinition& row);
    void endRow();
    /// Completes the last paragraph and any open table.
    void finish(const QTextBlockFormat& block, const RtfListItem& list);

    QTextCursor cursor() const { return m_cursor; }

private:
    void enterContext(bool inTable);
    void startTable();
    void closeTable();
    void enterCell();
    void openPendingBlock();
    void applyParagraph(const QTextBlockFormat& block, const RtfListItem& list);

    QTextCursor m_cursor;
    Mode m_mode;
    int m_protectedBlockPosition = -1; ///< Insert mode: the block the paste began in
    bool m_pendingBreak = false;
    QTextCharFormat m_breakCharFormat;

    // The table being filled.
    QTextTable* m_table = nullptr;
    RtfRowDefinition m_tableRow; ///< the row definition seen last
    QList<int> m_columnWidths;   ///< twips, from the row with the most cells
    int m_tableLeft = 0;
    int m_row = 0;
    int m_column = 0;
    bool m_inCell = false;
    bool m_rowStarted = false;

    std::map<std::pair<QString, int>, QPointer<QTextList>> m_lists;
};

} // namespace vocitor::documents
