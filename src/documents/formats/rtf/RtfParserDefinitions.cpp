// The document's tables: fonts (and the code page each one's text is in), colours, lists and list
// overrides, and the old-style paragraph numbering of {\*\pn ...}.

#include "documents/formats/rtf/RtfParser.h"

#include "documents/formats/rtf/RtfCodePage.h"
#include "documents/formats/rtf/RtfWords.h"

#include <climits>

namespace vocitor::documents {

using namespace rtf;
namespace {

// Maps \levelnfc numbers to Qt list styles. 23 and 255 give disc bullets, and any number not
// listed gives decimal.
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

} // namespace

void RtfParser::fontTableWord(Word word, int value, State& state)
{
    switch (word) {
    case Word::Font:
        // A new \fN finishes the previous entry in case it had no semicolon. A repeated number
        // starts that entry over.
        finishFont();
        m_currentFont = value;
        m_fonts[value] = Font();
        // The cached page for this number may be out of date.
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
}

void RtfParser::colorTableWord(Word word, int value)
{
    switch (word) {
    case Word::Red:
        // The components wait here until text() meets the ';' that closes the entry.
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
}

void RtfParser::listTableWord(Word word, int value)
{
    switch (word) {
    case Word::List:
        // Levels usually come before the list's \listid: keep them under a number no list uses.
        m_currentListId = INT_MIN;
        m_listLevels.remove(INT_MIN);
        break;
    case Word::ListId:
        // Levels gathered under INT_MIN move to the real id when it arrives.
        if (m_currentListId == INT_MIN) m_listLevels[value] = m_listLevels.take(INT_MIN);
        m_currentListId = value;
        break;
    case Word::ListLevel:
        // At most 9 levels are kept, matching levels 0 to 8. A new level starts as 0, which is
        // decimal.
        if (auto& levels = m_listLevels[m_currentListId]; levels.size() < 9) levels.append(0);
        break;
    case Word::LevelNfc:
        // \levelnfc sets the style of the level added last.
        if (auto& levels = m_listLevels[m_currentListId]; !levels.isEmpty()) levels.last() = value;
        break;
    default:
        break;
    }
}

void RtfParser::listOverrideWord(Word word, int value)
{
    switch (word) {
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
    // Checked after every word, so the mapping is recorded whatever order \listid and \ls come in.
    if (m_overrideListId != 0 && m_overrideLs != 0) m_listOverrides[m_overrideLs] = m_overrideListId;
}

void RtfParser::definitionWord(Word word, int value, State& state)
{
    // Inside {\*\pn ...} the words number the paragraph around the group.
    ParaProps* para = &state.para;
    // The owner is used only while its index is still on the stack.
    if (state.destination == Destination::ListDefinition && m_definitionOwner >= 0 &&
        m_definitionOwner < int(m_stack.size()))
        para = &m_stack[m_definitionOwner].para;
    switch (word) {
    case Word::PnBullet:
        para->numbering = 1;
        // Qt's list styles are negative, so they are stored negated. ListDecimal (-4) is stored as
        // 4, and listItem() negates it back.
        para->numberStyle = quint8(-QTextListFormat::ListDisc);
        para->listLevel = 0;
        break;
    case Word::PnBody:
        para->numbering = 2;
        para->listLevel = 0;
        break;
    case Word::PnLevel:
        para->numbering = 2;
        // \pnlvlN counts from 1, so \pnlvl3 becomes level 2. Out-of-range values clamp into 0 to
        // 8.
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

void RtfParser::finishFont()
{
    if (m_currentFont < 0) return;
    Font& font = m_fonts[m_currentFont];
    font.name = font.name.trimmed();
    // Cached formats may use the font's name, which has just changed.
    m_formats.clear();
    m_currentFont = -1;
}

const RtfCodePage& RtfParser::codePage(int font)
{
    // Font -1, or any negative number, means the \deff font.
    if (font < 0) font = m_defaultFont;
    if (const auto it = m_pageCache.find(font); it != m_pageCache.end()) return *it->second;
    const RtfCodePage* page = nullptr;
    const auto entry = m_fonts.constFind(font);
    // An unknown font uses the document page. Otherwise an explicit \cpg wins over the charset,
    // which is mapped with the document page as a fallback. Any unsupported page becomes Western.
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
    // The lookup and its warning happen once per font number until the cache is cleared.
    m_pageCache.emplace(font, page);
    return *page;
}

RtfListItem RtfParser::listItem(const ParaProps& props) const
{
    // The three sources are tried in order: \ls, then \pn numbering, then a marker alone. With
    // none of them the key stays empty, meaning no list.
    RtfListItem item;
    item.level = props.listLevel;
    if (props.listOverride > 0) {
        item.key = QStringLiteral("ls%1").arg(props.listOverride);
        // An \ls with no known override gives list id 0 and usually no levels, so the style falls
        // back to disc. For example, \ls2\ilvl1 with ls 2 pointing to a list whose levels are
        // [0,4] gives key "ls2" and ListLowerAlpha.
        const int listId = m_listOverrides.value(props.listOverride, 0);
        const QList<int> levels = m_listLevels.value(listId);
        item.style = props.listLevel < levels.size() ? styleForNumberFormat(levels[props.listLevel])
                                                     : QTextListFormat::ListDisc;
    } else if (props.numbering != 0) {
        item.style = props.numbering == 1 ? QTextListFormat::ListDisc
                     : props.numberStyle  ? QTextListFormat::Style(-int(props.numberStyle))
                                          : QTextListFormat::ListDecimal;
        // Every \pn paragraph shares one key.
        item.key = QStringLiteral("~pn");
    } else if (m_paragraphHasMarker) {
        // Only a marker: numbered when it holds a digit.
        const bool numbered =
            std::any_of(m_markerText.begin(), m_markerText.end(), [](QChar c) { return c.isDigit(); });
        // A marker of "1." gives decimal; "-" gives disc.
        item.style = numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
        item.key = QStringLiteral("~marker");
        item.level = 0;
    }
    return item;
}

} // namespace vocitor::documents
