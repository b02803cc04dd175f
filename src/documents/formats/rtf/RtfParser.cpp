#include "documents/formats/rtf/RtfParser.h"

#include "documents/formats/rtf/RtfCodePage.h"

#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <string_view>

namespace vocitor::documents {
namespace {

// Twips to the pixels of QTextDocument lengths, which assume 96 dots per inch.
constexpr double kTwipsPerPixel = 15.0;
// Sizes and distances from a file are clamped to these, so absurd numbers give absurd but harmless layouts.
constexpr int kMaxTwips = 31680 * 4; // four times a 22-inch page
constexpr int kMaxHalfPoints = 3276; // the largest size word processors accept
constexpr int kMaxPicturePixels = 20000;

} // namespace

// clang-format off
enum class RtfWord : quint8 {
    Unknown,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, Bin,
    // groups that start a destination
    FontTable, ColorTable, ListTable, ListOverrideTable, Pict, Field, FieldInstruction, FieldResult, ListText,
    ListDefinition, SkipDestination, PassDestination, AnsiAlternative, UnicodeAlternative,
    // font and colour tables
    FontCharset, FontCodePage, Red, Green, Blue,
    // list tables
    List, ListId, ListLevel, LevelNfc, Ls, Ilvl, ListOverride,
    // old-style numbering
    PnBullet, PnBody, PnLevel, PnContinue, PnDecimal, PnLowerLetter, PnUpperLetter, PnLowerRoman, PnUpperRoman,
    // character properties
    Plain, Bold, Italic, Underline, UnderlineDotted, UnderlineDash, UnderlineDashDot, UnderlineDashDotDot,
    UnderlineWave, UnderlineNone, Strike, Font, FontSize, ForeColor, BackColor, Super, Sub, NoSuperSub, Caps,
    SmallCaps, Hidden,
    // paragraph properties
    Pard, Par, Sect, Page, PageBreakBefore, Line, Tab, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple, RightToLeft,
    LeftToRight,
    // tables
    InTable, Itap, Cell, Row, NestCell, NestRow, Trowd, CellX, RowLeft, CellBorder, RowBorder, BorderNone,
    BorderStyle, BorderWidth,
    // pictures
    PngBlip, JpegBlip, OtherBlip, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
    // special characters
    Character,
};
// clang-format on

namespace {

using Word = RtfWord;

struct WordInfo
{
    Word word;
    char16_t character = 0; ///< Word::Character
};

const std::unordered_map<std::string_view, WordInfo>& wordTable()
{
    // clang-format off
    static const std::unordered_map<std::string_view, WordInfo> table = {
        {"ansi", {Word::Ansi}}, {"mac", {Word::Mac}}, {"pc", {Word::Pc}}, {"pca", {Word::Pca}},
        {"ansicpg", {Word::AnsiCpg}}, {"deff", {Word::Deff}}, {"uc", {Word::Uc}}, {"u", {Word::U}},
        {"bin", {Word::Bin}},

        {"fonttbl", {Word::FontTable}}, {"colortbl", {Word::ColorTable}}, {"listtable", {Word::ListTable}},
        {"listoverridetable", {Word::ListOverrideTable}}, {"pict", {Word::Pict}}, {"field", {Word::Field}},
        {"fldinst", {Word::FieldInstruction}}, {"fldrslt", {Word::FieldResult}}, {"pntext", {Word::ListText}},
        {"listtext", {Word::ListText}}, {"pn", {Word::ListDefinition}},
        // Groups whose text is not part of the body.
        {"stylesheet", {Word::SkipDestination}}, {"info", {Word::SkipDestination}},
        {"header", {Word::SkipDestination}}, {"headerl", {Word::SkipDestination}},
        {"headerr", {Word::SkipDestination}}, {"headerf", {Word::SkipDestination}},
        {"footer", {Word::SkipDestination}}, {"footerl", {Word::SkipDestination}},
        {"footerr", {Word::SkipDestination}}, {"footerf", {Word::SkipDestination}},
        {"footnote", {Word::SkipDestination}}, {"annotation", {Word::SkipDestination}},
        {"atnid", {Word::SkipDestination}}, {"atnauthor", {Word::SkipDestination}},
        {"filetbl", {Word::SkipDestination}}, {"revtbl", {Word::SkipDestination}},
        {"rsidtbl", {Word::SkipDestination}}, {"xmlnstbl", {Word::SkipDestination}},
        {"pgdsctbl", {Word::SkipDestination}}, {"objdata", {Word::SkipDestination}},
        {"nonshppict", {Word::SkipDestination}}, {"shpinst", {Word::SkipDestination}},
        {"ftnsep", {Word::SkipDestination}}, {"ftnsepc", {Word::SkipDestination}},
        {"aftnsep", {Word::SkipDestination}}, {"aftnsepc", {Word::SkipDestination}},
        {"ftncn", {Word::SkipDestination}}, {"aftncn", {Word::SkipDestination}},
        {"pntxta", {Word::SkipDestination}}, {"pntxtb", {Word::SkipDestination}},
        {"leveltext", {Word::SkipDestination}}, {"levelnumbers", {Word::SkipDestination}},
        {"listname", {Word::SkipDestination}}, {"falt", {Word::SkipDestination}},
        {"panose", {Word::SkipDestination}}, {"generator", {Word::SkipDestination}},
        {"template", {Word::SkipDestination}}, {"userprops", {Word::SkipDestination}},
        {"docvar", {Word::SkipDestination}}, {"txe", {Word::SkipDestination}}, {"xe", {Word::SkipDestination}},
        {"tc", {Word::SkipDestination}}, {"comment", {Word::SkipDestination}},
        // Groups that only wrap body content; known so that a \* before them does not hide it.
        {"shppict", {Word::PassDestination}}, {"upr", {Word::AnsiAlternative}}, {"ud", {Word::UnicodeAlternative}},
        {"object", {Word::PassDestination}}, {"result", {Word::PassDestination}},
        {"shp", {Word::PassDestination}}, {"shprslt", {Word::PassDestination}},

        {"fcharset", {Word::FontCharset}}, {"fcpg", {Word::FontCodePage}}, {"cpg", {Word::FontCodePage}},
        {"red", {Word::Red}}, {"green", {Word::Green}}, {"blue", {Word::Blue}},

        {"list", {Word::List}}, {"listid", {Word::ListId}}, {"listlevel", {Word::ListLevel}},
        {"levelnfc", {Word::LevelNfc}}, {"levelnfcn", {Word::LevelNfc}}, {"ls", {Word::Ls}},
        {"ilvl", {Word::Ilvl}}, {"listoverride", {Word::ListOverride}},

        {"pnlvlblt", {Word::PnBullet}}, {"pnlvlbody", {Word::PnBody}}, {"pnlvl", {Word::PnLevel}},
        {"pnlvlcont", {Word::PnContinue}}, {"pndec", {Word::PnDecimal}}, {"pnlcltr", {Word::PnLowerLetter}},
        {"pnucltr", {Word::PnUpperLetter}}, {"pnlcrm", {Word::PnLowerRoman}}, {"pnucrm", {Word::PnUpperRoman}},

        {"plain", {Word::Plain}}, {"b", {Word::Bold}}, {"i", {Word::Italic}}, {"ul", {Word::Underline}},
        {"ulw", {Word::Underline}}, {"uldb", {Word::Underline}}, {"ulth", {Word::Underline}},
        {"uld", {Word::UnderlineDotted}}, {"ulthd", {Word::UnderlineDotted}},
        {"uldash", {Word::UnderlineDash}}, {"ulthdash", {Word::UnderlineDash}},
        {"ulldash", {Word::UnderlineDash}}, {"uldashd", {Word::UnderlineDashDot}},
        {"ulthdashd", {Word::UnderlineDashDot}}, {"uldashdd", {Word::UnderlineDashDotDot}},
        {"ulthdashdd", {Word::UnderlineDashDotDot}}, {"ulwave", {Word::UnderlineWave}},
        {"ulhwave", {Word::UnderlineWave}}, {"ululdbwave", {Word::UnderlineWave}},
        {"ulnone", {Word::UnderlineNone}}, {"strike", {Word::Strike}}, {"striked", {Word::Strike}},
        {"f", {Word::Font}}, {"fs", {Word::FontSize}}, {"cf", {Word::ForeColor}}, {"cb", {Word::BackColor}},
        {"highlight", {Word::BackColor}}, {"chcbpat", {Word::BackColor}}, {"super", {Word::Super}},
        {"sub", {Word::Sub}}, {"nosupersub", {Word::NoSuperSub}}, {"caps", {Word::Caps}},
        {"scaps", {Word::SmallCaps}}, {"v", {Word::Hidden}}, {"deleted", {Word::Hidden}},

        {"pard", {Word::Pard}}, {"par", {Word::Par}}, {"sect", {Word::Sect}}, {"page", {Word::Page}},
        {"pagebb", {Word::PageBreakBefore}}, {"line", {Word::Line}}, {"tab", {Word::Tab}},
        {"ql", {Word::AlignLeft}}, {"qc", {Word::AlignCenter}}, {"qr", {Word::AlignRight}},
        {"qj", {Word::AlignJustify}}, {"qd", {Word::AlignJustify}}, {"li", {Word::LeftIndent}},
        {"lin", {Word::LeftIndent}}, {"ri", {Word::RightIndent}}, {"rin", {Word::RightIndent}},
        {"fi", {Word::FirstIndent}}, {"sb", {Word::SpaceBefore}}, {"sa", {Word::SpaceAfter}},
        {"sl", {Word::LineSpacing}}, {"slmult", {Word::LineMultiple}}, {"rtlpar", {Word::RightToLeft}},
        {"ltrpar", {Word::LeftToRight}},

        {"intbl", {Word::InTable}}, {"itap", {Word::Itap}}, {"cell", {Word::Cell}}, {"row", {Word::Row}},
        {"nestcell", {Word::NestCell}}, {"nestrow", {Word::NestRow}}, {"trowd", {Word::Trowd}},
        {"cellx", {Word::CellX}}, {"trleft", {Word::RowLeft}},
        {"clbrdrt", {Word::CellBorder}}, {"clbrdrl", {Word::CellBorder}}, {"clbrdrb", {Word::CellBorder}},
        {"clbrdrr", {Word::CellBorder}}, {"trbrdrt", {Word::RowBorder}}, {"trbrdrl", {Word::RowBorder}},
        {"trbrdrb", {Word::RowBorder}}, {"trbrdrr", {Word::RowBorder}}, {"trbrdrh", {Word::RowBorder}},
        {"trbrdrv", {Word::RowBorder}}, {"brdrnone", {Word::BorderNone}}, {"brdrnil", {Word::BorderNone}},
        {"brdrs", {Word::BorderStyle}}, {"brdrth", {Word::BorderStyle}}, {"brdrdb", {Word::BorderStyle}},
        {"brdrdot", {Word::BorderStyle}}, {"brdrdash", {Word::BorderStyle}}, {"brdrsh", {Word::BorderStyle}},
        {"brdrhair", {Word::BorderStyle}}, {"brdrtriple", {Word::BorderStyle}}, {"brdrw", {Word::BorderWidth}},

        {"pngblip", {Word::PngBlip}}, {"jpegblip", {Word::JpegBlip}}, {"emfblip", {Word::OtherBlip}},
        {"wmetafile", {Word::OtherBlip}}, {"macpict", {Word::OtherBlip}}, {"pmmetafile", {Word::OtherBlip}},
        {"dibitmap", {Word::OtherBlip}}, {"wbitmap", {Word::OtherBlip}}, {"picw", {Word::PicW}},
        {"pich", {Word::PicH}}, {"picwgoal", {Word::PicWGoal}}, {"pichgoal", {Word::PicHGoal}},
        {"picscalex", {Word::PicScaleX}}, {"picscaley", {Word::PicScaleY}},

        {"emdash", {Word::Character, 0x2014}}, {"endash", {Word::Character, 0x2013}},
        {"bullet", {Word::Character, 0x2022}}, {"lquote", {Word::Character, 0x2018}},
        {"rquote", {Word::Character, 0x2019}}, {"ldblquote", {Word::Character, 0x201C}},
        {"rdblquote", {Word::Character, 0x201D}}, {"emspace", {Word::Character, 0x2003}},
        {"enspace", {Word::Character, 0x2002}}, {"qmspace", {Word::Character, 0x2005}},
        {"zwj", {Word::Character, 0x200D}}, {"zwnj", {Word::Character, 0x200C}},
        {"zwbo", {Word::Character, 0x200B}}, {"ltrmark", {Word::Character, 0x200E}},
        {"rtlmark", {Word::Character, 0x200F}},
    };
    // clang-format on
    return table;
}

WordInfo lookUp(QByteArrayView word)
{
    const auto& table = wordTable();
    const auto it = table.find(std::string_view(word.data(), static_cast<size_t>(word.size())));
    return it == table.end() ? WordInfo{Word::Unknown} : it->second;
}

bool isDestination(Word word)
{
    return word >= Word::FontTable && word <= Word::UnicodeAlternative;
}

int clampTwips(int value)
{
    return std::clamp(value, -kMaxTwips, kMaxTwips);
}

QTextListFormat::Style styleForNumberFormat(int nfc)
{
    switch (nfc) {
    case 0:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255:
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

/// A character that may go into a document as text: never one that QTextDocument uses for its structure.
char16_t sanitized(char16_t unit)
{
    switch (unit) {
    case u'\t':
        return unit;
    case 0x2029:
    case u'\n':
    case u'\r':
    case 0x0B:
        return 0x2028; // line separators, not new blocks
    case 0xFDD0:
    case 0xFDD1:
    case 0xFFFC:
    case 0xFFFE:
    case 0xFFFF:
        return 0;
    default:
        return unit < 0x20 ? 0 : unit;
    }
}

/// The target of a HYPERLINK field instruction, or nothing for other fields.
QString hyperlinkTarget(const QString& instruction)
{
    static const QRegularExpression hyperlink(
        QStringLiteral(R"re(^\s*HYPERLINK\s+(?:(\\l)\s+)?(?:"([^"]*)"|(\S+))(?:\s+\\l\s+"([^"]*)")?)re"));
    const auto match = hyperlink.match(instruction);
    if (!match.hasMatch()) return {};
    QString target = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
    if (!match.captured(1).isEmpty()) target.prepend(u'#');
    if (!match.captured(4).isEmpty()) target += u'#' + match.captured(4);
    return target;
}

} // namespace

RtfParser::RtfParser(RtfDocumentBuilder& builder, QTextDocument* document)
    : m_builder(builder), m_document(document)
{
}

void RtfParser::warn(const QString& message)
{
    if (!m_warnings.contains(message)) m_warnings.append(message);
}

void RtfParser::parse(QByteArrayView rtf)
{
    m_tokenizer = RtfTokenizer(rtf);
    m_stack.clear();
    m_stack.reserve(kMaxDepth);

    // Everything up to the first brace is not RTF; the caller has checked that "{\rtf" comes first.
    while (!m_done) {
        const RtfToken token = m_tokenizer.next();
        switch (token.kind) {
        case RtfToken::End:
            m_done = true;
            break;
        case RtfToken::GroupStart:
            groupStart();
            break;
        case RtfToken::GroupEnd:
            groupEnd();
            break;
        case RtfToken::ControlWord:
            if (m_skippedDepth == 0 && !m_stack.empty()) controlWord(token);
            break;
        case RtfToken::ControlSymbol:
            if (m_skippedDepth == 0 && !m_stack.empty()) controlSymbol(token.symbol);
            break;
        case RtfToken::HexByte:
            if (m_skippedDepth == 0 && !m_stack.empty()) hexByte(token.byte);
            break;
        case RtfToken::Text:
            if (m_skippedDepth == 0 && !m_stack.empty()) text(token.word);
            break;
        }
        // A group's first word decides its destination; "\*" may come before it.
        if (token.kind == RtfToken::Text || token.kind == RtfToken::HexByte ||
            token.kind == RtfToken::GroupEnd ||
            (token.kind == RtfToken::ControlSymbol && token.symbol != '*'))
            m_groupFirstWord = false;
    }
    if (!m_rootClosed)
        warn(QStringLiteral("The RTF text ends inside %1 open groups.").arg(m_stack.size() + m_skippedDepth));
    while (m_stack.size() > 1)
        groupEnd();

    flushText();
    ParaProps para = m_stack.empty() ? ParaProps() : m_stack.back().para;
    para.pageBreakBefore = para.pageBreakBefore || m_pageBreakNext;
    m_builder.finish(blockFormat(para), listItem(para));
}

void RtfParser::groupStart()
{
    m_fallbackToSkip = 0;
    if (m_skippedDepth > 0 || m_stack.size() >= size_t(kMaxDepth)) {
        if (m_skippedDepth == 0)
            warn(QStringLiteral("Groups nested deeper than %1 levels were left out.").arg(kMaxDepth));
        ++m_skippedDepth;
        return;
    }
    if (m_stack.empty())
        m_stack.emplace_back();
    else
        m_stack.push_back(m_stack.back());
    m_ignorableNext = false;
    m_groupFirstWord = true;
}

void RtfParser::groupEnd()
{
    m_fallbackToSkip = 0;
    m_ignorableNext = false;
    if (m_skippedDepth > 0) {
        --m_skippedDepth;
        return;
    }
    if (m_stack.empty()) return;
    const State& closing = m_stack.back();
    if (closing.destination == Destination::Picture && int(m_stack.size()) == m_picture.depth)
        finishPicture();
    if (closing.destination == Destination::FontTable) finishFont();
    if (int(m_stack.size()) == m_alternativeDepth) m_alternativeDepth = 0;
    if (m_stack.size() == 1) {
        // The end of the document: whatever follows the last brace is not RTF.
        m_done = true;
        m_rootClosed = true;
        return;
    }
    m_stack.pop_back();
}

void RtfParser::controlSymbol(char symbol)
{
    if (symbol == '*') {
        m_ignorableNext = m_groupFirstWord;
        return;
    }
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        output(char16_t(symbol));
        break;
    case '~':
        output(char16_t(0x00A0));
        break;
    case '-':
        output(char16_t(0x00AD));
        break;
    case '_':
        output(char16_t(0x2011));
        break;
    case '\n':
        if (m_stack.back().destination == Destination::Body) endParagraph();
        break;
    default:
        break;
    }
}

void RtfParser::hexByte(unsigned char byte)
{
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    State& state = m_stack.back();
    switch (state.destination) {
    case Destination::Picture:
        // Some writers escape picture bytes; take them as the data they stand for.
        m_picture.data.append(char(byte));
        break;
    case Destination::FontTable:
        if (m_currentFont >= 0) output(codePage(m_currentFont).toUnicode(byte));
        break;
    default:
        output(codePage(state.chars.font).toUnicode(byte));
        break;
    }
}

void RtfParser::text(QByteArrayView bytes)
{
    State& state = m_stack.back();
    qsizetype i = 0;
    if (m_fallbackToSkip > 0) {
        const qsizetype skip = std::min<qsizetype>(m_fallbackToSkip, bytes.size());
        m_fallbackToSkip -= int(skip);
        i = skip;
    }
    if (i >= bytes.size()) return;

    switch (state.destination) {
    case Destination::Skip:
    case Destination::ListTable:
    case Destination::ListOverrideTable:
    case Destination::ListDefinition:
        return;
    case Destination::Picture:
        for (; i < bytes.size(); ++i) {
            const char c = bytes[i];
            int nibble = -1;
            if (c >= '0' && c <= '9')
                nibble = c - '0';
            else if (c >= 'a' && c <= 'f')
                nibble = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                nibble = c - 'A' + 10;
            if (nibble < 0) continue;
            if (m_picture.highNibble < 0) {
                m_picture.highNibble = nibble;
            } else {
                m_picture.data.append(char(m_picture.highNibble * 16 + nibble));
                m_picture.highNibble = -1;
            }
        }
        return;
    case Destination::ColorTable:
        for (; i < bytes.size(); ++i) {
            if (bytes[i] != ';') continue;
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor()); // "auto"
            else
                m_colors.append(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                       std::clamp(m_blue, 0, 255)));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Destination::FontTable: {
        if (m_currentFont < 0) return;
        const RtfCodePage& page = codePage(m_currentFont);
        for (; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == ';')
                finishFont();
            else if (m_currentFont >= 0)
                output(page.toUnicode(byte));
        }
        return;
    }
    default:
        break;
    }

    // Body text, a list marker or a field instruction: decode runs of plain ASCII at once.
    const RtfCodePage& page = codePage(state.chars.font);
    QString decoded;
    decoded.reserve(bytes.size() - i);
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte < 0x80)
            decoded.append(QChar(byte));
        else if (byte == '\t')
            decoded.append(u'\t');
        else if (byte >= 0x80)
            decoded.append(QChar(page.toUnicode(byte)));
    }
    output(decoded);
}

void RtfParser::unicodeChar(int value)
{
    State& state = m_stack.back();
    m_fallbackToSkip = state.skipCount;
    // Writers store \u as a signed 16-bit number.
    if (value < 0 && value >= -32768) value += 65536;
    if (value < 0 || value > 0x10FFFF) {
        output(char16_t(0xFFFD));
        return;
    }
    if (value > 0xFFFF) {
        const char32_t ucs4 = char32_t(value);
        const char16_t pair[2] = {QChar::highSurrogate(ucs4), QChar::lowSurrogate(ucs4)};
        output(QStringView(pair, 2));
        return;
    }
    output(char16_t(value));
}

void RtfParser::output(QStringView text)
{
    State& state = m_stack.back();
    switch (state.destination) {
    case Destination::Body: {
        if (state.chars.hidden) return;
        if (!m_pendingText.isEmpty() &&
            (!(m_pendingProps == state.chars) || m_pendingInTable != state.para.inTable))
            flushText();
        if (m_pendingText.isEmpty()) {
            m_pendingProps = state.chars;
            m_pendingInTable = state.para.inTable;
        }
        for (const QChar unit : text) {
            if (const char16_t clean = sanitized(unit.unicode())) m_pendingText.append(QChar(clean));
        }
        break;
    }
    case Destination::FontTable:
        if (m_currentFont >= 0 && m_fonts[m_currentFont].name.size() < 256)
            m_fonts[m_currentFont].name.append(text);
        break;
    case Destination::ListText:
        if (m_markerText.size() < 64) m_markerText.append(text);
        break;
    case Destination::FieldInstruction:
        if (state.field >= 0 && m_fields[state.field].size() < 4096) m_fields[state.field].append(text);
        break;
    default:
        break;
    }
}

void RtfParser::flushText()
{
    if (m_pendingText.isEmpty()) return;
    m_builder.insertText(m_pendingText, charFormat(m_pendingProps), m_pendingInTable);
    m_pendingText.clear();
}

void RtfParser::endParagraph()
{
    flushText();
    State& state = m_stack.back();
    if (m_pageBreakNext) {
        state.para.pageBreakBefore = true;
        m_pageBreakNext = false;
    }
    m_builder.endParagraph(blockFormat(state.para), charFormat(state.chars), listItem(state.para),
                           state.para.inTable);
    state.para.pageBreakBefore = false;
    m_paragraphHasMarker = false;
    m_markerText.clear();
}

void RtfParser::controlWord(const RtfToken& token)
{
    const bool firstWord = m_groupFirstWord;
    m_groupFirstWord = false;
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    State& state = m_stack.back();
    const WordInfo info = lookUp(token.word);

    if (info.word == Word::Bin) {
        const QByteArrayView bytes = m_tokenizer.takeBinary(token.hasParameter ? token.parameter : 0);
        if (m_fallbackToSkip > 0)
            --m_fallbackToSkip;
        else if (state.destination == Destination::Picture)
            m_picture.data.append(bytes.data(), bytes.size());
        return;
    }
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    if (firstWord && destinationWord(info.word, state)) return;
    if (ignorable && firstWord) {
        // An optional destination we do not know: its content is not text.
        state.destination = Destination::Skip;
        return;
    }
    if (state.destination == Destination::Skip) return;

    const bool has = token.hasParameter;
    const int value = token.parameter;
    const int flag = has ? value : 1; // \b is \b1; \b0 switches off

    switch (state.destination) {
    case Destination::FontTable:
        switch (info.word) {
        case Word::Font:
            finishFont();
            m_currentFont = value;
            m_fonts[value] = Font();
            m_pageCache.clear();
            break;
        case Word::FontCharset:
            if (m_currentFont >= 0) {
                m_fonts[m_currentFont].charset = value;
                m_pageCache.clear();
            }
            break;
        case Word::FontCodePage:
            if (m_currentFont >= 0) {
                m_fonts[m_currentFont].codePage = value;
                m_pageCache.clear();
            }
            break;
        case Word::U:
            unicodeChar(value);
            break;
        case Word::Uc:
            state.skipCount = quint8(std::clamp(value, 0, 16));
            break;
        default:
            break;
        }
        return;
    case Destination::ColorTable:
        switch (info.word) {
        case Word::Red:
            m_red = value;
            break;
        case Word::Green:
            m_green = value;
            break;
        case Word::Blue:
            m_blue = value;
            break;
        default:
            break;
        }
        return;
    case Destination::ListTable:
        switch (info.word) {
        case Word::List:
            // Levels usually come before the list's \listid: keep them under a number no list uses.
            m_currentListId = INT_MIN;
            m_listLevels.remove(INT_MIN);
            break;
        case Word::ListId:
            if (m_currentListId == INT_MIN) m_listLevels[value] = m_listLevels.take(INT_MIN);
            m_currentListId = value;
            break;
        case Word::ListLevel:
            if (auto& levels = m_listLevels[m_currentListId]; levels.size() < 9) levels.append(0);
            break;
        case Word::LevelNfc:
            if (auto& levels = m_listLevels[m_currentListId]; !levels.isEmpty()) levels.last() = value;
            break;
        default:
            break;
        }
        return;
    case Destination::ListOverrideTable:
        switch (info.word) {
        case Word::ListOverride:
            m_overrideListId = m_overrideLs = 0;
            break;
        case Word::ListId:
            m_overrideListId = value;
            break;
        case Word::Ls:
            m_overrideLs = value;
            break;
        default:
            break;
        }
        if (m_overrideListId != 0 && m_overrideLs != 0) m_listOverrides[m_overrideLs] = m_overrideListId;
        return;
    case Destination::ListDefinition:
        definitionWord(info.word, value, state);
        return;
    case Destination::Picture:
        if (pictureWord(info.word, value)) return;
        break;
    default:
        break;
    }

    switch (info.word) {
    case Word::Ansi:
        m_documentPage = 1252;
        m_pageCache.clear();
        return;
    case Word::Mac:
        m_documentPage = 10000;
        m_pageCache.clear();
        return;
    case Word::Pc:
        m_documentPage = 437;
        m_pageCache.clear();
        return;
    case Word::Pca:
        m_documentPage = 850;
        m_pageCache.clear();
        return;
    case Word::AnsiCpg:
        if (RtfCodePage::find(value)) {
            m_documentPage = value;
        } else {
            warn(QStringLiteral("Code page %1 is not supported; Windows-1252 is used instead.").arg(value));
            m_documentPage = 1252;
        }
        m_pageCache.clear();
        return;
    case Word::Deff:
        m_defaultFont = value;
        return;
    case Word::Uc:
        state.skipCount = quint8(std::clamp(value, 0, 16));
        return;
    case Word::U:
        unicodeChar(value);
        return;
    case Word::Character:
        output(info.character);
        return;
    case Word::Tab:
        output(u'\t');
        return;
    case Word::Line:
        output(char16_t(0x2028));
        return;
    case Word::PnBullet:
    case Word::PnBody:
    case Word::PnLevel:
    case Word::PnDecimal:
    case Word::PnLowerLetter:
    case Word::PnUpperLetter:
    case Word::PnLowerRoman:
    case Word::PnUpperRoman:
    case Word::PnContinue:
        definitionWord(info.word, value, state);
        return;
    default:
        break;
    }

    if (bodyWord(info.word, has, flag, state)) return;
    tableWord(info.word, value, state);
}

bool RtfParser::destinationWord(Word kind, State& state)
{
    if (state.destination == Destination::Skip) {
        // Inside a skipped group only the Unicode half of {\upr{ANSI}{\*\ud{Unicode}}} comes back.
        if (kind == Word::UnicodeAlternative && m_alternativeDepth > 0 &&
            int(m_stack.size()) == m_alternativeDepth + 1)
            state.destination = m_alternativeDestination;
        return isDestination(kind);
    }
    switch (kind) {
    case Word::AnsiAlternative:
        m_alternativeDestination = state.destination;
        m_alternativeDepth = int(m_stack.size());
        state.destination = Destination::Skip;
        return true;
    case Word::UnicodeAlternative:
        return true;
    case Word::FontTable:
        state.destination = Destination::FontTable;
        m_currentFont = -1;
        return true;
    case Word::ColorTable:
        state.destination = Destination::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        m_formats.clear();
        return true;
    case Word::ListTable:
        state.destination = Destination::ListTable;
        return true;
    case Word::ListOverrideTable:
        state.destination = Destination::ListOverrideTable;
        return true;
    case Word::SkipDestination:
        state.destination = Destination::Skip;
        return true;
    case Word::PassDestination:
        return true;
    case Word::Field:
        if (m_fields.size() < 100000) {
            state.field = int(m_fields.size());
            m_fields.append(QString());
        }
        return true;
    case Word::FieldInstruction:
        state.destination = Destination::FieldInstruction;
        return true;
    case Word::FieldResult:
        state.destination = Destination::Body;
        if (state.field >= 0) {
            const QString target = hyperlinkTarget(m_fields[state.field]);
            if (!target.isEmpty()) {
                state.chars.link = int(m_links.size());
                m_links.append(target);
            }
        }
        return true;
    case Word::ListText:
        state.destination = Destination::ListText;
        m_paragraphHasMarker = true;
        m_markerText.clear();
        return true;
    case Word::ListDefinition:
        state.destination = Destination::ListDefinition;
        m_definitionOwner = int(m_stack.size()) - 2;
        return true;
    case Word::Pict:
        if (state.destination == Destination::Picture) return true;
        flushText();
        state.destination = Destination::Picture;
        m_picture = Picture();
        m_picture.depth = int(m_stack.size());
        return true;
    default:
        return false;
    }
}

void RtfParser::definitionWord(Word word, int value, State& state)
{
    // Inside {\*\pn ...} the words number the paragraph around the group.
    ParaProps* para = &state.para;
    if (state.destination == Destination::ListDefinition && m_definitionOwner >= 0 &&
        m_definitionOwner < int(m_stack.size()))
        para = &m_stack[m_definitionOwner].para;
    switch (word) {
    case Word::PnBullet:
        para->numbering = 1;
        para->numberStyle = quint8(-QTextListFormat::ListDisc);
        para->listLevel = 0;
        break;
    case Word::PnBody:
        para->numbering = 2;
        para->listLevel = 0;
        break;
    case Word::PnLevel:
        para->numbering = 2;
        para->listLevel = std::clamp(value - 1, 0, 8);
        break;
    case Word::PnContinue:
        para->numbering = 0;
        break;
    case Word::PnDecimal:
        para->numberStyle = quint8(-QTextListFormat::ListDecimal);
        break;
    case Word::PnLowerLetter:
        para->numberStyle = quint8(-QTextListFormat::ListLowerAlpha);
        break;
    case Word::PnUpperLetter:
        para->numberStyle = quint8(-QTextListFormat::ListUpperAlpha);
        break;
    case Word::PnLowerRoman:
        para->numberStyle = quint8(-QTextListFormat::ListLowerRoman);
        break;
    case Word::PnUpperRoman:
        para->numberStyle = quint8(-QTextListFormat::ListUpperRoman);
        break;
    default:
        break;
    }
}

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
        chars.caps = flag ? 1 : 0;
        return true;
    case Word::SmallCaps:
        chars.caps = flag ? 2 : 0;
        return true;
    case Word::Font:
        chars.font = has ? value : -1;
        return true;
    case Word::FontSize:
        chars.halfPoints = has ? std::clamp(value, 1, kMaxHalfPoints) : 24;
        return true;
    case Word::ForeColor:
        chars.foreground = has ? std::max(value, 0) : 0;
        return true;
    case Word::BackColor:
        chars.background = has ? std::max(value, 0) : 0;
        return true;
    case Word::Super:
        chars.vertical = flag ? 1 : 0;
        return true;
    case Word::Sub:
        chars.vertical = flag ? 2 : 0;
        return true;
    case Word::NoSuperSub:
        chars.vertical = 0;
        return true;

    case Word::Pard: {
        para = ParaProps();
        return true;
    }
    case Word::Par:
    case Word::Sect:
        if (state.destination == Destination::Body) endParagraph();
        return true;
    case Word::Page:
        if (state.destination == Destination::Body) {
            endParagraph();
            m_pageBreakNext = true;
        }
        return true;
    case Word::PageBreakBefore:
        para.pageBreakBefore = flag != 0;
        return true;
    case Word::AlignLeft:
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
        para.spaceBefore = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::SpaceAfter:
        para.spaceAfter = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::LineSpacing:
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
        para.listLevel = std::clamp(value, 0, 8);
        return true;
    default:
        return false;
    }
}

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

bool RtfParser::pictureWord(Word word, int value)
{
    switch (word) {
    case Word::PngBlip:
        m_picture.format = "PNG";
        return true;
    case Word::JpegBlip:
        m_picture.format = "JPEG";
        return true;
    case Word::OtherBlip:
        m_picture.format = nullptr;
        return true;
    case Word::PicW:
        m_picture.width = value;
        return true;
    case Word::PicH:
        m_picture.height = value;
        return true;
    case Word::PicWGoal:
        m_picture.goalWidth = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::PicHGoal:
        m_picture.goalHeight = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::PicScaleX:
        m_picture.scaleX = std::clamp(value, 1, 1000);
        return true;
    case Word::PicScaleY:
        m_picture.scaleY = std::clamp(value, 1, 1000);
        return true;
    default:
        return false;
    }
}

void RtfParser::finishPicture()
{
    Picture picture = std::move(m_picture);
    m_picture = Picture();
    const State& state = m_stack.back();
    if (!picture.format) {
        warn(QStringLiteral("Pictures other than PNG and JPEG were left out."));
        return;
    }
    if (state.chars.hidden || !m_document) return;
    QImage image;
    if (!image.loadFromData(picture.data, picture.format)) {
        warn(QStringLiteral("A damaged picture was left out."));
        return;
    }
    const QByteArray hash = QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("rtfimage:%1.%2")
                             .arg(QString::fromLatin1(hash), picture.format[0] == 'P' ? u"png" : u"jpg");
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);

    double width = picture.goalWidth > 0 ? picture.goalWidth / kTwipsPerPixel : image.width();
    double height = picture.goalHeight > 0 ? picture.goalHeight / kTwipsPerPixel : image.height();
    width = std::clamp(width * picture.scaleX / 100.0, 1.0, double(kMaxPicturePixels));
    height = std::clamp(height * picture.scaleY / 100.0, 1.0, double(kMaxPicturePixels));

    QTextImageFormat format;
    format.merge(charFormat(state.chars));
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    flushText();
    m_builder.insertImage(format, state.para.inTable);
}

void RtfParser::finishFont()
{
    if (m_currentFont < 0) return;
    Font& font = m_fonts[m_currentFont];
    font.name = font.name.trimmed();
    m_formats.clear();
    m_currentFont = -1;
}

const RtfCodePage& RtfParser::codePage(int font)
{
    if (font < 0) font = m_defaultFont;
    if (const auto it = m_pageCache.find(font); it != m_pageCache.end()) return *it->second;
    const RtfCodePage* page = nullptr;
    const auto entry = m_fonts.constFind(font);
    if (entry == m_fonts.constEnd()) {
        page = RtfCodePage::find(m_documentPage);
    } else if (entry->codePage > 0) {
        page = RtfCodePage::find(entry->codePage);
        if (!page)
            warn(QStringLiteral("Code page %1 is not supported; Windows-1252 is used instead.")
                     .arg(entry->codePage));
    } else {
        const int number = RtfCodePage::forCharset(entry->charset, m_documentPage);
        page = RtfCodePage::find(number);
        if (!page)
            warn(QStringLiteral("Character set %1 is not supported; Windows-1252 is used instead.")
                     .arg(entry->charset));
    }
    if (!page) page = &RtfCodePage::western();
    m_pageCache.emplace(font, page);
    return *page;
}

QTextCharFormat RtfParser::charFormat(const CharProps& props)
{
    const auto cached = std::find_if(m_formats.begin(), m_formats.end(),
                                     [&props](const auto& entry) { return entry.first == props; });
    if (cached != m_formats.end()) return cached->second;
    QTextCharFormat format;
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
    if (props.foreground > 0 && props.foreground < m_colors.size() && m_colors[props.foreground].isValid())
        format.setForeground(m_colors[props.foreground]);
    if (props.background > 0 && props.background < m_colors.size() && m_colors[props.background].isValid())
        format.setBackground(m_colors[props.background]);
    if (props.link >= 0 && props.link < m_links.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_links[props.link]);
    }
    if (m_formats.size() >= 16) m_formats.erase(m_formats.begin());
    m_formats.emplace_back(props, format);
    return format;
}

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

RtfListItem RtfParser::listItem(const ParaProps& props) const
{
    RtfListItem item;
    item.level = props.listLevel;
    if (props.listOverride > 0) {
        item.key = QStringLiteral("ls%1").arg(props.listOverride);
        const int listId = m_listOverrides.value(props.listOverride, 0);
        const QList<int> levels = m_listLevels.value(listId);
        item.style = props.listLevel < levels.size() ? styleForNumberFormat(levels[props.listLevel])
                                                     : QTextListFormat::ListDisc;
    } else if (props.numbering != 0) {
        item.style = props.numbering == 1 ? QTextListFormat::ListDisc
                     : props.numberStyle  ? QTextListFormat::Style(-int(props.numberStyle))
                                          : QTextListFormat::ListDecimal;
        item.key = QStringLiteral("~pn");
    } else if (m_paragraphHasMarker) {
        // Only a marker: numbered when it holds a digit.
        const bool numbered =
            std::any_of(m_markerText.begin(), m_markerText.end(), [](QChar c) { return c.isDigit(); });
        item.style = numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
        item.key = QStringLiteral("~marker");
        item.level = 0;
    }
    return item;
}

} // namespace vocitor::documents
