// Names of documents: the name suggested for an untitled document and the extension a save filter demands.

#include "documents/DocumentNames.h"

#include <QTest>

using namespace vocitor::documents;

class TestDocumentNames : public QObject
{
    Q_OBJECT
private slots:
    // The name comes from the first non-blank line, cut at a full stop, comma, question mark or
    // tab, and quote marks and characters not allowed in file names are removed. A result with
    // nothing left, as for "..." or an empty text, becomes "Untitled".
    void suggestedName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("chapter heading") << "Глава первая. В которой…\r\nтекст"
                                         << "Глава первая";
        QTest::newRow("quotes and comma") << "«Война и мир», том 1"
                                          << "Война и мир";
        QTest::newRow("forbidden characters") << "a/b\\c: d"
                                              << "abc";
        QTest::newRow("only dots") << "..."
                                   << "Untitled";
        QTest::newRow("empty") << ""
                               << "Untitled";
        QTest::newRow("first non-blank line") << "  \r\n\t\r\n  Вступление\r\nдальше"
                                              << "Вступление";
        // U+2029 counts as a line break, so the name comes from the text between the first two
        // separators.
        QTest::newRow("paragraph separator") << QString("\u2029Заголовок\u2029текст") << "Заголовок";
        QTest::newRow("cut at tab") << "Имя\tфамилия"
                                    << "Имя";
        QTest::newRow("cut at question mark") << "Кто виноват? Что делать"
                                              << "Кто виноват";
        // Only 64 characters are kept: the 63 "я" and one space. Trimming then drops the space, so
        // "хвост" never appears.
        QTest::newRow("64 characters, then trimmed") << QString(63, u'я') + "  хвост" << QString(63, u'я');
        QTest::newRow("other forbidden") << "<a*b>|\"c\""
                                         << "abc";
    }
    void suggestedName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(DocumentNames::suggestedName(text), name);
    }

    // index counts filter groups from 1: in the save filter 1 is .txt, 2 .vok, 3 .rtf, 4 .lua, 5
    // .py and 6 all files. A name lacking the demanded extension gets it appended, not substituted
    // (a.htm gives a.htm.txt), and the extension is compared case-insensitively.
    void enforceExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        const QString save = DocumentNames::saveFilter();
        QTest::newRow("txt added") << save << 1 << "notes"
                                   << "notes.txt";
        QTest::newRow("txt in capitals kept") << save << 1 << "NOTES.TXT"
                                              << "NOTES.TXT";
        QTest::newRow("other extension gets txt") << save << 1 << "a.htm"
                                                  << "a.htm.txt";
        QTest::newRow("all files: as typed") << save << 6 << "notes"
                                             << "notes";
        QTest::newRow("vok") << save << 2 << "b"
                             << "b.vok";
        QTest::newRow("rtf") << save << 3 << "c"
                             << "c.rtf";
        QTest::newRow("lua") << save << 4 << "s.txt"
                             << "s.txt.lua";
        QTest::newRow("py") << save << 5 << "s"
                            << "s.py";
        // Only the last path component's dot counts, so the folder "a.b" does not make "notes"
        // look as if it had an extension.
        QTest::newRow("dot in folder only") << save << 1 << "/home/a.b/notes"
                                            << "/home/a.b/notes.txt";
        QTest::newRow("index out of range") << save << 9 << "x"
                                            << "x";
        const QString scripts = QStringLiteral("Обычный текст (.txt)|*.txt|Скрипт Lua (.lua)|*.lua|"
                                               "Скрипт Python (.py)|*.py|Все файлы|*.*");
        QTest::newRow("script filter lua") << scripts << 2 << "run"
                                           << "run.lua";
        QTest::newRow("script filter all") << scripts << 4 << "run"
                                           << "run";
        // Group 2 of the open filter lists several patterns, so no single extension is demanded
        // and the name stays as typed.
        QTest::newRow("several patterns demand nothing") << DocumentNames::openFilter() << 2 << "x"
                                                         << "x";
    }
    void enforceExtension()
    {
        QFETCH(QString, filter);
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QCOMPARE(DocumentNames::enforceExtension(typed, filter, index), written);
    }

    void textExtensions_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("text");
        // These extensions count as text whatever their case.
        for (const char* e : {".txt", ".TXT", ".dic", ".rex", ".orfo", ".hmg", ".lua", ".py", ".pyw"})
            QTest::newRow(e) << QString::fromLatin1(e) << true;
        // Whole extensions only: a part of one is not a text extension.
        for (const char* e : {"", ".", ".t", ".xt", ".p", ".htm", ".vok", ".rtf", ".doc"})
            QTest::newRow(*e ? e : "empty") << QString::fromLatin1(e) << false;
    }
    void textExtensions()
    {
        QFETCH(QString, extension);
        QFETCH(bool, text);
        QCOMPARE(DocumentNames::isTextExtension(extension), text);
    }
};

QTEST_MAIN(TestDocumentNames)
#include "tst_documentnames.moc"
