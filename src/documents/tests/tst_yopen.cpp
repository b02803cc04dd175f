// Opening and saving documents: what each kind of file turns into, where a name is looked for, what an
// unreadable or missing file does to the document, and that a failed save keeps the old file.

#include "ZipFixture.h"
#include "common/ScriptedInteraction.h"
#include "documents/DocumentOpener.h"
#include "documents/DocumentSaver.h"
#include "documents/ZipWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <csignal>
#include <sys/resource.h>

using namespace vocitor;
using namespace vocitor::documents;
using vocitor::testing::readFile;
using vocitor::testing::writeFile;

namespace {

struct Answers
{
    Answers()
    {
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        // The raw pointer is taken before ownership moves into setInstance, so the log stays
        // reachable while the global instance owns the object.
        interaction = scripted.get();
        // setInstance hands back the instance it replaced; it is kept here and put back by the
        // destructor, so every test starts with the same global interaction.
        previous = common::Interaction::setInstance(std::move(scripted));
    }
    ~Answers() { common::Interaction::setInstance(std::move(previous)); }
    // Collects only the text of each logged entry, in log order; tests compare the whole list, so
    // any extra or missing message fails them.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& entry : interaction->log())
            texts << entry.text;
        return texts;
    }
    common::ScriptedInteraction* interaction;
    std::unique_ptr<common::Interaction> previous;
};

/// While it lives, no file of this process may grow beyond `bytes`: writes beyond fail as on a full disk.
struct FileSizeLimit
{
    // SIGXFSZ is ignored first, so a write past the limit returns an error instead of ending the
    // test process; only the soft limit is lowered, the hard one is copied from the old value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back both old limits when the scope ends, so later tests and the checks after a save
    // can write freely.
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    rlimit m_old{};
};

} // namespace

class TestYOpen : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function, so each one gets a fresh, empty temporary folder; resetting
    // the pointer deletes the previous folder.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        // The start folder ends with a slash; bare names passed to the opener are resolved against
        // it, as whereNamesAreLookedFor checks.
        m_startDir = m_home->path() + u'/';
    }

    // Each row gives the file name, its raw bytes, the plain text expected after trimming and
    // whether the opener must report the result as rich. The extension alone does not decide the
    // reader: a .doc holding RTF opens rich, while a .doc holding plain text and a .rtf without an
    // RTF header open as plain.
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rich");
        QTest::newRow("RTF inside a .doc")
            << "r.doc" << QByteArray("{\\rtf1 {\\b Bold} text}") << "Bold text" << true;
        QTest::newRow("text inside a .doc") << "p.doc" << QByteArray("hello") << "hello" << false;
        // The extension is upper case, and the body uses code page 1251 escapes that must come out
        // as the expected word.
        QTest::newRow("rtf") << "f.RTF"
                             << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
                             << "Привет" << true;
        QTest::newRow(".rtf that is not RTF") << "n.rtf" << QByteArray("just text") << "just text" << false;
        QTest::newRow("web page") << "w.htm" << QByteArray("<html><body><p>x</p></body></html>") << "x"
                                  << false;
        QTest::newRow("FB2 book") << "b.fb2"
                                  << QByteArray(
                                         "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><body><p>"
                                         "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82</p></body></FictionBook>")
                                  << "Текст" << false;
        // The archive is built in memory. value_or turns a failed build into an empty array, so
        // such a row fails on opening.
        ZipWriter docx;
        docx.add("word/document.xml",
                 "<w:document><w:body><w:p w:rsidR=\"1\"><w:r><w:t>\xD0\x9E\xD0\xB4\xD0\xB8"
                 "\xD0\xBD</w:t></w:r></w:p></w:body></w:document>");
        QTest::newRow("DOCX") << "d.docx" << docx.finish().value_or(QByteArray()) << "Один" << false;
        QTest::newRow("UTF-8 text") << "u.txt"
                                    << QByteArray("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")
                                    << "Привет" << false;
        // Windows line ends, a lone CR and a lone LF must each become one paragraph break.
        QTest::newRow("CR LF lines") << "l.txt" << QByteArray("one\r\ntwo\rthree\nfour")
                                     << "one\ntwo\nthree\nfour" << false;
    }
    // Opens by bare name, so the file is found through the start folder, and the result must carry
    // the absolute path.
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, rich);
        Answers answers;
        writeFile(m_home->filePath(name), bytes);
        QTextDocument document;
        const OpenResult result = DocumentOpener({m_startDir, true, false, nullptr}).open(name, document);
        QVERIFY(result.opened());
        QCOMPARE(result.path, m_home->filePath(name));
        QCOMPARE(document.toPlainText().trimmed(), text);
        QCOMPARE(result.rich, rich);
        // None of these files carries bookmarks, a fresh open must leave the document unmodified,
        // and a successful open must show no message.
        QVERIFY(!result.bookmarks);
        QVERIFY(!document.isModified());
        QVERIFY(answers.messages().isEmpty());
        // Position 2 falls inside the bold word and position 7 inside the plain word after it,
        // since the cursor takes the format of the character before it.
        if (name == "r.doc") {
            QTextCursor cursor(&document);
            cursor.setPosition(2);
            QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
            cursor.setPosition(7);
            QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
        }
    }

    // Word 97-2003 documents need a converter program; with none installed the reader is told so.
    void wordDocumentWithoutConverter()
    {
        Answers answers;
        // PATH is narrowed to the empty temporary folder so that no converter program can be
        // found. It is restored right after the open and before any QVERIFY, because a failed
        // check returns early and would otherwise leave PATH changed.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_home->path().toUtf8());
        const QString file = m_home->filePath("w.doc");
        writeFile(file, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(600, '\0'));
        QTextDocument document;
        document.setPlainText("old");
        const OpenResult result = DocumentOpener({m_startDir, false, false, nullptr}).open(file, document);
        qputenv("PATH", path);
        // The open still counts as opened and the old text is gone; the only message names the
        // command that could not run and the file.
        QVERIFY(result.opened());
        QVERIFY(document.isEmpty());
        QCOMPARE(answers.messages(), QStringList{"Не удалось выполнить antiword -m UTF-8.txt " + file});
    }

    // name is what the opener receives; file is the path under the home folder that it must
    // resolve to.
    void whereNamesAreLookedFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("relative: program folder") << "x.txt"
                                                  << "x.txt";
        QTest::newRow("relative with folder") << "sub/y.txt"
                                              << "sub/y.txt";
        // A name stored with backslashes must resolve to the same file as one with forward
        // slashes.
        QTest::newRow("stored with backslashes") << "sub\\y.txt"
                                                 << "sub/y.txt";
        // The test replaces <home> with the temporary folder, which makes the name absolute.
        QTest::newRow("absolute") << "<home>/sub/y.txt"
                                  << "sub/y.txt";
    }
    void whereNamesAreLookedFor()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // Both files exist in every row, so each row checks that the right file is chosen, not
        // merely that some file exists.
        QVERIFY(QDir(m_home->path()).mkdir("sub"));
        writeFile(m_home->filePath("x.txt"), "x");
        writeFile(m_home->filePath("sub/y.txt"), "y");
        name.replace("<home>", m_home->path());
        QTextDocument document;
        const OpenResult result = DocumentOpener({m_startDir, false, false, nullptr}).open(name, document);
        QVERIFY(result.opened());
        QCOMPARE(result.path, m_home->filePath(file));
    }

    // A missing file clears the old text, sets status Missing and shows no message; an empty name
    // has a status of its own, NoName.
    void missingFileGivesEmptyDocument()
    {
        Answers answers;
        QTextDocument document;
        document.setPlainText("old");
        const OpenResult result =
            DocumentOpener({m_startDir, false, false, nullptr}).open("none.txt", document);
        QCOMPARE(result.status, OpenResult::Status::Missing);
        QVERIFY(document.isEmpty());
        QVERIFY(answers.messages().isEmpty());
        QCOMPARE(DocumentOpener({m_startDir, false, false, nullptr}).open(QString(), document).status,
                 OpenResult::Status::NoName);
    }

    // The file declares UTF-8 but its bytes are rejected: the status is BadEncoding, the old text
    // stays, and exactly one message names the path in quotes.
    void unknownEncodingLeavesTheDocument()
    {
        Answers answers;
        const QString path = m_home->filePath("bad.xml");
        writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\xD0\x81\xD0\xB6\r\n\xC0\x41");
        QTextDocument document;
        document.setPlainText("kept");
        const OpenResult result = DocumentOpener({m_startDir, false, false, nullptr}).open(path, document);
        QCOMPARE(result.status, OpenResult::Status::BadEncoding);
        QCOMPARE(document.toPlainText(), QStringLiteral("kept"));
        QCOMPARE(answers.messages(),
                 QStringList{u'"' + path + "\"\nНераспознанная кодировка или файл поврежден"});
        // The message is logged with the kind message, not as a question or an error.
        QCOMPARE(answers.interaction->log().first().kind, QStringLiteral("message"));
    }

    // Books and documents that cannot be read whole are refused with the file's name and the reason; the
    // document keeps its text. The bound on an import's text is the caller's (a setting).
    void unreadableDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<QString>("reason");
        // kDefaultMaxImportChars marks the rows whose failure has nothing to do with the bound;
        // the test body uses it to pick the rows that are then opened again with a larger bound.
        const qsizetype noBound = kDefaultMaxImportChars;
        QTest::newRow("damaged EPUB")
            << "e.epub" << QByteArray("PK\x03\x04 broken") << noBound << "файл поврежден";
        ZipWriter docx;
        // 3000 characters of text: a bound of 2000 rejects it, and the 4000 used in the test body
        // lets it in.
        docx.add("word/document.xml", "<w:document><w:body><w:p><w:r><w:t>" + QByteArray(3000, 'x') +
                                          "</w:t></w:r></w:p></w:body></w:document>");
        const QByteArray goodDocx = docx.finish().value_or(QByteArray());
        // Dropping the last 40 bytes cuts off the archive's tail, so the archive cannot be read.
        QTest::newRow("DOCX cut short")
            << "d.docx" << goodDocx.left(goodDocx.size() - 40) << noBound << "файл поврежден";
        QTest::newRow("DOCX with a bad checksum")
            << "d.docx" << tests::withBadChecksum(goodDocx, "word/document.xml") << noBound
            << "файл поврежден (часть word/document.xml)";
        ZipWriter styles;
        styles.add("word/styles.xml", "<w:styles/>");
        // A readable archive that lacks word/document.xml must be refused with the name of the
        // missing part.
        QTest::newRow("DOCX without its text") << "d.docx" << styles.finish().value_or(QByteArray())
                                               << noBound << "в файле нет части word/document.xml";
        QTest::newRow("DOCX longer than the bound") << "d.docx" << goodDocx << qsizetype(2000)
                                                    << "текст длиннее 2000 символов (предел задан ключом "
                                                       "MaxImportChars в разделе [Others] файла $.cfg)";
        // The page has no closing tags; it is refused only because of its length and opens once
        // the bound is raised.
        QTest::newRow("web page longer than the bound") << "w.htm"
                                                        << "<p>" + QByteArray(3000, 'x') << qsizetype(2000)
                                                        << "текст длиннее 2000 символов (предел задан ключом "
                                                           "MaxImportChars в разделе [Others] файла $.cfg)";
        // 300 nested groups go past the 256-level limit given in the reason; the text inside them
        // is never reached.
        QTest::newRow("RTF nested too deep")
            << "r.rtf"
            << "{\\rtf1 " + QByteArray(300, '{') + "lost" + QByteArray(300, '}') + "}" << noBound
            << "группы RTF вложены глубже 256 уровней";
    }
    void unreadableDocuments()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, bound);
        QFETCH(QString, reason);
        Answers answers;
        const QString path = m_home->filePath(name);
        writeFile(path, bytes);
        QTextDocument document;
        document.setPlainText("kept");
        // The options are built once and changed in place, so the second open below differs only
        // in its bound.
        OpenOptions options{m_startDir, false, true, nullptr};
        options.maxImportChars = bound;
        const OpenResult result = DocumentOpener(options).open(path, document);
        QCOMPARE(result.status, OpenResult::Status::Unreadable);
        QCOMPARE(document.toPlainText(), QStringLiteral("kept"));
        QCOMPARE(answers.messages(), QStringList{"Не удалось открыть \"" + path + "\": " + reason});
        // The same file within a bound it fits opens.
        if (bound != kDefaultMaxImportChars) {
            // 4000 is above the 3000 characters of both rows that exceed their bound, so the same
            // file now opens.
            options.maxImportChars = 4000;
            QVERIFY(DocumentOpener(options).open(path, document).opened());
            QVERIFY(document.toPlainText().contains(QString(3000, u'x')));
        }
    }

    // encoding is cast to common::Encoding for the plain text rows only; the rtf and vok rows do
    // not use it. Four rows cover encodings 1 to 4, and a .htm name is saved as plain text.
    void savedFormsReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("rich");
        QTest::newRow("rtf") << "d.rtf" << 1 << true;
        QTest::newRow("vok") << "d.vok" << 1 << true;
        for (int e = 1; e <= 4; ++e)
            QTest::newRow(qPrintable(QString("txt %1").arg(e))) << "d.txt" << e << false;
        QTest::newRow("any other name is plain text") << "d.htm" << 4 << false;
    }
    void savedFormsReadBack()
    {
        QFETCH(QString, name);
        QFETCH(int, encoding);
        QFETCH(bool, rich);
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText("Первая строка\n");
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText("жирно", bold);
        const QString path = m_home->filePath(name);
        QString error;
        // formFor picks the saver from the path alone; each case also checks how the written file
        // begins, RTF with its header and .vok with the zip signature.
        switch (DocumentSaver::formFor(path)) {
        case SaveForm::PlainText:
            QVERIFY(DocumentSaver::savePlainText(document, path, common::Encoding(encoding), &error));
            break;
        case SaveForm::Rtf:
            QVERIFY(DocumentSaver::saveRtf(document, path, &error));
            QVERIFY(readFile(path).startsWith("{\\rtf"));
            break;
        case SaveForm::Vok:
            QVERIFY(DocumentSaver::saveVok(document, path, QString(), {}, &error));
            QVERIFY(readFile(path).startsWith("PK"));
            break;
        }
        // The heuristic is off: files in encodings 2 to 4 are recognised by their mark.
        QTextDocument read;
        // The open sets no encoding, so it has to find the saved file's form and encoding by
        // itself.
        const OpenResult result = DocumentOpener({m_startDir, false, false, nullptr}).open(path, read);
        QVERIFY(result.opened());
        QCOMPARE(result.rich, rich);
        QCOMPARE(read.toPlainText(), QStringLiteral("Первая строка\nжирно"));
        QTextCursor boldWord(&read);
        // Position 16 lies in the bold word: the first line has 13 characters, the paragraph break
        // is at 13, and the bold word starts at 14. Only the rich forms keep it bold.
        boldWord.setPosition(16);
        QCOMPARE(boldWord.charFormat().fontWeight() == QFont::Bold, rich);
    }

    // A save that cannot be completed leaves whatever was there before.
    void failedSaveKeepsTheOldFile_data()
    {
        // Each of the three forms fails three ways: a size limit below the output with an old file
        // in place, a folder where the file should go, and a parent folder that does not exist
        // (empty how).
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("how");
        for (const char* name : {"t.txt", "t.rtf", "t.vok"}) {
            QTest::newRow(qPrintable(QString("%1: disk full").arg(name))) << name << "full";
            QTest::newRow(qPrintable(QString("%1: target is a folder").arg(name))) << name << "folder";
            QTest::newRow(qPrintable(QString("%1: folder missing").arg(name)))
                << QString("missing/") + name << "";
        }
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, how);
        const QString path = m_home->filePath(target);
        if (how == "folder") {
            // The folder gets a file inside it, so the check can show that the folder was left as
            // it was.
            QVERIFY(QDir(m_home->path()).mkdir(target));
            writeFile(path + "/inside", "inside");
        } else if (how == "full") {
            writeFile(path, "old");
        }
        QTextDocument document;
        // Text that does not compress into the limit.
        QRandomGenerator random(42);
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QChar(0x0430 + random.bounded(32));
        document.setPlainText(text);
        QString error;
        bool saved = true;
        {
            // The limit lives only inside this block, so it is lifted before the checks read files
            // and list the folder.
            std::optional<FileSizeLimit> limit;
            // 1000 bytes leaves room for nothing beyond a small file; the three-byte old file was
            // written before the limit took effect.
            if (how == "full") limit.emplace(1000);
            switch (DocumentSaver::formFor(path)) {
            case SaveForm::PlainText:
                saved = DocumentSaver::savePlainText(document, path, common::Encoding::Utf8, &error);
                break;
            case SaveForm::Rtf:
                saved = DocumentSaver::saveRtf(document, path, &error);
                break;
            case SaveForm::Vok:
                saved = DocumentSaver::saveVok(document, path, QString(), {}, &error);
                break;
            }
        }
        // Every row must fail and report why through error.
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        if (how == "folder")
            QCOMPARE(readFile(path + "/inside"), QByteArray("inside"));
        else if (how == "full")
            QCOMPARE(readFile(path), QByteArray("old"));
        else
            QVERIFY(!QFileInfo::exists(path));
        // No half-written temporary file is left behind.
        QStringList left = QDir(m_home->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Only the target name may remain, either the untouched folder or the old file; when the
        // parent folder is missing the home folder must be empty.
        QCOMPARE(left, how.isEmpty() ? QStringList() : QStringList{target});
    }

private:
    // Replaced in init before each test function, which deletes the previous temporary folder.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_startDir;
};

QTEST_MAIN(TestYOpen)
#include "tst_yopen.moc"
