// "Пакетный конвертер  ->  TXT" and "Объединить тексты..." in the window, on real e-books and web pages:
// every output is the text the document gives when it is opened in a tab and saved as text; the merge joins
// those texts; what a document that cannot be read, a cancelled dialog and a vanished remembered folder do.

#include "app/TForm1.h"
#include "common/Prefs.h"
#include "documents/ui/BatchCommands.h"
#include "documents/ui/DocumentCommands.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vocitor;
using namespace vocitor::app;

using testing::readFile;
using testing::writeFile;
using Answers = testing::ScopedAnswers;

namespace {

// Documents of the live-manual package; the conversion test skips when any is missing.
const QString kManual = QStringLiteral("/usr/share/doc/live-manual/");

// One EPUB and three HTML pages, so a batch of all four must report four files.
QStringList manualDocuments()
{
    return {kManual + "epub/live-manual.en.epub", kManual + "html/live-manual/about-manual.en.html",
            kManual + "html/live-manual/about-project.en.html",
            kManual + "html/live-manual/the-basics.en.html"};
}

} // namespace

class TestBatchCommands : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets a fresh temporary home, fresh settings and a form; the commands are built on
    // this form and these settings.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        // The settings member lives across tests, so it is reset here rather than by construction.
        m_prefs = common::Prefs();
        m_prefs.DefaultEncodingNumber = 4;
        m_form.reset(new TForm1(m_home->path() + u'/'));
        // NTS is set before SetNumberOfTabs so all sixteen tabs are in use.
        m_form->workspace().NTS = 16;
        m_form->SetNumberOfTabs();
        m_documents = new documents::DocumentCommands(*m_form, m_prefs);
        new documents::BatchCommands(*m_form, m_prefs, *m_documents);
        // The folder answers point here, so it must exist before any action runs.
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("out")));
    }
    void cleanup() { m_form.reset(); }

    void convertsAsOpeningAndSavingWould()
    {
        for (const QString& document : manualDocuments())
            if (!QFile::exists(document)) QSKIP("the live-manual packages are not installed");
        const QString out = m_home->filePath(QStringLiteral("out"));
        {
            // The scripted answers give the file dialog the names joined by "|" and the folder
            // dialog the output folder.
            Answers answers("open = " + manualDocuments().join(u'|') + "\nfolder = " + out);
            m_form->action("ABatchTxt")->trigger();
            QCOMPARE(answers.texts("message"), QStringList{"Выполнено. Файлов: 4 --> " + out});
        }
        QCOMPARE(m_prefs.InitDirForBatchConverter, out);
        // entryList sorts by name; each output is completeBaseName plus ".txt", so
        // "live-manual.en.epub" gives "live-manual.en.txt".
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"about-manual.en.txt", "about-project.en.txt",
                                                                "live-manual.en.txt", "the-basics.en.txt"}));
        // Each as the document opened in a tab and saved as text gives it.
        for (const QString& document : manualDocuments()) {
            const QString name = QFileInfo(document).completeBaseName() + QStringLiteral(".txt");
            const QString reference = m_home->filePath(QStringLiteral("reference-") + name);
            // The reference is saved in the home folder, not in "out", so it cannot be mistaken
            // for a batch output.
            Answers answers("open = " + document + "\nsave = " + reference);
            m_form->action("AOpen")->trigger();
            m_form->action("ASaveAs")->trigger();
            const QByteArray expected = readFile(reference);
            // Guards against two empty texts comparing equal.
            QVERIFY(expected.size() > 1000);
            QVERIFY2(readFile(QDir(out).filePath(name)) == expected, qPrintable(name));
        }

        // The merge joins the same texts, two empty lines between them, into the name asked for.
        const QStringList pages = manualDocuments().mid(1, 2);
        {
            // The answer "both*pages" leads to "bothpages.txt": the expected name shows the "*"
            // dropped and ".txt" added.
            Answers answers("open = " + pages.join(u'|') + "\nfolder = " + out +
                            "\nMsg_MergedText = both*pages");
            m_form->action("AMergeTxt")->trigger();
            const QString merged = QDir(out).filePath(QStringLiteral("bothpages.txt"));
            QCOMPARE(answers.texts("message"), QStringList{"Выполнено. Файлов: 2 --> " + merged});
            // Each output starts with these three bytes; the merge keeps one set, and mid(3)
            // strips them from each part.
            const QByteArray mark("\xEF\xBB\xBF");
            QByteArray expected = mark;
            for (const QString& page : pages)
                expected += readFile(QDir(out).filePath(QFileInfo(page).completeBaseName() + ".txt")).mid(3) +
                            "\r\n\r\n\r\n";
            // Removes the six bytes of the separator after the last part, so two parts give mark,
            // first, separator, second.
            expected.chop(6);
            QCOMPARE(readFile(merged), expected);
        }
        // The merge remembers its folder apart from the batch converter's.
        QCOMPARE(m_prefs.InitDirForMergeTexts, out);
    }

    void mergeSuggestsTheNextFreeName()
    {
        const QString out = m_home->filePath(QStringLiteral("out"));
        writeFile(QDir(out).filePath("United1.txt"), "1");
        writeFile(m_home->filePath("a.txt"), "A");
        Answers answers("open = " + m_home->filePath("a.txt") + "\nfolder = " + out);
        m_form->action("AMergeTxt")->trigger();
        // Unanswered, the name question is cancelled: nothing is written.
        const auto& log = answers.interaction().log();
        const auto input =
            std::find_if(log.begin(), log.end(), [](const auto& e) { return e.kind == u"input"; });
        QVERIFY(input != log.end());
        QCOMPARE(input->key, QStringLiteral("Msg_MergedText"));
        // United1.txt already exists, so the next free name is United2.txt.
        QVERIFY2(input->text.contains(QStringLiteral("United2.txt")), qPrintable(input->text));
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"United1.txt"});
    }

    void unreadableDocumentKeepsNoStaleText()
    {
        const QString out = m_home->filePath(QStringLiteral("out"));
        writeFile(m_home->filePath("good.txt"), "Хороший текст");
        writeFile(m_home->filePath("bad.docx"), "this is not a zip archive at all");
        Answers answers("open = " + m_home->filePath("good.txt") + "|" + m_home->filePath("bad.docx") +
                        "\nfolder = " + out);
        m_form->action("ABatchTxt")->trigger();
        // The good document is written with the output mark in front of its text.
        QCOMPARE(readFile(QDir(out).filePath("good.txt")), QByteArray("\xEF\xBB\xBFХороший текст"));
        // The opening reports the damaged file; the box counts the one written and names the other.
        const QString bad = m_home->filePath("bad.docx");
        // Two messages in order: the open failure, then the summary counting one file and naming
        // the unreadable one.
        QCOMPARE(answers.texts("message"),
                 (QStringList{"Не удалось открыть \"" + bad + "\": файл поврежден",
                              "Выполнено. Файлов: 1 --> " + out + "\nНе удалось прочитать:\n" + bad}));
        // No output is written for the bad document, not even the text of the good one before it.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"good.txt"});
    }

    void encodingOfTheOutputs_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("expected");
        // The length is given because the bytes contain zeros, which would end a C string early.
        QTest::newRow("Unicode") << 2 << QByteArray("\xFF\xFE\x42\x04\x35\x04\x3A\x04\x41\x04\x42\x04", 12);
        QTest::newRow("UTF-8") << 4 << QByteArray("\xEF\xBB\xBFтекст");
    }
    // The same one-word input must come out as each row's bytes for its DefaultEncodingNumber, set
    // after the commands were built.
    void encodingOfTheOutputs()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, expected);
        m_prefs.DefaultEncodingNumber = encoding;
        const QString out = m_home->filePath(QStringLiteral("out"));
        writeFile(m_home->filePath("in.fb2"), "текст");
        Answers answers("open = " + m_home->filePath("in.fb2") + "\nfolder = " + out);
        m_form->action("ABatchTxt")->trigger();
        QCOMPARE(readFile(QDir(out).filePath("in.txt")), expected);
    }

    void vanishedFolderIsForgotten()
    {
        // The remembered folder does not exist, and the folder dialog is then cancelled.
        m_prefs.InitDirForBatchConverter = m_home->filePath(QStringLiteral("gone"));
        writeFile(m_home->filePath("a.txt"), "A");
        Answers answers("open = " + m_home->filePath("a.txt") + "\nfolder = cancel");
        m_form->action("ABatchTxt")->trigger();
        const auto& log = answers.interaction().log();
        const auto folder =
            std::find_if(log.begin(), log.end(), [](const auto& e) { return e.kind == u"folder"; });
        QVERIFY(folder != log.end());
        // The title ends with a newline.
        QCOMPARE(folder->title, QStringLiteral("Выберите, куда поместить результат:\n"));
        // The missing folder is forgotten even though nothing was converted.
        QCOMPARE(m_prefs.InitDirForBatchConverter, QString());
        QVERIFY(answers.texts("message").isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    // The commands built in init read and write this object, so tests can change settings after
    // construction and check the folders remembered.
    common::Prefs m_prefs;
    std::unique_ptr<TForm1> m_form;
    documents::DocumentCommands* m_documents = nullptr;
};

QTEST_MAIN(TestBatchCommands)
#include "tst_batchcommands.moc"
