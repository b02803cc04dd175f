/*
 * Carries out the rich-text formatting commands on a cursor. Two walkers cover a selection:
 * forEachRun by stretches of one character format, and forEachBlock by paragraph. The query
 * functions (selectionHas, paragraphsHaveBullets) decide which way each toggle goes before
 * anything is changed. Each change is wrapped in beginEditBlock/endEditBlock, so it is undone in
 * one step.
 */
#include "documents/RichFormatting.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace vocitor::documents::RichFormatting {
namespace {

bool formatHas(const QTextCharFormat& format, Style style)
{
    switch (style) {
    case Style::Bold:
        // Any weight from DemiBold up counts as bold, so a semi-bold run already reads as bold and
        // a toggle removes its weight.
        return format.fontWeight() >= QFont::DemiBold;
    case Style::Italic:
        return format.fontItalic();
    case Style::Underline:
        return format.fontUnderline();
    case Style::StrikeOut:
        return format.fontStrikeOut();
    }
    return false;
}

QTextCharFormat styleChange(Style style, bool on)
{
    // Holds only the one property, so mergeCharFormat leaves the font, size and other styles of
    // the text alone; turning bold off states Normal weight outright.
    QTextCharFormat change;
    switch (style) {
    case Style::Bold:
        change.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case Style::Italic:
        change.setFontItalic(on);
        break;
    case Style::Underline:
        change.setFontUnderline(on);
        break;
    case Style::StrikeOut:
        change.setFontStrikeOut(on);
        break;
    }
    return change;
}

// A half-open stretch [from, to) together with a copy of its format, gathered before any change
// because setting formats splits and merges the fragments being walked.
struct Run
{
    int from;
    int to;
    QTextCharFormat format;
};

QList<int> propertiesOf(Style style)
{
    switch (style) {
    case Style::Bold:
        return {QTextFormat::FontWeight};
    case Style::Italic:
        return {QTextFormat::FontItalic};
    case Style::Underline:
        // Both underline properties are cleared, so neither form of underline survives the
        // removal.
        return {QTextFormat::FontUnderline, QTextFormat::TextUnderlineStyle};
    case Style::StrikeOut:
        return {QTextFormat::FontStrikeOut};
    }
    return {};
}

// Lets formatHas ask whether the document's default font already carries a style.
QTextCharFormat styleFormat(const QFont& font)
{
    QTextCharFormat format;
    format.setFont(font);
    return format;
}

/// Calls `visit` with the stretch and format of every run of characters in [start, end), paragraph marks
/// excluded; stops when it returns false.
template <typename Visit> void forEachRun(const QTextDocument& document, int start, int end, Visit visit)
{
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments may begin before start or reach past end and are clipped: for a selection
            // [5, 12), a fragment at 3 of length 6 is visited as (5, 9).
            if (fragment.position() + fragment.length() <= start) continue;
            if (fragment.position() >= end) break;
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (!visit(from, to, fragment.charFormat())) return;
        }
    }
}

template <typename Visit> void forEachBlock(const QTextCursor& cursor, Visit visit)
{
    const QTextDocument& document = *cursor.document();
    // Without a selection, start and end fall in the same paragraph, so exactly the cursor's
    // paragraph is visited.
    const QTextBlock last = document.findBlock(cursor.selectionEnd());
    for (QTextBlock block = document.findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        if (!visit(block)) return;
        // The check comes after the visit, so the paragraph holding the selection end is included.
        if (block == last) return;
    }
}

Qt::Alignment flagsOf(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left:
        return Qt::AlignLeft;
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Justify:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

bool isBulleted(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (!list) return false;
    const QTextListFormat::Style style = list->format().style();
    // Only disc, circle and square lists count; a numbered list is not bulleted.
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

} // namespace

bool selectionHas(const QTextCursor& cursor, Style style)
{
    if (cursor.isNull()) return false;
    if (!cursor.hasSelection()) return formatHas(cursor.charFormat(), style);
    bool all = true;
    bool any = false;
    // all turns false at the first run without the style and the walk stops there; any keeps a
    // selection of paragraph marks alone, which yields no runs, from counting as styled.
    forEachRun(*cursor.document(), cursor.selectionStart(), cursor.selectionEnd(),
               [&](int, int, const QTextCharFormat& f) {
                   any = true;
                   all = formatHas(f, style);
                   return all;
               });
    return any && all;
}

bool toggleStyle(QTextCursor& cursor, Style style)
{
    if (cursor.isNull()) return false;
    // Decided before any edit: the style is added unless the whole selection already has it.
    const bool add = !selectionHas(cursor, style);
    if (!cursor.hasSelection()) {
        cursor.mergeCharFormat(styleChange(style, add)); // what is typed next
        return false;
    }
    QTextDocument& document = *cursor.document();
    cursor.beginEditBlock();
    // States the value outright when adding, or when the default font itself has the style, since
    // clearing the property would then let the default's style show again.
    if (add || formatHas(styleFormat(document.defaultFont()), style)) {
        cursor.mergeCharFormat(styleChange(style, add));
    } else {
        // Taking the property away instead of stating "not bold" gives back the very formats the text had
        // before the style was added, so a save is the same as before.
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        QList<Run> runs;
        forEachRun(document, start, end, [&](int from, int to, const QTextCharFormat& format) {
            runs.append({from, to, format});
            return true;
        });
        // forEachRun skips paragraph marks, so each mark inside the selection is added as its own
        // one-character run; a block at 10 of length 6 has its mark at 15. The last block is left
        // out because its mark is the end of the document.
        for (QTextBlock block = document.findBlock(start); block.isValid() && block.next().isValid();
             block = block.next()) {
            const int mark = block.position() + block.length() - 1;
            if (mark >= end) break;
            if (mark < start) continue;
            QTextCursor at(&document);
            at.setPosition(mark);
            at.setPosition(mark + 1, QTextCursor::KeepAnchor);
            // With the mark selected, charFormat reports the format of the character before
            // position mark + 1, which is the mark's own format.
            runs.append({mark, mark + 1, at.charFormat()});
        }
        for (Run& run : runs) {
            for (int property : propertiesOf(style))
                run.format.clearProperty(property);
            QTextCursor at(&document);
            at.setPosition(run.from);
            at.setPosition(run.to, QTextCursor::KeepAnchor);
            at.setCharFormat(run.format);
        }
    }
    cursor.endEditBlock();
    return true;
}

bool setAlignment(QTextCursor& cursor, Alignment alignment)
{
    if (cursor.isNull()) return false;
    const Qt::Alignment wanted = flagsOf(alignment);
    bool differs = false;
    forEachBlock(cursor, [&](const QTextBlock& block) {
        // The vertical flags are masked off; the walk stops at the first paragraph whose
        // horizontal alignment differs.
        differs = (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) != wanted;
        return !differs;
    });
    // No paragraph differs: no edit block is opened and no undo step is recorded.
    if (!differs) return false;
    QTextBlockFormat change;
    change.setAlignment(wanted);
    cursor.beginEditBlock();
    cursor.mergeBlockFormat(change);
    cursor.endEditBlock();
    return true;
}

bool paragraphsHaveBullets(const QTextCursor& cursor)
{
    if (cursor.isNull()) return false;
    bool all = true;
    forEachBlock(cursor, [&](const QTextBlock& block) {
        all = isBulleted(block);
        return all;
    });
    return all;
}

bool toggleBullets(QTextCursor& cursor)
{
    if (cursor.isNull()) return false;
    // The paragraphs are listed before any edit, since leaving or creating lists changes the
    // document.
    QList<QTextBlock> blocks;
    forEachBlock(cursor, [&](const QTextBlock& block) {
        blocks.append(block);
        return true;
    });
    const bool remove = paragraphsHaveBullets(cursor);
    cursor.beginEditBlock();
    if (remove) {
        for (const QTextBlock& block : blocks) {
            // QTextList::remove would add the list's indent to the paragraph's; the paragraph takes back
            // the format it had before it joined the list instead.
            QTextBlockFormat format = block.blockFormat();
            // Clearing the object index detaches the paragraph from its list while keeping its
            // other block properties.
            format.clearProperty(QTextFormat::ObjectIndex);
            QTextCursor(block).setBlockFormat(format);
        }
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        format.setIndent(1);
        // All the paragraphs the selection touches join one new disc list at indent 1, even those
        // that were items of another list.
        cursor.createList(format);
    }
    cursor.endEditBlock();
    return true;
}

} // namespace vocitor::documents::RichFormatting
