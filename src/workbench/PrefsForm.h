#pragma once
// The preferences dialog's rules without its widgets: what its number fields show when it opens, what "OK"
// takes from them (a field that holds no number falls back to the setting's default), the duration
// estimates, the hot-key lists, the literary steps' check marks, the item captions a language may replace,
// which controls are enabled and the encoder choice.

#include "common/Prefs.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace vocitor::workbench::PrefsForm {

/// The texts of the dialog's number fields, by their control names.
struct NumberFields
{
    QString eAbzac;           ///< Parag
    QString eAbzacChangeText; ///< ParagChangeText
    QString ePrnL, ePrnR, ePrnT, ePrnB;
    QString ePicMargin;
    QString eNB;       ///< BytesInBlock
    QString eStartNum; ///< SerieStartNum
    QString eFE1;      ///< Deep
    QString eFE2;      ///< Similarity
    QString eFE3;      ///< Length
    QString eRepeat;   ///< AutoRepeat
    QString eNF;       ///< BytesInFrag
    bool operator==(const NumberFields&) const = default;
};

/// What the fields show for the settings: a part size of at least 500, a fragment size of 1 to 99 shown as
/// 100, the context depth within 2..50, the word length within 0..10, the similarity within 0..100 (as a
/// number of `locale`).
NumberFields fill(const common::Prefs& prefs, const QLocale& locale = QLocale::system());

/// "OK": the fields into the settings. A field without a number keeps the setting's default; the paragraph
/// indents become 0..20, the picture margin 30..70, the context depth 2..50, the word length 0..10, the
/// repeats 1..100, the similarity (a decimal number of `locale` or with a point) rounded and 0..100, and a
/// part number that is not a non-zero number "1".
void takeOver(const NumberFields& fields, common::Prefs& prefs, const QLocale& locale = QLocale::system());

/// The label beside the fragment and part sizes (ENFChange, ENBChange): the minutes of speech the field's
/// characters last at 900 a minute, as Msg_Minutes says; a field that holds no number counts as 2147483647;
/// empty when the field is empty or under a minute.
QString durationText(const QString& field);

/// The entries of the hot-key lists: 135, from "< NO >" to "Alt+Z"; the paste key's list has "Ctrl+Plus"
/// as its second entry (136).
QStringList hotKeyEntries(bool pasteKey = false);
/// What "OK" stores for a hot key: the chosen entry, or the stored text when the list shows none (a key the
/// settings allow but the list does not offer).
QString takenHotKey(const QString& chosenEntry, const QString& stored);

/// The built-in captions of the literary steps (14) and of the two highlight colour lists (3 each).
const QStringList& literaryCaptions();
const QStringList& highlightCaptions();
const QStringList& comparisonCaptions();
/// Captions with a language's "|"-separated list laid over them position by position: an empty text, or an
/// empty item, keeps the built-in caption; the count stays the built-in one.
QStringList captions(const QStringList& builtIn, const QString& translated);

/// The check marks of the literary list for a stored LitTextItems (positions outside the list are ignored)
/// and back: the checked positions, ascending, joined by "|".
QList<bool> checkedItems(const QString& litTextItems, qsizetype count);
QString litTextItems(const QList<bool>& checked);

/// The check boxes the enabling rules depend on, and what they enable.
struct Checks
{
    bool autoTyping = false;  ///< chkbAutoTyping
    bool autoAloud = false;   ///< chkbAutoAloud
    bool picImport = false;   ///< chkbPicImport
    bool insertNotes = false; ///< chkbInsertNotes
    bool header = false;      ///< chkbHeader
};
struct Enabled
{
    bool typingAids = false;      ///< the four aids, chkbAutoAloud and chkbForbidTab
    bool aloudChoices = false;    ///< rbAutoAloud1, rbAutoAloud2, eRepeat and its label
    bool picMargin = false;       ///< ePicMargin
    bool askForNotes = false;     ///< chkbAskForInsertNotes
    bool headerTemplates = false; ///< eStartNum, eStart, eEnd
    bool operator==(const Enabled&) const = default;
};
Enabled enabled(const Checks& checks);

/// The header and trailer templates after an edit: an emptied one is reset to its default at once.
QString serieStartAfterEdit(const QString& text);
QString serieEndAfterEdit(const QString& text);

/// "OK" on the audio page: converter `index` (0 WAV, 1..4 built-in, 5..9 custom encoders 1..5) with the
/// program, parameters and type fields. A custom encoder also keeps the three in its CustomAudioEnc slot.
void takeEncoder(common::Prefs& prefs, int index, const QString& program, const QString& params,
                 const QString& type);

} // namespace vocitor::workbench::PrefsForm
