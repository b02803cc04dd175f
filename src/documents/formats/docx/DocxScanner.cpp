/*
 * Walks the XML once, character by character. Character references are decoded, each tag goes to
 * atTag, which sets the flags and emits line ends, tabs, marks and note numbers, and plain
 * characters are kept only inside <w:t> or <m:t>. Picture relationship ids and note ids are
 * collected alongside the text, one per picture mark or note reference, so that after scan the
 * callers can match them by position.
 */
#include "documents/formats/docx/DocxScanner.h"

#include "common/CharacterReference.h"
#include "documents/formats/html/MarkupTags.h"
#include "documents/formats/html/TextLayout.h"

#include <array>

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;

// Elements passed over whole, from the opening tag to the first matching closing tag.
constexpr std::array kSkipped{
    "wp:align"_L1,      "wp:posOffset"_L1,   "w:sdtContent"_L1, "w:instrText"_L1,
    "wp14:pctWidth"_L1, "wp14:pctHeight"_L1, "mc:Fallback"_L1,  "w:delText"_L1,
};

bool isSkipped(QStringView name)
{
    for (QLatin1StringView s : kSkipped)
        if (name == s) return true;
    return false;
}

} // namespace

DocxScanner::DocxScanner(QStringView xml, Marks marks) : m_xml(xml), m_marks(marks) {}

QString DocxScanner::scan()
{
    const qsizetype n = m_xml.size();
    m_out.clear();
    m_out.reserve(n / 4);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_xml[i];
        if (c == u'&') {
            const qsizetype taken = common::decodeCharacterReference(
                m_xml, i, common::CharacterReferenceRules::xmlDocument(), m_out);
            // taken is how many characters the reference used; when none is recognised, the scan
            // moves on by one character.
            i += taken > 0 ? taken : 1;
        } else if (c == u'<') {
            i = atTag(i);
        } else {
            if (m_inRunText) appendText(c);
            ++i;
        }
    }
    return std::move(m_out);
}

qsizetype DocxScanner::tagEnd(qsizetype lt) const
{
    return MarkupTags::tagEnd(m_xml, lt);
}

void DocxScanner::appendText(QChar c)
{
    // Example: note number 2 followed by run text "See" gives "2 See", while run text " See" keeps
    // its own space.
    if (m_spaceAfterNumber) {
        m_spaceAfterNumber = false;
        if (c != u' ' && c != u'\t' && c != QChar(0xA0)) m_out += u' ';
    }
    // Carriage returns, tabs and no-break spaces become spaces, and a soft hyphen becomes a
    // hyphen. Characters that TextLayout counts as marks are dropped, so the only marks that reach
    // it are the scanner's own.
    switch (c.unicode()) {
    case u'\r':
    case u'\t':
    case 0xA0:
        m_out += u' ';
        break;
    case u'\n':
        break;
    case 0xAD:
        m_out += u'-';
        break;
    default:
        if (!TextLayout::isMark(c)) m_out += c;
    }
}

void DocxScanner::appendBookmarkMark(QChar mark)
{
    if (m_marks == Marks::Drop) return;
    // Adjacent starts (or ends) make one mark, as do a start and an end with nothing between.
    if (m_out.endsWith(TextLayout::kBookmarkStart) || m_out.endsWith(TextLayout::kBookmarkEnd)) return;
    m_out += mark;
}

qsizetype DocxScanner::atTag(qsizetype lt)
{
    const QStringView name = MarkupTags::nameAt(m_xml, lt);
    const qsizetype end = tagEnd(lt);
    // end lies just past '>', so end - 2 is the '/' of a self-closing tag.
    const bool empty = end >= 2 && m_xml[end - 2] == u'/';
    if (isSkipped(name)) {
        if (empty) return end;
        // Scanning resumes at the closing tag, which atTag then passes over as a tag of no
        // interest; with no closing tag, the rest of the XML is skipped.
        const qsizetype close = m_xml.indexOf("</"_L1 + name.toString(), end);
        return close < 0 ? m_xml.size() : close;
    }
    if (name == "w:t"_L1 || name == "m:t"_L1) {
        // A self-closing <w:t/> holds no text.
        m_inRunText = !empty;
    } else if (name == "/w:t"_L1 || name == "/m:t"_L1) {
        m_inRunText = false;
    } else if (name == "w:p"_L1 || name == "w:br"_L1 || name == "w:cr"_L1) {
        // The line end comes at each paragraph's opening tag, so text that begins with a paragraph
        // begins with a line end.
        m_out += "\r\n"_L1;
    } else if (name == "w:tab"_L1) {
        // Only the run's tab character; the tab stops of a paragraph's properties carry attributes.
        const QStringView tag = m_xml.sliced(lt, end - lt);
        if (tag == "<w:tab/>"_L1 || tag == "<w:tab />"_L1) m_out += u'\t';
    } else if (name == "w:drawing"_L1) {
        // Every drawing is one picture mark, whoever wrote it (not all writers give a drawing a
        // wp:cNvGraphicFramePr); the picture's data is the blip the drawing embeds.
        if (m_marks == Marks::Keep) {
            m_out += TextLayout::kPictureMark;
            const qsizetype drawingEnd = m_xml.indexOf("</w:drawing>"_L1, end);
            const qsizetype embed = m_xml.indexOf("r:embed="_L1, end);
            QString relation;
            // The embed must lie inside this drawing; one found past </w:drawing> belongs to a
            // later drawing.
            if (embed >= 0 && (drawingEnd < 0 || embed < drawingEnd)) {
                const qsizetype tagStart = m_xml.lastIndexOf(u'<', embed);
                relation =
                    MarkupTags::attribute(m_xml.sliced(tagStart, tagEnd(tagStart) - tagStart), "embed"_L1)
                        .toString();
            }
            // Appended even when empty, so the k-th relation always belongs to the k-th picture
            // mark.
            m_pictureRelations.append(relation);
        }
    } else if (name == "w:bookmarkStart"_L1) {
        appendBookmarkMark(TextLayout::kBookmarkStart);
    } else if (name == "w:bookmarkEnd"_L1) {
        appendBookmarkMark(TextLayout::kBookmarkEnd);
    } else if (name == "w:footnoteReference"_L1 || name == "w:endnoteReference"_L1) {
        QList<QString>& ids = name == "w:footnoteReference"_L1 ? m_footnoteIds : m_endnoteIds;
        ids.append(MarkupTags::attribute(m_xml.sliced(lt, end - lt), "w:id"_L1).toString());
        // The number is the reference's position, not its w:id: the second footnote reference
        // shows "[2]" whatever id it carries.
        m_out += u'[' + QString::number(ids.size()) + u']';
    } else if (name == "w:footnoteRef"_L1 || name == "w:endnoteRef"_L1) {
        m_out += QString::number(m_noteNumber);
        m_spaceAfterNumber = true; // unless the note's text brings its own
    }
    return tagEnd(lt);
}

} // namespace vocitor::documents
