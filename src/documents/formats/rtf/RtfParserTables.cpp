// Table rows and cells: row definitions, cell edges and borders, and the ends of cells and rows.

#include "documents/formats/rtf/RtfParser.h"

#include "documents/formats/rtf/RtfWords.h"

namespace vocitor::documents {

using namespace rtf;

bool RtfParser::tableWord(Word word, int value, State& state)
{
    ParaProps& para = state.para;
    switch (word) {
    case Word::InTable:
        para.inTable = true;
        return true;
    case Word::Itap:
        para.inTable = value > 0;
        return true;
    case Word::Cell:
        if (state.destination != Destination::Body) return true;
        flushText();
        para.inTable = true;
        m_builder.endCell(blockFormat(para), listItem(para));
        m_paragraphHasMarker = false;
        return true;
    case Word::NestCell:
    case Word::NestRow:
        // Tables inside tables become paragraphs of the outer cell.
        if (state.destination == Destination::Body) endParagraph();
        return true;
    case Word::Row:
        if (state.destination != Destination::Body) return true;
        flushText();
        m_builder.setRowDefinition(m_row);
        m_builder.endRow();
        return true;
    case Word::Trowd:
        m_row = RtfRowDefinition();
        m_border = Border::None;
        m_cellBordersGiven = m_cellBordersShown = m_rowBordersShown = false;
        m_builder.setRowDefinition(m_row);
        return true;
    case Word::CellX:
        if (m_row.cellRightEdges.size() < RtfDocumentBuilder::kMaxColumns) {
            m_row.cellRightEdges.append(std::clamp(value, 0, kMaxTwips));
            m_builder.setRowDefinition(m_row);
        }
        m_border = Border::None;
        return true;
    case Word::RowLeft:
        m_row.left = std::clamp(value, -kMaxTwips, kMaxTwips);
        return true;
    case Word::CellBorder:
    case Word::RowBorder:
        m_border = Border::Named;
        m_borderOfCell = word == Word::CellBorder;
        m_cellBordersGiven = m_cellBordersGiven || m_borderOfCell;
        m_borderWidth = 0;
        return true;
    case Word::BorderNone:
        m_border = Border::None;
        return true;
    case Word::BorderStyle:
    case Word::BorderWidth:
        if (m_border == Border::None) return true;
        if (word == Word::BorderStyle)
            m_border = Border::Styled;
        else
            m_borderWidth = value;
        // A border shows only with a line style and a width: a style alone is how invisible borders are
        // written.
        if (m_border == Border::Styled && m_borderWidth > 0)
            (m_borderOfCell ? m_cellBordersShown : m_rowBordersShown) = true;
        // Cell borders decide; the row's own borders only count for rows that describe none per cell.
        if (const bool shown = m_cellBordersGiven ? m_cellBordersShown : m_rowBordersShown;
            shown != m_row.borders) {
            m_row.borders = shown;
            m_builder.setRowDefinition(m_row);
        }
        return true;
    default:
        return false;
    }
}

} // namespace vocitor::documents
