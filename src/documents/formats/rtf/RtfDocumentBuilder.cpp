/*
 * Builds a QTextDocument through one cursor as RTF reading reports text, pictures, paragraph ends,
 * cells and rows. A paragraph end only sets m_pendingBreak, and the next content opens the new
 * block, so no empty block follows the last paragraph. The inTable flag of each call drives the
 * table state. A table starts with the first content inside it and closes with the first content
 * outside it or with finish, which must come last. In Insert mode the block the cursor started in
 * keeps its format.
 */
#include "documents/formats/rtf/RtfDocumentBuilder.h"

#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace vocitor::documents {
namespace {

// Twips to the pixels of QTextDocument lengths, which assume 96 dots per inch.
constexpr double kTwipsPerPixel = 15.0;

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(const QTextCursor& cursor, Mode mode) : m_cursor(cursor), m_mode(mode)
{
    m_cursor.clearSelection();
    const QTextBlock block = m_cursor.block();
    // In Insert mode a block that holds text, or where the cursor is not at its start, is
    // protected; an empty block at the cursor is not.
    if (mode == Mode::Insert && !(m_cursor.atBlockStart() && block.length() <= 1))
        m_protectedBlockPosition = block.position();
}

void RtfDocumentBuilder::openPendingBlock()
{
    if (m_pendingBreak) {
        // The new block takes the character format of the paragraph mark that ended the previous
        // one.
        m_cursor.insertBlock(QTextBlockFormat(), m_breakCharFormat);
        m_pendingBreak = false;
    }
}

void RtfDocumentBuilder::insertText(const QString& text, const QTextCharFormat& format, bool inTable)
{
    if (text.isEmpty()) return;
    enterContext(inTable);
    openPendingBlock();
    m_cursor.insertText(text, format);
}

void RtfDocumentBuilder::insertImage(const QTextImageFormat& format, bool inTable)
{
    enterContext(inTable);
    openPendingBlock();
    m_cursor.insertImage(format);
}

void RtfDocumentBuilder::endParagraph(const QTextBlockFormat& block, const QTextCharFormat& chars,
                                      const RtfListItem& list, bool inTable)
{
    enterContext(inTable);
    openPendingBlock();
    applyParagraph(block, list);
    // An empty paragraph's height comes from the character format at its mark.
    if (m_cursor.block().length() <= 1 && m_cursor.block().position() != m_protectedBlockPosition)
        m_cursor.setBlockCharFormat(chars);
    // Set only after the format is applied, so the pending block is opened by the next content,
    // not here.
    m_pendingBreak = true;
    m_breakCharFormat = chars;
}

void RtfDocumentBuilder::endCell(const QTextBlockFormat& block, const RtfListItem& list)
{
    enterContext(true);
    // A paragraph mark just before the cell mark ends the cell's last paragraph, not a new empty one.
    if (!m_pendingBreak) applyParagraph(block, list);
    m_pendingBreak = false;
    m_inCell = false;
    // The column stops at the last allowed one; further cells reuse it, and enterCell then goes on
    // in a new paragraph there.
    if (m_column < kMaxColumns - 1) ++m_column;
}

void RtfDocumentBuilder::setRowDefinition(const RtfRowDefinition& row)
{
    m_tableRow = row;
}

void RtfDocumentBuilder::endRow()
{
    if (!m_table) return;
    const int defined = std::min<int>(m_tableRow.cellRightEdges.size(), kMaxColumns);
    // Columns grow only for rows that had content; widths come from the row with the most defined
    // cells, ties going to the latest.
    if (defined > m_table->columns() && m_rowStarted) m_table->appendColumns(defined - m_table->columns());
    if (defined >= m_columnWidths.size() && defined > 0) {
        m_columnWidths = m_tableRow.cellRightEdges.mid(0, defined);
        m_tableLeft = m_tableRow.left;
    }
    if (m_tableRow.borders) {
        QTextTableFormat format = m_table->format();
        // Borders are only switched on here, never off.
        if (format.border() <= 0) {
            format.setBorder(1);
            m_table->setFormat(format);
        }
    }
    // A row with no cell content does not advance m_row, so it takes no table row.
    if (m_rowStarted) ++m_row;
    m_column = 0;
    m_inCell = false;
    m_rowStarted = false;
    m_pendingBreak = false;
}

void RtfDocumentBuilder::finish(const QTextBlockFormat& block, const RtfListItem& list)
{
    if (m_table)
        closeTable();
    else if (!m_pendingBreak && m_mode == Mode::Document)
        applyParagraph(block, list); // the last paragraph has no mark of its own, yet it has its format
    // In Insert mode a final paragraph mark still yields a new block; in Document mode it is
    // dropped.
    if (m_mode == Mode::Insert) openPendingBlock();
    m_pendingBreak = false;
}

void RtfDocumentBuilder::enterContext(bool inTable)
{
    if (inTable) {
        if (!m_table) startTable();
        enterCell();
    } else if (m_table) {
        closeTable();
    }
}

void RtfDocumentBuilder::startTable()
{
    // The table follows the paragraph just ended, or splits the current one: either way no new
    // paragraph is needed before it.
    m_pendingBreak = false;
    QTextTableFormat format;
    format.setBorder(m_tableRow.borders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    const int columns = std::clamp<int>(m_tableRow.cellRightEdges.size(), 1, kMaxColumns);
    m_table = m_cursor.insertTable(1, columns, format);
    m_columnWidths.clear();
    m_row = 0;
    m_column = 0;
    m_inCell = false;
    m_rowStarted = false;
}

void RtfDocumentBuilder::enterCell()
{
    if (m_inCell) return;
    // Rows are added ahead and closeTable removes the unused ones; e.g. a 4-row table gets 4 more,
    // never more than 1024 at once.
    if (m_row >= m_table->rows()) {
        // Growing by doubling: every appendRows makes the table rebuild its cell grid.
        m_table->appendRows(std::clamp(m_table->rows(), 1, 1024));
    }
    if (m_column >= m_table->columns()) m_table->appendColumns(m_column + 1 - m_table->columns());
    const QTextTableCell cell = m_table->cellAt(m_row, m_column);
    // The cursor goes to the cell's end, so text entered again is appended after what the cell
    // holds.
    m_cursor = cell.lastCursorPosition();
    // A cell entered again (more cells than columns allowed) goes on in a new paragraph.
    m_pendingBreak = cell.firstPosition() != cell.lastPosition();
    m_inCell = true;
    m_rowStarted = true;
}

void RtfDocumentBuilder::closeTable()
{
    // Rows grown ahead but never used are removed; at least one row stays.
    const int usedRows = std::max(1, m_row + (m_rowStarted ? 1 : 0));
    if (m_table->rows() > usedRows) m_table->removeRows(usedRows, m_table->rows() - usedRows);

    if (!m_columnWidths.isEmpty()) {
        QList<QTextLength> widths;
        int left = m_tableLeft;
        for (int edge : std::as_const(m_columnWidths)) {
            // Right edges are absolute twips, so each width is the gap to the previous edge; e.g.
            // left 0 and edges 1440, 2880 give two columns of 96 pixels. A zero or backward gap
            // gives a free width.
            const int width = std::max(edge - left, 0);
            widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel)
                                    : QTextLength());
            left = std::max(left, edge);
        }
        while (widths.size() < m_table->columns())
            widths.append(QTextLength());
        // Widths beyond the table's columns are cut off.
        widths.resize(m_table->columns());
        QTextTableFormat format = m_table->format();
        format.setColumnWidthConstraints(widths);
        m_table->setFormat(format);
    }

    // The cursor moves just past the table, so later text lands after it.
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    m_inCell = false;
    m_rowStarted = false;
    m_pendingBreak = false;
}

void RtfDocumentBuilder::applyParagraph(const QTextBlockFormat& block, const RtfListItem& list)
{
    // The protected block keeps its own format and list.
    if (m_cursor.block().position() == m_protectedBlockPosition) return;
    m_cursor.setBlockFormat(block);
    if (list.key.isEmpty()) {
        // Old-style numbered paragraphs form one list only while they follow each other.
        for (auto it = m_lists.begin(); it != m_lists.end();) {
            // Lists keyed with a leading "~" are forgotten at any paragraph outside a list, so the
            // next such paragraph starts a new list; other lists can resume later.
            if (it->first.first.startsWith(u'~'))
                it = m_lists.erase(it);
            else
                ++it;
        }
        return;
    }
    const auto key = std::make_pair(list.key, list.level);
    QPointer<QTextList>& textList = m_lists[key];
    // A list is reused per key and level while it still exists and has the same style; otherwise a
    // new one is made, indented one step deeper than the level.
    if (textList && textList->format().style() == list.style) {
        textList->add(m_cursor.block());
    } else {
        QTextListFormat format;
        format.setStyle(list.style);
        format.setIndent(list.level + 1);
        textList = m_cursor.createList(format);
    }
}

} // namespace vocitor::documents
