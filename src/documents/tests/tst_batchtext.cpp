// Many documents to text at once: the names of the outputs, the merge's suggestion and answer, and the loop
// over real files (what a stop, an unreadable document, a document in the target folder and an unwritable
// folder do).

#include "documents/BatchText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vocitor::documents;

namespace {

// The filter's patterns give the extensions counted as opened. The rows below rely on "*.*" not
// making every extension count, since "notes.md" keeps ".md".
const QStringList kOpened = BatchText::openedExtensions(
    QStringLiteral("Все файлы|*.*|Все поддерживаемые форматы|*.txt;*.fb2;*.epub;*.HTML|Документы|*.vok"));

// A QVERIFY or QCOMPARE failure here returns from this helper only; QTest records the failure and
// the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "<missing>" matches no content the tests write, so an output file that should not exist shows up
// as this text in a QCOMPARE.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// Reads UTF-8 files ("unreadable" in a name makes one unreadable), writes UTF-8, and stops before the
/// document at `stopAt`.
struct Run
{
    // With -1 no index ever matches, so the run is never stopped.
    int stopAt = -1;
    // One entry per call of next, which shows how far a run got even when it stopped or failed.
    QStringList progress;

    BatchText::Steps steps()
    {
        BatchText::Steps s;
        // next gets the zero-based index before each document and goes on only while it returns
        // true. With stopAt 1 and three documents, "1/3" and "2/3" are recorded and only the first
        // document is converted.
        s.next = [this](int index, int count, const QString& file) {
            progress << QStringLiteral("%1/%2 %3").arg(index + 1).arg(count).arg(QFileInfo(file).fileName());
            return index != stopAt;
        };
        // Any path containing "unreadable" fails even though the file exists, so tests can make a
        // document unreadable just by its name.
        s.read = [](const QString& file) -> std::optional<QString> {
            QFile f(file);
            if (file.contains(QLatin1String("unreadable")) || !f.open(QIODevice::ReadOnly))
                return std::nullopt;
            return QString::fromUtf8(f.readAll());
        };
        // The error text is filled when the file cannot be opened, as happens when the target
        // folder is really a file.
        s.write = [](const QString& path, const QString& text, QString* error) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) {
                *error = f.errorString();
                return false;
            }
            return f.write(text.toUtf8()) >= 0;
        };
        return s;
    }
};

} // namespace

class BatchTextTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a document path with the expected output name, without the folder. Only an
    // extension found in kOpened is replaced by ".txt"; any other suffix, such as "md" or " 2", is
    // kept.
    void textNames_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a format it opens") << "/in/book.fb2"
                                           << "book.txt";
        QTest::newRow("any letter case") << "/in/Book.EPUB"
                                         << "Book.txt";
        QTest::newRow("text stays text") << "/in/notes.txt"
                                         << "notes.txt";
        QTest::newRow("a dot that is no extension") << "/in/Vol. 2"
                                                    << "Vol. 2.txt";
        QTest::newRow("an unknown extension is kept") << "/in/notes.md"
                                                      << "notes.md.txt";
        QTest::newRow("only the last extension") << "/in/a.b.html"
                                                 << "a.b.txt";
    }
    // The folder is given once without and once with a trailing slash, and both must give a single
    // separator.
    void textNames()
    {
        QFETCH(QString, document);
        QFETCH(QString, expected);
        QCOMPARE(BatchText::textName(QStringLiteral("/out"), document, kOpened),
                 QStringLiteral("/out/") + expected);
        // The folder as a chooser gives it, with or without the separator.
        QCOMPARE(BatchText::textName(QStringLiteral("/out/"), document, kOpened),
                 QStringLiteral("/out/") + expected);
    }

    // The answer typed for a merged file: forbidden file name characters are removed, the rest is
    // trimmed, and an opened extension becomes ".txt". An answer left empty gives an empty name.
    void mergeNames_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forbidden characters dropped") << "ab*cd"
                                                      << "abcd.txt";
        QTest::newRow("all of them") << "a\"*/:<>?\\|b"
                                     << "ab.txt";
        QTest::newRow("trimmed") << "  book  "
                                 << "book.txt";
        QTest::newRow("a format it opens") << "book.fb2"
                                           << "book.txt";
        QTest::newRow("a dot that is no extension") << "Vol. 2"
                                                    << "Vol. 2.txt";
        QTest::newRow("already text") << "all.txt"
                                      << "all.txt";
        QTest::newRow("nothing left") << " ** "
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void mergeNames()
    {
        QFETCH(QString, answer);
        QTEST(BatchText::mergeName(answer, kOpened), "expected");
    }

    // The next free number follows those already taken: with United1.txt and United2.txt present
    // the suggestion is United3.txt.
    void unitedSuggestion()
    {
        QTemporaryDir dir;
        QCOMPARE(BatchText::unitedSuggestion(dir.path()), QStringLiteral("United1.txt"));
        writeFile(dir.filePath("United1.txt"), "1");
        writeFile(dir.filePath("United2.txt"), "2");
        QCOMPARE(BatchText::unitedSuggestion(dir.path()), QStringLiteral("United3.txt"));
    }

    void convertEach()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("d1");
        QDir(dir.path()).mkpath("d2");
        QDir(dir.path()).mkpath("out");
        writeFile(dir.filePath("d1/a.fb2"), "from fb2");
        writeFile(dir.filePath("d2/a.epub"), "from epub");
        writeFile(dir.filePath("d1/unreadable.txt"), "never read");
        // A document that already sits in the target folder under its output name.
        writeFile(dir.filePath("out/b.txt"), "the source in the target folder");
        const QStringList documents = {dir.filePath("d1/a.fb2"), dir.filePath("d1/unreadable.txt"),
                                       dir.filePath("d2/a.epub"), dir.filePath("out/b.txt")};
        Run run;
        const BatchText::Outcome outcome =
            BatchText::convertEach(documents, dir.filePath("out"), kOpened, run.steps());
        QCOMPARE(run.progress, (QStringList{"1/4 a.fb2", "2/4 unreadable.txt", "3/4 a.epub", "4/4 b.txt"}));
        // Two documents of one name: the later one's text; nothing for the one that could not be read; the
        // document in the target folder is left alone and its text goes beside it.
        QCOMPARE(outcome.written, 3);
        QCOMPARE(outcome.unread, QStringList{dir.filePath("d1/unreadable.txt")});
        QVERIFY(!outcome.stopped);
        QCOMPARE(readFile(dir.filePath("out/a.txt")), QByteArray("from epub"));
        QCOMPARE(readFile(dir.filePath("out/b.txt")), QByteArray("the source in the target folder"));
        QCOMPARE(readFile(dir.filePath("out/b (2).txt")), QByteArray("the source in the target folder"));
        QVERIFY(!QFile::exists(dir.filePath("out/unreadable.txt")));
        QCOMPARE(outcome.outputs.last(), dir.filePath("out/b (2).txt"));
    }

    // The output name out/book.txt already exists as a link to the source, so writing there would
    // overwrite the source. The output must take the " (2)" name and leave src/book.txt intact.
    void sourceReachedThroughALink()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("src");
        QDir(dir.path()).mkpath("out");
        writeFile(dir.filePath("src/book.txt"), "source");
        // The output's name in the target folder is a link to the chosen document.
        QVERIFY(QFile::link(dir.filePath("src/book.txt"), dir.filePath("out/book.txt")));
        Run run;
        const BatchText::Outcome outcome =
            BatchText::convertEach({dir.filePath("src/book.txt")}, dir.filePath("out"), kOpened, run.steps());
        QCOMPARE(outcome.outputs, QStringList{dir.filePath("out/book (2).txt")});
        QCOMPARE(readFile(dir.filePath("src/book.txt")), QByteArray("source"));
        QCOMPARE(readFile(dir.filePath("out/book (2).txt")), QByteArray("source"));
    }

    // next returns false at index 1, so only 1.txt reaches the output folder and outcome.stopped
    // is set.
    void stopBeforeTheSecond()
    {
        QTemporaryDir dir;
        QStringList documents;
        for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
            writeFile(dir.filePath(name), name);
            documents << dir.filePath(name);
        }
        QDir(dir.path()).mkpath("out");
        Run run;
        run.stopAt = 1;
        const BatchText::Outcome outcome =
            BatchText::convertEach(documents, dir.filePath("out"), kOpened, run.steps());
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.written, 1);
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList{"1.txt"});
    }

    // The target is a plain file, so the first write fails. failedPath names the output that could
    // not be written, and the run ends at that failure.
    void unwritableFolderEndsTheRun()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.txt"), "a");
        writeFile(dir.filePath("b.txt"), "b");
        // A "folder" no one can write into: it is a file.
        writeFile(dir.filePath("plain"), "not a folder");
        Run run;
        const BatchText::Outcome outcome = BatchText::convertEach(
            {dir.filePath("a.txt"), dir.filePath("b.txt")}, dir.filePath("plain"), kOpened, run.steps());
        QCOMPARE(outcome.written, 0);
        QCOMPARE(outcome.failedPath, dir.filePath("plain/a.txt"));
        QVERIFY(!outcome.failure.isEmpty());
        QCOMPARE(run.progress.size(), 1); // one failure ends the run, not one per document
    }

    // Between two texts go three CR LF pairs, that is two empty lines. An unreadable document adds
    // no gap. A stop keeps what was read before it, and a stop before the first document writes no
    // file, so readFile gives "<missing>".
    void merge_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("one document as it is") << QStringList{"Hello"} << -1 << QByteArray("Hello");
        QTest::newRow("two: two empty lines between")
            << QStringList{"A", "B"} << -1 << QByteArray("A\r\n\r\n\r\nB");
        QTest::newRow("an unreadable one adds no gap")
            << QStringList{"A", "unreadable", "B"} << -1 << QByteArray("A\r\n\r\n\r\nB");
        QTest::newRow("stopped: what was read")
            << QStringList{"A", "B", "C"} << 2 << QByteArray("A\r\n\r\n\r\nB");
        QTest::newRow("stopped at once: nothing written") << QStringList{"A"} << 0 << QByteArray("<missing>");
    }
    void merge()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, stopAt);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        QStringList documents;
        for (int i = 0; i < texts.size(); ++i) {
            // Readable files are named by their index. "unreadable" is used as the file name so
            // that Run's read rejects it.
            const QString name = texts[i] == u"unreadable" ? QStringLiteral("unreadable.txt")
                                                           : QStringLiteral("%1.txt").arg(i);
            writeFile(dir.filePath(name), texts[i].toUtf8());
            documents << dir.filePath(name);
        }
        Run run;
        run.stopAt = stopAt;
        BatchText::merge(documents, dir.filePath("United1.txt"), run.steps());
        QCOMPARE(readFile(dir.filePath("United1.txt")), expected);
    }

    // The merge target is one of the sources, so it goes to "a (2).txt" and a.txt keeps its text.
    // written counts the merged documents, 2, not the files written.
    void mergeNamedAfterADocument()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.txt"), "A");
        writeFile(dir.filePath("b.txt"), "B");
        Run run;
        const BatchText::Outcome outcome = BatchText::merge({dir.filePath("a.txt"), dir.filePath("b.txt")},
                                                            dir.filePath("a.txt"), run.steps());
        QCOMPARE(readFile(dir.filePath("a.txt")), QByteArray("A"));
        QCOMPARE(outcome.outputs, QStringList{dir.filePath("a (2).txt")});
        QCOMPARE(readFile(dir.filePath("a (2).txt")), QByteArray("A\r\n\r\n\r\nB"));
        QCOMPARE(outcome.written, 2);
    }
};

// A core application is enough, since these tests lay out no text.
QTEST_GUILESS_MAIN(BatchTextTest)
#include "tst_batchtext.moc"
