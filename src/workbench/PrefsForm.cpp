/*
 * Converts between the preference record and the texts of the settings dialog. fill turns stored
 * numbers into field texts, some clamped for display. takeOver parses them back, falling back to
 * defaults on unreadable input and clamping to the ranges the dialog allows. The remaining
 * functions build list contents (hot keys, captions with optional translations), convert checked
 * items to and from a "|"-separated position string, derive which controls are enabled, and store
 * an encoder choice.
 */
#include "workbench/PrefsForm.h"

#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vocitor::workbench::PrefsForm {
namespace {

using common::Prefs;

std::optional<int> number(const QString& field)
{
    bool ok = false;
    // Surrounding spaces are allowed; empty text, fractions and values beyond int fail and yield
    // no value.
    const int value = field.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int numberOr(const QString& field, int fallback)
{
    return number(field).value_or(fallback);
}

std::optional<double> decimal(const QString& field, const QLocale& locale)
{
    const QString text = field.trimmed();
    bool ok = false;
    // Text the user's locale cannot read is tried again with the C locale; infinities and NaN are
    // rejected as well.
    double value = locale.toDouble(text, &ok);
    if (!ok) value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// For example, numbered("F", 12) gives F1 through F12; letters below gives the prefix followed by
// each of A to Z, 26 entries.
QStringList numbered(const QString& prefix, int count)
{
    QStringList entries;
    for (int n = 1; n <= count; ++n)
        entries << prefix + QString::number(n);
    return entries;
}

QStringList letters(const QString& prefix)
{
    QStringList entries;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        entries << prefix + QChar(letter);
    return entries;
}

} // namespace

NumberFields fill(const Prefs& prefs, const QLocale& locale)
{
    NumberFields fields;
    fields.eAbzac = QString::number(prefs.Parag);
    fields.eAbzacChangeText = QString::number(prefs.ParagChangeText);
    fields.ePrnL = QString::number(prefs.PrnMargL);
    fields.ePrnR = QString::number(prefs.PrnMargR);
    fields.ePrnT = QString::number(prefs.PrnMargT);
    fields.ePrnB = QString::number(prefs.PrnMargB);
    fields.ePicMargin = QString::number(prefs.PicMargin);
    // The field never shows less than 500, whatever is stored.
    fields.eNB = QString::number(std::max(prefs.BytesInBlock, 500));
    fields.eStartNum = prefs.SerieStartNum;
    // Out-of-range stored values are shown clamped to the same ranges takeOver enforces.
    fields.eFE1 = QString::number(std::clamp(prefs.Deep, 2, 50));
    fields.eFE2 = locale.toString(double(std::clamp(prefs.Similarity, 0, 100)), 'g', 15);
    fields.eFE3 = QString::number(std::clamp(prefs.Length, 0, 10));
    fields.eRepeat = QString::number(prefs.AutoRepeat);
    // A stored size from 1 to 99 is shown as 100. Zero, negatives and sizes from 100 up show as
    // they are; for example, 50 shows as 100.
    fields.eNF = QString::number(prefs.BytesInFrag >= 1 && prefs.BytesInFrag <= 99 ? 100 : prefs.BytesInFrag);
    return fields;
}

void takeOver(const NumberFields& fields, Prefs& prefs, const QLocale& locale)
{
    // A default-constructed Prefs supplies the fallback for each field that does not parse.
    const Prefs defaults;
    // An indent is a count of spaces: at most 20, and never fewer than none.
    prefs.Parag = std::clamp(numberOr(fields.eAbzac, defaults.Parag), 0, 20);
    prefs.ParagChangeText = std::clamp(numberOr(fields.eAbzacChangeText, defaults.ParagChangeText), 0, 20);
    // The margins a printer page gets when the field is emptied (the stored default is 0).
    prefs.PrnMargL = numberOr(fields.ePrnL, 30);
    prefs.PrnMargR = numberOr(fields.ePrnR, 15);
    prefs.PrnMargT = numberOr(fields.ePrnT, 20);
    prefs.PrnMargB = numberOr(fields.ePrnB, 20);
    prefs.BytesInBlock = numberOr(fields.eNB, defaults.BytesInBlock);
    // 0 reads the text without a limit; a negative size would cut nothing.
    prefs.BytesInFrag = std::max(numberOr(fields.eNF, defaults.BytesInFrag), 0);
    // The depth and the repeats size loops and buffers of the highlighting and of reading while typing:
    // never more than the dialog offers.
    prefs.Deep = std::clamp(numberOr(fields.eFE1, defaults.Deep), 2, 50);
    prefs.Length = std::clamp(numberOr(fields.eFE3, defaults.Length), 0, 10);
    prefs.AutoRepeat = std::clamp(numberOr(fields.eRepeat, defaults.AutoRepeat), 1, 100);
    const std::optional<double> similarity = decimal(fields.eFE2, locale);
    // For example, "49,6" read by a comma locale rounds to 50, "250" clamps to 100, and unreadable
    // text falls back to the default.
    prefs.Similarity =
        similarity ? int(std::clamp(std::round(*similarity), 0.0, 100.0)) : defaults.Similarity;
    // fill shows this value unclamped, so an out-of-range stored margin appears as stored and is
    // clamped only here.
    prefs.PicMargin = std::clamp(numberOr(fields.ePicMargin, defaults.PicMargin), 30, 70);
    const std::optional<int> startNum = number(fields.eStartNum);
    // The trimmed text is kept, not the parsed number, so "007" stays "007". Empty, non-numeric or
    // zero text becomes "1".
    prefs.SerieStartNum = startNum && *startNum != 0 ? fields.eStartNum.trimmed() : QStringLiteral("1");
}

QString durationText(const QString& field)
{
    if (field.isEmpty()) return {};
    // Unreadable text counts as the int maximum and gives 2386092 rather than nothing. "1800"
    // gives 2, while "899" gives 0 and so an empty result.
    const int minutes = numberOr(field, std::numeric_limits<int>::max()) / 900;
    if (minutes == 0) return {};
    return i18n::formatMsg(i18n::msg(u"Msg_Minutes"), {minutes});
}

QStringList hotKeyEntries(bool pasteKey)
{
    QStringList entries{QStringLiteral("< NO >"), QStringLiteral("Space"), QStringLiteral("Ctrl+Space"),
                        QStringLiteral("Alt+Space"), QStringLiteral("Break")};
    entries << numbered(QStringLiteral("F"), 12) << numbered(QStringLiteral("Ctrl+F"), 12)
            << numbered(QStringLiteral("Ctrl+Alt+F"), 12) << numbered(QStringLiteral("Shift+F"), 12);
    entries << QStringLiteral("Shift+Up") << QStringLiteral("Shift+Down") << QStringLiteral("Shift+Left")
            << QStringLiteral("Shift+Right");
    entries << letters({}) << letters(QStringLiteral("Ctrl+")) << letters(QStringLiteral("Alt+"));
    // The paste key goes in at position 1, after "< NO >", shifting every later entry by one. The
    // list has 5 + 48 + 4 + 78 = 135 entries, or 136 with it.
    if (pasteKey) entries.insert(1, QStringLiteral("Ctrl+Plus"));
    return entries;
}

QString takenHotKey(const QString& chosenEntry, const QString& stored)
{
    // An empty chosen entry keeps the stored key unchanged.
    return chosenEntry.isEmpty() ? stored : chosenEntry;
}

const QStringList& literaryCaptions()
{
    static const QStringList captions{
        QStringLiteral("Табуляция --> 4 пробела"),
        QStringLiteral("Неразрывный пробел --> Пробел"),
        QStringLiteral("Кавычки любые --> \""),
        QStringLiteral("Тире длинное, короткое, неразрывный дефис --> - (минус)"),
        QStringLiteral("Многоточие --> ... (три точки)"),
        QStringLiteral("Удалить знаки переноса на концах строк"),
        QStringLiteral("Удалить разрывы строк внутри абзацев"),
        QStringLiteral("Удалить лишние пробелы между словами"),
        QStringLiteral("Удалить пробелы на концах строк"),
        QStringLiteral("Удалить лишние пустые строки"),
        QStringLiteral("Удалить текст внутри [квадратных скобок]"),
        QStringLiteral("Удалить текст внутри {фигурных скобок}"),
        QStringLiteral("Удалить текст внутри <угловых скобок>"),
        QStringLiteral("Удалить знаки < >"),
    };
    return captions;
}

const QStringList& highlightCaptions()
{
    static const QStringList captions{QStringLiteral("Орфографических ошибок"), QStringLiteral("Омографов"),
                                      QStringLiteral("Повторов и созвучий")};
    return captions;
}

const QStringList& comparisonCaptions()
{
    static const QStringList captions{QStringLiteral("Добавленных символов"),
                                      QStringLiteral("Удаленных символов"),
                                      QStringLiteral("Измененных символов")};
    return captions;
}

QStringList captions(const QStringList& builtIn, const QString& translated)
{
    // Translations are "|"-separated and replace built-in captions by position. An empty or
    // missing item keeps the built-in caption, and extra items are ignored; for example, "|X" over
    // three built-ins changes only the second.
    if (translated.isEmpty()) return builtIn;
    const QStringList items = translated.split(u'|');
    QStringList result = builtIn;
    for (qsizetype i = 0; i < result.size() && i < items.size(); ++i) {
        if (!items[i].isEmpty()) result[i] = items[i];
    }
    return result;
}

QList<bool> checkedItems(const QString& litTextItems, qsizetype count)
{
    QList<bool> checked(count, false);
    // Items that are not integers or fall outside 0..count-1 are skipped, and duplicates set the
    // same flag. An empty string yields all false.
    for (const QString& item : litTextItems.split(u'|')) {
        const std::optional<int> position = number(item);
        if (position && *position >= 0 && *position < count) checked[*position] = true;
    }
    return checked;
}

QString litTextItems(const QList<bool>& checked)
{
    // The inverse of checkedItems: flags true, false, true give "0|2", and none checked gives an
    // empty string.
    QStringList positions;
    for (qsizetype i = 0; i < checked.size(); ++i) {
        if (checked[i]) positions << QString::number(i);
    }
    return positions.join(u'|');
}

Enabled enabled(const Checks& checks)
{
    Enabled result;
    result.typingAids = checks.autoTyping;
    // The aloud choices are enabled only when autoTyping and autoAloud are both checked.
    result.aloudChoices = checks.autoTyping && checks.autoAloud;
    result.picMargin = checks.picImport;
    result.askForNotes = checks.insertNotes;
    result.headerTemplates = checks.header;
    return result;
}

QString serieStartAfterEdit(const QString& text)
{
    // Emptying the field restores the default start, so it never stays empty.
    return text.isEmpty() ? Prefs().SerieStart : text;
}

QString serieEndAfterEdit(const QString& text)
{
    return text.isEmpty() ? Prefs().SerieEnd : text;
}

void takeEncoder(Prefs& prefs, int index, const QString& program, const QString& params, const QString& type)
{
    prefs.AudioConverter = index;
    prefs.Encoder = program;
    prefs.AllPar = params;
    prefs.AudioType = type;
    // Indexes from 5 to 5 + kCustomEncoderCount - 1 also store the choice as program|params|type
    // in custom slot index - 5; for example, index 6 fills slot 1. Lower indexes set only the four
    // fields above.
    const int custom = index - 5;
    if (custom >= 0 && custom < common::kCustomEncoderCount)
        prefs.CustomAudioEnc[custom] = program + u'|' + params + u'|' + type;
}

} // namespace vocitor::workbench::PrefsForm
