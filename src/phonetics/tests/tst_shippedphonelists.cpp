// The phone lists and the IPA to UPS table shipped as defaults: every phone the phonetic alphabet window
// can insert from them is spoken by our engine, and every sign the Russian transcription writes has a
// phone symbol and is known to the phone converter.

#include <QRegularExpression>
#include <QTest>

#include "phonetics/IpaToUps.h"
#include "phonetics/PhoneList.h"
#include "phonetics/RussianTranscription.h"
#include "speech/MarkupTranslator.h"
#include "speech/PhonemeConverter.h"

using namespace vocitor;
using namespace vocitor::phonetics;

namespace {

QString profile(const char* name)
{
    return QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/") + QString::fromLatin1(name);
}

QList<PhoneSection> shippedSections()
{
    const LoadedPhoneList loaded = loadPhoneList(profile("phoneme.lst"));
    return loaded.sections;
}

/// The voice language each shipped section is meant for.
QString languageOf(const QString& section)
{
    return section == u"English" ? QStringLiteral("en-us") : QStringLiteral("ru");
}

/// Every Cyrillic word of up to three letters the alphabet allows, the middle letter also stressed.
QStringList generatedWords()
{
    const QString lower = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    const QString middle = lower + QStringLiteral("АЕЁИОУЫЭЮЯ");
    QStringList words;
    for (QChar a : lower)
        for (QChar b : middle)
            for (QChar c : lower)
                words << QString(a) + b + c;
    return words;
}

} // namespace

class ShippedPhoneListsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const LoadedIpaToUpsTable table = loadIpaToUpsTable(profile("ipa2ups.lst"));
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        m_table = table.table;
        speech::PhonemeConverter::setUniversalPhones(m_table.entries);
        // A tag the engine cannot read is logged; here that fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void sections()
    {
        const QList<PhoneSection> sections = shippedSections();
        QStringList names;
        for (const PhoneSection& s : sections) {
            names << s.name;
            QVERIFY2(!s.items.isEmpty(), qPrintable(s.name));
        }
        QCOMPARE(names, (QStringList{"Russian", "English", "eSpeak"}));
        QVERIFY(isUpsPhoneSet(sections[0].phoneSet));
        QVERIFY(!isUpsPhoneSet(sections[1].phoneSet));
        QVERIFY(!isUpsPhoneSet(sections[2].phoneSet));
    }

    void everyPhoneIsSpoken_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sapiTag");
        QTest::addColumn<QString>("plsTag"); // empty where the PLS form is not offered
        for (const PhoneSection& section : shippedSections()) {
            const bool ups = isUpsPhoneSet(section.phoneSet);
            for (const QString& item : section.items) {
                QString tags[2];
                for (bool sapi : {true, false}) {
                    if (!sapi && !ups) continue; // the PLS form is offered in UPS sections only
                    // The phone between two of the section's first phone, taken as the window takes them.
                    const QString base = selectedPhone(section.items.first(), ups, !sapi);
                    const QString phone = selectedPhone(item, ups, !sapi);
                    QVERIFY2(!phone.isEmpty(), qPrintable(item));
                    ComposedText pron = takePhone({}, 0, 0, 0, base, sapi);
                    pron = takePhone(pron.text, pron.caret, 0, 0, phone, sapi);
                    pron = takePhone(pron.text, pron.caret, 0, 0, base, sapi);
                    tags[sapi ? 0 : 1] =
                        wrapPronunciation(pron.text, sapi, defaultSapiTemplate(), defaultPlsTemplate());
                }
                QTest::addRow("%s %s", qPrintable(section.name), qPrintable(item.trimmed()))
                    << languageOf(section.name) << tags[0] << tags[1];
            }
        }
    }
    void everyPhoneIsSpoken()
    {
        QFETCH(QString, language);
        QFETCH(QString, sapiTag);
        QFETCH(QString, plsTag);
        const QString spoken = speech::MarkupTranslator::translate(sapiTag, true, language).toString();
        QVERIFY2(spoken.startsWith(u" [[") && spoken.endsWith(u"]] "),
                 qPrintable(sapiTag + QStringLiteral(" -> ") + spoken));
        if (plsTag.isEmpty()) return;
        // The symbol and its IPA sound alike.
        QCOMPARE(speech::MarkupTranslator::translate(plsTag, true, language).toString(), spoken);
    }

    void everySignOfTheTranscriptionIsKnown()
    {
        int words = 0;
        for (const QString& word : generatedWords()) {
            const QString ipa = TranscribeRuToIpa(word);
            QVERIFY2(speech::PhonemeConverter::fromIpa(ipa, u"ru"),
                     qPrintable(word + QStringLiteral(" -> ") + ipa));
            const QString ups = ipaToUps(ipa, m_table);
            QVERIFY2(!ups.contains(u'*'),
                     qPrintable(word + QStringLiteral(" -> ") + ipa + QStringLiteral(" -> ") + ups));
            QVERIFY2(speech::PhonemeConverter::fromPronSymbols(ups, u"ru"), qPrintable(ups));
            ++words;
        }
        QVERIFY(words > 40000);
    }

    void signsBetweenWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("space, link, stress") << "в пОле";
        QTest::newRow("punctuation") << "молокО, мОлоко. дА! нет? так: вот;";
        QTest::newRow("length") << "кАсса вОжжи тОнна";
    }
    void signsBetweenWords()
    {
        QFETCH(QString, text);
        const QString ups = ipaToUps(TranscribeRuToIpa(text), m_table);
        QVERIFY2(!ups.isEmpty() && !ups.contains(u'*'), qPrintable(ups));
        QVERIFY2(speech::PhonemeConverter::fromPronSymbols(ups, u"ru"), qPrintable(ups));
    }

    void universalPhonesRead_data()
    {
        QTest::addColumn<QString>("symbols");
        QTest::addColumn<QString>("espeak");
        QTest::newRow("a word") << "M AX L AH K 1 O"
                                << "m@lVk'o";
        QTest::newRow("soft consonant") << "N J IH VV 1 O"
                                        << "n;Iv'o";
        QTest::newRow("two words") << "VV - _ P 1 O L J IH"
                                   << "v p'ol;I";
        QTest::newRow("not all universal: eSpeak names") << "M a"
                                                         << "Ma";
        QTest::newRow("eSpeak soft mark") << "tSʲ a Sʲ"
                                          << "tS;aS;";
    }
    void universalPhonesRead()
    {
        QFETCH(QString, symbols);
        QFETCH(QString, espeak);
        QCOMPARE(speech::PhonemeConverter::fromPronSymbols(symbols, u"ru").value_or(QStringLiteral("<none>")),
                 espeak);
    }

private:
    IpaToUpsTable m_table;
};

QTEST_GUILESS_MAIN(ShippedPhoneListsTest)
#include "tst_shippedphonelists.moc"
