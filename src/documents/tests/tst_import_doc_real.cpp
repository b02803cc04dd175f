// Real Word 97-2003 documents read through each converter the importer knows: LibreOffice's web page (text
// and pictures), antiword and catdoc. pandoc writes a small book as .docx and LibreOffice saves it as .doc,
// once per run; the documents carry names a shell would take apart. pandoc, LibreOffice, antiword and
// catdoc are checkers this test requires: a missing one fails it.

#include "PandocFixture.h"
#include "documents/formats/doc/DocToText.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vocitor::documents;
using namespace Qt::Literals::StringLiterals;
using vocitor::testing::writeFile;

namespace {

// A name with blanks, quotes, a command substitution, a percent sign and Cyrillic letters.
const QString kBookName = u"Книга \"1\" $(id) 'a' 100%.doc"_s;
const QString kShortName = u"Записка 2.doc"_s;

const QString kBook = uR"(# Глава первая

Первый абзац главы написан кириллицей и достаточно длинен, чтобы конвертер разбил его на несколько строк: ёжик, щука и съешь же ещё этих мягких французских булок.

Второй абзац с примечанием.[^1]

![Рисунок](picture.png)

Третий абзац: «кавычки» — тире и буква Ё.

Четвёртый абзац, чтобы в документе было достаточно текста для всех конвертеров.

## Подглава

Последний абзац после подзаголовка.

[^1]: Текст примечания.
)"_s;

// A document too short for antiword, which refuses it.
const QString kShort = u"Короткая записка.\n"_s;

QImage picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, qRgb(200, 0, 0));
    return image;
}

// The editor position of a line's column: a paragraph break counts as one character.
qsizetype editorPosition(const QStringList& lines, qsizetype line, qsizetype column)
{
    qsizetype position = column;
    for (qsizetype i = 0; i < line; ++i)
        position += lines[i].size() + 1;
    return position;
}

QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u"\r\n"_s))
        if (!line.trimmed().isEmpty()) lines << line;
    return lines;
}

// Running processes whose command line mentions `text`.
int processesMentioning(const QString& text)
{
    int found = 0;
    const QByteArray needle = QFile::encodeName(text);
    for (const QString& pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile cmdline(u"/proc/"_s + pid + u"/cmdline"_s);
        if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            ++found;
    }
    return found;
}

// Raises a stop flag after a while, from another thread, as the window's stop command does.
class DelayedStop
{
public:
    DelayedStop(std::atomic_bool& flag, int milliseconds)
        : m_thread([&flag, milliseconds] {
              std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
              flag = true;
          })
    {
    }
    ~DelayedStop() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

class TestImportDocReal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void office_data();
    void office();
    void textConverters_data();
    void textConverters();
    void officeStopped();

private:
    // A PATH holding only `programs`, so that the importer can use no other converter.
    QByteArray pathWithOnly(const QStringList& programs);

    QTemporaryDir m_dir;
    QByteArray m_path;
    QString m_temp; ///< the TMPDIR of this test: what the converters leave behind shows up here
    QString m_book;
    QString m_short;
};

void TestImportDocReal::initTestCase()
{
    m_path = qgetenv("PATH");
    for (const char* program : {"pandoc", "soffice", "antiword", "catdoc"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(),
                 qPrintable(u"%1 is not installed"_s.arg(QString::fromLatin1(program))));
    QVERIFY(m_dir.isValid());
    m_temp = m_dir.filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(m_temp));
    qputenv("TMPDIR", QFile::encodeName(m_temp));
    const QString work = m_dir.filePath(u"work"_s);
    QVERIFY(QDir().mkpath(work));
    QVERIFY(picture().save(QDir(work).filePath(u"picture.png"_s), "PNG"));

    QString failure;
    for (const auto& [markdown, name] : {std::pair{kBook, u"novel"_s}, std::pair{kShort, u"note"_s}}) {
        const QByteArray docx = vocitor::documents::tests::pandoc(markdown, u"docx"_s, &failure, {}, work);
        QVERIFY2(!docx.isEmpty(), qPrintable(failure));
        writeFile(QDir(work).filePath(name + u".docx"_s), docx);
    }

    // Both documents in one run of the office, with a profile of its own.
    QTemporaryDir profile;
    QProcess office;
    office.setWorkingDirectory(work);
    office.setStandardInputFile(QProcess::nullDevice());
    office.start(u"soffice"_s, {u"--headless"_s, u"--norestore"_s,
                                u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(),
                                u"--convert-to"_s, u"doc"_s, u"--outdir"_s, m_dir.path(),
                                QDir(work).filePath(u"novel.docx"_s), QDir(work).filePath(u"note.docx"_s)});
    QElapsedTimer clock;
    clock.start();
    QVERIFY(office.waitForFinished(120000));
    QVERIFY2(office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0,
             office.readAllStandardError().constData());
    qInfo("LibreOffice wrote two .doc files in %lld ms", clock.elapsed());

    m_book = m_dir.filePath(kBookName);
    m_short = m_dir.filePath(kShortName);
    QVERIFY(QFile::rename(m_dir.filePath(u"novel.doc"_s), m_book));
    QVERIFY(QFile::rename(m_dir.filePath(u"note.doc"_s), m_short));
    for (const QString& doc : {m_book, m_short}) {
        QFile file(doc);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")); // Word 97-2003, not RTF
    }
}

void TestImportDocReal::cleanup()
{
    qputenv("PATH", m_path);
    // No converter leaves anything: neither in the temporary folder nor beside the documents.
    QCOMPARE(QDir(m_temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QStringList documents{kBookName, kShortName};
    documents.sort();
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), documents);
}

QByteArray TestImportDocReal::pathWithOnly(const QStringList& programs)
{
    const QString bin = m_dir.filePath(u"only-"_s + programs.join(u'-'));
    if (!QFileInfo::exists(bin)) {
        QDir().mkpath(bin);
        for (const QString& program : programs) {
            const QString real =
                QStandardPaths::findExecutable(program, QString::fromLocal8Bit(m_path).split(u':'));
            if (!QFile::link(real, QDir(bin).filePath(program))) return {};
        }
    }
    return QFile::encodeName(bin);
}

void TestImportDocReal::office_data()
{
    QTest::addColumn<bool>("importPictures");
    QTest::newRow("with pictures") << true;
    QTest::newRow("without pictures") << false;
}

// LibreOffice is on the PATH, so the importer reads its web page.
void TestImportDocReal::office()
{
    QFETCH(bool, importPictures);
    QElapsedTimer clock;
    clock.start();
    const ImportResult r = DocToText::convert(m_book, importPictures);
    qInfo("LibreOffice path: %lld ms", clock.elapsed());
    QCOMPARE(int(r.error), int(ImportError::None));
    // The long paragraph stays whole, with the spaces where the office broke its lines; the style sheet,
    // the tags and the note's link are gone; the picture leaves a space of its own.
    const QStringList lines = r.text.split(u"\r\n"_s);
    const QStringList expected{
        u"    Глава первая"_s,
        u"    Первый абзац главы написан кириллицей и достаточно длинен, чтобы конвертер разбил его на "
        "несколько строк: ёжик, щука и съешь же ещё этих мягких французских булок."_s,
        u"    Второй абзац с примечанием. 1"_s,
        u"     "_s,
        u"    Рисунок"_s,
        u"    Третий абзац: «кавычки» — тире и буква Ё."_s,
        u"    Четвёртый абзац, чтобы в документе было достаточно текста для всех конвертеров."_s,
        u"    Подглава"_s,
        u"    Последний абзац после подзаголовка."_s,
        QString(),
        u"    1  Текст примечания."_s,
    };
    QCOMPARE(lines, expected);

    if (!importPictures) {
        QVERIFY(r.pictures.isEmpty());
        return;
    }
    QCOMPARE(r.pictures.size(), 1);
    const ImportedPicture& p = r.pictures[0];
    QCOMPARE(p.position, editorPosition(lines, 3, 4));
    QVERIFY2(QRegularExpression(u"^document_html_[0-9a-f]+\\.png$"_s).match(p.name).hasMatch(),
             qPrintable(p.name));
    const QImage image = QImage::fromData(p.bytes);
    QCOMPARE(image.size(), QSize(40, 30));
    QCOMPARE(image.pixel(5, 5), qRgb(0, 128, 0));
    QCOMPARE(image.pixel(35, 25), qRgb(200, 0, 0));
}

void TestImportDocReal::textConverters_data()
{
    QTest::addColumn<QStringList>("programs"); // all the PATH holds
    QTest::addColumn<bool>("shortDocument");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("lines"); // the lines that are not blank

    // The converters' own lines; no picture is delivered although pictures were asked for.
    QTest::newRow("antiword")
        << QStringList{u"antiword"_s} << false << int(ImportError::None)
        << QStringList{
               u"Глава первая"_s,
               u"Первый абзац главы написан кириллицей и достаточно длинен, чтобы "
               "конвертер разбил его на несколько строк: ёжик, щука и съешь же ещё этих "
               "мягких французских булок."_s,
               u"Второй абзац с примечанием.[1]"_s,
               u"[pic]"_s,
               u"Рисунок"_s,
               u"Третий абзац: «кавычки» — тире и буква Ё."_s,
               u"Четвёртый абзац, чтобы в документе было достаточно текста для всех "
               "конвертеров."_s,
               u"Подглава"_s,
               u"Последний абзац после подзаголовка."_s,
               u"-----------------------"_s,
               u"[1] Текст примечания."_s,
           };
    QTest::newRow("catdoc")
        << QStringList{u"catdoc"_s} << false << int(ImportError::None)
        << QStringList{
               u"Глава первая"_s,
               u"Первый абзац главы написан кириллицей и достаточно длинен, чтобы конвертер "
               "разбил его на несколько строк: ёжик, щука и съешь же ещё этих мягких "
               "французских булок."_s,
               u"Второй абзац с примечанием."_s,
               u"Рисунок"_s,
               u"Третий абзац: «кавычки» — тире и буква Ё."_s,
               u"Четвёртый абзац, чтобы в документе было достаточно текста для всех "
               "конвертеров."_s,
               u"Подглава"_s,
               u"Последний абзац после подзаголовка."_s,
               u" Текст примечания."_s,
           };
    // antiword refuses a document with this little text; catdoc, tried next, reads it.
    QTest::newRow("antiword refuses a short document")
        << QStringList{u"antiword"_s} << true << int(ImportError::ConverterFailed) << QStringList{};
    QTest::newRow("catdoc after antiword") << QStringList{u"antiword"_s, u"catdoc"_s} << true
                                           << int(ImportError::None) << QStringList{u"Короткая записка."_s};
}

void TestImportDocReal::textConverters()
{
    QFETCH(QStringList, programs);
    QFETCH(bool, shortDocument);
    QFETCH(int, error);
    QFETCH(QStringList, lines);
    const QByteArray path = pathWithOnly(programs);
    QVERIFY(!path.isEmpty());
    qputenv("PATH", path);
    const ImportResult r = DocToText::convert(shortDocument ? m_short : m_book, true);
    QCOMPARE(int(r.error), error);
    QCOMPARE(nonEmptyLines(r.text), lines);
    // Lines end in CR LF, and the converter's last line ends are dropped.
    QCOMPARE(r.text.count(u'\n'), r.text.count(u"\r\n"_s));
    QCOMPARE(r.text.count(u'\r'), r.text.count(u"\r\n"_s));
    QVERIFY(!r.text.endsWith(u'\n'));
    QVERIFY(r.pictures.isEmpty());
}

// The stop flag ends a running office at once, with every process it started and the files it was
// writing; no other converter is tried.
void TestImportDocReal::officeStopped()
{
    std::atomic_bool stop = false;
    QElapsedTimer clock;
    clock.start();
    ImportResult r;
    {
        DelayedStop raise(stop, 700);
        r = DocToText::convert(m_book, true, &stop);
    }
    const qint64 elapsed = clock.elapsed();
    qInfo("stopped after %lld ms", elapsed);
    QCOMPARE(int(r.error), int(ImportError::Cancelled));
    QVERIFY(r.text.isEmpty());
    QVERIFY2(elapsed < 1500, qPrintable(QString::number(elapsed))); // a whole conversion takes longer
    QTRY_COMPARE(processesMentioning(m_temp), 0);
}

QTEST_GUILESS_MAIN(TestImportDocReal)
#include "tst_import_doc_real.moc"
