#include "documents/formats/rtf/RtfParser.h"

#include "documents/formats/rtf/RtfCodePage.h"
#include "documents/formats/rtf/RtfWords.h"

#include <QRegularExpression>
#include <algorithm>

namespace vocitor::documents {

using namespace rtf;

namespace {

/// A character that may go into a document as text: never one that QTextDocument uses for its structure.
char16_t sanitized(char16_t unit)
{
    // A result of 0 means the unit is dropped; output() appends only nonzero results.
    switch (unit) {
    case u'\t':
        return unit;
    case 0x2029:
    case u'\n':
    case u'\r':
    case 0x0B:
        // Breaks that would open a new block stay inside the current paragraph as a line
        // separator.
        return 0x2028; // line separators, not new blocks
    case 0xFDD0:
    case 0xFDD1:
    case 0xFFFC:
    case 0xFFFE:
    case 0xFFFF:
        return 0;
    default:
        // Tab is handled above, so every other C0 control character is removed here.
        return unit < 0x20 ? 0 : unit;
    }
}

/// The target of a HYPERLINK field instruction, or nothing for other fields.
QString hyperlinkTarget(const QString& instruction)
{
    // Capture 1 is a leading \l switch, 2 a quoted target, 3 an unquoted one and 4 a trailing \l
    // anchor. For example HYPERLINK "page" \l "part" gives "page#part", and HYPERLINK \l "part"
    // gives "#part".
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
    // A message repeated for every font or group is reported once.
    if (!m_warnings.contains(message)) m_warnings.append(message);
}

void RtfParser::parse(QByteArrayView rtf)
{
    m_tokenizer = RtfTokenizer(rtf);
    m_stack.clear();
    // The stack never grows past kMaxDepth because groupStart counts deeper groups instead of
    // pushing them.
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
    // The count includes the groups skipped for depth, since they were never pushed.
    if (!m_rootClosed)
        warn(QStringLiteral("The RTF text ends inside %1 open groups.").arg(m_stack.size() + m_skippedDepth));
    // Closing the inner groups here finishes any picture or font they left open. The root stays,
    // so its paragraph properties can be read below.
    while (m_stack.size() > 1)
        groupEnd();

    // Text still pending belongs to the last paragraph, so it must reach the builder before
    // finish().
    flushText();
    ParaProps para = m_stack.empty() ? ParaProps() : m_stack.back().para;
    para.pageBreakBefore = para.pageBreakBefore || m_pageBreakNext;
    m_builder.finish(blockFormat(para), listItem(para));
}

void RtfParser::groupStart()
{
    m_fallbackToSkip = 0;
    // Past the limit, groups are only counted, so their content never reaches a handler and the
    // stack stays bounded.
    if (m_skippedDepth > 0 || m_stack.size() >= size_t(kMaxDepth)) {
        if (m_skippedDepth == 0)
            warn(QStringLiteral("Groups nested deeper than %1 levels were left out.").arg(kMaxDepth));
        ++m_skippedDepth;
        return;
    }
    // The first group starts from defaults; every other group starts as a copy of its parent.
    if (m_stack.empty())
        m_stack.emplace_back();
    else
        m_stack.push_back(m_stack.back());
    m_ignorableNext = false;
    m_groupFirstWord = true;
}

void RtfParser::groupEnd()
{
    // A group's end also ends a fallback run and cancels a \* that no word followed.
    m_fallbackToSkip = 0;
    m_ignorableNext = false;
    if (m_skippedDepth > 0) {
        --m_skippedDepth;
        return;
    }
    if (m_stack.empty()) return;
    const State& closing = m_stack.back();
    // Groups nested inside \pict copy its Picture destination too, so only the group at the
    // recorded depth finishes the picture.
    if (closing.destination == Destination::Picture && int(m_stack.size()) == m_picture.depth)
        finishPicture();
    // This finishes a font entry that ends with its group and not with a semicolon.
    if (closing.destination == Destination::FontTable) finishFont();
    if (int(m_stack.size()) == m_alternativeDepth) m_alternativeDepth = 0;
    // The root is not popped, so parse() can still read its paragraph properties after the loop.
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
    // \* counts only as the first thing in a group; anywhere else it is ignored.
    if (symbol == '*') {
        m_ignorableNext = m_groupFirstWord;
        return;
    }
    // A control symbol stands for one fallback character.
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
        // \~ becomes a no-break space, \- a soft hyphen and \_ a non-breaking hyphen.
        output(char16_t(0x00A0));
        break;
    case '-':
        output(char16_t(0x00AD));
        break;
    case '_':
        output(char16_t(0x2011));
        break;
    case '\n':
        // A backslash before a line end acts as \par, but only in body text.
        if (m_stack.back().destination == Destination::Body) endParagraph();
        break;
    default:
        break;
    }
}

void RtfParser::hexByte(unsigned char byte)
{
    // A \'xx escape is one fallback character.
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
        // Font names are decoded with the code page of the font being defined, and only while an
        // entry is open.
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
    // The fallback is taken one byte at a time from the start of the run. With m_fallbackToSkip at
    // 1 and the run "?abc", i starts at 1 and "abc" is kept.
    qsizetype i = 0;
    if (m_fallbackToSkip > 0) {
        const qsizetype skip = std::min<qsizetype>(m_fallbackToSkip, bytes.size());
        m_fallbackToSkip -= int(skip);
        i = skip;
    }
    if (i >= bytes.size()) return;

    switch (state.destination) {
    // Words in these destinations carry their meaning; their plain text is not used.
    case Destination::Skip:
    case Destination::ListTable:
    case Destination::ListOverrideTable:
    case Destination::ListDefinition:
        return;
    case Destination::Picture:
        // Only hex digits count, so line breaks between the digits don't matter. An odd digit
        // waits in highNibble for the next run, so "4" then "a" still gives 0x4A.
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
            // Each ';' closes one entry. An entry with no component gives an invalid QColor, used
            // as "auto". Missing components of a given colour clamp from -1 to 0.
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
            // finishFont() sets m_currentFont to -1, so any bytes after the ';' are dropped.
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
        // Control bytes such as source line breaks are not text and fall through all three tests.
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
    // Parameters outside Unicode become U+FFFD.
    if (value < 0 || value > 0x10FFFF) {
        output(char16_t(0xFFFD));
        return;
    }
    // Code points above the BMP, such as 0x1F600, go out as a surrogate pair.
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
        // A run is cut where character properties or the table context change, so each
        // insertText() call carries a single format.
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
        // The limits of 256, 64 and 4096 units bound the memory that names, markers and
        // instructions can take.
        if (m_currentFont >= 0 && m_fonts[m_currentFont].name.size() < 256)
            m_fonts[m_currentFont].name.append(text);
        break;
    case Destination::ListText:
        if (m_markerText.size() < 64) m_markerText.append(text);
        break;
    case Destination::FieldInstruction:
        // field stays -1 once the field limit is reached, and such instructions are dropped.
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
    // Pending text must reach the builder first, so it ends up in the paragraph being closed.
    flushText();
    State& state = m_stack.back();
    // A page break seen earlier goes on this paragraph and is then consumed.
    if (m_pageBreakNext) {
        state.para.pageBreakBefore = true;
        m_pageBreakNext = false;
    }
    m_builder.endParagraph(blockFormat(state.para), charFormat(state.chars), listItem(state.para),
                           state.para.inTable);
    // Both are cleared, so a page break or list marker applies to one paragraph only.
    state.para.pageBreakBefore = false;
    m_paragraphHasMarker = false;
    m_markerText.clear();
}

void RtfParser::controlWord(const RtfToken& token)
{
    // Any control word ends the group's first position and uses up a pending \*.
    const bool firstWord = m_groupFirstWord;
    m_groupFirstWord = false;
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    State& state = m_stack.back();
    const WordInfo info = lookUp(token.word);

    if (info.word == Word::Bin) {
        // The binary bytes are always taken from the tokenizer, even when skipped, or they would
        // be read as RTF. A missing parameter means 0 bytes.
        const QByteArrayView bytes = m_tokenizer.takeBinary(token.hasParameter ? token.parameter : 0);
        if (m_fallbackToSkip > 0)
            --m_fallbackToSkip;
        else if (state.destination == Destination::Picture)
            m_picture.data.append(bytes.data(), bytes.size());
        return;
    }
    // Any other control word counts as one fallback character.
    if (m_fallbackToSkip > 0) {
        --m_fallbackToSkip;
        return;
    }
    if (firstWord && destinationWord(info.word, state)) return;
    // Starting with \* and an unknown word, the group is skipped whole.
    if (ignorable && firstWord) {
        // An optional destination we do not know: its content is not text.
        state.destination = Destination::Skip;
        return;
    }
    if (state.destination == Destination::Skip) return;

    const bool has = token.hasParameter;
    const int value = token.parameter;
    const int flag = has ? value : 1; // \b is \b1; \b0 switches off

    // The table destinations take every word themselves. A picture passes on the words
    // pictureWord() does not take.
    switch (state.destination) {
    case Destination::FontTable:
        fontTableWord(info.word, value, state);
        return;
    case Destination::ColorTable:
        colorTableWord(info.word, value);
        return;
    case Destination::ListTable:
        listTableWord(info.word, value);
        return;
    case Destination::ListOverrideTable:
        listOverrideWord(info.word, value);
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
        // Cached pages of fonts without their own code page depend on the document's page, so the
        // cache is dropped.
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
    // Outside a {\*\pn} group these words number the current paragraph itself.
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

    // Words the body does not take are tried as table words.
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
        // Cached character formats use colour indices, so they are dropped with the old table.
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
        // The group's content is read as if it belonged to the surrounding destination.
        return true;
    case Word::Field:
        if (m_fields.size() < 100000) {
            // The index is inherited by the \fldinst and \fldrslt groups nested inside, which is
            // how they find their instruction.
            state.field = int(m_fields.size());
            m_fields.append(QString());
        }
        return true;
    case Word::FieldInstruction:
        state.destination = Destination::FieldInstruction;
        return true;
    case Word::FieldResult:
        state.destination = Destination::Body;
        // The instruction is read before the result. A hyperlink sets the link on the result text,
        // and the group's end clears it.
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
        // listItem() uses the marker to judge a paragraph that has no other list properties.
        m_paragraphHasMarker = true;
        m_markerText.clear();
        return true;
    case Word::ListDefinition:
        state.destination = Destination::ListDefinition;
        // The group enclosing {\*\pn ...} sits one below the top. With three groups open, the
        // owner is index 1.
        m_definitionOwner = int(m_stack.size()) - 2;
        return true;
    case Word::Pict:
        // A \pict nested in a picture does not restart it.
        if (state.destination == Destination::Picture) return true;
        // Text that came before the picture is sent to the builder before the picture starts.
        flushText();
        state.destination = Destination::Picture;
        m_picture = Picture();
        m_picture.depth = int(m_stack.size());
        return true;
    default:
        return false;
    }
}

} // namespace vocitor::documents
