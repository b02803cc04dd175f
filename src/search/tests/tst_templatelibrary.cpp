// Saved search requests: the line written for a request, how a line reads back, the library file.

#include "search/TemplateLibrary.h"
#include "search/TemplateLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vocitor::search;
using vocitor::common::Encoding;

// QTest::addColumn and QFETCH need these two enum types registered as metatypes before the data
// tables can hold them.
Q_DECLARE_METATYPE(vocitor::search::SearchMode)
Q_DECLARE_METATYPE(vocitor::search::TemplateLine::Page)

namespace {

// Returns the file's raw bytes, or an empty array when the file cannot be opened, so a missing
// file fails the comparisons instead of halting the test.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TemplateLibraryTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the fields of a request and the exact line compose must write for it. The
    // rows show the layout: a mode letter first, then the level only in the fuzzy librarian row,
    // then C for match case and W for whole words, a blank, the pattern, and finally either the
    // replacement or a marker for the Find or Librarian page.
    void composesAndReadsBack_data()
    {
        using Page = TemplateLine::Page;
        QTest::addColumn<Page>("page");
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("line");
        // In the rows where the pattern holds = or :: or the replacement holds =, this character
        // stands in place of = between the two parts.
        const QString sep(QChar(0x0006));
        QTest::newRow("find, case and whole words")
            << Page::Find << SearchMode::Normal << "40" << true << true << "Дом"
            << ""
            << "NCW Дом=_SEARCH_ONLY_";
        QTest::newRow("find, = in the pattern")
            << Page::Find << SearchMode::Normal << "40" << false << false << "a=b"
            << ""
            << "N a=b" + sep + "_SEARCH_ONLY_";
        QTest::newRow("find, :: in the pattern")
            << Page::Find << SearchMode::Normal << "40" << false << false << "std::string"
            << ""
            << "N std::string" + sep + "_SEARCH_ONLY_";
        QTest::newRow("replace, regular expression")
            << Page::Replace << SearchMode::Rex << "40" << false << false << "([0-9]+)"
            << "№$1"
            << "R ([0-9]+)=№$1";
        QTest::newRow("replace, = in the replacement")
            << Page::Replace << SearchMode::Dic << "40" << false << false << "a"
            << "b=c"
            << "D a" + sep + "b=c";
        QTest::newRow("librarian, fuzzy with its level")
            << Page::Librarian << SearchMode::Fuzzy << "70" << false << false << "колокол"
            << ""
            << "F70 колокол=_LIBRARIAN_";
        QTest::newRow("extended, case")
            << Page::Find << SearchMode::Extended << "40" << true << false << "#13"
            << ""
            << "EC #13=_SEARCH_ONLY_";
        QTest::newRow("lua") << Page::Replace << SearchMode::Lua << "40" << false << false << "x"
                             << "y"
                             << "L x=y";
    }
    void composesAndReadsBack()
    {
        QFETCH(TemplateLine::Page, page);
        QFETCH(SearchMode, mode);
        QFETCH(QString, level);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, line);
        // This is a round trip: the composed line must equal the expected one, and parsing it must
        // give back every field unchanged.
        const TemplateLine t{page, mode, level, matchCase, wholeWords, pattern, replacement};
        QCOMPARE(t.compose(), line);
        const std::optional<TemplateLine> back = TemplateLine::parse(line);
        QVERIFY(back);
        QCOMPARE(back->page, page);
        QCOMPARE(back->mode, mode);
        QCOMPARE(back->level, level);
        QCOMPARE(back->matchCase, matchCase);
        QCOMPARE(back->wholeWords, wholeWords);
        QCOMPARE(back->pattern, pattern);
        QCOMPARE(back->replacement, replacement);
    }

    // A default-built request has an empty pattern and composes to an empty string, not to a line.
    void nothingIsComposedForAnEmptyPattern() { QCOMPARE(TemplateLine{}.compose(), QString()); }

    // These lines parse but are not what compose would write: defaulted levels, older forms and
    // loose spacing.
    void readsLines_data()
    {
        using Page = TemplateLine::Page;
        QTest::addColumn<QString>("line");
        QTest::addColumn<Page>("page");
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        // A level of 0, or no level at all, reads back as "40", the level the other rows carry.
        QTest::newRow("level 0 becomes 40") << "F0 x=_SEARCH_ONLY_" << Page::Find << SearchMode::Fuzzy << "40"
                                            << "x"
                                            << "";
        QTest::newRow("no level becomes 40") << "F x=_SEARCH_ONLY_" << Page::Find << SearchMode::Fuzzy << "40"
                                             << "x"
                                             << "";
        QTest::newRow("level 100") << "F100 x=_SEARCH_ONLY_" << Page::Find << SearchMode::Fuzzy << "100"
                                   << "x"
                                   << "";
        // The level digits end at the first non-digit, so "F5C" gives level "5".
        QTest::newRow("one-digit level") << "F5C x=_SEARCH_ONLY_" << Page::Find << SearchMode::Fuzzy << "5"
                                         << "x"
                                         << "";
        // With no separator, all the text after the blank becomes the replacement on the Replace
        // page, and the pattern stays empty.
        QTest::newRow("no separator: replace page, empty pattern")
            << "N abc" << Page::Replace << SearchMode::Normal << "40"
            << ""
            << "abc";
        QTest::newRow("leading blanks")
            << "  D кот*=_LIBRARIAN_" << Page::Librarian << SearchMode::Dic << "40"
            << "кот*"
            << "";
        // An older line is split at ::, and the rest, = included, becomes the replacement.
        QTest::newRow("older line with ::") << "R a::b=c" << Page::Replace << SearchMode::Rex << "40"
                                            << "a"
                                            << "b=c";
    }
    void readsLines()
    {
        QFETCH(QString, line);
        QFETCH(TemplateLine::Page, page);
        QFETCH(SearchMode, mode);
        QFETCH(QString, level);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        const std::optional<TemplateLine> t = TemplateLine::parse(line);
        QVERIFY(t);
        QCOMPARE(t->page, page);
        QCOMPARE(t->mode, mode);
        QCOMPARE(t->level, level);
        QCOMPARE(t->pattern, pattern);
        QCOMPARE(t->replacement, replacement);
    }

    // A # after any leading blanks marks a comment, and a line of blanks alone is not a request
    // either; isComment accepts the same leading blanks.
    void commentsAndEmptyLinesAreNoRequests()
    {
        QVERIFY(!TemplateLine::parse("# N кот=_SEARCH_ONLY_"));
        QVERIFY(!TemplateLine::parse("  #N кот=_SEARCH_ONLY_"));
        QVERIFY(!TemplateLine::parse("   "));
        QVERIFY(TemplateLine::isComment(" # заметка"));
    }

    // store appends a line only if it is not already present and returns its index either way, so
    // storing the first line a second time returns 0.
    void storesEachLineOnceInTheDefaultEncoding()
    {
        QTemporaryDir home;
        // The profiles folder does not exist in the new temporary directory, and the test expects
        // store to create it.
        const QString path = home.filePath("profiles/search.lst");
        const TemplateLibrary library(path);
        // A library whose file does not exist yet loads as empty.
        QVERIFY(library.load().isEmpty());
        QCOMPARE(library.store("NCW Дом=_SEARCH_ONLY_"), 0);
        QCOMPARE(library.store("N кот=_SEARCH_ONLY_"), 1);
        QCOMPARE(library.store("NCW Дом=_SEARCH_ONLY_"), 0);
        const QByteArray bytes = readBytes(path);
        // The default encoding writes a UTF-16 little-endian byte order mark, then 16-bit units
        // with CRLF line ends. The decode below skips the two mark bytes and halves the rest to
        // get a unit count.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                (bytes.size() - 2) / 2);
        QCOMPARE(text, QStringLiteral("NCW Дом=_SEARCH_ONLY_\r\nN кот=_SEARCH_ONLY_\r\n"));
        QCOMPARE(library.load(), QStringList({"NCW Дом=_SEARCH_ONLY_", "N кот=_SEARCH_ONLY_"}));
    }

    // Every non-comment line in the shipped list must parse and compose back to the same text, so
    // that list may hold only lines in the form compose writes; a failing line is printed.
    void shippedListReadsBackAsWritten()
    {
        const TemplateLibrary shipped(
            QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/search.lst"));
        const QStringList lines = shipped.load();
        // The size check stops the loop from passing trivially when the file is missing or nearly
        // empty.
        QVERIFY(lines.size() > 4);
        for (const QString& line : lines) {
            if (TemplateLine::isComment(line)) continue;
            const std::optional<TemplateLine> t = TemplateLine::parse(line);
            QVERIFY2(t && t->compose() == line, qPrintable(line));
        }
    }

    // In the Ansi encoding each character takes one code-page byte and lines end in CRLF, as the
    // first comparison checks.
    void ansiFileKeepsWhatTheCodePageLacks()
    {
        QTemporaryDir home;
        const QString path = home.filePath("search.lst");
        const TemplateLibrary ansi(path, Encoding::Ansi);
        QVERIFY(ansi.save({"N кот=_SEARCH_ONLY_"}));
        QCOMPARE(readBytes(path), QByteArray("N \xEA\xEE\xF2=_SEARCH_ONLY_\r\n"));
        // A character outside the code page must still read back unchanged after a save.
        QVERIFY(ansi.save({"N 猫=_SEARCH_ONLY_"}));
        QCOMPARE(ansi.load(), QStringList({"N 猫=_SEARCH_ONLY_"}));
    }
};

// Runs the test class under a core application, with no GUI.
QTEST_GUILESS_MAIN(TemplateLibraryTest)
#include "tst_templatelibrary.moc"
