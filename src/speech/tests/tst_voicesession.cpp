// The voice session: which voice and dictionary set a fragment is spoken in, and the fragment road that
// puts them in force and applies the set's rules, with the real espeak-ng voices.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "speech/EspeakEngine.h"
#include "speech/FragmentPipeline.h"
#include "speech/VoiceSession.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::speech;

namespace {

const QStringList Voices{"Russian", "English (Great Britain)", "English (America)", "Anna, Russian"};
const QStringList ShortNames{"ru", "en-gb", "en-us", "Anna"};
const QString Map = "Russian=ru.dic||English (Great Britain)=en.rex|en.dic||Anna, Russian=anna.dic";

} // namespace

class VoiceSessionTest : public QObject
{
    Q_OBJECT
private slots:
    void fragmentChoice_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("volume");
        // The voice in force is Russian with a set of the user's that the map does not hold yet.
        QTest::newRow("no marker: the voice and set in force") << "" << 0 << "user.dic" << 0 << 0 << 100;
        QTest::newRow("the voice in force keeps its set") << "Russian, 2" << 0 << "user.dic" << 2 << 0 << 100;
        QTest::newRow("another voice brings its set")
            << "English (Great Britain), 3, -2, 70" << 1 << "en.rex|en.dic" << 3 << -2 << 70;
        QTest::newRow("by short name") << "en-gb" << 1 << "en.rex|en.dic" << 0 << 0 << 100;
        QTest::newRow("name in another letter case, no set of its own")
            << "english (america)" << 2 << "" << 0 << 0 << 100;
        QTest::newRow("begins-with takes the first fitting entry")
            << "English" << 1 << "en.rex|en.dic" << 0 << 0 << 100;
        QTest::newRow("a short name before a part of a name")
            << " Anna ,1" << 3 << "anna.dic" << 1 << 0 << 100;
        QTest::newRow("no such voice: nothing changes")
            << "No such voice, 5" << -1 << "user.dic" << 5 << 0 << 100;
    }
    void fragmentChoice()
    {
        QFETCH(QString, marker);
        QFETCH(int, index);
        QFETCH(QString, set);
        const auto sets = dictionaries::VoiceSetMap::fromStored(Map);
        const FragmentVoice choice =
            VoiceSession::chooseFragmentVoice(Voices, ShortNames, sets, 0, "user.dic", marker);
        QCOMPARE(choice.index, index);
        QCOMPARE(choice.name, Voices.value(index));
        QCOMPARE(choice.set, set);
        QCOMPARE(choice.changesVoice, index > 0);
        QTEST(choice.rate, "rate");
        QTEST(choice.pitch, "pitch");
        QTEST(choice.volume, "volume");

        // The session decides the same with its own list, map, voice and set.
        VoiceSession session(nullptr);
        session.setVoices(Voices, ShortNames);
        session.selectVoice(0);
        session.restoreVoiceSets(Map);
        session.replaceDictionarySet("user.dic");
        const FragmentVoice own = session.fragmentVoice(marker);
        QCOMPARE(own.index, index);
        QCOMPARE(own.set, set);
    }

    // A fragment's marker puts its voice, rate, pitch and volume into the engine and its set into force, and
    // everyone who shows the session hears of it.
    void fragmentVoiceGoesIntoTheEngine()
    {
        EspeakEngine engine;
        VoiceSession session(&engine);
        QVERIFY(session.loadVoices({}, "Russian", std::nullopt, "ru_RU"));
        QCOMPARE(engine.voice().name, QStringLiteral("Russian"));
        session.restoreVoiceSets("Russian=ru.dic||English (Great Britain)=en.dic");
        QCOMPARE(session.dictionarySet(), QStringLiteral("ru.dic"));
        QSignalSpy voices(&session, &VoiceSession::voiceChanged);
        QSignalSpy sets(&session, &VoiceSession::dictionarySetChanged);

        QVERIFY(session.applyFragmentVoice("English (Great Britain), 4, 3, 60"));
        QCOMPARE(engine.voice().name, QStringLiteral("English (Great Britain)"));
        QCOMPARE(engine.rate(), 4);
        QCOMPARE(engine.volume(), 60);
        QCOMPARE(session.voiceName(), QStringLiteral("English (Great Britain)"));
        QCOMPARE(session.dictionarySet(), QStringLiteral("en.dic"));
        QCOMPARE(session.withPitch("hello"), QStringLiteral("<pitch absmiddle=\"3\"> hello </pitch>"));
        QCOMPARE(voices.count(), 1);
        QCOMPARE(sets.count(), 1);

        // A marker naming no installed voice leaves everything as it was.
        QVERIFY(!session.applyFragmentVoice("No such voice, -5"));
        QCOMPARE(engine.voice().name, QStringLiteral("English (Great Britain)"));
        QCOMPARE(session.rate(), 4);
        QCOMPARE(session.dictionarySet(), QStringLiteral("en.dic"));
        // Editing the set keeps it for the voice in force only.
        session.setDictionarySet("en.rex");
        QCOMPARE(session.storedVoiceSets(), QStringLiteral("Russian=ru.dic||English (Great Britain)=en.rex"));
    }

    // Without an engine the stored choice survives, so that saving the settings does not lose it.
    void storedVoiceSurvivesAMissingEngine()
    {
        VoiceSession session(nullptr);
        QVERIFY(!session.loadVoices({}, "Russian", 7, "ru_RU"));
        QCOMPARE(session.voiceName(), QStringLiteral("Russian"));
        QCOMPARE(session.voiceIndex(), 7);
    }

    // The road: each fragment is changed by the set of its own voice, REX rules before DIC rules, and a
    // dictionary document is read as it is.
    void fragmentsAreChangedByTheSetOfTheirVoice()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir("dic"));
        testing::writeFile(home.filePath("dic/en.rex"), "cats=dogs\n");
        testing::writeFile(home.filePath("dic/en.dic"), "dogs=hounds\n");
        testing::writeFile(home.filePath("dic/ru.dic"),
                           "\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82=\xD0\xBF\xD1\x91\xD1\x81\n");
        EspeakEngine engine;
        VoiceSession session(&engine);
        QVERIFY(session.loadVoices({}, "Russian", std::nullopt, "ru_RU"));
        session.restoreVoiceSets("Russian=ru.dic||English (Great Britain)=en.rex|en.dic");
        FragmentPipeline road(session);
        FragmentOptions options;
        options.multilingva = true;
        options.dicFolder = home.filePath("dic");
        const QList<common::TFrag> fragments = FragmentPipeline::cut(
            QStringLiteral("кот и cats.{{English (Great Britain)}}cats and кот."), options);
        QCOMPARE(fragments.size(), 2);
        QCOMPARE(road.prepare(fragments[0], options, false).text.trimmed(), QStringLiteral("пёс и cats."));
        QCOMPARE(engine.voice().name, QStringLiteral("Russian"));
        QCOMPARE(road.prepare(fragments[1], options, false).text.trimmed(),
                 QStringLiteral("hounds and кот."));
        QCOMPARE(engine.voice().name, QStringLiteral("English (Great Britain)"));
        QCOMPARE(road.prepare(fragments[1], options, true).text.trimmed(), QStringLiteral("cats and кот."));
    }
};

QTEST_MAIN(VoiceSessionTest)
#include "tst_voicesession.moc"
