// The file names of a recording: the audio file after each converter, the wave file of a document, free
// names for a batch, and the folder as the prompt shows it.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "speech/EncoderFiles.h"

using namespace vocitor::speech;

// Checks the names derived for a recording: the audio file's extension for each converter index, a
// document's wave file, and free names in a batch folder.
class EncoderFilesTest : public QObject
{
    Q_OBJECT
private slots:
    // Converter 0 keeps the wave name, 1 to 4 pick fixed extensions and ignore the type, and 5 and
    // above (9 included) use the caller's type. Only the last extension is replaced, and a dot in
    // a folder name does not count as one.
    void audioNames_data()
    {
        QTest::addColumn<int>("converter");
        QTest::addColumn<QString>("wave");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("WAV keeps the name") << 0 << "/b/my book.wav"
                                            << "xyz"
                                            << "/b/my book.wav";
        QTest::newRow("MP3") << 1 << "/b/my book.wav"
                             << "xyz"
                             << "/b/my book.mp3";
        QTest::newRow("OGG") << 2 << "/b/a.b.wav"
                             << ""
                             << "/b/a.b.ogg";
        QTest::newRow("WMA") << 3 << "/b/a.wav"
                             << ""
                             << "/b/a.wma";
        QTest::newRow("MP4") << 4 << "/b/a.wav"
                             << ""
                             << "/b/a.mp4";
        QTest::newRow("custom type") << 5 << "/b/a.wav"
                                     << "xyz"
                                     << "/b/a.xyz";
        QTest::newRow("custom 5") << 9 << "/b/a.wav"
                                  << "flac"
                                  << "/b/a.flac";
        QTest::newRow("dot in the folder") << 1 << "/b.d/a.wav"
                                           << ""
                                           << "/b.d/a.mp3";
        QTest::newRow("relative") << 1 << "a.wav"
                                  << ""
                                  << "a.mp3";
    }
    void audioNames()
    {
        QFETCH(int, converter);
        QFETCH(QString, wave);
        QFETCH(QString, type);
        QTEST(audioFileName(converter, wave, type), "expected");
    }

    // The wave file goes into the given folder under the document's base name with its last
    // extension replaced; backslashes separate folders too. An empty document name becomes the
    // time, so 2024-03-05 07:08:09 gives 20240305-070809.
    void waveNames_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the text") << "/books/"
                                         << "/books/book.txt"
                                         << "/books/book.wav";
        QTest::newRow("another folder") << "/out/"
                                        << "/books/my book.fb2"
                                        << "/out/my book.wav";
        QTest::newRow("dots in the name") << "/o/"
                                          << "/b/Том 1. Начало.txt"
                                          << "/o/Том 1. Начало.wav";
        QTest::newRow("no extension") << "/o/"
                                      << "/b/README"
                                      << "/o/README.wav";
        QTest::newRow("dot in the folder only") << "/o/"
                                                << "/b.x/README"
                                                << "/o/README.wav";
        QTest::newRow("backslashes") << "/o/"
                                     << "C:\\books\\a.txt"
                                     << "/o/a.wav";
        QTest::newRow("unnamed") << "/o/"
                                 << ""
                                 << "/o/20240305-070809.wav";
    }
    void waveNames()
    {
        QFETCH(QString, folder);
        QFETCH(QString, document);
        // A fixed time makes the expected name of the unnamed row exact.
        QTEST(waveFileName(folder, document, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "expected");
    }

    void unnamedDocumentsGetATimeStamp()
    {
        // With an empty folder, the result is only eight digits, a hyphen, six digits and .wav.
        const QString name = waveFileName(QString(), QString(), QDateTime::currentDateTime());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}\\.wav$")).match(name).hasMatch(),
                 qPrintable(name));
    }

    // A candidate counts as free only when neither the wave file nor the converter's output for it
    // exists; taken names get the suffixes (2), (3) and so on.
    void freeBatchWaves()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Creates an empty file, which QFile closes when the lambda returns.
        const auto touch = [&](const QString& name) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch(QStringLiteral("book.wav"));
        touch(QStringLiteral("book (2).wav"));
        const QString target = dir.path() + u'/';
        // The wave file, or the output named after it, already there: the next free pair.
        QCOMPARE(freeBatchWave(target, QStringLiteral("/src/a.txt"), 1, QString()),
                 dir.filePath(QStringLiteral("a.wav")));
        // a.mp3 is the MP3 output of a.wav, so converter 1 moves on to a (2).wav, while converter
        // 2, whose output would be a.ogg, still gets a.wav.
        touch(QStringLiteral("a.mp3"));
        QCOMPARE(freeBatchWave(target, QStringLiteral("/src/a.txt"), 1, QString()),
                 dir.filePath(QStringLiteral("a (2).wav")));
        QCOMPARE(freeBatchWave(target, QStringLiteral("/src/a.txt"), 2, QString()),
                 dir.filePath(QStringLiteral("a.wav")));
        // Once a (2).wav is taken as well, the next candidate is a (3).wav.
        touch(QStringLiteral("a (2).wav"));
        QCOMPARE(freeBatchWave(target, QStringLiteral("/src/a.txt"), 1, QString()),
                 dir.filePath(QStringLiteral("a (3).wav")));
        // Converter 0 writes only the wave; book.wav and book (2).wav exist, so the result is book
        // (3).wav.
        QCOMPARE(freeBatchWave(target, QStringLiteral("/src/book.txt"), 0, QString()),
                 dir.filePath(QStringLiteral("book (3).wav")));
        // A custom converter's output, c.xyz from its type, also blocks the bare name.
        touch(QStringLiteral("c.xyz"));
        QCOMPARE(freeBatchWave(target, QStringLiteral("/src/c.txt"), 5, QStringLiteral("xyz")),
                 dir.filePath(QStringLiteral("c (2).wav")));
    }
};

QTEST_GUILESS_MAIN(EncoderFilesTest)
#include "tst_encoderfiles.moc"
