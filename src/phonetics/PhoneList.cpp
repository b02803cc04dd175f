/*
 * Parses the phone-list file into language sections and supplies the small steps of composing a
 * pronunciation in the phonetic alphabet window. parsePhoneList stores each phone line already in
 * display form, two blanks then tab-separated fields, and selectedPhone and largePhoneText strip
 * those two blanks again before splitting, so both depend on that layout. takePhone builds the
 * text in the SAPI or PLS form; wrapPronunciation then trims it and puts it into the matching
 * template.
 */
#include "phonetics/PhoneList.h"

#include "common/TextCodec.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

#include <QFile>
#include <QRegularExpression>

namespace vocitor::phonetics {

namespace {

void replaceFirst(QString& text, QStringView what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0) text.replace(at, what.size(), with);
}

} // namespace

QList<PhoneSection> parsePhoneList(const QString& text)
{
    QList<PhoneSection> sections;
    bool inSection = false;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.startsWith(u'#')) {
            // Every "#" line closes the current section; only a "#lang:" header, checked
            // case-insensitively on its first six characters, opens a new one.
            inSection = line.left(6).compare(u"#lang:", Qt::CaseInsensitive) == 0;
            if (inSection) {
                const QStringView rest = line.sliced(6);
                const qsizetype hash = rest.indexOf(u'#');
                PhoneSection section;
                section.name = (hash < 0 ? rest : rest.left(hash)).toString();
                // Example: "#lang:English#Universal Phone Set" gives name "English" and phone set
                // "Universal Phone Set".
                if (hash >= 0) section.phoneSet = rest.sliced(hash + 1).toString();
                sections.append(section);
            }
            continue;
        }
        if (!inSection || line.isEmpty()) continue;
        QString item = line.toString();
        item.replace(u';', u'\t');
        // sections.last() exists here because inSection only becomes true after a header has
        // appended a section.
        sections.last().items.append(QStringLiteral("  ") + item);
    }
    return sections;
}

LoadedPhoneList loadPhoneList(const QString& path)
{
    LoadedPhoneList loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = i18n::formatMsg(i18n::msg(u"Msg_NoFile"), {path});
        return loaded;
    }
    loaded.sections = parsePhoneList(common::TextCodec::decodeOwnFile(file.readAll()).text);
    return loaded;
}

qsizetype findSection(const QList<PhoneSection>& sections, const QString& name)
{
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (sections[i].name == name) return i;
    return -1;
}

bool isUpsPhoneSet(const QString& phoneSet)
{
    const QString lower = phoneSet.toLower();
    return lower.contains(u"universal phone set") || lower.contains(u"ups");
}

QString selectedPhone(const QString& item, bool upsSection, bool plsForm)
{
    const QString bare = item.startsWith(u"  ") ? item.mid(2) : item;
    const QStringList fields = bare.split(u'\t');
    if (upsSection && plsForm && bare.contains(u'[')) {
        // Example: "  a\t[ɑ]\tfather" splits into "a", "[ɑ]", "father" and gives the phone "ɑ"; an
        // item without "[" falls through to the symbol.
        QString ipa = fields.value(1);
        ipa.remove(u'[');
        ipa.remove(u']');
        return ipa.trimmed();
    }
    return fields.value(0);
}

QString largePhoneText(const QString& item)
{
    const QString bare = item.startsWith(u"  ") ? item.mid(2) : item;
    const qsizetype open = bare.indexOf(u'[');
    if (open < 0) return selectedPhone(item, false, false);
    const qsizetype close = bare.indexOf(u']', open);
    const QString bracketed = close < 0 ? bare.mid(open) : bare.mid(open, close - open + 1);
    // Example: "  a\t[ɑ]\tfather" has "[" at 2 and "]" at 4 in the bare text, giving "a  [ɑ]"; a
    // missing "]" takes everything from "[" on.
    return bare.left(open).trimmed() + QStringLiteral("  ") + bracketed.trimmed();
}

ComposedText takePhone(const QString& text, int caret, int selectionStart, int selectionLength,
                       const QString& phone, bool sapiForm)
{
    const QString separator = sapiForm ? QStringLiteral(" ") : QString();
    QString out = text;
    if (selectionLength > 0) {
        out.replace(selectionStart, selectionLength, separator + phone + separator);
    } else if (out.isEmpty()) {
        out = phone + separator;
    } else {
        // The caret is clamped into the text, so an out-of-range caret inserts at the start or the
        // end.
        out.insert(std::clamp(caret, 0, int(out.size())), phone + separator);
    }
    // The returned caret is the end of the whole text, not the end of the inserted phone.
    return {out, int(out.size())};
}

QString normalisedPronunciation(const QString& text)
{
    static const QRegularExpression Blanks(QStringLiteral(" {2,}"));
    QString out = text.trimmed();
    out.replace(Blanks, QStringLiteral(" "));
    return out;
}

QString wrapPronunciation(const QString& pronunciation, bool sapiForm, const QString& sapiTemplate,
                          const QString& plsTemplate)
{
    const QString phones = normalisedPronunciation(pronunciation);
    QString tag = sapiForm ? sapiTemplate : plsTemplate;
    if (sapiForm) {
        replaceFirst(tag, u"%1", phones);
    } else {
        // %1 is filled before %2; with the default template the result reads <phoneme
        // alphabet="ipa" ph="…"/>.
        replaceFirst(tag, u"%1", QStringLiteral("ipa"));
        replaceFirst(tag, u"%2", phones);
    }
    return tag;
}

QString defaultSapiTemplate()
{
    return QStringLiteral("<PRON SYM=\"%1\"/>");
}

QString defaultPlsTemplate()
{
    return QStringLiteral("<phoneme alphabet=\"%1\" ph=\"%2\"/>");
}

} // namespace vocitor::phonetics
