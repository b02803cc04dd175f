// Word 97-2003 documents through external converters: the order in which they are tried, the arguments they
// get, what comes back when none is installed or none succeeds, and the stop flag ending a converter that
// hangs. The converters are stand-in scripts on a private PATH that log how they were called.

#include "documents/DocumentOpener.h"
#include "documents/formats/doc/DocToHtml.h"
#include "documents/formats/doc/DocToText.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vocitor::documents;
using namespace Qt::Literals::StringLiterals;
using vocitor::testing::readFile;

namespace {

// How a stand-in behaves: "ok:<text>" prints the text and succeeds, "fail" exits 1 having printed nothing,
// "empty" succeeds with no output, "hang" waits half a minute; an absent entry means the program is not
// installed. The office stand-in fails when STUB_OFFICE is "fail" and hangs when it is "hang".
using Behaviour = QMap<QString, QString>;

const char* kOfficeScript = R"(#!/bin/sh
printf '%s\n' soffice "$@" >> "$STUB_LOG"
[ "$STUB_OFFICE" = fail ] && exit 1
[ "$STUB_OFFICE" = hang ] && /bin/sleep 30
prev=""; for a in "$@"; do [ "$prev" = "--outdir" ] && out="$a"; prev="$a"; doc="$a"; done
cp "$doc" "$STUB_LOG.doc"
[ -d "$TMPDIR" ] && printf '%s' "$TMPDIR" > "$STUB_LOG.tmpdir"
base=$(basename "$doc"); base="${base%.*}"
printf '<html><head><style>p { margin: 0 }</style></head><body><p>Из офиса<img src="doc_html_1.png"></p></body></html>' > "$out/$base.html"
printf 'PNGDATA' > "$out/doc_html_1.png"
)";

void writeScript(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void installStubs(const QString& bin, const Behaviour& behaviour)
{
    for (auto it = behaviour.cbegin(); it != behaviour.cend(); ++it) {
        if (it.key() == "soffice"_L1) {
            writeScript(bin + u"/soffice"_s, kOfficeScript);
            continue;
        }
        QByteArray script = "#!/bin/sh\nprintf '%s\\n' " + it.key().toUtf8() + " \"$@\" >> \"$STUB_LOG\"\n";
        if (it.value().startsWith("ok:"_L1))
            script += "printf '%s' '" + it.value().sliced(3).toUtf8() + "'\n";
        else if (it.value() == "fail"_L1)
            script += "exit 1\n";
        else if (it.value() == "hang"_L1)
            script += "/bin/sleep 30\n";
        writeScript(bin + u'/' + it.key(), script);
    }
}

/// The stand-ins' log; empty when none of them was started.
QString readLog(const QString& path)
{
    return QFile::exists(path) ? QString::fromUtf8(readFile(path)) : QString();
}

// Raises a stop flag after a while, from another thread, as the window's stop command does.
class DelayedStop
{
public:
    explicit DelayedStop(std::atomic_bool& flag)
        : m_thread([&flag] {
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
              flag = true;
          })
    {
    }
    ~DelayedStop() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

class TestImportDoc : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void converters_data();
    void converters();
    void officePage();
    void officeMissing();
    void stopEndsConverter_data();
    void stopEndsConverter();
    void stopRaisedBeforehand();
    void stoppedOpenKeepsDocument();

private:
    QByteArray m_path;
    QTemporaryDir* m_dir = nullptr;
    QString m_document;
    QString m_log;
};

void TestImportDoc::init()
{
    m_path = qgetenv("PATH");
    m_dir = new QTemporaryDir;
    QVERIFY(QDir().mkpath(m_dir->filePath(u"bin"_s)));
    // A name a shell would take apart: the converters must get it as one argument, verbatim.
    m_document = m_dir->filePath(u"a \"b\" $(id) 'c'.doc"_s);
    QFile doc(m_document);
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    m_log = m_dir->filePath(u"log"_s);
    qputenv("STUB_LOG", QFile::encodeName(m_log));
    qputenv("PATH", QFile::encodeName(m_dir->filePath(u"bin"_s)) + ":/usr/bin:/bin");
}

void TestImportDoc::cleanup()
{
    qputenv("PATH", m_path);
    qunsetenv("STUB_OFFICE");
    delete m_dir;
    m_dir = nullptr;
}

void TestImportDoc::converters_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedError");
    QTest::addColumn<QStringList>("called");

    QTest::newRow("antiword") << Behaviour{{u"antiword"_s, u"ok:Строка один\nСтрока два\n\n"_s},
                                           {u"catdoc"_s, u"ok:no"_s}}
                              << u"Строка один\r\nСтрока два"_s << int(ImportError::None)
                              << QStringList{u"antiword"_s};
    QTest::newRow("catdoc when antiword fails")
        << Behaviour{{u"antiword"_s, u"fail"_s}, {u"catdoc"_s, u"ok:Текст\r\n"_s}} << u"Текст"_s
        << int(ImportError::None) << QStringList{u"antiword"_s, u"catdoc"_s};
    QTest::newRow("catdoc when antiword gives nothing")
        << Behaviour{{u"antiword"_s, u"empty"_s}, {u"catdoc"_s, u"ok:Текст"_s}} << u"Текст"_s
        << int(ImportError::None) << QStringList{u"antiword"_s, u"catdoc"_s};
    QTest::newRow("catdoc alone") << Behaviour{{u"catdoc"_s, u"ok:Текст"_s}} << u"Текст"_s
                                  << int(ImportError::None) << QStringList{u"catdoc"_s};
    QTest::newRow("all fail") << Behaviour{{u"antiword"_s, u"fail"_s}, {u"catdoc"_s, u"fail"_s}} << QString()
                              << int(ImportError::ConverterFailed) << QStringList{u"antiword"_s, u"catdoc"_s};
}

void TestImportDoc::converters()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedError);
    QFETCH(QStringList, called);
    // Only the stand-ins are on the PATH here, so the real antiword and catdoc stay out of it.
    qputenv("PATH", QFile::encodeName(m_dir->filePath(u"bin"_s)));
    installStubs(m_dir->filePath(u"bin"_s), behaviour);
    const ImportResult r = DocToText::convert(m_document, true);
    QCOMPARE(r.text, expectedText);
    QCOMPARE(int(r.error), expectedError);
    QVERIFY(r.pictures.isEmpty());

    QStringList expectedLog;
    for (const QString& program : called) {
        expectedLog << program;
        expectedLog << (program == "antiword"_L1 ? QStringList{u"-m"_s, u"UTF-8.txt"_s, u"-w"_s, u"0"_s}
                                                 : QStringList{u"-d"_s, u"utf-8"_s, u"-w"_s});
        expectedLog << m_document;
    }
    QCOMPARE(readLog(m_log).split(u'\n', Qt::SkipEmptyParts), expectedLog);
}

void TestImportDoc::officePage()
{
    installStubs(m_dir->filePath(u"bin"_s), {{u"soffice"_s, QString()}, {u"antiword"_s, u"ok:no"_s}});
    const ImportResult r = DocToText::convert(m_document, true);
    QVERIFY(r.ok());
    QCOMPARE(r.text, u"    Из офиса "_s); // its style sheet is not read
    QCOMPARE(r.pictures.size(), 1);
    QCOMPARE(r.pictures[0].position, 12);
    QCOMPARE(r.pictures[0].bytes, QByteArray("PNGDATA"));
    QCOMPARE(r.pictures[0].name, u"doc_html_1.png"_s);

    const QStringList log = readLog(m_log).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(log.size(), 9);
    QCOMPARE(log.first(), u"soffice"_s);
    QVERIFY(log.contains(u"--headless"_s));
    QVERIFY(log.filter(u"-env:UserInstallation=file:///"_s).size() == 1); // never the user's own profile
    // Its temporary files go into a folder inside that private profile folder, gone afterwards: a stopped
    // office leaves them behind.
    const QString profile =
        QUrl(log.filter(u"-env:UserInstallation="_s).first().section(u'=', 1)).toLocalFile();
    const QString temporary = QString::fromUtf8(readFile(m_log + u".tmpdir"_s));
    QVERIFY2(temporary.startsWith(profile + u'/'), qPrintable(temporary));
    QVERIFY(!QFileInfo::exists(profile));
    const qsizetype convert = log.indexOf(u"--convert-to"_s);
    QCOMPARE(log.value(convert + 1), u"html"_s);
    // The office gets a copy under a plain name in a private folder (the page then names its pictures as
    // they lie on disk), with the document's bytes, and the copy is gone afterwards.
    const QFileInfo copy(log.last());
    QCOMPARE(copy.fileName(), u"document.doc"_s);
    QCOMPARE(log.value(log.indexOf(u"--outdir"_s) + 1), copy.absolutePath());
    QVERIFY(copy.absolutePath() != QFileInfo(m_document).absolutePath());
    QCOMPARE(readFile(m_log + u".doc"_s), readFile(m_document));
    QVERIFY(!copy.exists());
    QVERIFY(!QFileInfo::exists(copy.absolutePath()));

    // The page is written where asked, and nothing is left beside the document.
    QTemporaryDir target;
    const QString page = DocToHtml::convert(m_document, target.path());
    QCOMPARE(page, target.filePath(u"a \"b\" $(id) 'c'.html"_s));
    QVERIFY(QFile::exists(page));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList({u"a \"b\" $(id) 'c'.doc"_s, u"log"_s, u"log.doc"_s, u"log.tmpdir"_s}));
}

void TestImportDoc::officeMissing()
{
    qputenv("PATH", QFile::encodeName(m_dir->filePath(u"bin"_s)));
    QVERIFY(DocToHtml::convert(m_document).isEmpty());
    const ImportResult none = DocToText::convert(m_document, false);
    QCOMPARE(int(none.error), int(ImportError::NoConverter));
    QVERIFY(none.text.isEmpty());

    // An office that fails hands over to the text converters.
    qputenv("STUB_OFFICE", "fail");
    installStubs(m_dir->filePath(u"bin"_s), {{u"soffice"_s, QString()}, {u"catdoc"_s, u"ok:Текст"_s}});
    const ImportResult fallback = DocToText::convert(m_document, false);
    QCOMPARE(fallback.text, u"Текст"_s);
}

void TestImportDoc::stopEndsConverter_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QStringList>("called");

    // The converter after the stopped one is never tried.
    QTest::newRow("office") << Behaviour{{u"soffice"_s, QString()}, {u"antiword"_s, u"ok:no"_s}}
                            << QStringList{u"soffice"_s};
    QTest::newRow("antiword") << Behaviour{{u"antiword"_s, u"hang"_s}, {u"catdoc"_s, u"ok:no"_s}}
                              << QStringList{u"antiword"_s};
    QTest::newRow("catdoc") << Behaviour{{u"antiword"_s, u"fail"_s}, {u"catdoc"_s, u"hang"_s}}
                            << QStringList{u"antiword"_s, u"catdoc"_s};
}

void TestImportDoc::stopEndsConverter()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QStringList, called);
    qputenv("PATH", QFile::encodeName(m_dir->filePath(u"bin"_s)));
    qputenv("STUB_OFFICE", "hang");
    installStubs(m_dir->filePath(u"bin"_s), behaviour);
    std::atomic_bool stop = false;
    QElapsedTimer clock;
    clock.start();
    ImportResult r;
    {
        DelayedStop raise(stop);
        r = DocToText::convert(m_document, true, &stop);
    }
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(int(r.error), int(ImportError::Cancelled));
    QVERIFY(r.text.isEmpty());
    QVERIFY(r.pictures.isEmpty());
    const QStringList log = readLog(m_log).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(log.filter(QRegularExpression(u"^(soffice|antiword|catdoc)$"_s)), called);
}

void TestImportDoc::stopRaisedBeforehand()
{
    installStubs(m_dir->filePath(u"bin"_s), {{u"soffice"_s, QString()}, {u"antiword"_s, u"ok:Текст"_s}});
    std::atomic_bool stop = true;
    const ImportResult r = DocToText::convert(m_document, false, &stop);
    QCOMPARE(int(r.error), int(ImportError::Cancelled));
    QVERIFY(r.text.isEmpty());
    QCOMPARE(readLog(m_log), QString()); // nothing was started
    stop = false;
    QCOMPARE(DocToText::convert(m_document, false, &stop).text, u"    Из офиса "_s);
}

void TestImportDoc::stoppedOpenKeepsDocument()
{
    qputenv("PATH", QFile::encodeName(m_dir->filePath(u"bin"_s)));
    installStubs(m_dir->filePath(u"bin"_s), {{u"antiword"_s, u"hang"_s}, {u"catdoc"_s, u"ok:Текст"_s}});
    QTextDocument document;
    document.setPlainText(u"прежний текст"_s);
    document.setModified(true);
    std::atomic_bool stop = false;
    OpenResult opened;
    {
        DelayedStop raise(stop);
        opened = DocumentOpener({QString(), false, false, &stop}).open(m_document, document);
    }
    QCOMPARE(opened.status, OpenResult::Status::Cancelled);
    QCOMPARE(document.toPlainText(), u"прежний текст"_s);
    QVERIFY(document.isModified());

    // Without the flag raised the same file opens through the next converter.
    stop = false;
    installStubs(m_dir->filePath(u"bin"_s), {{u"antiword"_s, u"fail"_s}});
    opened = DocumentOpener({QString(), false, false, &stop}).open(m_document, document);
    QVERIFY(opened.opened());
    QCOMPARE(document.toPlainText(), u"Текст"_s);
}

QTEST_MAIN(TestImportDoc)
#include "tst_import_doc.moc"
