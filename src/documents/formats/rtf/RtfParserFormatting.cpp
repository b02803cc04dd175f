// Character and paragraph properties in the body, and the Qt formats made of them.

#include "documents/formats/rtf/RtfParser.h"

#include "documents/formats/rtf/RtfWords.h"

namespace vocitor::documents {

using namespace rtf;

// Applies a character or paragraph word to the current group's state, or returns false for a word
// it does not handle so the caller can try another handler. Toggle words read a nonzero flag as on
// and zero as off, as in \b0. value is the same number, used by words that carry a quantity, and
// has tells whether a number was written at all.
bool RtfParser::bodyWord(Word word, bool has, int flag, State& state)
{
    CharProps& chars = state.chars;
    ParaProps& para = state.para;
    const int value = flag;
    switch (word) {
    case Word::Plain: {
        const int link = chars.link;
        chars = CharProps();
        chars.link = link; // a hyperlink's text keeps its target through \plain
        return true;
    }
    case Word::Bold:
        chars.bold = flag != 0;
        return true;
    case Word::Italic:
        chars.italic = flag != 0;
        return true;
    case Word::Underline:
        // The int holds a QTextCharFormat::UnderlineStyle, with 0 for none; charFormat casts it
        // back. A zero flag clears any earlier style.
        chars.underline = flag ? QTextCharFormat::SingleUnderline : 0;
        return true;
    case Word::UnderlineDotted:
        chars.underline = flag ? QTextCharFormat::DotLine : 0;
        return true;
    case Word::UnderlineDash:
        chars.underline = flag ? QTextCharFormat::DashUnderline : 0;
        return true;
    case Word::UnderlineDashDot:
        chars.underline = flag ? QTextCharFormat::DashDotLine : 0;
        return true;
    case Word::UnderlineDashDotDot:
        chars.underline = flag ? QTextCharFormat::DashDotDotLine : 0;
        return true;
    case Word::UnderlineWave:
        chars.underline = flag ? QTextCharFormat::WaveUnderline : 0;
        return true;
    case Word::UnderlineNone:
        chars.underline = 0;
        return true;
    case Word::Strike:
        chars.strike = flag != 0;
        return true;
    case Word::Hidden:
        chars.hidden = flag != 0;
        return true;
    case Word::Caps:
        // Caps and small caps share one field (0 none, 1 all caps, 2 small caps), so the later
        // word wins and \caps0 also ends small caps.
        chars.caps = flag ? 1 : 0;
        return true;
    case Word::SmallCaps:
        chars.caps = flag ? 2 : 0;
        return true;
    case Word::Font:
        // A bare \f stores -1, which charFormat replaces with m_defaultFont.
        chars.font = has ? value : -1;
        return true;
    case Word::FontSize:
        // Sizes are half points: \fs21 becomes 10.5 pt in charFormat, and a bare \fs falls back to
        // 24, which is 12 pt.
        chars.halfPoints = has ? std::clamp(value, 1, kMaxHalfPoints) : 24;
        return true;
    case Word::ForeColor:
        // Negative indexes become 0, and charFormat never applies index 0, so such text keeps its
        // default colour.
        chars.foreground = has ? std::max(value, 0) : 0;
        return true;
    case Word::BackColor:
        chars.background = has ? std::max(value, 0) : 0;
        return true;
    case Word::Super:
        // Superscript and subscript share one field (1 super, 2 sub), so each one replaces the
        // other.
        chars.vertical = flag ? 1 : 0;
        return true;
    case Word::Sub:
        chars.vertical = flag ? 2 : 0;
        return true;
    case Word::NoSuperSub:
        chars.vertical = 0;
        return true;

    case Word::Pard: {
        // Puts every paragraph field back to ParaProps' defaults, table and list fields included.
        para = ParaProps();
        return true;
    }
    case Word::Par:
    case Word::Sect:
        // Paragraph ends count only in the body; in other destinations the word is consumed and
        // ignored.
        if (state.destination == Destination::Body) endParagraph();
        return true;
    case Word::Page:
        if (state.destination == Destination::Body) {
            endParagraph();
            // The current paragraph is closed before m_pageBreakNext is raised.
            m_pageBreakNext = true;
        }
        return true;
    case Word::PageBreakBefore:
        para.pageBreakBefore = flag != 0;
        return true;
    case Word::AlignLeft:
        // Codes 0 to 3 (left, centre, right, justify) match the switch in blockFormat, where 0
        // sets no alignment.
        para.alignment = 0;
        return true;
    case Word::AlignCenter:
        para.alignment = 1;
        return true;
    case Word::AlignRight:
        para.alignment = 2;
        return true;
    case Word::AlignJustify:
        para.alignment = 3;
        return true;
    case Word::LeftIndent:
        para.leftIndent = clampTwips(value);
        return true;
    case Word::RightIndent:
        para.rightIndent = clampTwips(value);
        return true;
    case Word::FirstIndent:
        para.firstIndent = clampTwips(value);
        return true;
    case Word::SpaceBefore:
        // Spacing cannot be negative, so negative values become 0, while indents go through
        // clampTwips.
        para.spaceBefore = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::SpaceAfter:
        para.spaceAfter = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::LineSpacing:
        // The sign is kept because blockFormat reads a positive value as a minimum height and a
        // negative one as an exact height; a bare \sl gives 0, which sets no line height.
        para.lineSpacing = has ? clampTwips(value) : 0;
        return true;
    case Word::LineMultiple:
        para.lineMultiple = flag != 0;
        return true;
    case Word::RightToLeft:
        para.rightToLeft = true;
        return true;
    case Word::LeftToRight:
        para.rightToLeft = false;
        return true;
    case Word::Ls:
        para.listOverride = value;
        return true;
    case Word::Ilvl:
        // List levels are kept within 0 to 8, nine levels in all.
        para.listLevel = std::clamp(value, 0, 8);
        return true;
    default:
        return false;
    }
}

// Builds the Qt character format for a set of properties and keeps the last 16 results in
// m_formats, so runs whose properties have not changed skip the rebuild. The cache is searched
// linearly by equality. Once it is full, the oldest entry is erased before the new one is
// appended.
QTextCharFormat RtfParser::charFormat(const CharProps& props)
{
    const auto cached = std::find_if(m_formats.begin(), m_formats.end(),
                                     [&props](const auto& entry) { return entry.first == props; });
    if (cached != m_formats.end()) return cached->second;
    QTextCharFormat format;
    // A negative index means no \f is in effect, so the default font is used; an index missing
    // from m_fonts, or a font with no name, sets no family.
    const int font = props.font < 0 ? m_defaultFont : props.font;
    if (const auto entry = m_fonts.constFind(font); entry != m_fonts.constEnd() && !entry->name.isEmpty())
        format.setFontFamilies(QStringList{entry->name});
    format.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold) format.setFontWeight(QFont::Bold);
    if (props.italic) format.setFontItalic(true);
    if (props.underline) format.setUnderlineStyle(QTextCharFormat::UnderlineStyle(props.underline));
    if (props.strike) format.setFontStrikeOut(true);
    if (props.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (props.caps == 1)
        format.setFontCapitalization(QFont::AllUppercase);
    else if (props.caps == 2)
        format.setFontCapitalization(QFont::SmallCaps);
    // Index 0 is never applied, and neither is an index outside m_colors or one holding an invalid
    // QColor.
    if (props.foreground > 0 && props.foreground < m_colors.size() && m_colors[props.foreground].isValid())
        format.setForeground(m_colors[props.foreground]);
    if (props.background > 0 && props.background < m_colors.size() && m_colors[props.background].isValid())
        format.setBackground(m_colors[props.background]);
    // A valid index into m_links turns the run into an anchor with that target; a negative or
    // out-of-range index adds no link.
    if (props.link >= 0 && props.link < m_links.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_links[props.link]);
    }
    if (m_formats.size() >= 16) m_formats.erase(m_formats.begin());
    m_formats.emplace_back(props, format);
    return format;
}

// Turns paragraph properties into a Qt block format and sets only the values that are nonzero, so
// unset values keep Qt's defaults; twip measures are divided by kTwipsPerPixel.
QTextBlockFormat RtfParser::blockFormat(const ParaProps& props) const
{
    QTextBlockFormat format;
    switch (props.alignment) {
    case 1:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case 2:
        format.setAlignment(Qt::AlignRight);
        break;
    case 3:
        format.setAlignment(Qt::AlignJustify);
        break;
    default:
        break;
    }
    // A list draws its own indent and marker; RTF puts them in \li and \fi as well.
    const bool listed = !listItem(props).key.isEmpty();
    if (props.leftIndent != 0 && !listed) format.setLeftMargin(props.leftIndent / kTwipsPerPixel);
    if (props.firstIndent != 0 && !listed) format.setTextIndent(props.firstIndent / kTwipsPerPixel);
    if (props.rightIndent != 0) format.setRightMargin(props.rightIndent / kTwipsPerPixel);
    if (props.spaceBefore != 0) format.setTopMargin(props.spaceBefore / kTwipsPerPixel);
    if (props.spaceAfter != 0) format.setBottomMargin(props.spaceAfter / kTwipsPerPixel);
    if (props.lineSpacing != 0) {
        // With \slmult1 the value is a multiple of 240 twips, so \sl360\slmult1 gives a
        // proportional height of 360*100/240 = 150%. Otherwise a positive value is a minimum
        // height, and a negative one, as in \sl-240, is a fixed height of its absolute value, even
        // when \slmult1 is set.
        if (props.lineMultiple && props.lineSpacing > 0)
            format.setLineHeight(props.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (props.lineSpacing > 0)
            format.setLineHeight(props.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(-props.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    if (props.rightToLeft) format.setLayoutDirection(Qt::RightToLeft);
    if (props.pageBreakBefore) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

} // namespace vocitor::documents
