// Converters of profiles/aliens.lst: the list, the open filter they extend, and opening a document through a
// converter: a hostile file name reaches the converter as one verbatim argument, and the converter's output
// lives in a private folder, so neither the source nor a user's text file beside it is read or deleted.

#include "common/ScriptedInteraction.h"
#include "documents/ConverterList.h"
#include "documents/DocumentNames.h"
#include "documents/DocumentOpener.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace vocitor;
using namespace vocitor::documents;
using vocitor::testing::readFile;
using vocitor::testing::writeFile;

namespace {

// Puts a /bin/sh shebang line before body and adds the owner execute bit, so the file can be
// started directly as a converter. It returns the path, or an empty string when the file cannot be
// opened for writing.
QString writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

// For its lifetime, makes a ScriptedInteraction the global interaction, then restores the previous
// one on destruction, so each test sees only the messages from its own open. Echo to standard
// error is off so nothing reaches the test output.
struct Answers
{
    Answers()
    {
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        // The raw pointer is taken before ownership moves into setInstance; it is used only while
        // this object lives.
        interaction = scripted.get();
        previous = common::Interaction::setInstance(std::move(scripted));
    }
    ~Answers() { common::Interaction::setInstance(std::move(previous)); }
    // Flattens the log into "key:text" strings, e.g. the "Msg_CannotExecute:…" entry checked in
    // converterThatCannotStart.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& entry : interaction->log())
            texts << entry.key + u':' + entry.text;
        return texts;
    }
    common::ScriptedInteraction* interaction;
    std::unique_ptr<common::Interaction> previous;
};

} // namespace

class TestConverters : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function: each one gets a new temporary home with profiles and books
    // folders.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        QVERIFY(QDir(m_home->path()).mkpath("profiles"));
        QVERIFY(QDir(m_home->path()).mkpath("books"));
        // Ends with a slash because tests append "profiles/aliens.lst" to it directly.
        m_startDir = m_home->path() + u'/';
    }

    void parse()
    {
        // Of the eight lines, four survive: the comment line, the blank line, the line with no
        // separator and the empty command are dropped. Extensions are lowercased (".PDF|.Ps" gives
        // ".pdf", ".ps"), a bare "xyz" gains a dot, and quotes around "%1" are removed from the
        // argument. CRLF endings are accepted, and once the command starts, any later "=" or "::"
        // is only part of it.
        const ConverterList list =
            ConverterList::parse(QStringLiteral("# comment|.x=never\r\n"
                                                " \t\r\n"
                                                "PDF|.PDF|.Ps=pdftotext -enc UTF-8 \"%1\" %2\r\n"
                                                "Ack|.a\u0006prog=with = and :: inside\n"
                                                "Colons|.c::prog2 %1\n"
                                                "no separator at all\n"
                                                "Empty command|.e=   \n"
                                                "Bare ext|xyz=prog3"));
        const QList<Converter>& c = list.converters();
        QCOMPARE(c.size(), 4);
        QCOMPARE(c[0].description, QStringLiteral("PDF"));
        QCOMPARE(c[0].extensions, (QStringList{".pdf", ".ps"}));
        QCOMPARE(c[0].program, QStringLiteral("pdftotext"));
        QCOMPARE(c[0].arguments, (QStringList{"-enc", "UTF-8", "%1", "%2"}));
        QCOMPARE(c[1].program, QStringLiteral("prog=with"));
        QCOMPARE(c[1].arguments, (QStringList{"=", "and", "::", "inside"}));
        QCOMPARE(c[2].extensions, QStringList{".c"});
        QCOMPARE(c[2].program, QStringLiteral("prog2"));
        QCOMPARE(c[3].extensions, QStringList{".xyz"});
    }

    // Lookup is case-insensitive and matches whole extensions only, and of two lines for .pdf the
    // first is returned. An empty extension or a lone dot matches nothing.
    void find_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("program");
        QTest::newRow("listed") << ".docx"
                                << "docx2txt";
        QTest::newRow("any case") << ".DOCX"
                                  << "docx2txt";
        // Whole extensions: a .doc is not opened by the converter for .docx, nor .htm by the one for .html.
        QTest::newRow("part of a listed extension") << ".doc"
                                                    << "";
        QTest::newRow("html only") << ".htm"
                                   << "";
        QTest::newRow("first line wins") << ".pdf"
                                         << "first";
        QTest::newRow("empty extension") << ""
                                         << "";
        QTest::newRow("lone dot") << "."
                                  << "";
    }
    void find()
    {
        QFETCH(QString, extension);
        QFETCH(QString, program);
        const ConverterList list = ConverterList::parse(
            QStringLiteral("Word|.docx=docx2txt %1 %2\nWeb|.html=html2text %1\nA|.pdf=first\nB|.pdf=second"));
        // find returns null when nothing matches; the comparison maps null to an empty program.
        const Converter* found = list.find(extension);
        QCOMPARE(found ? found->program : QString(), program);
    }

    // extendFilter adds the converters' extensions to the second group's pattern list and appends
    // one "description|patterns" pair per converter. The line whose program does not exist and the
    // line with no description appear in neither place.
    void openFilterGetsConverters()
    {
        const QString stub = writeScript(m_home->filePath("conv"), "exit 0\n");
        const ConverterList list =
            ConverterList::parse(QStringLiteral("Тест|.xyz::\"%1\" %2\nДва типа|.a1|.b2=\"%1\"\nNo "
                                                "program|.nop=/nonexistent/prog %1\n|.anon=\"%1\"")
                                     .arg(stub));
        const QString filter = list.extendFilter(DocumentNames::openFilter(), m_startDir);
        const QStringList parts = filter.split(u'|');
        // parts[3] is the pattern list of the second group; the converters' extensions must follow
        // its built-in ".pyw".
        QVERIFY(parts[3].endsWith(";*.pyw;*.xyz;*.a1;*.b2"));
        QVERIFY(filter.endsWith("|Скрипты (.lua, .py, .pyw)|*.lua;*.py;*.pyw|Тест|*.xyz|Два типа|*.a1;*.b2"));
        QVERIFY(!filter.contains("nop"));
        QVERIFY(!filter.contains("anon"));
    }

    // A name full of quotes, "$(...)" and "%2" is one verbatim argument, and the converter's text is read
    // from a private folder that is gone afterwards.
    void hostileNameReachesConverterVerbatim()
    {
        Answers answers;
        const QString log = m_home->filePath("arguments.log");
        // The stub writes each argument it receives on its own line to arguments.log, then writes
        // "converted" into its second argument, the output path.
        const QString stub =
            writeScript(m_home->filePath("conv"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                                      log.toUtf8() + "'\nprintf converted > \"$2\"\n");
        writeFile(m_startDir + "profiles/aliens.lst", ("Тест|.xyz::\"" + stub + "\" %1 %2\n").toUtf8());
        // If this name passed through a shell, "$(touch pwned)" would create a file; if "%2"
        // inside it were substituted, the logged argument would differ from the name.
        const QString source = m_home->filePath("books/a \"b\" $(touch pwned) %2.xyz");
        writeFile(source, "source bytes");

        QTextDocument document;
        const OpenResult result = DocumentOpener({m_startDir, true, false, nullptr}).open(source, document);
        QVERIFY(result.opened());
        QCOMPARE(document.toPlainText(), QStringLiteral("converted"));
        QVERIFY(!result.rich);

        // Exactly two logged arguments show the name was not split into words.
        const QStringList arguments = QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(arguments.size(), 2);
        QCOMPARE(arguments[0], source);
        const QFileInfo output(arguments[1]);
        // The output keeps the source's name with .txt in place of .xyz, with "%2" left literal.
        QCOMPARE(output.fileName(), QStringLiteral("a \"b\" $(touch pwned) %2.txt"));
        QVERIFY(output.absolutePath() != QFileInfo(source).absolutePath());
        // The output's folder differs from the source's and no longer exists once open returns.
        QVERIFY2(!output.absoluteDir().exists(), "the private folder is removed");
        QCOMPARE(readFile(source), QByteArray("source bytes"));
        // The books folder holds only the source: no converted text, and no "pwned" file, is left
        // beside it.
        QCOMPARE(QDir(m_home->filePath("books")).entryList(QDir::Files),
                 QStringList{QFileInfo(source).fileName()});
        QVERIFY(!QFile::exists(m_home->filePath("pwned")));
        QVERIFY(answers.messages().isEmpty());
    }

    // The rows cover a converter that writes nothing, output that is not valid UTF-8, and UTF-8
    // with a byte order mark, which is dropped so only "Ж" remains.
    void converterResults_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("no output") << ".xyz" << QByteArray("exit 1\n")
                                   << DocumentOpener::noConverterOutputText();
        QTest::newRow("invalid UTF-8")
            << ".xyz" << QByteArray("printf '\\300A' > \"$2\"\n") << QStringLiteral("ERROR EXTRACTING TEХT");
        QTest::newRow("UTF-8 with mark")
            << ".xyz" << QByteArray("printf '\\357\\273\\277\\320\\226' > \"$2\"\n") << QStringLiteral("Ж");
        // A converter for .txt: its output has the source's very name, yet the source is neither read in its
        // place nor deleted.
        QTest::newRow("converter for .txt writing nothing")
            << ".txt" << QByteArray("exit 0\n") << DocumentOpener::noConverterOutputText();
        QTest::newRow("converter for .txt")
            << ".txt" << QByteArray("printf new > \"$2\"\n") << QStringLiteral("new");
    }
    // Each row writes a one-line profile for its extension, opens books/Book<extension>, and
    // checks the document text. It also checks that the source and, for non-.txt rows, a
    // neighbouring Book.txt keep their bytes, with no message shown.
    void converterResults()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Answers answers;
        const QString stub = writeScript(m_home->filePath("conv"), body);
        writeFile(m_startDir + "profiles/aliens.lst",
                  ("T|" + extension + "=\"" + stub + "\" %1 %2\n").toUtf8());
        const QString source = m_home->filePath("books/Book" + extension);
        writeFile(source, "user's own text");
        // A user's Book.txt beside a Book.xyz is not taken for the converter's output.
        const QString neighbour = m_home->filePath("books/Book.txt");
        // For the .txt rows the source itself is Book.txt, so no separate neighbour is written.
        if (extension != ".txt") writeFile(neighbour, "user's neighbour");

        QTextDocument document;
        QVERIFY(DocumentOpener({m_startDir, false, false, nullptr}).open(source, document).opened());
        QCOMPARE(document.toPlainText(), text);
        QCOMPARE(readFile(source), QByteArray("user's own text"));
        if (extension != ".txt") QCOMPARE(readFile(neighbour), QByteArray("user's neighbour"));
        QVERIFY(answers.messages().isEmpty());
    }

    // Both lines are for .xyz, and find returns the first, whose program does not exist. The
    // document then holds the file's own bytes, so the later line with a runnable sh is not used,
    // and no message is shown.
    void missingProgramReadsTheFileItself()
    {
        Answers answers;
        writeFile(m_startDir + "profiles/aliens.lst",
                  "T|.xyz=/nonexistent/conv %1 %2\nT2|.xyz=sh -c 'echo x' \n");
        const QString source = m_home->filePath("books/a.xyz");
        writeFile(source, "plain words");
        QTextDocument document;
        QVERIFY(DocumentOpener({m_startDir, false, false, nullptr}).open(source, document).opened());
        QCOMPARE(document.toPlainText(), QStringLiteral("plain words"));
        QVERIFY(answers.messages().isEmpty());
    }

    void converterThatCannotStart()
    {
        Answers answers;
        // A file with the execute bit whose contents cannot be started as a program.
        const QString broken = m_home->filePath("broken");
        writeFile(broken, "\x7f"
                          "ELF not really");
        // setPermissions replaces the whole set, leaving only owner read and execute.
        QFile(broken).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        writeFile(m_startDir + "profiles/aliens.lst", ("T|.xyz=\"" + broken + "\" %1 %2\n").toUtf8());
        const QString source = m_home->filePath("books/a.xyz");
        writeFile(source, "x");
        QTextDocument document;
        // Open still succeeds, with noConverterOutputText as the text and exactly one
        // Msg_CannotExecute message naming the program and the source.
        QVERIFY(DocumentOpener({m_startDir, false, false, nullptr}).open(source, document).opened());
        QCOMPARE(document.toPlainText(), DocumentOpener::noConverterOutputText());
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(answers.messages()[0].startsWith("Msg_CannotExecute:Не удалось выполнить " + broken + " " +
                                                 source));
    }

    void stoppedConverterLeavesTheDocument()
    {
        Answers answers;
        // The stub sleeps far longer than the 300 ms after which the flag is raised, so only the
        // stop flag can end the open.
        const QString stub = writeScript(m_home->filePath("conv"), "sleep 60\n");
        writeFile(m_startDir + "profiles/aliens.lst", ("T|.xyz=\"" + stub + "\" %1 %2\n").toUtf8());
        const QString source = m_home->filePath("books/a.xyz");
        writeFile(source, "x");
        QTextDocument document;
        document.setPlainText("before");
        std::atomic_bool stop{false};
        // A single-shot timer fires from this thread's event loop, so the flag rises only if
        // events are processed while open waits for the converter.
        QTimer::singleShot(300, [&stop] { stop = true; });
        const OpenResult result = DocumentOpener({m_startDir, false, false, &stop}).open(source, document);
        // A cancelled open leaves the document's earlier text in place.
        QCOMPARE(result.status, OpenResult::Status::Cancelled);
        QCOMPARE(document.toPlainText(), QStringLiteral("before"));
    }

private:
    // Replaced in every init; the previous temporary folder and its contents go with the old
    // object.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_startDir;
};

QTEST_MAIN(TestConverters)
#include "tst_converters.moc"
