/*
 * Checks the dictionary folder helpers: the order in which files are listed for the panel, the
 * stored map from voice to dictionary set, cleaning that map against the folder, the homograph
 * table, and the dictionary cache, whose results must equal a fresh load.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"
#include <QThread>

#include "dictionaries/DictionaryCache.h"
#include "dictionaries/DictionaryFolder.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/HomographTable.h"

using namespace vocitor::dictionaries;

using vocitor::testing::writeFile;

class DictionaryFolderTest : public QObject
{
    Q_OBJECT
private slots:
    void panelOrder()
    {
        QTemporaryDir dir;
        for (const char* name :
             {"b.dic", "A.dic", "z.rex", "c.hmg", "spell.orfo", "notes.txt", "Ж.DIC", "a.rex"})
            writeFile(dir.filePath(name), "x");
        QVERIFY(QDir(dir.path()).mkdir("sub.dic"));
        // The expected order is .orfo, then .hmg, then .rex, then .dic. Within each kind, names
        // sort without regard to case, and ".DIC" counts as ".dic". The .txt file and the
        // "sub.dic" folder are left out.
        QCOMPARE(ListDictionaryFiles(dir.path()),
                 (QStringList{"spell.orfo", "c.hmg", "a.rex", "z.rex", "A.dic", "b.dic", "Ж.DIC"}));
        QVERIFY(ListDictionaryFiles(dir.filePath("missing")).isEmpty());
    }

    void voiceMap()
    {
        QString legacy;
        // A stored string with no "voice=" entries is legacy: the map stays empty and the whole
        // string is returned through the second argument.
        VoiceSetMap old = VoiceSetMap::fromStored("a.dic|b.rex", &legacy);
        QVERIFY(old.isEmpty());
        QCOMPARE(legacy, QStringLiteral("a.dic|b.rex"));

        VoiceSetMap map = VoiceSetMap::fromStored("Russian=a.dic|b.rex||English (America)=e.dic");
        QCOMPARE(map.setFor("Russian"), QStringLiteral("a.dic|b.rex"));
        QCOMPARE(map.setFor("English (America)"), QStringLiteral("e.dic"));
        // Lookup needs the whole voice name, so "Russ" finds nothing.
        QCOMPARE(map.setFor("Russ"), QString());
        // Setting an empty set removes the voice from what toStored writes.
        map.setSet("Russian", QString());
        map.setSet("German", "g.dic");
        QCOMPARE(map.toStored(), QStringLiteral("English (America)=e.dic||German=g.dic"));
    }

    void cleaningKeepsExistingFilesAsBareNames()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("dic"));
        const QString dic = dir.filePath("dic");
        writeFile(dic + "/a.dic", "x");
        writeFile(dir.filePath("elsewhere.rex"), "x");
        VoiceSetMap map =
            VoiceSetMap::fromStored("V1=a.dic|gone.dic|" + dir.filePath("elsewhere.rex") + "||V2=gone.rex");
        // Files missing from the dic folder are dropped, and a full path to an existing file
        // becomes its bare name. V2, left with no files, disappears.
        map.clean(dic);
        QCOMPARE(map.toStored(), QStringLiteral("V1=a.dic|elsewhere.rex"));
    }

    void homographs()
    {
        const QStringList lines{
            "# comment", "",     "замок=за'мок,замо'к", "Мука = му'ка, мука'", "$Орел=Орё'л", "замок=ЗАМОК",
            "  ",        "слово"};
        // Comment, blank and "="-less lines give no entry. Blanks around "=" are allowed, and keys
        // without "$" are looked up regardless of case.
        const HomographTable table = HomographTable::build(lines);
        QCOMPARE(table.count(), 4);
        QCOMPARE(table.lineFor(u"ЗАМОК"), QStringLiteral("замок=ЗАМОК")); // the later line wins
        QCOMPARE(table.lineFor(u"мука"), QStringLiteral("Мука = му'ка, мука'"));
        QCOMPARE(table.lineFor(u"Орел"), QStringLiteral("$Орел=Орё'л"));
        QCOMPARE(table.lineFor(u"орел"), QString()); // "$" keys keep their letter case
        QCOMPARE(table.lineFor(u"дом"), QString());
    }

    void cacheMatchesFreshLoadAndNoticesChanges()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.dic"), "кот=кош\r\nдлинный шаблон=x\r\n");
        // The content starts with the UTF-8 byte-order mark.
        writeFile(dir.filePath("b.dic"), "\xEF\xBB\xBFпёс=собака\n");
        const QString set = "a.dic|b.dic|c.rex";
        DictionaryCache cache;
        // Each sort setting misses on its first load and hits on its second, which gives 2 hits
        // and 2 misses. The missing c.rex is skipped in both cases.
        for (bool sort : {false, true}) {
            const QStringList fresh = LoadDictionarySet(set, ".dic", dir.path(), sort, false);
            QCOMPARE(cache.load(set, ".dic", dir.path(), sort, false), fresh);
            QCOMPARE(cache.load(set, ".dic", dir.path(), sort, false), fresh);
        }
        QCOMPARE(cache.hits(), 2);
        QCOMPARE(cache.misses(), 2);

        // The pause lets the rewrite get a later modification time. The new content has the same
        // size, so only the time can reveal the change.
        QThread::msleep(5);
        writeFile(dir.filePath("b.dic"), "\xEF\xBB\xBFпёс=кошака\n"); // the same size, a later time
        const QStringList changed = cache.load(set, ".dic", dir.path(), false, false);
        QVERIFY(changed.contains(QStringLiteral("пёс=кошака")));
        QCOMPARE(changed, LoadDictionarySet(set, ".dic", dir.path(), false, false));
        QVERIFY(QFile::remove(dir.filePath("a.dic")));
        // After a.dic is deleted, a reload returns only b.dic's line.
        QCOMPARE(cache.load(set, ".dic", dir.path(), false, false), QStringList{"пёс=кошака"});
    }
};

QTEST_GUILESS_MAIN(DictionaryFolderTest)
#include "tst_dictionaryfolder.moc"
