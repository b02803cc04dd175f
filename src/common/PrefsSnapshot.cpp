/*
 * Turns a handful of settings and the current dictionary set into "name=value" lines and reads
 * them back, so that a script's changes can be undone after its run. StorePrefs writes the encoder
 * line as four fields joined by "|". RestorePrefs builds a name-to-value table from the snapshot
 * and sets each field from it, so the two functions must agree on every name.
 */
#include "common/PrefsSnapshot.h"

#include <QHash>

namespace vocitor::common {

namespace {

QString flag(bool on)
{
    // "-1" stands for on, because RestorePrefs's isOn compares with exactly "-1"; any other text
    // reads back as off.
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

int numberOr(QStringView text, int fallback)
{
    // Text that IniFile::toInt cannot read gives the fallback.
    return IniFile::toInt(text).value_or(fallback);
}

} // namespace

QString StorePrefs(const Prefs& prefs, const QString& sDicName)
{
    const QStringList lines{
        QStringLiteral("Encoder_Param=") + QString::number(prefs.AudioConverter) + u'|' + prefs.Encoder +
            u'|' + prefs.AllPar + u'|' + prefs.AudioType,
        QStringLiteral("Literary_Auto=") + flag(prefs.AutoLitText),
        QStringLiteral("Notes_Auto=") + flag(prefs.AutoInsertNotes),
        QStringLiteral("Notes_Ask=") + flag(prefs.AskForInsertNotes),
        QStringLiteral("Eureka_Auto=") + flag(prefs.Evrika),
        QStringLiteral("Dictionary_Auto=") + sDicName,
        QStringLiteral("File_Encoding=") + QString::number(prefs.DefaultEncodingNumber),
        QStringLiteral("Reading_BlockSize=") + QString::number(prefs.BytesInFrag),
        QStringLiteral("Reading_OrderedRules=") + flag(prefs.DicRO),
        QStringLiteral("Reading_HashAlgorithm=") + flag(prefs.HashAlgorithm),
        QStringLiteral("Reading_Multilingva=") + flag(prefs.Multilingva),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void RestorePrefs(QStringView snapshot, Prefs& prefs, QString& sDicName)
{
    QHash<QString, QString> values;
    // Splitting on LF and then chopping a trailing CR reads the CR LF lines StorePrefs writes as
    // well as bare LF lines.
    for (QStringView line : snapshot.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const qsizetype eq = line.indexOf(u'=');
        // The first line for a name wins, and a line with no '=' or with '=' first is skipped; for
        // example, "a=1\r\na=2" keeps "1".
        if (eq > 0 && !values.contains(line.first(eq).toString()))
            values.insert(line.first(eq).toString(), line.sliced(eq + 1).toString());
    }
    const auto isOn = [&](const char16_t* name) { return values.value(QString::fromUtf16(name)) == u"-1"; };

    const QString encoder = values.value(QStringLiteral("Encoder_Param"));
    const qsizetype bar = encoder.indexOf(u'|');
    // The converter number is the text before the first '|', so "3|lame|-b|mp3" gives
    // AudioConverter 3 and passes "lame|-b|mp3" on. Without a '|', the whole value is the number
    // and splitEncoder gets an empty view.
    prefs.AudioConverter = numberOr(bar < 0 ? QStringView(encoder) : QStringView(encoder).first(bar), 0);
    const EncoderParts parts = splitEncoder(bar < 0 ? QStringView() : QStringView(encoder).sliced(bar + 1));
    prefs.Encoder = parts.program;
    prefs.AllPar = parts.params;
    prefs.AudioType = parts.type;

    prefs.AutoLitText = isOn(u"Literary_Auto");
    prefs.AutoInsertNotes = isOn(u"Notes_Auto");
    prefs.AskForInsertNotes = isOn(u"Notes_Ask");
    prefs.Evrika = isOn(u"Eureka_Auto");
    sDicName = values.value(QStringLiteral("Dictionary_Auto"));
    // A missing or non-numeric value gives encoding 1 and block size 10000.
    prefs.DefaultEncodingNumber = numberOr(values.value(QStringLiteral("File_Encoding")), 1);
    prefs.BytesInFrag = numberOr(values.value(QStringLiteral("Reading_BlockSize")), 10000);
    prefs.DicRO = isOn(u"Reading_OrderedRules");
    prefs.HashAlgorithm = isOn(u"Reading_HashAlgorithm");
    prefs.Multilingva = isOn(u"Reading_Multilingva");
}

} // namespace vocitor::common
