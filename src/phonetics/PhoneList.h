#pragma once
// The phone lists of the phonetic alphabet window (`profiles/phoneme.lst`) and the small rules of
// composing a pronunciation: which phone an item gives, how it is shown large, how it is taken into the
// pronunciation being composed and how the pronunciation is wrapped in a speech markup tag.
//
// The file: a line "#lang:" name "#" phone set starts the section of one language ("#lang:" in any letter
// case); any other line beginning with "#" ends it; other lines are phones, fields separated by ";": the
// symbol, in a UPS section its IPA in square brackets, then an example or a comment.

#include <QString>
#include <QStringList>

namespace vocitor::phonetics {

struct PhoneSection
{
    QString name;      ///< the language name, between "#lang:" and the next "#"
    QString phoneSet;  ///< the text after that "#"; empty when there is none
    QStringList items; ///< the list lines: two blanks, the fields separated by TAB
};

/// The sections in file order. Lines before the first header and empty lines belong to none.
QList<PhoneSection> parsePhoneList(const QString& text);

struct LoadedPhoneList
{
    QList<PhoneSection> sections;
    QString error; ///< a message for the user when the file is missing or cannot be read; else empty
};
LoadedPhoneList loadPhoneList(const QString& path);

/// The first section of exactly this name, or -1.
qsizetype findSection(const QList<PhoneSection>& sections, const QString& name);

/// A phone set that reads "universal phone set" or "ups" (in any letter case) makes a UPS section.
bool isUpsPhoneSet(const QString& phoneSet);

/// The phone an item gives: in a UPS section with the PLS form, the IPA in brackets of an item that has
/// one; otherwise the symbol (the first field). Empty when the item has no such field.
QString selectedPhone(const QString& item, bool upsSection, bool plsForm);

/// The text of the large display: the symbol, or the symbol, two blanks and the bracketed IPA.
QString largePhoneText(const QString& item);

struct ComposedText
{
    QString text;
    int caret = 0;
};
/// Takes a phone into the pronunciation: a selection [selectionStart, selectionStart + selectionLength)
/// becomes separator + phone + separator; without one, phone + separator goes in at the caret. The
/// separator is a blank in the SAPI form and nothing in the PLS form; the caret ends at the end.
ComposedText takePhone(const QString& text, int caret, int selectionStart, int selectionLength,
                       const QString& phone, bool sapiForm);

/// The pronunciation trimmed, each run of blanks one blank.
QString normalisedPronunciation(const QString& text);

/// The tag around a pronunciation: the SAPI template with its first "%1" replaced, or the PLS template
/// with its first "%1" replaced by "ipa" and then its first "%2" by the pronunciation.
QString wrapPronunciation(const QString& pronunciation, bool sapiForm, const QString& sapiTemplate,
                          const QString& plsTemplate);

QString defaultSapiTemplate();
QString defaultPlsTemplate();

} // namespace vocitor::phonetics
