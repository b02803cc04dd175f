/*
 * Checks how settings move between a Prefs value, an IniFile and the settings file on disk.
 * readBoth reads a file the way a full load does: readOtherPrefs first, then readGeneralPrefs on
 * the same IniFile. The data-driven cases describe expected results as default Prefs plus a few
 * edits, built with changed. Each of those cases compares asText output first, so a failure names
 * the differing key, and then compares with ==. The later cases cover three more areas: the
 * PrefsFile rules for when writes are allowed, the exact key names and order that writePrefs
 * produces, and the StorePrefs/RestorePrefs snapshot text.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/PrefsFile.h"
#include "common/PrefsSnapshot.h"

using namespace vocitor::common;

// Lets Prefs be a QTest data column, as readingCorrections_data adds one, and lets QFETCH retrieve
// it.
Q_DECLARE_METATYPE(vocitor::common::Prefs)

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one in before/after byte checks.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only when the open works and every byte is written; a short write counts as failure.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Starts from default Prefs and applies the edit, so a data row states only how its expected
// result differs from the defaults.
Prefs changed(const std::function<void(Prefs&)>& edit)
{
    Prefs prefs;
    edit(prefs);
    return prefs;
}

/// The settings as a file, so that a failed comparison shows the first differing key.
QStringList asText(const Prefs& prefs)
{
    IniFile ini;
    writePrefs(ini, prefs, WindowShowState::Normal);
    // The split uses CRLF because IniFile::toText ends lines with CRLF, as writtenOrder checks.
    return ini.toText().split(QStringLiteral("\r\n"));
}

// Neither reader alone fills every field: otherAndGeneralReadTheirOwnKeys shows each one ignores
// the other's keys. The outcome is copied out only when a pointer is given, and baseDir is passed
// through for resolving relative tab file names.
Prefs readBoth(const IniFile& ini, GeneralPrefsOutcome* outcome = nullptr, const QString& baseDir = {})
{
    Prefs prefs;
    readOtherPrefs(ini, prefs);
    const GeneralPrefsOutcome result = readGeneralPrefs(ini, prefs, baseDir);
    if (outcome) *outcome = result;
    return prefs;
}

/// Every setting away from its default (and valid, so that reading keeps it); the tabs name files in
/// `folder`, which are created when `create` is set.
Prefs everythingChanged(const QString& folder, bool create)
{
    Prefs p;
    p.SelVoice = 3;
    p.SelVoiceName = QStringLiteral("English (Great Britain)");
    p.PrevVoice = 2;
    p.SelSpeedVoice = -4;
    p.SelPitchVoice = 5;
    p.sMetaDict = QStringLiteral("Voice A=a.dic|b.rex||Voice B=c.orfo");
    p.ShowVoiceParams = false;
    p.SpeedAudio = 7;
    p.FontName = QStringLiteral("DejaVu Sans");
    p.FontSize = 14;
    p.FontCharSet = 204;
    p.FontColor = 0x123456;
    p.FontStyle = 5;
    for (int i = 0; i < kTabCount; ++i) {
        // The Cyrillic names make the round trip carry non-ASCII paths.
        const QString name = folder + QStringLiteral("/книга %1.txt").arg(i + 1);
        // Reading drops tab names whose files are missing (see rememberedTabs), so the round trip
        // needs these files to exist. everyKeyWritten passes false because it only writes.
        if (create) writeAll(name, "x");
        p.FNames[std::size_t(i)] = name;
        p.CharPos[std::size_t(i)] = 100 + i;
        p.PicIndex[std::size_t(i)] = i;
        p.BookMarks[std::size_t(i)] = QStringLiteral("%1|%2").arg(i).arg(i * 10);
    }
    p.WordWrap = false;
    p.ForbidTab = true;
    p.CanAutoTyping = false;
    p.AutoCap = true;
    p.AutoRepl = true;
    p.ClosingChars = true;
    p.AutoParag = true;
    p.AutoAloud = true;
    p.AutoAloudP = false;
    p.AutoAloudA = true;
    p.AutoRepeat = 3;
    p.RepeatAloud = true;
    p.BilingvaRusVoice = QStringLiteral("ru voice");
    p.BilingvaEngVoice = QStringLiteral("en voice");
    p.Multilingva = true;
    p.PicImport = true;
    // This stays inside the 30..70 range that readingCorrections enforces on PicMargin.
    p.PicMargin = 40;
    p.PicMinimized = true;
    // Seven tabs lies inside the accepted 2..16, and ActivePageIndex 5 below stays within those
    // seven tabs.
    p.NTS = 7;
    p.ActivePageIndex = 5;
    p.LeftCorner = -20;
    p.TopCorner = 30;
    p.Width = 1000;
    p.Height = 700;
    p.DicsPanelWidth = 200;
    p.DicsPanelOpen = true;
    p.FastTools = false;
    p.StatusBar = false;
    p.sToolButtons = QStringLiteral("TBNew|TBOpen");
    p.PhLangNum = 2;
    p.PhSAPI = false;
    p.PhSAPITag = QStringLiteral("<s %1>");
    p.PhPLStag = QStringLiteral("<p %1 %2>");
    // This stays within the ACNumber values that readingCorrections accepts, 0 through 9.
    p.AudioConverter = 3;
    p.Encoder = QStringLiteral("oggenc");
    p.AudioType = QStringLiteral("ogg");
    p.BRate = 6;
    p.Qual = 1;
    p.AllPar = QStringLiteral("-q 3 %1 -o %2");
    for (int i = 0; i < kCustomEncoderCount; ++i)
        p.CustomAudioEnc[std::size_t(i)] = QStringLiteral("enc%1|-x %1 %2|t%1").arg(i + 1);
    p.ConverterNormal = false;
    p.ConverterMinimize = true;
    p.ConverterHide = true;
    p.AudioFromTop = false;
    p.AudioTarget = true;
    p.AutoLitText = true;
    p.Parag = 2;
    p.ParagChangeText = 3;
    p.sLitTextItems = QStringLiteral("1|2");
    p.PrnMargL = 10;
    p.PrnMargR = 11;
    p.PrnMargT = 12;
    p.PrnMargB = 13;
    p.AudioSplit = true;
    p.AddFileNameToPartNum = false;
    p.BytesInBlock = 5000;
    p.NotBreakSentences = true;
    p.SerieHeader = true;
    p.SerieStartNum = QStringLiteral("12");
    p.SerieStart = QStringLiteral("Part %2 of %1");
    p.SerieEnd = QStringLiteral(" "); // stored as "_"
    p.Deep = 4;
    p.Length = 5;
    p.Similarity = 70;
    p.XOrfo = true;
    p.ShowOrfo = true;
    p.ShowHmg = true;
    p.FreshEye = true;
    p.OrfoErrorColor = 1;
    p.HomographColor = 2;
    p.FreshEyeColor = 3;
    p.DeviateAddColor = 4;
    p.DeviateDelColor = 5;
    p.DeviateReplColor = 6;
    p.BackColor = 0xFFFFFF;
    p.BackgroundImage = QStringLiteral("paper.png");
    p.NoteTemplate = QStringLiteral("[%1]");
    // Zero differs from the written default of 10000 (writtenOrder) and survives reading.
    p.BytesInFrag = 0;
    p.IgnorePrev = false; // true would skip the tabs
    p.NoModiSave = true;
    p.AutoInsertNotes = true;
    p.AskForInsertNotes = false;
    p.HPCursor = true;
    p.Evrika = true;
    p.MaxImportChars = 5000000;
    p.ForbidRunSeveral = false;
    p.CheckUpdate = true;
    p.IsXML = false;
    p.NoTrace = true;
    p.GKName = QStringLiteral("Ctrl+F1");
    p.GKName2 = QStringLiteral("Ctrl+F2");
    p.GKName3 = QStringLiteral("Ctrl+F3");
    p.GKName4 = QStringLiteral("Ctrl+Space");
    p.GKName5 = QStringLiteral("< NO >");
    p.GK3Advanced = true;
    p.BasicLang = QStringLiteral("English");
    p.Debug = true;
    p.DicRO = false;
    p.HashAlgorithm = false;
    p.FilesCompareCaseSensitive = true;
    p.InitDirForBatchConverter = QStringLiteral("/a");
    p.InitDirForMergeTexts = QStringLiteral("/b");
    p.InitDirForSavedPics = QStringLiteral("/c");
    p.InitDirForAudio = QStringLiteral("/d");
    p.InitDirForLibrarian = QStringLiteral("/e");
    p.DefaultEncodingNumber = 4;
    p.LastOpenedType = 5;
    p.LastOpenedPrefs = 6;
    p.LastOpenedDic = 7;
    return p;
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies rows for the slot of the same
// name, which fetches them by column name.
class PrefsTest : public QObject
{
    Q_OBJECT
private slots:
    void firstStart()
    {
        // An empty IniFile counts as a first start. It gets 10 tabs and a single startup entry
        // "0", while a file with any Text key keeps the ordinary default tab count of 16.
        GeneralPrefsOutcome outcome;
        const Prefs prefs = readBoth(IniFile(), &outcome);
        QVERIFY(outcome.firstStart);
        QCOMPARE(prefs.NTS, 10);
        QCOMPARE(prefs.LeftCorner, 0);
        QCOMPARE(prefs.TopCorner, 0);
        QCOMPARE(prefs.Width, 745);
        QCOMPARE(prefs.Height, 560);
        QVERIFY(prefs.FastTools);
        QVERIFY(prefs.StatusBar);
        QCOMPARE(prefs.SelVoice, 0);
        QCOMPARE(prefs.DefaultEncodingNumber, 4);
        QCOMPARE(outcome.startupTabs, QStringList({"0"}));
        Prefs expected;
        expected.NTS = 10;
        // The text comparison pinpoints a differing key; the == check is the comparison that
        // decides the result.
        QCOMPARE(asText(prefs), asText(expected));
        QVERIFY(prefs == expected);
    }

    // Text files are written in UTF-8 unless the settings name another encoding; a stored choice stays.
    void defaultEncodingOnlyWhenNoneIsStored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("encoding");
        // Another Others key is present here, yet DefaultEncodingNumber is still absent, so the
        // UTF-8 choice 4 is applied. Stored values 2 and 1 are kept as they are.
        QTest::newRow("none stored") << QByteArray("[Others]\nCodePageHeuristic=0\n") << 4;
        QTest::newRow("UTF-16 stored") << QByteArray("[Others]\nDefaultEncodingNumber=2\n") << 2;
        QTest::newRow("ANSI stored") << QByteArray("[Others]\nDefaultEncodingNumber=1\n") << 1;
    }
    void defaultEncodingOnlyWhenNoneIsStored()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, encoding);
        QCOMPARE(readBoth(IniFile::fromBytes(file)).DefaultEncodingNumber, encoding);
    }

    // Rows 1 and 2 give 10 tabs: there is no Text section, or the section holds only comments. Row
    // 3 has a real Text key, which keeps 16. A stored NumberOfTabs is clamped to 2..16, so 1
    // becomes 2 and 40 becomes 16.
    void tabCountFollowsTheTextSection_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("tabs");
        QTest::newRow("other sections only") << QByteArray("[Form]\nWidth=800\n") << 10;
        QTest::newRow("Text with comments only") << QByteArray("[Text]\n; nothing\n") << 10;
        QTest::newRow("Text with a key") << QByteArray("[Text]\nWordWrap=1\n") << 16;
        QTest::newRow("stored") << QByteArray("[Text]\nNumberOfTabs=5\n") << 5;
        QTest::newRow("too few") << QByteArray("[Text]\nNumberOfTabs=1\n") << 2;
        QTest::newRow("too many") << QByteArray("[Text]\nNumberOfTabs=40\n") << 16;
    }
    void tabCountFollowsTheTextSection()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, tabs);
        QCOMPARE(readBoth(IniFile::fromBytes(file)).NTS, tabs);
    }

    // The flag depends on whether the Number or VoiceName key exists in SpeechEngine, not on its
    // value. Number=0 counts, while a file with only Speed does not.
    void voiceStored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("stored");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("other keys only") << QByteArray("[SpeechEngine]\nSpeed=2\n") << false;
        QTest::newRow("a number") << QByteArray("[SpeechEngine]\nNumber=0\n") << true;
        QTest::newRow("a name") << QByteArray("[SpeechEngine]\nVoiceName=Russian\n") << true;
    }
    void voiceStored()
    {
        QFETCH(QByteArray, file);
        GeneralPrefsOutcome outcome;
        readBoth(IniFile::fromBytes(file), &outcome);
        QTEST(outcome.voiceStored, "stored");
    }

    void readingCorrections_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<Prefs>("expected");
        // Rows using d expect the stored value to be rejected, leaving every field at its default.
        const Prefs d;
        // PicMargin is clamped into 30..70: 90 becomes 70, 10 becomes 30, and 50 is kept.
        QTest::newRow("PicMargin 90")
            << QByteArray("[Text]\nPicMargin=90\n") << changed([](Prefs& p) { p.PicMargin = 70; });
        QTest::newRow("PicMargin 10")
            << QByteArray("[Text]\nPicMargin=10\n") << changed([](Prefs& p) { p.PicMargin = 30; });
        QTest::newRow("PicMargin 50")
            << QByteArray("[Text]\nPicMargin=50\n") << changed([](Prefs& p) { p.PicMargin = 50; });
        // XNumber must lie in 0..35: -1 and 36 leave SpeedAudio at its default of 18, while 0 is
        // taken.
        QTest::newRow("XNumber negative") << QByteArray("[Audio]\nXNumber=-1\n") << d;
        QTest::newRow("XNumber beyond the formats") << QByteArray("[Audio]\nXNumber=36\n") << d;
        QTest::newRow("XNumber 0") << QByteArray("[Audio]\nXNumber=0\n")
                                   << changed([](Prefs& p) { p.SpeedAudio = 0; });
        // ACNumber outside 0..9 is ignored; -3 and 10 leave AudioConverter unchanged.
        QTest::newRow("ACNumber negative") << QByteArray("[AudioConverter]\nACNumber=-3\n") << d;
        QTest::newRow("ACNumber beyond the encoders") << QByteArray("[AudioConverter]\nACNumber=10\n") << d;
        QTest::newRow("ACNumber 0") << QByteArray("[AudioConverter]\nACNumber=0\n")
                                    << changed([](Prefs& p) { p.AudioConverter = 0; });
        // From 5 upward ACNumber picks a custom encoder: 6 selects CustomAudioEnc2, and 9 would
        // select CustomAudioEnc5. The entry's three bar-separated parts replace Encoder, AllPar
        // and AudioType, overriding the lame.exe, -b64 and mp3 stored beside it. For example,
        // "oggenc|-q 4 %1 -o %2|ogg" gives oggenc, "-q 4 %1 -o %2" and ogg.
        QTest::newRow("ACNumber 6 takes the second custom encoder")
            << QByteArray(
                   "[AudioConverter]\nACNumber=6\nEncoder=lame.exe\nAllParam=-b64 %1 %2\nAudioType=mp3\n"
                   "CustomAudioEnc1=one|1|a\nCustomAudioEnc2=oggenc|-q 4 %1 -o %2|ogg\n")
            << changed([](Prefs& p) {
                   p.AudioConverter = 6;
                   p.CustomAudioEnc[0] = QStringLiteral("one|1|a");
                   p.CustomAudioEnc[1] = QStringLiteral("oggenc|-q 4 %1 -o %2|ogg");
                   p.Encoder = QStringLiteral("oggenc");
                   p.AllPar = QStringLiteral("-q 4 %1 -o %2");
                   p.AudioType = QStringLiteral("ogg");
               });
        // The fifth custom entry is unset, so choosing it clears all three encoder fields instead
        // of keeping their defaults.
        QTest::newRow("ACNumber 9 with the fifth encoder unset")
            << QByteArray("[AudioConverter]\nACNumber=9\n") << changed([](Prefs& p) {
                   p.AudioConverter = 9;
                   p.Encoder.clear();
                   p.AllPar.clear();
                   p.AudioType.clear();
               });
        // CharSet 0 is not taken, so the default stays, while 204 is kept.
        QTest::newRow("CharSet 0") << QByteArray("[Font]\nCharSet=0\n") << d;
        QTest::newRow("CharSet 204") << QByteArray("[Font]\nCharSet=204\n")
                                     << changed([](Prefs& p) { p.FontCharSet = 204; });
        // Zero, a word and an empty value all leave SerieStartNum at its default; only a real
        // number such as 5 replaces it.
        QTest::newRow("SerieStartNum 0") << QByteArray("[Series]\nSerieStartNum=0\n") << d;
        QTest::newRow("SerieStartNum word") << QByteArray("[Series]\nSerieStartNum=abc\n") << d;
        QTest::newRow("SerieStartNum empty") << QByteArray("[Series]\nSerieStartNum=\n") << d;
        QTest::newRow("SerieStartNum 5") << QByteArray("[Series]\nSerieStartNum=5\n")
                                         << changed([](Prefs& p) { p.SerieStartNum = QStringLiteral("5"); });
        // A stored underscore reads back as a single space, the reverse of the writing rule in
        // headerOfBlanksIsWrittenAsUnderscore. An empty value keeps the default header.
        QTest::newRow("SerieStart underscore")
            << QByteArray("[Series]\nSerieStart=_\nSerieEnd=_\n") << changed([](Prefs& p) {
                   p.SerieStart = QStringLiteral(" ");
                   p.SerieEnd = QStringLiteral(" ");
               });
        QTest::newRow("SerieStart empty") << QByteArray("[Series]\nSerieStart=\nSerieEnd=\n") << d;
        QTest::newRow("SerieStart own")
            << QByteArray("[Series]\nSerieStart=Part %2\n")
            << changed([](Prefs& p) { p.SerieStart = QStringLiteral("Part %2"); });
        // An empty NoteTemplate keeps the default template rather than clearing it.
        QTest::newRow("NoteTemplate empty") << QByteArray("[Others]\nNoteTemplate=\n") << d;
        QTest::newRow("NoteTemplate own")
            << QByteArray("[Others]\nNoteTemplate=[%1]\n")
            << changed([](Prefs& p) { p.NoteTemplate = QStringLiteral("[%1]"); });
        // With 16 tabs the valid indexes are 0..15, so 16 is rejected.
        QTest::newRow("ActivePageIndex beyond the tabs") << QByteArray("[Text]\nActivePageIndex=16\n") << d;
        // The file spells the section and key names with different capitals from the written
        // "Form" and "PhonemeHelperLangNum", and they are still matched.
        QTest::newRow("phonetic keys spelled otherwise")
            << QByteArray("[FORM]\nPhonemehelperLangNum=3\nPhonemehelperSAPI=0\n") << changed([](Prefs& p) {
                   p.PhLangNum = 3;
                   p.PhSAPI = false;
               });
        // A word where a number is expected leaves the switch at its default.
        QTest::newRow("word for a switch keeps the default") << QByteArray("[Form]\nStatusBar=no\n") << d;
        // A large negative colour is kept as stored, not treated as out of range.
        QTest::newRow("system colour") << QByteArray("[Background]\nColor=-16777201\n")
                                       << changed([](Prefs& p) { p.BackColor = -16777201; });
    }
    void readingCorrections()
    {
        QFETCH(QByteArray, lines);
        QFETCH(Prefs, expected);
        // A Text key keeps the tab count at its ordinary default.
        const Prefs prefs = readBoth(IniFile::fromBytes("[Text]\nWordWrap=1\n" + lines));
        QCOMPARE(asText(prefs), asText(expected));
        QVERIFY(prefs == expected);
    }

    // Three tabs are set up. Tab 1 names an existing file, tab 2 a missing file, and tab 3 a
    // relative name that exists under the base folder passed to readGeneralPrefs.
    void rememberedTabs()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeAll(first, "a"));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("rel.txt")), "r"));
        const QString text = QStringLiteral("[Text]\nFileName1=%1\nBookMarks1=1|2\n"
                                            "FileName2=%2\nCharPos2=5\nBookMarks2=3|4\n"
                                            "FileName3=rel.txt\nActivePageIndex=2\n")
                                 .arg(first, dir.filePath(QStringLiteral("gone.txt")));
        const IniFile ini = IniFile::fromText(text);

        GeneralPrefsOutcome outcome;
        Prefs prefs = readBoth(ini, &outcome, dir.path());
        // The name and bookmarks of an existing file survive reading.
        QCOMPARE(prefs.FNames[0], first);
        QCOMPARE(prefs.BookMarks[0], QStringLiteral("1|2"));
        QCOMPARE(prefs.FNames[1], QString()); // the file is gone: name and bookmarks dropped
        QCOMPARE(prefs.BookMarks[1], QString());
        // The caret position of the dropped tab is still read.
        QCOMPARE(prefs.CharPos[1], 5);
        // The relative name is kept as written, not turned into an absolute path.
        QCOMPARE(prefs.FNames[2], QStringLiteral("rel.txt"));
        // The list holds the tabs whose files survive, 0 and 2, followed by ActivePageIndex 2.
        QCOMPARE(outcome.startupTabs, QStringList({"0", "2", "2"}));

        // With IgnorePrev the tabs keep what they hold and only the active tab is listed.
        Prefs ignoring;
        ignoring.FNames[0] = QStringLiteral("/open/now.txt");
        // IgnorePrev comes from readOtherPrefs here, but readGeneralPrefs then reads the original
        // ini, which lacks that key. The switch it obeys is therefore the one already in prefs,
        // not one in the file it is given.
        readOtherPrefs(IniFile::fromText(text + QStringLiteral("[Others]\nIgnorePrev=1\n")), ignoring);
        QVERIFY(ignoring.IgnorePrev);
        outcome = readGeneralPrefs(ini, ignoring, dir.path());
        QCOMPARE(ignoring.FNames[0], QStringLiteral("/open/now.txt"));
        QCOMPARE(ignoring.BookMarks[0], QString());
        QCOMPARE(outcome.startupTabs, QStringList({"2"}));
    }

    void otherAndGeneralReadTheirOwnKeys()
    {
        // PicMargin belongs to the other group, while WordWrap and Width belong to the general
        // group. Each reader must leave the other group's fields at their defaults: PicMargin 65,
        // WordWrap on, Width 745.
        const IniFile ini = IniFile::fromBytes("[Text]\nPicMargin=40\nWordWrap=0\n[Form]\nWidth=900\n");
        Prefs other;
        readOtherPrefs(ini, other);
        QCOMPARE(other.PicMargin, 40);
        QVERIFY(other.WordWrap); // a general key
        QCOMPARE(other.Width, 745);
        Prefs general;
        readGeneralPrefs(ini, general);
        QCOMPARE(general.PicMargin, 65);
        QVERIFY(!general.WordWrap);
        QCOMPARE(general.Width, 900);
    }

    void everySettingSurvivesWritingAndReading()
    {
        // The tab files are created so that reading keeps their names.
        QTemporaryDir dir;
        const Prefs original = everythingChanged(dir.path(), true);
        IniFile ini;
        writePrefs(ini, original, WindowShowState::Normal);
        // Going through toBytes and fromBytes also exercises encoding and parsing, not just the
        // in-memory IniFile.
        const IniFile again = IniFile::fromBytes(ini.toBytes());
        const Prefs read = readBoth(again);
        QCOMPARE(asText(read), asText(original));
        QVERIFY(read == original);
        QVERIFY(!(read == Prefs())); // the fixture really differs from the defaults
    }

    void everyKeyWritten()
    {
        // The names, order and forms of every key, as earlier files hold them.
        IniFile ini;
        // Nothing is read back, so the /books files need not exist.
        writePrefs(ini, everythingChanged(QStringLiteral("/books"), false), WindowShowState::Normal);
        QFile expected(QStringLiteral(VOCITOR_SOURCE_DIR "/src/common/tests/data/all-settings.cfg"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // The reference file may use LF or CRLF line ends; stripping CR lets both compare line by
        // line with the CRLF output.
        QCOMPARE(ini.toText().split(QStringLiteral("\r\n")),
                 QString::fromUtf8(expected.readAll()).remove(u'\r').split(u'\n'));
    }

    void writtenOrder()
    {
        IniFile ini;
        // All sections and keys are written even when every setting is at its default.
        writePrefs(ini, Prefs(), WindowShowState::Normal);
        QCOMPARE(ini.sections(),
                 QStringList({"SpeechEngine", "Audio", "Font", "Text", "Form", "AudioConverter", "LitText",
                              "Others", "Series", "FreshEye", "Highlight", "Background"}));
        QVERIFY(ini.toText().startsWith(QStringLiteral(
            "[SpeechEngine]\r\nNumber=0\r\nVoiceName=\r\nPrevNumber=0\r\nSpeed=0\r\nPitch=0\r\nDictionary="
            "\r\n"
            "ShowVoiceParams=1\r\n\r\n[Audio]\r\nXNumber=18\r\n\r\n[Font]\r\nName=\r\nSize=10\r\nCharSet="
            "1\r\n"
            "Color=0\r\nStyle=0\r\n\r\n[Text]\r\nFileName1=\r\nCharPos1=0\r\nPicNumber1=0\r\nBookMarks1=\r\n"
            "FileName2=\r\n")));

        const QStringList text = ini.keys(u"Text");
        // There are 16 tabs of four keys each, 64 keys in all, and 20 further keys. So mid(60, 5)
        // takes the last tab's four keys and the first key after them.
        QCOMPARE(text.size(), 16 * 4 + 20);
        QCOMPARE(text.mid(60, 5),
                 QStringList({"FileName16", "CharPos16", "PicNumber16", "BookMarks16", "WordWrap"}));
        QCOMPARE(text.last(), QStringLiteral("ActivePageIndex"));
        QCOMPARE(ini.keys(u"Form"), QStringList({"LeftCorner", "TopCorner", "Width", "Height", "Maximized",
                                                 "DicsPanelWidth", "DicsPanelOpen", "FastTools", "StatusBar",
                                                 "ToolButtons", "PhonemeHelperLangNum", "PhonemeHelperSAPI",
                                                 "PhonemeHelperSAPITag", "PhonemeHelperPLSTag"}));
        // The five custom encoder keys follow AllParam directly, one per kCustomEncoderCount slot.
        QCOMPARE(ini.keys(u"AudioConverter").mid(5, 7),
                 QStringList({"AllParam", "CustomAudioEnc1", "CustomAudioEnc2", "CustomAudioEnc3",
                              "CustomAudioEnc4", "CustomAudioEnc5", "ConverterNormal"}));
        const QStringList others = ini.keys(u"Others");
        QCOMPARE(others.mid(0, 3), QStringList({"NoteTemplate", "BytesInFrag", "IgnorePrev"}));
        QCOMPARE(others.last(), QStringLiteral("LastOpenedDic"));
        // writePrefs does not write NotNeededHmg; writesKeepOtherWritersKeys shows another writer
        // storing it.
        QVERIFY(!others.contains(QStringLiteral("NotNeededHmg")));
        QCOMPARE(ini.value(u"Background", u"Color"), QStringLiteral("-16777211"));
        QCOMPARE(ini.value(u"Series", u"SerieStart"), QStringLiteral("\"%1\". Serie %2"));
        // An unset custom encoder is written as three empty bar-separated parts.
        QCOMPARE(ini.value(u"AudioConverter", u"CustomAudioEnc3"), QStringLiteral("||"));
        QCOMPARE(ini.value(u"Others", u"BytesInFrag"), QStringLiteral("10000"));
    }

    // A header made only of blanks is stored as one underscore so that reading can restore a
    // space. An empty header stays empty, and text with blanks around it is stored unchanged.
    void headerOfBlanksIsWrittenAsUnderscore_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one space") << " "
                                   << "_";
        QTest::newRow("several blanks") << " \t  "
                                        << "_";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("text with blanks") << " Part %2 "
                                          << " Part %2 ";
    }
    void headerOfBlanksIsWrittenAsUnderscore()
    {
        QFETCH(QString, header);
        QFETCH(QString, stored);
        Prefs prefs;
        prefs.SerieStart = header;
        prefs.SerieEnd = header;
        IniFile ini;
        writePrefs(ini, prefs, WindowShowState::Normal);
        QCOMPARE(ini.value(u"Series", u"SerieStart"), stored);
        QCOMPARE(ini.value(u"Series", u"SerieEnd"), stored);
    }

    // Only in the Maximized state does writePrefs keep the stored place, 10 and 800, and write
    // Maximized=1. In the normal and minimized states it writes the Prefs values 99 and 1024.
    void maximizedWindowKeepsTheStoredPlace_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("maximized");
        QTest::newRow("maximized") << int(WindowShowState::Maximized) << "10"
                                   << "800"
                                   << "1";
        QTest::newRow("normal") << int(WindowShowState::Normal) << "99"
                                << "1024"
                                << "0";
        QTest::newRow("minimized") << int(WindowShowState::Minimized) << "99"
                                   << "1024"
                                   << "0";
    }
    void maximizedWindowKeepsTheStoredPlace()
    {
        QFETCH(int, state);
        QFETCH(QString, left);
        QFETCH(QString, width);
        QFETCH(QString, maximized);
        // BmkWndOptions is not one of the keys writePrefs owns. The last comparison checks that it
        // keeps both its value and its position after Maximized.
        IniFile ini = IniFile::fromBytes("[Form]\nLeftCorner=10\nTopCorner=20\nWidth=800\nHeight=600\n"
                                         "Maximized=0\nBmkWndOptions=1 2 3 4\n");
        Prefs prefs;
        prefs.LeftCorner = 99;
        prefs.Width = 1024;
        writePrefs(ini, prefs, WindowShowState(state));
        QCOMPARE(ini.value(u"Form", u"LeftCorner"), left);
        QCOMPARE(ini.value(u"Form", u"Width"), width);
        QCOMPARE(ini.value(u"Form", u"Maximized"), maximized);
        QCOMPARE(ini.value(u"Form", u"BmkWndOptions"), QStringLiteral("1 2 3 4"));
        QCOMPARE(ini.keys(u"Form").mid(0, 6),
                 QStringList({"LeftCorner", "TopCorner", "Width", "Height", "Maximized", "BmkWndOptions"}));
    }

    // ---- the settings file ----

    void newSettingsFile()
    {
        QTemporaryDir dir;
        // Each test gets its own temporary folder, so nothing is shared between tests or left
        // behind.
        PrefsFile file(dir.filePath(QStringLiteral("$.cfg")));
        Prefs prefs;
        prefs.FNames[0] = QStringLiteral("/home/u/Книга 中文.txt");
        QVERIFY2(file.savePrefs(prefs, WindowShowState::Normal), qPrintable(file.lastError()));
        const QByteArray bytes = readAll(file.path());
        // The saved file begins with the UTF-8 byte order mark, then the first section with CRLF
        // line ends.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF[SpeechEngine]\r\n"));
        // Reading the file back must return the same Cyrillic and Chinese path.
        QCOMPARE(file.read().value(u"Text", u"FileName1"), prefs.FNames[0]);
    }

    void writesKeepOtherWritersKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("$.cfg"));
        // Two PrefsFile objects on one path stand for two independent writers.
        PrefsFile mainWindow(path);
        PrefsFile report(path);
        Prefs prefs;
        QVERIFY(mainWindow.savePrefs(prefs, WindowShowState::Normal));
        QVERIFY(report.writeValue(u"Form", u"BmkWndOptions", QStringLiteral("5 6 700 500")));
        QVERIFY(report.writeValue(u"Others", u"NotNeededHmg", QStringLiteral("замок")));
        prefs.SelVoice = 4;
        // The second save merges into the file as it now stands. The other writer's keys,
        // including the non-ASCII value, survive while Number changes to 4.
        QVERIFY(mainWindow.savePrefs(prefs, WindowShowState::Normal));
        const IniFile ini = mainWindow.read();
        QCOMPARE(ini.value(u"Form", u"BmkWndOptions"), QStringLiteral("5 6 700 500"));
        QCOMPARE(ini.value(u"Others", u"NotNeededHmg"), QStringLiteral("замок"));
        QCOMPARE(ini.value(u"SpeechEngine", u"Number"), QStringLiteral("4"));
    }

    // Three states block writes: SaveOnExit switched off, a profile waiting to be applied, and a
    // reset to the standard profile.
    void writesRefused_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("SaveOnExit off") << "save off";
        QTest::newRow("profile pending") << "profile";
        QTest::newRow("standard profile") << "defaults";
    }
    void writesRefused()
    {
        QFETCH(QString, why);
        QTemporaryDir dir;
        PrefsFile file(dir.filePath(QStringLiteral("$.cfg")));
        // A file is placed first so that the bytes before and after the refused writes can be
        // compared.
        QVERIFY(writeAll(file.path(), "[Others]\r\nLanguage=English\r\n"));
        if (why == QLatin1String("save off"))
            file.setSaveOnExit(false);
        else if (why == QLatin1String("profile"))
            QVERIFY(
                file.installProfile(QStringLiteral("[Others]\r\nLanguage=German\r\n"), Encoding::Utf16LE));
        else
            QVERIFY(file.resetToDefaults());
        const QByteArray before = readAll(file.path());

        // Both savePrefs and writeValue must fail, set an error, and leave the bytes untouched.
        QVERIFY(!file.writesAllowed());
        QVERIFY(!file.savePrefs(Prefs(), WindowShowState::Normal));
        QVERIFY(!file.lastError().isEmpty());
        QVERIFY(!file.writeValue(u"Form", u"BmkWndOptions", QStringLiteral("1 2 3 4")));
        QCOMPARE(readAll(file.path()), before);
        // Only the reset to defaults removes the file; the other two states leave it in place.
        QCOMPARE(QFileInfo::exists(file.path()), why != QLatin1String("defaults"));
    }

    void profileWrittenInItsEncoding()
    {
        QTemporaryDir dir;
        PrefsFile file(dir.filePath(QStringLiteral("$.cfg")));
        const QString profile = QStringLiteral("[Others]\r\nLanguage=Русский\r\n");
        // Installing a profile writes its text in the requested encoding and marks it pending.
        // writesRefused shows that saves are then refused.
        QVERIFY(file.installProfile(profile, Encoding::Utf16LE));
        QVERIFY(file.profilePending());
        QCOMPARE(readAll(file.path()), TextCodec::encode(profile, Encoding::Utf16LE, true));
    }

    void unreadableFileIsNotReplaced()
    {
        QTemporaryDir dir;
        // The path names a folder, so the file can be neither read nor written.
        PrefsFile file(dir.path()); // a folder where the file should be
        QVERIFY(!file.savePrefs(Prefs(), WindowShowState::Normal));
        // The error names the absolute path, and the folder is left in place rather than replaced.
        QVERIFY(file.lastError().contains(QDir(dir.path()).absolutePath()));
        QVERIFY(QFileInfo(dir.path()).isDir());
        QString error;
        // A failed read gives an empty IniFile and fills in the error text.
        QVERIFY(file.read(&error).sections().isEmpty());
        QVERIFY(!error.isEmpty());
    }

    // ---- the snapshot scripts run within ----

    void snapshotText()
    {
        // The snapshot is key=value lines joined by CRLF with no final line end. Switches are
        // written as -1 for on and 0 for off. Encoder_Param joins AudioConverter, Encoder, AllPar
        // and AudioType with bars, and the second argument to StorePrefs becomes Dictionary_Auto.
        // Fields left at their defaults appear too, for example BytesInFrag as 10000.
        Prefs prefs;
        prefs.AudioConverter = 6;
        prefs.Encoder = QStringLiteral("oggenc");
        prefs.AllPar = QStringLiteral("-q 4 %1 -o %2");
        prefs.AudioType = QStringLiteral("ogg");
        prefs.AutoInsertNotes = true;
        prefs.DicRO = false;
        QCOMPARE(StorePrefs(prefs, QStringLiteral("a.dic|b.hmg")),
                 QStringLiteral("Encoder_Param=6|oggenc|-q 4 %1 -o %2|ogg\r\n"
                                "Literary_Auto=0\r\n"
                                "Notes_Auto=-1\r\n"
                                "Notes_Ask=-1\r\n"
                                "Eureka_Auto=0\r\n"
                                "Dictionary_Auto=a.dic|b.hmg\r\n"
                                "File_Encoding=4\r\n"
                                "Reading_BlockSize=10000\r\n"
                                "Reading_OrderedRules=0\r\n"
                                "Reading_HashAlgorithm=-1\r\n"
                                "Reading_Multilingva=0"));
    }

    // Each row restores a single line into default Prefs. A field the line does not set takes the
    // value shown in the row: converter 0, encoding 1, block size 10000 and switch off.
    void snapshotReading_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("converter");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<bool>("hash");
        // A converter that is not a number becomes 0, while the remaining parts are still taken.
        QTest::newRow("converter not a number") << "Encoder_Param=x|lame|-b 64|mp3" << 0 << "lame"
                                                << "mp3" << 1 << 10000 << false;
        // Only the first three bars split the value, so everything after the third bar, here
        // "a|b", becomes the audio type.
        QTest::newRow("type keeps further bars") << "Encoder_Param=5|prog|p|a|b" << 5 << "prog"
                                                 << "a|b" << 1 << 10000 << false;
        // With no bar the number alone is read, and the encoder and type come back empty.
        QTest::newRow("no bar at all") << "Encoder_Param=7" << 7 << ""
                                       << "" << 1 << 10000 << false;
        QTest::newRow("encoding not a number") << "File_Encoding=UTF-8" << 0 << ""
                                               << "" << 1 << 10000 << false;
        QTest::newRow("encoding") << "File_Encoding=3" << 0 << ""
                                  << "" << 3 << 10000 << false;
        QTest::newRow("block size empty") << "Reading_BlockSize=" << 0 << ""
                                          << "" << 1 << 10000 << false;
        QTest::newRow("block size") << "Reading_BlockSize=500" << 0 << ""
                                    << "" << 1 << 500 << false;
        // Only -1 turns a switch on; 1 leaves it off.
        QTest::newRow("switch 1 is not on") << "Reading_HashAlgorithm=1" << 0 << ""
                                            << "" << 1 << 10000 << false;
        QTest::newRow("switch -1 is on") << "Reading_HashAlgorithm=-1" << 0 << ""
                                         << "" << 1 << 10000 << true;
    }
    void snapshotReading()
    {
        QFETCH(QString, line);
        QFETCH(int, converter);
        QFETCH(QString, encoder);
        QFETCH(QString, type);
        QFETCH(int, encoding);
        QFETCH(int, blockSize);
        QFETCH(bool, hash);
        Prefs prefs;
        QString dictionary = QStringLiteral("old.dic");
        RestorePrefs(line, prefs, dictionary);
        QCOMPARE(prefs.AudioConverter, converter);
        QCOMPARE(prefs.Encoder, encoder);
        QCOMPARE(prefs.AudioType, type);
        QCOMPARE(prefs.DefaultEncodingNumber, encoding);
        QCOMPARE(prefs.BytesInFrag, blockSize);
        QCOMPARE(prefs.HashAlgorithm, hash);
        // Every row lacks Dictionary_Auto, and each time the dictionary argument ends up empty
        // instead of keeping old.dic.
        QCOMPARE(dictionary, QString());
    }

    void snapshotRestoresOnlyItsSettings()
    {
        QTemporaryDir dir;
        const Prefs before = everythingChanged(dir.path(), true);
        // The snapshot is taken from a fixture where every field differs from its default, so each
        // restored field is visibly changed.
        const QString snapshot = StorePrefs(before, QStringLiteral("user.dic|user.rex"));

        // What a script may do in between: change the snapshot's settings and, through other means, others.
        Prefs during = Prefs();
        during.AudioConverter = 0;
        during.Encoder = QStringLiteral("script-enc");
        during.SelVoice = 9;
        during.FontName = QStringLiteral("Script Font");
        during.WordWrap = false;
        QString dictionary = QStringLiteral("script.dic");
        // Restoring overwrites only the fields named in the snapshot text. The voice, font and
        // word wrap changes made in between stay.
        RestorePrefs(snapshot, during, dictionary);

        Prefs expected = Prefs();
        expected.SelVoice = 9;
        expected.FontName = QStringLiteral("Script Font");
        expected.WordWrap = false;
        expected.AudioConverter = before.AudioConverter;
        expected.Encoder = before.Encoder;
        // AllPar was never changed in between, but restoring Encoder_Param sets it again from the
        // snapshot.
        expected.AllPar = before.AllPar;
        expected.AudioType = before.AudioType;
        expected.AutoLitText = before.AutoLitText;
        expected.AutoInsertNotes = before.AutoInsertNotes;
        expected.AskForInsertNotes = before.AskForInsertNotes;
        expected.Evrika = before.Evrika;
        expected.DefaultEncodingNumber = before.DefaultEncodingNumber;
        expected.BytesInFrag = before.BytesInFrag;
        expected.DicRO = before.DicRO;
        expected.HashAlgorithm = before.HashAlgorithm;
        expected.Multilingva = before.Multilingva;
        QCOMPARE(asText(during), asText(expected));
        QVERIFY(during == expected);
        // The dictionary comes back from the Dictionary_Auto line.
        QCOMPARE(dictionary, QStringLiteral("user.dic|user.rex"));
    }
};

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(PrefsTest)
#include "tst_prefs.moc"
