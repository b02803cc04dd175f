/*
 * Tests WaveFileStream by writing a 22050 Hz mono sine into it through writeSine and then checking
 * the finished file. Each format index is checked against the format table and, through soxInfo
 * and soxStat, against what the written file really holds: rate, bits, channels, encoding, length,
 * level, offset and pitch. Further cases cover fragments joined through one resampler, an existing
 * file replaced only once the stream closes or is destroyed, opening where no file can be made,
 * and seeks that snap to whole frames and stay inside the data.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "SoxTool.h"
#include "speech/WaveFileStream.h"

#include <cmath>
#include <vector>

using namespace vocitor::speech;
using namespace vocitor::speech::test;

namespace {

// Every test sample is generated at this rate. The stream turns it into the rate of the chosen
// format.
constexpr int SourceRate = 22050;

/// A 440 Hz sine of amplitude 0.5, continuing from sample `from`.
std::vector<std::int16_t> sine(qint64 from, std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    // The phase uses the absolute index from + i, so a later call picks up where the previous
    // piece ended, with no jump: from = 2206 continues a first piece of 2206 samples exactly. The
    // factor 16384 is half of the 16-bit full scale, so the peaks are ±16384.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::int16_t(
            std::lround(16384 * std::sin(2 * M_PI * 440 * double(from + qint64(i)) / SourceRate)));
    return samples;
}

/// Writes `seconds` of the sine in the pieces espeak-ng delivers (2206 samples), as `fragments` separate
/// speak calls would.
bool writeSine(WaveFileStream& stream, double seconds, int fragments = 1)
{
    // The count is truncated: 1.0 s gives 22050 samples, and 0.25 s gives 5512 (5512.5 cut down),
    // which matches SourceRate / 4 in the tests.
    const qint64 total = qint64(seconds * SourceRate);
    qint64 done = 0;
    for (int f = 1; f <= fragments; ++f) {
        // Fragment f ends at total·f/fragments, so the last one always ends exactly at total. With
        // 22050 samples in 7 fragments the ends fall at 3150, 6300, …, 22050. Inside a fragment
        // the pieces are at most 2206 samples, so a fragment can end on a shorter piece.
        const qint64 end = total * f / fragments;
        while (done < end) {
            const std::size_t n = std::size_t(std::min<qint64>(2206, end - done));
            const auto piece = sine(done, n);
            // One refused piece stops the whole sine, so the caller's QVERIFY fails at once.
            if (!stream.write(piece.data(), n, SourceRate)) return false;
            done += qint64(n);
        }
    }
    return true;
}

} // namespace

class WaveFileStreamTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows cover both ends of the table, 8-bit and 16-bit stereo, 44.1 kHz and the default.
    // The indexes just outside the list on either side must give the default format, 22050 Hz,
    // 16-bit mono.
    void formatList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("channels");
        QTest::newRow("first") << 0 << "SAFT8kHz8BitMono" << 8000 << 8 << 1;
        QTest::newRow("8-bit stereo") << 5 << "SAFT11kHz8BitStereo" << 11025 << 8 << 2;
        QTest::newRow("16-bit stereo") << 7 << "SAFT11kHz16BitStereo" << 11025 << 16 << 2;
        QTest::newRow("default") << 18 << "SAFT22kHz16BitMono" << 22050 << 16 << 1;
        QTest::newRow("44.1 kHz") << 30 << "SAFT44kHz16BitMono" << 44100 << 16 << 1;
        QTest::newRow("last") << 35 << "SAFT48kHz16BitStereo" << 48000 << 16 << 2;
        QTest::newRow("below the list") << -1 << "SAFT22kHz16BitMono" << 22050 << 16 << 1;
        QTest::newRow("beyond the list") << 36 << "SAFT22kHz16BitMono" << 22050 << 16 << 1;
    }

    void formatList()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(int, channels);
        const WaveFormat format = WaveFormat::fromIndex(index);
        QCOMPARE(format.name(), name);
        QCOMPARE(format.sampleRate, rate);
        QCOMPARE(format.bitsPerSample, bits);
        QCOMPARE(format.channels, channels);
        // names() is checked only for a valid index, because at() with an out-of-range index is
        // not allowed.
        if (WaveFormat::isValidIndex(index)) QCOMPARE(WaveFormat::names().at(index), name);
    }

    void formatNamesAreDistinct()
    {
        const QStringList names = WaveFormat::names();
        QCOMPARE(names.size(), WaveFormat::Count);
        // A set drops duplicates, so its size equals Count only when every name is distinct.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), WaveFormat::Count);
        QCOMPARE(WaveFormat::streamFormatNumber(WaveFormat::DefaultIndex), 22);
    }

    void everyFormatHoldsTheSignal_data()
    {
        QTest::addColumn<int>("index");
        // There is one data row per format, named after the format, so a failure names the format
        // that failed.
        for (int i = 0; i < WaveFormat::Count; ++i)
            QTest::newRow(qPrintable(WaveFormat::fromIndex(i).name())) << i;
    }

    void everyFormatHoldsTheSignal()
    {
        QFETCH(int, index);
        const WaveFormat format = WaveFormat::fromIndex(index);
        // QTemporaryDir deletes the directory, with the file in it, when the test function
        // returns.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sine.wav"));
        WaveFileStream stream;
        stream.setFormatIndex(index);
        QVERIFY(stream.open(path));
        QVERIFY(writeSine(stream, 1.0));
        QVERIFY2(stream.close(), qPrintable(stream.errorString()));

        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        QCOMPARE(info->sampleRate, format.sampleRate);
        QCOMPARE(info->bits, format.bitsPerSample);
        QCOMPARE(info->channels, format.channels);
        // WAV stores 8-bit PCM unsigned and wider PCM signed, so the expected encoding follows
        // bitsPerSample.
        QCOMPARE(info->encoding, format.bitsPerSample == 8 ? QStringLiteral("Unsigned Integer PCM")
                                                           : QStringLiteral("Signed Integer PCM"));
        // One second of input resampled to the format's rate may be off by one frame either way.
        QVERIFY2(std::abs(info->samples - format.sampleRate) <= 1,
                 qPrintable(QString::number(info->samples)));
        // The file must be exactly a 44-byte canonical header plus samples × blockAlign bytes of
        // data, with no other chunks.
        QCOMPARE(QFileInfo(path).size(), 44 + info->samples * format.blockAlign());

        // The same sine: level, no offset (8-bit samples are unsigned), pitch kept through resampling (sox
        // estimates it from zero crossings, which 8-bit noise moves by a few hertz).
        const auto stat = soxStat(path, error);
        QVERIFY2(stat, qPrintable(error));
        // 0.3536 is the RMS of a sine of amplitude 0.5, that is 0.5/√2, on sox's full-scale
        // measure.
        QVERIFY2(std::abs(stat->rms - 0.3536) < 0.01, qPrintable(QString::number(stat->rms)));
        QVERIFY2(std::abs(stat->mean) < 0.01, qPrintable(QString::number(stat->mean)));
        QVERIFY2(std::abs(stat->roughFrequency - 440) <= 9,
                 qPrintable(QString::number(stat->roughFrequency)));
    }

    void fragmentsJoinWithoutAClick()
    {
        // Pieces written one after the other go through one resampler, so the sine runs on smoothly where
        // a fragment ends and the next begins.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("joined.wav"));
        WaveFileStream stream;
        stream.setFormatIndex(34); // 48 kHz, 16-bit, mono
        QVERIFY(stream.open(path));
        // Seven fragments put six joins inside the one second, each in the middle of a 2206-sample
        // piece stream.
        QVERIFY(writeSine(stream, 1.0, 7));
        QVERIFY(stream.close());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The 44-byte header is skipped, and the rest is read as 16-bit samples.
        const QByteArray data = file.readAll().mid(44);
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        const qsizetype count = data.size() / 2;
        QVERIFY(std::abs(count - 48000) <= 1);
        // The steepest step of a 440 Hz sine of amplitude 16384 at 48 kHz.
        const double steepest = 2 * M_PI * 440 / 48000 * 16384;
        int largest = 0;
        // 200 samples at each end are left out, which keeps the start and end of the resampled
        // signal out of the measure. A click at a join would show as a step above the steepest
        // one. The 5% margin leaves room for rounding.
        for (qsizetype i = 200; i + 200 < count; ++i)
            largest = std::max(largest, std::abs(samples[i + 1] - samples[i]));
        QVERIFY2(largest < steepest * 1.05, qPrintable(QString::number(largest)));
    }

    void fileAppearsOnlyWhenClosed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.wav"));
        {
            // A 3-byte file sits at the target path, so the test can see when the new file takes
            // its place.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        WaveFileStream stream;
        QVERIFY(stream.open(path));
        QVERIFY(stream.isOpen());
        QCOMPARE(stream.fileName(), path);
        QVERIFY(writeSine(stream, 0.5));
        QCOMPARE(QFileInfo(path).size(), 3); // the old file stays until the new one is complete
        QVERIFY(stream.close());
        QVERIFY(!stream.isOpen());
        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        // Half a second at the default 22050 Hz is 11025 samples. The rate does not change, so the
        // count comes through exactly.
        QCOMPARE(info->samples, qint64(SourceRate / 2));
        QVERIFY(!stream.close()); // closing twice does nothing
    }

    void abandonedStreamIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("abandoned.wav"));
        {
            // The stream goes out of scope without close(). Its destructor must still finish the
            // file so that sox reads all 5512 samples.
            WaveFileStream stream;
            QVERIFY(stream.open(path));
            QVERIFY(writeSine(stream, 0.25));
        }
        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        QCOMPARE(info->samples, qint64(SourceRate / 4));
    }

    void openFailsWhereNoFileCanBeMade()
    {
        WaveFileStream stream;
        // The parent folders do not exist, so open fails. After that, write must also fail and
        // seek must return -1.
        QVERIFY(!stream.open(QStringLiteral("/nonexistent-folder/sub/out.wav")));
        QVERIFY(!stream.isOpen());
        QVERIFY(!stream.errorString().isEmpty());
        const std::int16_t sample = 0;
        QVERIFY(!stream.write(&sample, 1, SourceRate));
        QCOMPARE(stream.seek(0, WaveFileStream::SeekOrigin::End), -1);
    }

    void seek()
    {
        QTemporaryDir dir;
        WaveFileStream stream;
        stream.setFormatIndex(3); // 8 kHz, 16-bit stereo: 4 bytes a frame
        QVERIFY(stream.open(dir.filePath(QStringLiteral("seek.wav"))));
        // Before anything is written the data is empty, so seeking to the end gives 0.
        QCOMPARE(stream.seek(0, WaveFileStream::SeekOrigin::End), 0);
        QVERIFY(writeSine(stream, 1.0));
        const qint64 size = stream.dataSize();
        QVERIFY(size > 0 && size % 4 == 0);
        QCOMPARE(stream.seek(0, WaveFileStream::SeekOrigin::Current), size);
        QCOMPARE(stream.seek(0, WaveFileStream::SeekOrigin::End), size);
        // A position snaps down to a whole 4-byte frame. End − 3 lands on size − 4, Begin + 10
        // lands on 8, and Current + 4 from 8 gives 12. A target beyond the data stops at size and
        // a negative one at 0. No seek changes dataSize.
        QCOMPARE(stream.seek(-3, WaveFileStream::SeekOrigin::End), size - 4);
        QCOMPARE(stream.seek(10, WaveFileStream::SeekOrigin::Begin), 8);
        QCOMPARE(stream.seek(4, WaveFileStream::SeekOrigin::Current), 12);
        QCOMPARE(stream.seek(qint64(1) << 40, WaveFileStream::SeekOrigin::Begin), size);
        QCOMPARE(stream.seek(-100, WaveFileStream::SeekOrigin::Begin), 0);
        QCOMPARE(stream.dataSize(), size);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(WaveFileStreamTest)
#include "tst_wavefilestream.moc"
