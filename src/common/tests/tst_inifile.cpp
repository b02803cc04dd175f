/*
 * Checks IniFile: finding values by section and key, reading numbers and Booleans with defaults,
 * editing while keeping the file's own lines, order and spelling, and writing back in the encoding
 * and byte order mark it was read with. Most tests build the file in memory with fromBytes and
 * compare toText or toBytes. load and save are run against a temporary folder, including saves
 * that fail and must leave the old file in place and no temporary behind.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/IniFile.h"

using namespace vocitor::common;

namespace {

// Gives an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first bytes expected of a file written as UTF-8 with a mark.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

} // namespace

class IniFileTest : public QObject
{
    Q_OBJECT
private slots:
    void value_data()
    {
        // The expected text "<missing>" marks rows with no value: value() is given it as the
        // default, and contains() is expected false exactly for those rows.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray crlf = "[Text]\r\nWordWrap=0\r\nFileName1=/home/a b.txt\r\n";
        QTest::newRow("CR LF lines") << crlf << "Text"
                                     << "FileName1"
                                     << "/home/a b.txt";
        QTest::newRow("LF lines") << QByteArray("[Text]\nWordWrap=0\nX=1\n") << "Text"
                                  << "WordWrap"
                                  << "0";
        // The last line is read even without a line break after it.
        QTest::newRow("no break after the last line") << QByteArray("[A]\nk=last") << "A"
                                                      << "k"
                                                      << "last";
        // Section and key names match in any letter case.
        QTest::newRow("section in another case") << crlf << "TEXT"
                                                 << "WordWrap"
                                                 << "0";
        QTest::newRow("key in another case") << QByteArray("[Form]\r\nPhonemeHelperLangNum=3\r\n") << "Form"
                                             << "PhonemehelperLangNum"
                                             << "3";
        // Everything after the first "=" is the value, blanks at either end included, while blanks
        // around the key and the section name are dropped.
        QTest::newRow("value keeps its own equals signs and blanks")
            << QByteArray("[SpeechEngine]\nDictionary= a=b||c=d \n") << "SpeechEngine"
            << "Dictionary"
            << " a=b||c=d ";
        QTest::newRow("blanks around the key and section name")
            << QByteArray(" [ Others ] \n  Language =English\n") << "Others"
            << "Language"
            << "English";
        // Of two keys that differ only in case, the first one wins.
        QTest::newRow("first of two equal keys") << QByteArray("[A]\nk=first\nK=second\n") << "A"
                                                 << "k"
                                                 << "first";
        QTest::newRow("comment is not a key") << QByteArray("[A]\n;k=no\n") << "A"
                                              << "k"
                                              << "<missing>";
        // A key line before any section header belongs to no section.
        QTest::newRow("line before any section is not a key") << QByteArray("k=no\n[A]\n") << "A"
                                                              << "k"
                                                              << "<missing>";
        QTest::newRow("key of another section") << crlf << "Form"
                                                << "WordWrap"
                                                << "<missing>";
        // An empty value still counts as present, so contains() is true here.
        QTest::newRow("empty value is a value") << QByteArray("[A]\nk=\n") << "A"
                                                << "k"
                                                << "";
    }
    void value()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const IniFile ini = IniFile::fromBytes(file);
        QCOMPARE(ini.value(section, key, QStringLiteral("<missing>")), expected);
        QCOMPARE(ini.contains(section, key), expected != QLatin1String("<missing>"));
    }

    void readNumbers_data()
    {
        // readInt takes a whole decimal int with an optional sign and blanks around it; anything
        // else gives the default. readBool is false only for a stored 0, true for any other
        // number, and the default for text that is no number.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<bool>("asBool");
        // Defaults used below: integer 77, Boolean true.
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("minus one is true") << "-1" << -1 << true;
        QTest::newRow("any other number is true") << "42" << 42 << true;
        QTest::newRow("system colour") << "-16777211" << -16777211 << true;
        QTest::newRow("blanks around") << " 0 " << 0 << false;
        QTest::newRow("plus sign") << "+5" << 5 << true;
        QTest::newRow("word") << "yes" << 77 << true;
        QTest::newRow("false as a word gives the default") << "false" << 77 << true;
        QTest::newRow("empty") << "" << 77 << true;
        QTest::newRow("trailing letters") << "12abc" << 77 << true;
        QTest::newRow("hexadecimal") << "0x10" << 77 << true;
        QTest::newRow("fraction") << "1.5" << 77 << true;
        // "2147483648" is one past the largest int, so it gives the default, while "-2147483648"
        // just fits.
        QTest::newRow("too large") << "2147483648" << 77 << true;
        QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min() << true;
        QTest::newRow("sign alone") << "-" << 77 << true;
    }
    void readNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(int, asInt);
        QFETCH(bool, asBool);
        IniFile ini;
        ini.setValue(u"S", u"k", stored);
        QCOMPARE(ini.readInt(u"S", u"k", 77), asInt);
        QCOMPARE(ini.readBool(u"S", u"k", true), asBool);
        // A false default shows a word was not taken as true.
        if (asInt == 77) QCOMPARE(ini.readBool(u"S", u"k", false), false);
    }

    void missingKeysGiveDefaults()
    {
        const IniFile ini = IniFile::fromBytes("[A]\nk=1\n");
        // A missing key in a known section and a missing section both give the default.
        QCOMPARE(ini.readInt(u"A", u"other", 5), 5);
        QCOMPARE(ini.readBool(u"B", u"k", true), true);
        QCOMPARE(ini.readString(u"A", u"other", QStringLiteral("dflt")), QStringLiteral("dflt"));
    }

    // Lines read with LF come out with CR LF, and comments and blank lines stay where they were.
    void writingKeepsOrderAndLines()
    {
        IniFile ini = IniFile::fromBytes("; settings\n"
                                         "[Form]\n"
                                         "Width=745\n"
                                         "; a note\n"
                                         "height=560\n"
                                         "\n"
                                         "[Text]\n"
                                         "WordWrap=1\n");
        ini.setValue(u"FORM", u"Height", QStringLiteral("600"));  // changed in place, file spelling kept
        ini.setValue(u"Form", u"Maximized", QStringLiteral("0")); // after the last key, before the blank line
        ini.setValue(u"Others", u"Language", QStringLiteral("Russian")); // a new section at the end
        ini.setValue(u"Text", u"PicMargin", QStringLiteral("65"));
        QCOMPARE(ini.toText(), QStringLiteral("; settings\r\n"
                                              "[Form]\r\n"
                                              "Width=745\r\n"
                                              "; a note\r\n"
                                              "height=600\r\n"
                                              "Maximized=0\r\n"
                                              "\r\n"
                                              "[Text]\r\n"
                                              "WordWrap=1\r\n"
                                              "PicMargin=65\r\n"
                                              "\r\n"
                                              "[Others]\r\n"
                                              "Language=Russian\r\n"));
        QCOMPARE(ini.sections(), QStringList({"Form", "Text", "Others"}));
        // Keys are listed with their spelling in the file, and the section is found in any case.
        QCOMPARE(ini.keys(u"form"), QStringList({"Width", "height", "Maximized"}));
    }

    // A new file gets one section per header in order of first write, separated by a blank line,
    // and true is written as 1.
    void newFileLayout()
    {
        IniFile ini;
        ini.writeInt(u"SpeechEngine", u"Number", 0);
        ini.writeBool(u"SpeechEngine", u"ShowVoiceParams", true);
        ini.writeInt(u"Audio", u"XNumber", 18);
        QCOMPARE(ini.toText(), QStringLiteral("[SpeechEngine]\r\nNumber=0\r\nShowVoiceParams=1\r\n"
                                              "\r\n[Audio]\r\nXNumber=18\r\n"));
    }

    void lineBreakInValueCannotAddKeys()
    {
        IniFile ini;
        ini.setValue(u"A", u"k", QStringLiteral("x\r\n[B]\ny=1"));
        const IniFile again = IniFile::fromBytes(ini.toBytes());
        QCOMPARE(again.sections(), QStringList({"A"}));
        // A line break in a value is written as blanks, one per CR or LF, so "x\r\n[B]\ny=1" reads
        // back as one value and no section B appears.
        QCOMPARE(again.value(u"A", u"k"), QStringLiteral("x  [B] y=1"));
    }

    void sectionsAndRemoval()
    {
        // [a] is another spelling of [A]: sections() lists each name once, with its first
        // spelling.
        IniFile ini = IniFile::fromBytes("[Empty]\n; only a comment\n[A]\nk=1\n[B]\nj=2\n[a]\nk=3\n");
        QCOMPARE(ini.sections(), QStringList({"Empty", "A", "B"}));
        // A section holding only a comment exists but has no key.
        QVERIFY(ini.hasSection(u"empty"));
        QVERIFY(!ini.hasAnyKey(u"Empty"));
        QVERIFY(ini.hasAnyKey(u"b"));
        QVERIFY(!ini.hasAnyKey(u"Missing"));
        QVERIFY(ini.removeSection(u"a")); // both sections spelled A/a go
        // With nothing left to remove, the call reports false.
        QVERIFY(!ini.removeSection(u"a"));
        QCOMPARE(ini.sections(), QStringList({"Empty", "B"}));
        QCOMPARE(ini.value(u"B", u"j"), QStringLiteral("2"));
        QVERIFY(ini.removeKey(u"B", u"J"));
        QVERIFY(!ini.hasAnyKey(u"B"));
        // Removing the last key of B leaves its header, and the comment under Empty stays.
        QCOMPARE(ini.toText(), QStringLiteral("[Empty]\r\n; only a comment\r\n[B]\r\n"));
    }

    void repeatedSectionReadsAsOne()
    {
        // The later [a] block is read as part of A. Its "X" repeats "x" in another case, so x
        // stays 1 and keys() lists only x and y.
        IniFile ini = IniFile::fromBytes("[A]\nx=1\n\n[B]\nz=3\n[a]\ny=2\nX=ignored\n");
        QCOMPARE(ini.sections(), QStringList({"A", "B"}));
        QCOMPARE(ini.value(u"A", u"y"), QStringLiteral("2"));
        QCOMPARE(ini.value(u"A", u"x"), QStringLiteral("1"));
        QCOMPARE(ini.keys(u"A"), QStringList({"x", "y"}));
        ini.setValue(u"A", u"y", QStringLiteral("20")); // changed where it is
        ini.setValue(u"A", u"w", QStringLiteral("4"));  // new keys go to the first place
        // The edit of y lands in the later block where y is written; w follows x, the last key of
        // the first block, before the blank line.
        QCOMPARE(ini.toText(),
                 QStringLiteral("[A]\r\nx=1\r\nw=4\r\n\r\n[B]\r\nz=3\r\n[a]\r\ny=20\r\nX=ignored\r\n"));
    }

    // Each row gives the file bytes, the encoding and mark they should be read as, and the text
    // they hold.
    void encodingKeptOnWriting_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("mark");
        const QString text = QStringLiteral("[Others]\r\nLanguage=Русский\r\n");
        QTest::newRow("UTF-16LE with mark")
            << TextCodec::encode(text, Encoding::Utf16LE, true) << int(Encoding::Utf16LE) << true;
        QTest::newRow("UTF-16BE with mark")
            << TextCodec::encode(text, Encoding::Utf16BE, true) << int(Encoding::Utf16BE) << true;
        QTest::newRow("UTF-8 with mark")
            << TextCodec::encode(text, Encoding::Utf8, true) << int(Encoding::Utf8) << true;
        QTest::newRow("UTF-8 without mark")
            << TextCodec::encode(text, Encoding::Utf8, false) << int(Encoding::Utf8) << false;
        // "Русский" in Windows-1251 is not valid UTF-8, so the file is ANSI.
        QTest::newRow("cp1251 without mark")
            << QByteArray("[Others]\r\nLanguage=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n") << int(Encoding::Ansi)
            << false;
    }
    void encodingKeptOnWriting()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, encoding);
        QFETCH(bool, mark);
        IniFile ini = IniFile::fromBytes(file);
        QCOMPARE(ini.value(u"Others", u"Language"), QStringLiteral("Русский"));
        QCOMPARE(int(ini.encoding()), encoding);
        QCOMPARE(ini.hasMark(), mark);
        QCOMPARE(ini.toBytes(), file); // nothing changed: the same bytes

        ini.setValue(u"Others", u"Language", QStringLiteral("Українська"));
        const QByteArray written = ini.toBytes();
        const QString expected = QStringLiteral("[Others]\r\nLanguage=Українська\r\n");
        // After an edit the file is written again in the encoding and mark it was read with.
        QCOMPARE(written, TextCodec::encode(expected, Encoding(encoding), mark));
    }

    void ansiThatCannotHoldTheTextBecomesUtf8()
    {
        IniFile ini = IniFile::fromBytes("[Text]\r\nFileName1=\xC0.txt\r\n");
        QCOMPARE(ini.encoding(), Encoding::Ansi);
        ini.setValue(u"Text", u"FileName2", QStringLiteral("/home/u/文档.txt"));
        // Text that the ANSI file cannot hold switches the whole file to UTF-8 with a mark, and
        // the value read as ANSI before comes back the same after that.
        const QByteArray written = ini.toBytes();
        QVERIFY(written.startsWith(kUtf8Mark));
        const IniFile again = IniFile::fromBytes(written);
        QCOMPARE(again.value(u"Text", u"FileName1"), QStringLiteral("А.txt"));
        QCOMPARE(again.value(u"Text", u"FileName2"), QStringLiteral("/home/u/文档.txt"));
    }

    void newFileIsUtf8WithMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("$.cfg"));
        IniFile ini;
        QVERIFY(ini.load(path)); // missing: empty and fine
        QVERIFY(ini.sections().isEmpty());
        ini.setValue(u"Text", u"FileName1", QStringLiteral("/home/u/Книга.txt"));
        QVERIFY(ini.save(path));
        // A new file is written as UTF-8 with a mark and CR LF line ends.
        QCOMPARE(readAll(path),
                 kUtf8Mark + QStringLiteral("[Text]\r\nFileName1=/home/u/Книга.txt\r\n").toUtf8());

        QVERIFY(writeAll(path, QByteArray()));
        QVERIFY(ini.load(path)); // an empty file counts as new
        QCOMPARE(ini.encoding(), Encoding::Utf8);
        QVERIFY(ini.hasMark());
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("$.cfg"));
        // A comment, a blank line and a value with a leading blank all survive load and save byte
        // for byte in UTF-16LE with a mark.
        const QByteArray original =
            TextCodec::encode(u"; keep me\r\n[A]\r\nk=1\r\n\r\n[B]\r\nj= 2\r\n", Encoding::Utf16LE, true);
        QVERIFY(writeAll(path, original));
        IniFile ini;
        QVERIFY(ini.load(path));
        QVERIFY(ini.save(path));
        QCOMPARE(readAll(path), original);
    }

    void loadFailures()
    {
        QTemporaryDir dir;
        IniFile ini = IniFile::fromBytes("[A]\nk=1\n");
        QString error;
        // Loading a folder fails, names its absolute path in the error and clears what was held
        // before.
        QVERIFY(!ini.load(dir.path(), &error));
        QVERIFY(error.contains(QDir(dir.path()).absolutePath()));
        QVERIFY(ini.sections().isEmpty());
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("target is a folder") << "folder";
        QTest::newRow("folder is read-only") << "read-only";
        QTest::newRow("folder is missing") << "missing";
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("settings"));
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + QStringLiteral("/$.cfg");
        const QByteArray old = "[A]\r\nk=old\r\n";
        // Each case makes the save fail differently: a folder stands at the target path, the
        // folder holding the old file is made read-only, or the parent folders do not exist.
        if (how == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else if (how == QLatin1String("read-only")) {
            QVERIFY(writeAll(path, old));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            // If a probe file can still be written, as for a user who ignores permissions, the
            // folder is made writable again and the case is skipped.
            if (writeAll(folder + QStringLiteral("/probe"), "x")) {
                QFile::remove(folder + QStringLiteral("/probe"));
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user may write into read-only folders");
            }
        } else {
            path = dir.filePath(QStringLiteral("no/such/folder/$.cfg"));
        }
        IniFile ini = IniFile::fromBytes(old);
        ini.setValue(u"A", u"k", QStringLiteral("new"));
        QString error;
        const bool saved = ini.save(path, &error);
        // Write access is given back before any check, so an early return from a failed check does
        // not leave a folder the temporary directory cannot delete.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!saved);
        QVERIFY2(error.contains(QStringLiteral("$.cfg")), qPrintable(error));
        if (how == QLatin1String("folder")) {
            QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
        } else if (how == QLatin1String("read-only")) {
            // Only in the read-only case was there an old file to keep, and its bytes must be
            // unchanged.
            QCOMPARE(readAll(path), old);
        }
        // No temporary is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
                 how == QLatin1String("read-only") ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
