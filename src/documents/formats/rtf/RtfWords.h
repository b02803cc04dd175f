#pragma once
// The control words the RTF reader knows, looked up once into a small number, and the limits that the
// reader's parts share. Only the reader's own files include this.

#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>

namespace vocitor::documents {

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

namespace rtf {

// Twips to the pixels of QTextDocument lengths, which assume 96 dots per inch.
constexpr double kTwipsPerPixel = 15.0;
// Sizes and distances from a file are clamped to these, so absurd numbers give absurd but harmless layouts.
constexpr int kMaxTwips = 31680 * 4; // four times a 22-inch page
constexpr int kMaxHalfPoints = 3276; // the largest size word processors accept
constexpr int kMaxPicturePixels = 20000;

struct WordInfo
{
    RtfWord word;
    char16_t character = 0; ///< RtfWord::Character
};

/// The word's number (RtfWord::Unknown for words the reader does not know) and, for a special character,
/// the character.
WordInfo lookUp(QByteArrayView word);

/// Words that start a destination group.
bool isDestination(RtfWord word);

inline int clampTwips(int value)
{
    return std::clamp(value, -kMaxTwips, kMaxTwips);
}

} // namespace rtf
} // namespace vocitor::documents
