/*
 * Turns web-page or FB2 markup into flat text in one forward pass. scan copies runs of ordinary
 * characters and decodes character references. It hands each '<' to atTag, which skips unread
 * elements, records Base64 blocks and picture anchors, inlines FB2 notes and adds the break
 * MarkupTags names for the tag. Each tag handler returns where scanning resumes. The output, the
 * pre flag, the anchors, the blocks and a lazily built section index all belong to one scan of one
 * source. The constructor detaches the source before m_text views it, because inlineNote writes
 * into it.
 */
#include "documents/formats/html/MarkupScanner.h"

#include "common/CharacterReference.h"
#include "documents/formats/html/MarkupTags.h"
#include "documents/formats/html/TextLayout.h"

#include <array>

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;

// Elements whose whole content is not text to read (scripts, FB2 metadata).
constexpr std::array kSkipped{
    "script"_L1,      "genre"_L1,         "stylesheet"_L1, "id"_L1,   "lang"_L1,
    "src-lang"_L1,    "document-info"_L1, "history"_L1,    "date"_L1, "program-used"_L1,
    "custom-info"_L1, "translator"_L1,    "keywords"_L1,
};

bool isNoteNumberChar(QChar c)
{
    // Digits, punctuation, '+' and '-' are allowed, so a leading "12." or "[3]" counts as a note
    // number.
    return c.isDigit() || c.isPunct() || c == u'+' || c == u'-';
}

// "1 Text" -> "Text": the number a note section starts with, when the note has more words than that.
QString withoutNoteNumber(const QString& note)
{
    const qsizetype space = note.indexOf(u' ');
    // No space, or a space at the start, means the note has no number to strip.
    if (space <= 0) return note;
    for (qsizetype i = 0; i < space; ++i)
        if (!isNoteNumberChar(note[i])) return note;
    // Example: "2) See above" becomes "See above"; "Note 2 here" stays as it is, since 'N' is no
    // number character.
    return note.sliced(space + 1);
}

} // namespace

qsizetype MarkupScanner::plainRunEnd(qsizetype from) const
{
    // Characters that go over as they are; the others are looked at one by one.
    const qsizetype n = m_text.size();
    qsizetype i = from;
    while (i < n) {
        const char16_t u = m_text[i].unicode();
        // Control characters up to CR, the no-break space, the soft hyphen, U+FEFF and U+FDD0 to
        // U+FDEF end the run, so that appendText decides what becomes of them.
        if (u == u'<' || u == u'&' || u <= u'\r' || u == 0xA0 || u == 0xAD || u == 0xFEFF ||
            (u >= 0xFDD0 && u <= 0xFDEF))
            break;
        ++i;
    }
    return i;
}

MarkupScanner::MarkupScanner(QString source, bool fb2, bool dropStyleSheets, QString noteTemplate)
    : m_source(std::move(source)), m_fb2(fb2), m_dropStyleSheets(dropStyleSheets),
      m_noteTemplate(std::move(noteTemplate))
{
    // Notes are blanked in place, so the source gets its own buffer once, before any view of it is taken.
    if (m_fb2 && !m_noteTemplate.isEmpty()) m_source.detach();
    m_text = QStringView(m_source);
}

QStringView MarkupScanner::blockData(const Block& block) const
{
    return m_text.sliced(block.dataStart, block.dataLength);
}

QString MarkupScanner::scan()
{
    const qsizetype n = m_text.size();
    m_out.clear();
    m_out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_text[i];
        if (c == u'&') {
            const qsizetype taken = common::decodeCharacterReference(
                m_text, i, common::CharacterReferenceRules::webPage(), m_out);
            // On a zero result the scan moves past the '&' by one, and the '&' itself is not
            // copied here.
            i += taken > 0 ? taken : 1;
        } else if (c == u'<') {
            i = atTag(i);
        } else if (const qsizetype end = plainRunEnd(i); end > i) {
            m_out += m_text.sliced(i, end - i);
            i = end;
        } else {
            appendText(c);
            ++i;
        }
    }
    return std::move(m_out);
}

void MarkupScanner::appendText(QChar c)
{
    switch (c.unicode()) {
    // A CR becomes a space, so outside pre "a\r\nb" gives "a b": the LF then finds a space already
    // there.
    case u'\r':
    case u'\t':
    case 0xA0:
        m_out += u' ';
        break;
    case u'\n':
        if (m_inPre)
            m_out += "\r\n"_L1;
        else if (!m_out.endsWith(u' '))
            m_out += u' '; // a bare line feed (files written on this system) separates words like CR LF
        break;
    case 0xAD:
        m_out += u'-';
        break;
    case 0xFEFF: // a byte-order mark left at the start, or a zero-width no-break space: nothing to read
        break;
    default:
        // Other characters, the remaining control characters among them, are kept unless
        // TextLayout::isMark reports them.
        if (!TextLayout::isMark(c)) m_out += c;
    }
}

qsizetype MarkupScanner::tagEnd(qsizetype lt) const
{
    return MarkupTags::tagEnd(m_text, lt);
}

bool MarkupScanner::isSkipped(QStringView name) const
{
    for (QLatin1StringView s : kSkipped)
        if (MarkupTags::nameIs(name, s)) return true;
    // In FB2, title and style are read as text; in a web page the title element is always skipped,
    // and style only when dropStyleSheets asks for it.
    if (!m_fb2) {
        if (MarkupTags::nameIs(name, "title"_L1)) return true;
        if (m_dropStyleSheets && MarkupTags::nameIs(name, "style"_L1)) return true;
    }
    return false;
}

qsizetype MarkupScanner::atTag(qsizetype lt)
{
    const QStringView rest = m_text.sliced(lt);
    if (rest.startsWith("<!--"_L1)) {
        const qsizetype close = m_text.indexOf("-->"_L1, lt + 4);
        return close < 0 ? m_text.size() : close + 3;
    }
    const QStringView name = MarkupTags::nameAt(m_text, lt);
    if (isSkipped(name)) return skipElement(lt, name);
    if (MarkupTags::nameIs(name, "binary"_L1)) return readBlock(lt);
    if (MarkupTags::nameIs(name, "image"_L1)) return fb2Picture(lt);
    if (MarkupTags::nameIs(name, "img"_L1) || MarkupTags::nameIs(name, "v:imagedata"_L1))
        return webPicture(lt);
    if (m_fb2) {
        if (!m_noteTemplate.isEmpty() && MarkupTags::nameIs(name, "a"_L1)) {
            // A zero return means the link is no note; the tag then goes on as an ordinary one.
            if (const qsizetype next = inlineNote(lt); next > 0) return next;
        }
        // Example: "<first-name>A</first-name><last-name>B</last-name>" adds ' ' after A and ", "
        // after B; a sequence tag adds its name and number.
        if (MarkupTags::nameIs(name, "sequence"_L1))
            sequence(lt);
        else if (MarkupTags::nameIs(name, "/first-name"_L1) || MarkupTags::nameIs(name, "/middle-name"_L1))
            m_out += u' ';
        else if (MarkupTags::nameIs(name, "/last-name"_L1))
            m_out += ", "_L1;
    }
    switch (MarkupTags::breakFor(name, m_fb2)) {
    case MarkupTags::Break::Line:
        m_out += "\r\n"_L1;
        break;
    case MarkupTags::Break::Space:
        m_out += u' ';
        break;
    case MarkupTags::Break::None:
        break;
    }
    if (MarkupTags::nameIs(name, "pre"_L1))
        m_inPre = true;
    else if (MarkupTags::nameIs(name, "/pre"_L1))
        m_inPre = false;
    return tagEnd(lt);
}

qsizetype MarkupScanner::skipElement(qsizetype lt, QStringView name)
{
    const qsizetype end = tagEnd(lt);
    if (end >= 2 && m_text[end - 1] == u'>' && m_text[end - 2] == u'/') {
        // an empty element: nothing to skip
        return end;
    }
    const QString closing = "</"_L1 + name.toString();
    // The search starts after the opening tag and ignores case. The result points at the closing
    // tag's '<', so scan reads that tag next and adds its break. The first closing tag ends the
    // skip, nested or not.
    const qsizetype close = m_text.indexOf(closing, end, Qt::CaseInsensitive);
    // An element that is never closed takes the rest of the file with it, as a browser does.
    return close < 0 ? m_text.size() : close;
}

qsizetype MarkupScanner::readBlock(qsizetype lt)
{
    const qsizetype end = tagEnd(lt);
    // The Base64 data is never copied into the text: only its id, start and length are kept, and
    // blockData later cuts it out of m_text.
    const qsizetype close = m_text.indexOf("</binary"_L1, end, Qt::CaseInsensitive);
    const qsizetype dataEnd = close < 0 ? m_text.size() : close;
    const QStringView tag = m_text.sliced(lt, end - lt);
    m_blocks.append({MarkupTags::attribute(tag, "id"_L1).toString(), end, dataEnd - end});
    return dataEnd;
}

qsizetype MarkupScanner::fb2Picture(qsizetype lt)
{
    const qsizetype end = tagEnd(lt);
    const QStringView reference = MarkupTags::attribute(m_text.sliced(lt, end - lt), "href"_L1);
    // Example: the href "#cover.jpg" has no '/', so lastIndexOf gives -1 and the whole value is
    // kept; removing the '#' then gives "cover.jpg".
    QString name = reference.sliced(reference.lastIndexOf(u'/') + 1).toString();
    name.remove(u'"');
    if (const qsizetype hash = name.indexOf(u'#'); hash >= 0) name.remove(hash, 1);
    name = name.trimmed();
    if (!name.isEmpty()) {
        // The mark sits in a paragraph of its own, after a blank line.
        m_out += "\r\n\r\n"_L1;
        m_out += TextLayout::kPictureMark;
        m_out += "\r\n"_L1;
        m_anchors.append({name, reference.toString(), lt});
    }
    return end;
}

qsizetype MarkupScanner::webPicture(qsizetype lt)
{
    const qsizetype end = tagEnd(lt);
    const QStringView reference = MarkupTags::attribute(m_text.sliced(lt, end - lt), "src"_L1).trimmed();
    // Embedded data and pictures without a source have no file to show.
    if (!reference.isEmpty() && !reference.startsWith("data:"_L1, Qt::CaseInsensitive)) {
        m_out += TextLayout::kPictureMark;
        // The name is what follows the first '/': "images/a.png" gives "a.png", but "a/b/c.png"
        // gives "b/c.png". EpubToText looks the name up when the resolved reference is no picture
        // in the archive.
        m_anchors.append(
            {reference.sliced(reference.indexOf(u'/') + 1).toString(), reference.toString(), lt});
    }
    return end;
}

void MarkupScanner::sequence(qsizetype lt)
{
    const QStringView tag = m_text.sliced(lt, tagEnd(lt) - lt);
    const QStringView name = MarkupTags::attribute(tag, "name"_L1);
    const QStringView number = MarkupTags::attribute(tag, "number"_L1);
    if (!name.isEmpty() && !number.isEmpty()) {
        m_out += u' ';
        m_out += MarkupTags::plainText(name, false);
        m_out += " - "_L1;
        m_out += number;
    }
}

qsizetype MarkupScanner::findSection(QStringView id)
{
    if (!m_sectionsIndexed) {
        // The index is built once, on the first note link; for a repeated id the first section
        // wins.
        m_sectionsIndexed = true;
        for (qsizetype at = m_text.indexOf("<section"_L1, 0, Qt::CaseInsensitive); at >= 0;
             at = m_text.indexOf("<section"_L1, at + 8, Qt::CaseInsensitive)) {
            const QStringView sectionId = MarkupTags::attribute(m_text.sliced(at, tagEnd(at) - at), "id"_L1);
            if (!sectionId.isEmpty() && !m_sections.contains(sectionId.toString()))
                m_sections.insert(sectionId.toString(), at);
        }
        for (QLatin1StringView body : {"<body name=\"notes\""_L1, "<body name=\"comments\""_L1}) {
            const qsizetype at = m_text.indexOf(body, 0, Qt::CaseInsensitive);
            // m_notesBody takes the earlier of the notes and comments bodies.
            if (at >= 0 && (m_notesBody < 0 || at < m_notesBody)) m_notesBody = at;
        }
    }
    const qsizetype at = m_sections.value(id.toString(), -1);
    // A section already taken as a note (or lying inside one) has been blanked.
    return at >= 0 && m_text[at] == u'<' ? at : -1;
}

qsizetype MarkupScanner::inlineNote(qsizetype lt)
{
    const qsizetype openEnd = tagEnd(lt);
    const qsizetype close = m_text.indexOf("</a>"_L1, openEnd, Qt::CaseInsensitive);
    if (close < 0) return 0;
    const QStringView openTag = m_text.sliced(lt, openEnd - lt);
    const QStringView target = MarkupTags::attribute(openTag, "href"_L1);
    if (!target.startsWith(u'#') || target.size() < 2) return 0;
    const qsizetype section = findSection(target.sliced(1));
    if (section < 0) return 0;
    // A link into the book's own chapters (a contents list) is not a note.
    const bool typedNote =
        MarkupTags::attribute(openTag, "type"_L1).compare("note"_L1, Qt::CaseInsensitive) == 0;
    // Without type="note", the target must lie at or after the notes body; a book with no notes
    // body gets no untyped notes.
    if (!typedNote && (m_notesBody < 0 || section < m_notesBody)) return 0;
    const qsizetype sectionClose = m_text.indexOf("</section>"_L1, section, Qt::CaseInsensitive);
    if (sectionClose < 0) return 0;
    const qsizetype sectionEnd = sectionClose + 10;

    QString note = MarkupTags::plainText(m_text.sliced(section, sectionEnd - section), false);
    QChar* writable = m_source.data(); // detached in the constructor, so m_text still views this buffer
    // Blanking with spaces keeps every offset into m_text valid, those stored in m_sections
    // included. findSection then refuses this section, so a second link to the same note stays a
    // plain link.
    std::fill(writable + section, writable + sectionEnd, QChar(u' '));
    if (m_noteTemplate != "%1"_L1) note = withoutNoteNumber(note);

    const QString linkText = MarkupTags::plainText(m_text.sliced(openEnd, close - openEnd), false);
    const bool braces = linkText.startsWith(u'{');
    m_out += braces ? u'{' : u'[';
    // Example: the template "note: %1", a note read as "3 See above" and the link text "3" give
    // "[note: See above]".
    m_out += QString(m_noteTemplate).replace("%1"_L1, note);
    m_out += braces ? u'}' : u']';
    // Resuming after "</a>" keeps the link text out of the output.
    return close + 4;
}

} // namespace vocitor::documents
