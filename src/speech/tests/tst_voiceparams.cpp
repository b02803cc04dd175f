#include <QTest>

#include "speech/VoiceParams.h"

using namespace vocitor::speech;

class VoiceParamsTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("volume");
        QTest::newRow("empty") << ""
                               << "" << 0 << 0 << 100;
        QTest::newRow("name only") << "  English (America) "
                                   << "English (America)" << 0 << 0 << 100;
        QTest::newRow("all four") << "Russian, -3, 5, 70"
                                  << "Russian" << -3 << 5 << 70;
        QTest::newRow("bad rate keeps the pitch") << "Russian,fast,4"
                                                  << "Russian" << 0 << 4 << 100;
        QTest::newRow("blanks belong to the name") << "Great Voice 2,1"
                                                   << "Great Voice 2" << 1 << 0 << 100;
        QTest::newRow("extra items ignored") << "V,1,2,3,4"
                                             << "V" << 1 << 2 << 3;
    }
    void parse()
    {
        QFETCH(QString, text);
        const VoiceParams p = GetvoiceParamsFromStr(text);
        QTEST(p.name, "name");
        QTEST(p.rate, "rate");
        QTEST(p.pitch, "pitch");
        QTEST(p.volume, "volume");
    }

    void pitchMarkup()
    {
        QCOMPARE(SetPitchSAPI5("текст", 3, true), QStringLiteral("<pitch absmiddle=\"3\"> текст </pitch>"));
        QCOMPARE(SetPitchSAPI5("текст", -10, true),
                 QStringLiteral("<pitch absmiddle=\"-10\"> текст </pitch>"));
        QCOMPARE(SetPitchSAPI5("текст", 0, true), QStringLiteral("текст"));
        QCOMPARE(SetPitchSAPI5("текст", 4, false), QStringLiteral("текст"));
    }

    void findingVoices()
    {
        const QStringList voices{"English (America)", "English (Great Britain)", "Russian"};
        QCOMPARE(findVoiceIndex(voices, "English"), 0);
        QCOMPARE(findVoiceIndex(voices, "Britain"), 1);
        QCOMPARE(findVoiceIndex(voices, "russian"), -1); // case matters
        QCOMPARE(FindVoice(voices, ",,Russ, 2, 3", "x"), QStringLiteral("Russian"));
        QCOMPARE(FindVoice(voices, "", "English (America)"), QStringLiteral("English (America)"));
        QCOMPARE(FindVoice(voices, "German", "x"), QString());
    }

    void shortNames()
    {
        const QStringList rules{"# short names", "", "\\s*\\(Great Britain\\)= GB",
                                "@^English \\(America\\)=English US"};
        QCOMPARE(ShortVoiceName("English (Great Britain)", rules), QStringLiteral("English GB"));
        QCOMPARE(ShortVoiceName("English (America)", rules), QStringLiteral("English US"));
        QCOMPARE(ShortVoiceName("english (america)", rules), QStringLiteral("english (america)"));
        QCOMPARE(ShortVoiceName("Russian", rules), QStringLiteral("Russian"));
    }
};

QTEST_GUILESS_MAIN(VoiceParamsTest)
#include "tst_voiceparams.moc"
