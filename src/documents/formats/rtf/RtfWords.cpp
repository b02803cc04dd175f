/*
 * Maps RTF control-word spellings to RtfWord values through one static hash table. lookUp does an
 * exact, case-sensitive search, and isDestination classifies a value by its place in the RtfWord
 * enum. Spellings the reader draws alike share one value: double, thick and word-only underlines
 * all become Underline, \li and \lin both set LeftIndent, \qd justifies like \qj, and \highlight
 * and \chcbpat set the background like \cb.
 */
#include "documents/formats/rtf/RtfWords.h"

#include <string_view>
#include <unordered_map>

namespace vocitor::documents::rtf {
namespace {

using Word = RtfWord;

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

} // namespace

// Looks up the word's bytes through a string_view built over them without copying. Any spelling
// not listed gives a WordInfo of Word::Unknown; "B" is one of them, since case matters.
WordInfo lookUp(QByteArrayView word)
{
    const auto& table = wordTable();
    const auto it = table.find(std::string_view(word.data(), static_cast<size_t>(word.size())));
    return it == table.end() ? WordInfo{Word::Unknown} : it->second;
}

bool isDestination(Word word)
{
    // Depends on the enum declaring every destination word, from FontTable through
    // UnicodeAlternative, as one contiguous run. A new destination word must be declared inside
    // that run, and any other word outside it, or this test classifies it wrongly.
    return word >= Word::FontTable && word <= Word::UnicodeAlternative;
}

} // namespace vocitor::documents::rtf
