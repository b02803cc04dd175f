/*
 * Turns a QTextDocument into one RTF byte string in two passes. The body is written first, and
 * while it is written fontIndex, colorIndex and writeBlock record each font family, colour and
 * QTextList they meet in m_fonts, m_colors and m_lists. header() is then built from those lists
 * and placed in front of the body, so the \f, \cf, \highlight and \ls numbers in the body match
 * the tables. Frames, tables, paragraphs, runs and pictures are written top-down: writeFrame hands
 * tables to writeTable and paragraphs to writeBlock, which calls writeRuns, charProperties and
 * writePicture.
 */
#include "documents/formats/rtf/RtfWriter.h"

#include "common/SingleBytePage.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace vocitor::documents {
namespace {

// 1440 twips per inch divided by 96 pixels per inch; 10 px becomes 150 twips.
constexpr int kTwipsPerPixel = 15;
constexpr int kTextWidthTwips = 9360; // 6.5 inches: a page's text width, for tables without fixed widths
// Hanging indent of a list item; each list level starts one more step to the right.
constexpr int kListIndentTwips = 360;

void appendNumber(QByteArray& out, qint64 value)
{
    out.append(QByteArray::number(value));
}

void appendWord(QByteArray& out, const char* word, qint64 value)
{
    out.append(word);
    appendNumber(out, value);
}

int twips(double pixels)
{
    // Rounds to the nearest twip, so 0.4 px becomes 6 twips and 0.03 px becomes 0.
    return int(std::lround(pixels * kTwipsPerPixel));
}

void appendHexByte(QByteArray& out, unsigned char byte)
{
    static const char digits[] = "0123456789abcdef";
    // Writes an RTF \'hh escape with two lower-case hex digits.
    out.append("\\'");
    out.append(digits[byte >> 4]);
    out.append(digits[byte & 15]);
}

/// Text in 7-bit RTF: other characters as \uN with their Windows-1251 byte (or "?") for older readers.
void appendText(QByteArray& out, QStringView text)
{
    // Looked up once and kept. When the page is missing, every fallback byte becomes "?".
    static const common::SingleBytePage* cyrillic = common::SingleBytePage::find(1251);
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        switch (unit) {
        case u'\\':
            out.append("\\\\");
            continue;
        case u'{':
            out.append("\\{");
            continue;
        case u'}':
            out.append("\\}");
            continue;
        case u'\t':
            out.append("\\tab ");
            continue;
        case 0x2028:
            out.append("\\line ");
            continue;
        case 0x2029:
            out.append("\\par ");
            continue;
        case 0x00A0:
            out.append("\\~");
            continue;
        case 0x00AD:
            out.append("\\-");
            continue;
        case 0x2011:
            out.append("\\_");
            continue;
        case 0xFFFC:
            continue; // an object without a picture
        default:
            break;
        }
        // Printable ASCII is copied as it is. Control characters below 0x20, other than the tab
        // handled above, are dropped.
        if (unit >= 0x20 && unit < 0x7F) {
            out.append(char(unit));
        } else if (unit >= 0x7F) {
            appendWord(out, "\\u", unit > 32767 ? int(unit) - 65536 : int(unit));
            const int byte = cyrillic ? cyrillic->fromUnicode(unit) : -1;
            // The fallback as an escape even when it is "?": some readers lose the character after \uN?.
            appendHexByte(out, static_cast<unsigned char>(byte >= 0x80 ? byte : '?'));
        }
    }
}

QString familyOf(const QTextCharFormat& format)
{
    // The first entry of the FontFamilies list is preferred, then the single FontFamily. The
    // result is empty when neither is set, and callers then use the default family.
    const QVariant families = format.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty() && !list.first().isEmpty()) return list.first();
    }
    return format.hasProperty(QTextFormat::FontFamily) ? format.stringProperty(QTextFormat::FontFamily)
                                                       : QString();
}

/// RTF list number format (\levelnfc) of a list style.
int numberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        // Decimal, Roman and alphabetic styles map to their \levelnfc numbers. Every other style,
        // including discs, circles and squares, gets 23, the bullet format.
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

bool isBullet(QTextListFormat::Style style)
{
    return numberFormat(style) == 23;
}

int levelOf(const QTextList* list)
{
    // Qt list indents start at 1, so indent 1 becomes level 0. The result is clamped to the nine
    // levels (0 to 8) written in the list table.
    return std::clamp(list->format().indent() - 1, 0, 8);
}

/// Column widths of a table in twips.
QList<int> columnWidths(const QTextTable* table)
{
    const int columns = table->columns();
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    // Zero marks a column without a fixed or percentage width. Those columns share the space left
    // over.
    QList<int> widths(columns, 0);
    int fixed = 0;
    int variable = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = c < constraints.size() ? constraints[c] : QTextLength();
        // std::max(1, ...) keeps a tiny fixed or percentage column above zero, so it is not
        // mistaken for a variable one.
        if (length.type() == QTextLength::FixedLength)
            widths[c] = std::max(1, twips(length.rawValue()));
        else if (length.type() == QTextLength::PercentageLength)
            widths[c] = std::max(1, int(kTextWidthTwips * length.rawValue() / 100.0));
        if (widths[c] > 0)
            fixed += widths[c];
        else
            ++variable;
    }
    if (variable > 0) {
        // Each variable column gets an even share of what is left, but never less than 720 twips.
        // Example: three columns, one fixed at 100 px (1500 twips); the other two get max(9360 -
        // 1500, 1440) / 2 = 3930.
        const int share = std::max(kTextWidthTwips - fixed, 720 * variable) / variable;
        for (int& w : widths)
            if (w == 0) w = share;
    }
    return widths;
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document)
{
    // Pictures are looked up in the document being written.
    m_imageSource = &document;
    return writeDocument(document, true);
}

QByteArray RtfWriter::writeSelection(const QTextCursor& selection)
{
    // A selection is copied into a document of its own so that frames, lists and tables can be
    // walked as a whole. The default font is copied too, so \f0 and the default \fs match the
    // source.
    QTextDocument copy;
    if (const QTextDocument* source = selection.document()) copy.setDefaultFont(source->defaultFont());
    QTextCursor(&copy).insertFragment(selection.selection());
    // Picture resources may live only in the source document, so they are looked up there first.
    // writePicture falls back to the copy.
    m_imageSource = selection.document();
    return writeDocument(copy, false);
}

QByteArray RtfWriter::writeDocument(const QTextDocument& document, bool closeLastParagraph)
{
    m_document = &document;
    // A caller that set no image source gets the document itself.
    if (!m_imageSource) m_imageSource = &document;
    m_closeLastParagraph = closeLastParagraph;
    // The tables are cleared because the writer may be reused, and indices from an earlier
    // document would be wrong.
    m_fonts.clear();
    m_colors.clear();
    m_lists.clear();

    const QFont font = document.defaultFont();
    m_defaultFamily = font.family();
    // Falls back to pixel size at 0.75 points per pixel: 16 px gives 12 pt and 24 half-points.
    // With neither size set, 24 (12 pt) is used.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    m_defaultHalfPoints = points > 0 ? int(std::lround(points * 2)) : 24;
    // Registers the default family first, so it always gets index 0, which is what \deff0 and \f0
    // refer to.
    fontIndex(m_defaultFamily); // \f0

    QByteArray body;
    // A guess at the final size, to cut down on reallocations while appending.
    body.reserve(document.characterCount() * 2);
    body.append("\\pard\\plain\\f0");
    appendWord(body, "\\fs", m_defaultHalfPoints);
    body.append("\r\n");
    writeFrame(body, document.rootFrame(), false);

    // The header is made only now because writing the body is what fills m_fonts, m_colors and
    // m_lists.
    QByteArray out = header();
    out.append(body);
    out.append("}\r\n");
    // Cleared so a later call does not see pointers to a document that may be gone.
    m_document = nullptr;
    m_imageSource = nullptr;
    return out;
}

QByteArray RtfWriter::header() const
{
    // Code page 1251, \fcharset204 and \deflang1049 match the Windows-1251 fallback bytes that
    // appendText writes.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049\r\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        appendWord(out, "{\\f", i);
        out.append("\\fnil\\fcharset204 ");
        QString name = m_fonts[i];
        // A semicolon ends a font-table entry, so one inside the name would cut it short.
        name.remove(u';');
        appendText(out, name);
        out.append(";}");
    }
    // The leading ";" is colour 0, the automatic colour, which is why colorIndex counts from 1.
    out.append("}\r\n{\\colortbl ;");
    for (const QColor& color : m_colors) {
        appendWord(out, "\\red", color.red());
        appendWord(out, "\\green", color.green());
        appendWord(out, "\\blue", color.blue());
        out.append(';');
    }
    out.append("}\r\n");

    if (!m_lists.isEmpty()) {
        out.append("{\\*\\listtable");
        for (int i = 0; i < m_lists.size(); ++i) {
            const QTextListFormat::Style style = m_lists[i]->format().style();
            const int nfc = numberFormat(style);
            // Template and list ids are 1000 plus the list's place in m_lists; the override table
            // below refers back to the same ids.
            appendWord(out, "\r\n{\\list\\listtemplateid", 1000 + i);
            // Each list gets nine identical levels, one number format for all of them. Only the
            // indent changes from level to level.
            for (int level = 0; level < 9; ++level) {
                appendWord(out, "{\\listlevel\\levelnfc", nfc);
                appendWord(out, "\\levelnfcn", nfc);
                out.append("\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1");
                if (isBullet(style)) {
                    out.append("{\\leveltext\\'01\\u8226\\'95;}{\\levelnumbers;}");
                } else {
                    // The first byte of \leveltext is its length (2): a placeholder for the level
                    // number, then a dot. \levelnumbers \'01 says the number is at position 1.
                    out.append("{\\leveltext\\'02");
                    appendHexByte(out, static_cast<unsigned char>(level));
                    out.append(".;}{\\levelnumbers\\'01;}");
                }
                appendWord(out, "\\fi", -kListIndentTwips);
                // Level 0 gets \li720 and \fi-360, so the number hangs at 360 twips; every further
                // level adds 360. writeBlock writes the same values on each item.
                appendWord(out, "\\li", kListIndentTwips * (level + 2));
                out.append('}');
            }
            appendWord(out, "{\\listname ;}\\listid", 1000 + i);
            out.append('}');
        }
        out.append("}\r\n{\\*\\listoverridetable");
        for (int i = 0; i < m_lists.size(); ++i) {
            appendWord(out, "{\\listoverride\\listid", 1000 + i);
            // \ls numbers count from 1 in the order the lists were met; writeBlock writes index +
            // 1 to match.
            appendWord(out, "\\listoverridecount0\\ls", i + 1);
            out.append('}');
        }
        out.append("}\r\n");
    }
    out.append("{\\*\\generator Vocitor;}\\viewkind4\\uc1\r\n");
    return out;
}

int RtfWriter::fontIndex(const QString& family)
{
    // An empty family means the default one. Lookup is linear, and the position in m_fonts is the
    // \f number.
    const QString name = family.isEmpty() ? m_defaultFamily : family;
    const qsizetype i = m_fonts.indexOf(name);
    if (i >= 0) return int(i);
    m_fonts.append(name);
    return int(m_fonts.size() - 1);
}

int RtfWriter::colorIndex(const QColor& color)
{
    const QColor rgb = color.toRgb();
    for (int i = 0; i < m_colors.size(); ++i)
        if (m_colors[i].rgb() == rgb.rgb()) return i + 1;
    m_colors.append(rgb);
    return int(m_colors.size());
}

void RtfWriter::writeFrame(QByteArray& out, const QTextFrame* frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            const auto* table = qobject_cast<const QTextTable*>(child);
            // Tables become RTF rows. Other child frames give up their paragraphs in place.
            if (table && !inTable)
                writeTable(out, table);
            else
                writeFrame(out, child, inTable); // other frames, and tables in tables, give their paragraphs
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // Only the document's very last paragraph can go without \par, and only for a selection.
        // That keeps a partly selected last paragraph open when it is pasted.
        const bool last = !inTable && block == m_document->lastBlock();
        writeBlock(out, block, inTable, last && !m_closeLastParagraph ? "" : "\\par");
    }
}

void RtfWriter::writeTable(QByteArray& out, const QTextTable* table)
{
    const int rows = table->rows();
    const int columns = table->columns();
    const QList<int> widths = columnWidths(table);
    QList<int> edges;
    int edge = 0;
    for (int w : widths)
        edges.append(edge += w);
    const bool borders = table->format().border() > 0;
    const int padding = std::max(0, twips(table->format().cellPadding()));

    for (int r = 0; r < rows; ++r) {
        QByteArray definition = "\\trowd";
        appendWord(definition, "\\trgaph", padding);
        definition.append("\\trleft0");
        QList<QTextTableCell> cells;
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A cell spanning columns is written once and ends at the edge of its last column. The
            // loop then skips the columns it covers.
            const int span = std::max(1, cell.columnSpan());
            // A position covered by a cell that starts in an earlier row continues a vertical
            // merge (\clvmrg). The first cell of a vertical span starts one (\clvmgf).
            if (cell.row() != r)
                definition.append("\\clvmrg");
            else if (cell.rowSpan() > 1)
                definition.append("\\clvmgf");
            if (borders)
                definition.append("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                  "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
            appendWord(definition, "\\cellx", edges[std::min(c + span, columns) - 1]);
            cells.append(cell);
            c += span;
        }
        out.append(definition);
        out.append("\r\n");

        // Every cell in the definition needs its own \cell, including merged and empty ones, or
        // the reader's cell count would not match the \cellx list.
        for (const QTextTableCell& cell : std::as_const(cells)) {
            if (cell.row() != r) {
                out.append("\\pard\\intbl\\cell ");
                continue;
            }
            // A cell's paragraphs end with \par, its last one with \cell.
            QList<QTextBlock> blocks;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                // Frames inside a cell, such as nested tables, are flattened: their paragraphs are
                // collected in document order from the frame's first to its last position.
                if (const QTextFrame* frame = it.currentFrame()) {
                    for (QTextBlock b = m_document->findBlock(frame->firstPosition());
                         b.isValid() && b.position() <= frame->lastPosition(); b = b.next())
                        blocks.append(b);
                } else {
                    blocks.append(it.currentBlock());
                }
            }
            if (blocks.isEmpty()) {
                out.append("\\pard\\intbl\\cell ");
                continue;
            }
            for (int i = 0; i < blocks.size(); ++i)
                writeBlock(out, blocks[i], true, i + 1 < blocks.size() ? "\\par" : "\\cell");
        }
        // The row definition is written again before \row, so readers that take row properties
        // from the end of the row see the same widths.
        out.append(definition);
        out.append("\\row\r\n");
    }
}

void RtfWriter::writeBlock(QByteArray& out, const QTextBlock& block, bool inTable, const char* end)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextList* list = block.textList();
    // An empty paragraph keeps its character format (its height) in a group of its own.
    const QByteArray emptyFormat = block.length() <= 1 ? charProperties(block.charFormat()) : QByteArray();
    if (!emptyFormat.isEmpty()) out.append('{');
    if (list) {
        // A list is registered the first time one of its items is met, so header() can write it.
        qsizetype index = m_lists.indexOf(list);
        if (index < 0) {
            m_lists.append(list);
            index = m_lists.size() - 1;
        }
        // The \listtext group shows the bullet or number as text, for readers that ignore the list
        // table.
        out.append("{\\listtext\\pard\\plain ");
        appendText(out, isBullet(list->format().style()) ? QString(QChar(0x2022)) : list->itemText(block));
        out.append("\\tab}");
        out.append("\\pard");
        if (inTable) out.append("\\intbl");
        const int level = levelOf(list);
        appendWord(out, "\\ls", index + 1);
        appendWord(out, "\\ilvl", level);
        appendWord(out, "\\fi", -kListIndentTwips);
        appendWord(out, "\\li", kListIndentTwips * (level + 2));
    } else {
        out.append("\\pard");
        if (inTable) out.append("\\intbl");
        // Qt's indent steps are converted through the document's indentWidth and added to the left
        // margin.
        const int left = twips(format.leftMargin() + format.indent() * m_document->indentWidth());
        if (left != 0) appendWord(out, "\\li", left);
        if (const int first = twips(format.textIndent()); first != 0) appendWord(out, "\\fi", first);
    }

    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is checked first, then right, then justify. Left alignment writes nothing, because
    // \pard already resets it.
    if (alignment & Qt::AlignHCenter)
        out.append("\\qc");
    else if (alignment & Qt::AlignRight)
        out.append("\\qr");
    else if (alignment & Qt::AlignJustify)
        out.append("\\qj");
    if (const int right = twips(format.rightMargin()); right != 0) appendWord(out, "\\ri", right);
    // Only positive spacing is written; zero and negative margins are left out.
    if (const int before = twips(format.topMargin()); before > 0) appendWord(out, "\\sb", before);
    if (const int after = twips(format.bottomMargin()); after > 0) appendWord(out, "\\sa", after);
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // \slmult1 counts in 240ths of a single line, so a 150% line height is written as \sl360.
        appendWord(out, "\\sl", std::lround(format.lineHeight() * 240 / 100));
        out.append("\\slmult1");
        break;
    case QTextBlockFormat::MinimumHeight:
        appendWord(out, "\\sl", twips(format.lineHeight()));
        out.append("\\slmult0");
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl together with \slmult0 means an exact line height.
        appendWord(out, "\\sl", -twips(format.lineHeight()));
        out.append("\\slmult0");
        break;
    default:
        break;
    }
    if (format.layoutDirection() == Qt::RightToLeft) out.append("\\rtlpar");
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) out.append("\\pagebb");
    out.append(emptyFormat);
    out.append(' ');
    writeRuns(out, block);
    out.append(end);
    if (!emptyFormat.isEmpty()) out.append('}');
    out.append("\r\n");
}

void RtfWriter::writeRuns(QByteArray& out, const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        const QTextCharFormat format = fragment.charFormat();
        const QString text = fragment.text();
        if (format.isImageFormat()) {
            // An image fragment holds one object replacement character for each picture, so one
            // picture is written per character.
            for (qsizetype i = 0; i < text.size(); ++i)
                writePicture(out, format);
            continue;
        }
        const QByteArray properties = charProperties(format);
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        if (!href.isEmpty()) {
            QString target = href;
            // A double quote would end the HYPERLINK argument early, so it is escaped as %22.
            target.replace(u'"', QLatin1String("%22"));
            out.append("{\\field{\\*\\fldinst{HYPERLINK \"");
            appendText(out, target);
            out.append("\"}}{\\fldrslt");
        }
        // A plain run is written bare; a run with formatting or a link goes in its own group so
        // its properties end with it.
        if (properties.isEmpty() && href.isEmpty()) {
            appendText(out, text);
        } else {
            out.append('{');
            out.append(properties);
            out.append(' ');
            appendText(out, text);
            out.append('}');
        }
        if (!href.isEmpty()) out.append("}}");
    }
}

QByteArray RtfWriter::charProperties(const QTextCharFormat& format)
{
    QByteArray out;
    const QString family = familyOf(format);
    // The default family is left out, because \f0 is already set for the body.
    if (!family.isEmpty() && family != m_defaultFamily) appendWord(out, "\\f", fontIndex(family));
    int halfPoints = m_defaultHalfPoints;
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        halfPoints = int(std::lround(format.fontPointSize() * 2));
    else if (format.hasProperty(QTextFormat::FontPixelSize) &&
             format.intProperty(QTextFormat::FontPixelSize) > 0)
        halfPoints = int(std::lround(format.intProperty(QTextFormat::FontPixelSize) * 1.5));
    if (halfPoints != m_defaultHalfPoints) appendWord(out, "\\fs", halfPoints);
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
        out.append("\\b");
    if (format.fontItalic()) out.append("\\i");
    switch (format.underlineStyle()) {
    case QTextCharFormat::SingleUnderline:
        out.append("\\ul");
        break;
    case QTextCharFormat::DashUnderline:
        out.append("\\uldash");
        break;
    case QTextCharFormat::DotLine:
        out.append("\\uld");
        break;
    case QTextCharFormat::DashDotLine:
        out.append("\\uldashd");
        break;
    case QTextCharFormat::DashDotDotLine:
        out.append("\\uldashdd");
        break;
    case QTextCharFormat::WaveUnderline:
        out.append("\\ulwave");
        break;
    default:
        if (format.fontUnderline() && format.underlineStyle() != QTextCharFormat::SpellCheckUnderline)
            out.append("\\ul");
        break;
    }
    if (format.fontStrikeOut()) out.append("\\strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out.append("\\super");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out.append("\\sub");
    if (format.fontCapitalization() == QFont::AllUppercase)
        out.append("\\caps");
    else if (format.fontCapitalization() == QFont::SmallCaps)
        out.append("\\scaps");
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        appendWord(out, "\\cf", colorIndex(format.foreground().color()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        appendWord(out, "\\highlight", colorIndex(format.background().color()));
    return out;
}

void RtfWriter::writePicture(QByteArray& out, const QTextCharFormat& format)
{
    const QTextImageFormat imageFormat = format.toImageFormat();
    const QUrl url(imageFormat.name());
    QVariant resource;
    // The image source is tried first, then the document being written when it differs.
    if (m_imageSource) resource = m_imageSource->resource(QTextDocument::ImageResource, url);
    if (!resource.isValid() && m_document && m_document != m_imageSource)
        resource = m_document->resource(QTextDocument::ImageResource, url);
    QImage image;
    // Images stored as QImage, QPixmap or encoded bytes are all accepted. Any other resource type
    // leaves the image null.
    switch (resource.typeId()) {
    case QMetaType::QImage:
        image = resource.value<QImage>();
        break;
    case QMetaType::QPixmap:
        image = resource.value<QPixmap>().toImage();
        break;
    case QMetaType::QByteArray:
        image = QImage::fromData(resource.toByteArray());
        break;
    default:
        break;
    }
    if (image.isNull()) return; // nothing to show: the picture is lost, the text is not

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Every picture is re-encoded as PNG, so only \pngblip is ever written.
    if (!image.save(&buffer, "PNG")) return;

    double width = imageFormat.width() > 0 ? imageFormat.width() : 0;
    double height = imageFormat.height() > 0 ? imageFormat.height() : 0;
    // A missing display size is taken from the image. When only one side is given, the other keeps
    // the aspect ratio: height 100 on a 400x200 image gives width 200.
    if (width <= 0 && height <= 0) {
        width = image.width();
        height = image.height();
    } else if (width <= 0) {
        width = height * image.width() / std::max(1, image.height());
    } else if (height <= 0) {
        height = width * image.height() / std::max(1, image.width());
    }

    out.append("{\\pict\\pngblip");
    appendWord(out, "\\picw", image.width());
    appendWord(out, "\\pich", image.height());
    appendWord(out, "\\picwgoal", twips(width));
    appendWord(out, "\\pichgoal", twips(height));
    static const char digits[] = "0123456789abcdef";
    // The picture data is hex, broken into lines of 64 bytes (128 digits).
    for (qsizetype i = 0; i < png.size(); ++i) {
        if (i % 64 == 0) out.append("\r\n");
        const auto byte = static_cast<unsigned char>(png[i]);
        out.append(digits[byte >> 4]);
        out.append(digits[byte & 15]);
    }
    out.append("}");
}

} // namespace vocitor::documents
