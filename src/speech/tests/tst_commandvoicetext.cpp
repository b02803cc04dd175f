/*
 * Tests the spoken-text model and the voice stream decoder. Text, with or without markup, becomes
 * spoken text whose words keep their ranges in the caller's string, and a sound length is spread
 * over those words as start frames. WAV or raw PCM bytes decode to mono 16-bit samples, and the
 * result does not depend on how the bytes are split. The helpers in the anonymous namespace build
 * little-endian RIFF/WAVE streams field by field, so a header can declare sizes that disagree with
 * its data. Every decoder test drives the decoder through feed calls and then finish, in that
 * order.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "SoxTool.h"
#include "speech/CommandVoiceDecoder.h"
#include "speech/CommandVoiceText.h"

#include <cstring>
#include <limits>

using namespace vocitor::speech;

namespace {

using Samples = std::vector<std::int16_t>;

// Writes the low 16 bits of v, least significant byte first; a negative value wraps through
// quint16, so -1000 yields the two's-complement bytes that the decoder reads back as -1000.
QByteArray le16(int v)
{
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// Builds a RIFF chunk from a four-byte id, the body size and the body, and adds a pad byte when
// the size is odd. The size field keeps the unpadded length, so "odd" gives size 3 and 12 bytes in
// all.
QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

/// A "fmt " body: tag, channels, rate and bytes per sample.
QByteArray format(int tag, int channels, int rate, int bytes, bool extensible = false)
{
    // Fields in order: the tag (or 0xFFFE when extensible), channels, rate, byte rate, block align
    // and bits per sample. For example, 16-bit mono at 22050 gives a byte rate of 44100 and a
    // block align of 2.
    QByteArray f = le16(extensible ? 0xFFFE : tag) + le16(channels) + le32(quint32(rate)) +
                   le32(quint32(rate * channels * bytes)) + le16(channels * bytes) + le16(bytes * 8);
    if (extensible) {
        // The extension holds its size, the valid bits, a zero channel mask and the real tag, so
        // an extensible stream carries its true tag here rather than in the first field.
        f += le16(22) + le16(bytes * 8) + le32(0) + le16(tag);
        f += QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    } else if (tag == 3) {
        // A float format gets a zero extension size, which makes an 18-byte fmt body; the
        // fact-chunk row relies on this when it inserts at 12 + 8 + 18.
        f += le16(0);
    }
    return f;
}

// Lays out the RIFF header, any chunks before the format, the fmt chunk, and then a data chunk
// header declaring dataSize, whatever the real data length is. Every stream built here claims the
// same RIFF size, and data and after are appended without padding. With nothing before, the data
// header sits at offset 36.
QByteArray wav(const QByteArray& fmt, const QByteArray& data, quint32 dataSize, const QByteArray& before = {},
               const QByteArray& after = {})
{
    QByteArray out = QByteArray("RIFF") + le32(0x7ffff000) + "WAVE" + before + chunk("fmt ", fmt);
    out += QByteArray("data", 4) + le32(dataSize) + data + after;
    return out;
}

QByteArray s16(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += le16(v);
    return b;
}

// Keeps the low 24 bits of each value, least significant byte first; -0x800000 becomes the bytes
// 00 00 80.
QByteArray s24(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) {
        const quint32 u = quint32(v);
        b += char(u & 0xFF);
        b += char((u >> 8) & 0xFF);
        b += char((u >> 16) & 0xFF);
    }
    return b;
}

// Values pass through qint32, so -0x80000000, given as a qint64, keeps its 32-bit pattern.
QByteArray s32(std::initializer_list<qint64> values)
{
    QByteArray b;
    for (qint64 v : values)
        b += le32(quint32(qint32(v)));
    return b;
}

// Copies the float's bit pattern with memcpy, so NaN and the sign are written exactly as they are.
QByteArray f32(std::initializer_list<float> values)
{
    QByteArray b;
    for (float v : values) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        b += le32(bits);
    }
    return b;
}

// Unsigned 8-bit samples, where 128 is the level that decodes to 0.
QByteArray u8(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(quint8(v));
    return b;
}

/// Feeds `bytes` in pieces of `piece` bytes (0: at once).
bool decode(CommandVoiceDecoder& decoder, const QByteArray& bytes, int piece, Samples& out)
{
    // A piece of 0 or less is made larger than the whole input, so it goes in one feed; an empty
    // input feeds nothing and goes straight to finish.
    if (piece <= 0) piece = int(bytes.size()) + 1;
    // The last piece is clipped to the bytes left; 10 bytes in pieces of 3 are fed as 3, 3, 3 and
    // 1.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        if (!decoder.feed(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(piece, bytes.size() - at)),
                          out))
            return false;
    }
    // Reached only when every feed succeeded; finish then gives the verdict on the stream as a
    // whole.
    return decoder.finish();
}

} // namespace

// Lets PcmFormat be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(PcmFormat)

class CommandVoiceTextTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds an input text, whether it is markup, the spoken text expected, and the words
    // as sliced from the input by their source ranges. A word therefore shows the caller's
    // characters, not the decoded ones.
    void plainTextAndWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isXml");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QStringList>("words"); ///< as the caller's text has them

        QTest::newRow("plain Cyrillic") << "Привет, мир. Как дела?" << false << "Привет, мир. Как дела?"
                                        << QStringList{"Привет", "мир", "Как", "дела"};
        QTest::newRow("plain text keeps its tags") << "Кот & пёс <b> 1984" << false << "Кот & пёс <b> 1984"
                                                   << QStringList{"Кот", "пёс", "b", "1984"};
        // Markup keeps the blanks around its tags but drops the tags themselves.
        QTest::newRow("pitch markup") << "<pitch absmiddle=\"5\"> Привет, мир. </pitch>" << true
                                      << " Привет, мир. " << QStringList{"Привет", "мир"};
        // A silence tag becomes a blank, so the words on either side stay apart.
        QTest::newRow("a silence parts words")
            << "Раз<silence msec=\"100\"/>два" << true << "Раз два" << QStringList{"Раз", "два"};
        QTest::newRow("PRON speaks its text") << "Это <PRON SYM=\"p' o s\">кот</PRON> тут" << true
                                              << "Это кот тут" << QStringList{"Это", "кот", "тут"};
        // An empty PRON adds nothing, which leaves both blanks around it in place.
        QTest::newRow("an empty PRON is dropped")
            << "Это <PRON SYM=\"k o t\"/> тут" << true << "Это  тут" << QStringList{"Это", "тут"};
        QTest::newRow("IPA phoneme speaks its text")
            << "Say <phoneme alphabet=\"ipa\" ph=\"həˈləʊ\">hi</phoneme> twice" << true << "Say hi twice"
            << QStringList{"Say", "hi", "twice"};
        // A > inside a quoted attribute does not end the tag, so only Да is spoken.
        QTest::newRow("a quoted > inside a tag")
            << "<voice required=\"a>b\">Да</voice>" << true << "Да" << QStringList{"Да"};
        // Known entities are decoded in the spoken text, and &amp; forms no word. A numeric
        // reference inside a word stays in that word's source range, while an unknown entity is
        // spoken literally and only its letters make a word.
        QTest::newRow("entities") << "Tom &amp; Jerry &lt;3 &#1046;ук &#x416;ук &bogus;" << true
                                  << "Tom & Jerry <3 Жук Жук &bogus;"
                                  << QStringList{"Tom", "Jerry", "3", "&#1046;ук", "&#x416;ук", "bogus"};
        // The comment and the processing instruction vanish, while CDATA text is kept verbatim
        // with its entity, and its letters still count as words.
        QTest::newRow("comment, processing instruction and CDATA")
            << "a <!-- not read --> b <?xml version=\"1.0\"?>c <![CDATA[<x> &amp;]]> d" << true
            << "a  b c <x> &amp; d" << QStringList{"a", "b", "c", "x", "amp", "d"};
        // A < or > that starts no tag stays as text even in markup mode.
        QTest::newRow("a < that starts no tag")
            << "3 < 4 and 5>2" << true << "3 < 4 and 5>2" << QStringList{"3", "4", "and", "5", "2"};
        // A tag still open at the end of the text is spoken as text, so its name counts as a word.
        QTest::newRow("a tag left open at the end")
            << "text <pitch" << true << "text <pitch" << QStringList{"text", "pitch"};
        // Hyphens and apostrophes join a word only between letters; leading and trailing ones, and
        // quotes, are cut off.
        QTest::newRow("hyphens and apostrophes inside words")
            << "сорок-два don't -x- 'quoted' rock’n’roll" << false
            << "сорок-два don't -x- 'quoted' rock’n’roll"
            << QStringList{"сорок-два", "don't", "x", "quoted", "rock’n’roll"};
        // An emoji is not a word, a letter outside the Basic Multilingual Plane is, and a
        // combining accent stays inside its word. Source ranges count UTF-16 units, since they
        // index a QString.
        QTest::newRow("emoji, letters outside the BMP, combining accents")
            << "a 😀 𝐀b за́мок" << false << "a 😀 𝐀b за́мок" << QStringList{"a", "𝐀b", "за́мок"};
        // An embedded NUL becomes a blank in the spoken text and splits the words.
        QTest::newRow("NUL becomes a blank") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false
                                             << "a b" << QStringList{"a", "b"};
        QTest::newRow("CR LF") << "Первая.\r\nВторая." << false << "Первая.\r\nВторая."
                               << QStringList{"Первая", "Вторая"};
        // Markup with only blanks inside gives no words, so isBlank must be true.
        QTest::newRow("only markup") << "<pitch absmiddle=\"2\"> </pitch>" << true << " " << QStringList{};
    }

    // Each word's source range must lie within the caller's text, and isBlank must agree with
    // whether any word was found.
    void plainTextAndWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, isXml);
        QFETCH(QString, plain);
        QFETCH(QStringList, words);
        const CommandVoiceText t = CommandVoiceText::fromText(text, isXml);
        QCOMPARE(t.text(), plain);
        QStringList found;
        for (const auto& w : t.words()) {
            QVERIFY(w.source.begin >= 0 && w.source.end <= text.size());
            found << text.mid(w.source.begin, w.source.length());
        }
        QCOMPARE(found, words);
        QCOMPARE(t.isBlank(), words.isEmpty());
    }

    void wordFrames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("total");
        // A word starts at total × its offset in the spoken part ÷ that part's length. In the
        // first row, "two" is 4 characters in, so 1400 × 4 / 14 = 400, and "three" at 9 gives 900.
        QTest::addColumn<QList<qint64>>("frames");
        // Blanks at either end take no time: "one" starts the sound, the spoken part is 14 characters long.
        QTest::newRow("shares of the spoken part")
            << "  one two  three  " << qint64(1400) << QList<qint64>{0, 400, 900};
        QTest::newRow("one word") << "слово" << qint64(22050) << QList<qint64>{0};
        // With no sound, every word starts at frame 0.
        QTest::newRow("no sound") << "a b c" << qint64(0) << QList<qint64>{0, 0, 0};
        // Offsets count only spoken characters, so "cd", 3 of 5 characters in, gets 300 of 500.
        QTest::newRow("markup is not counted")
            << "<pitch absmiddle=\"1\">ab cd</pitch>" << qint64(500) << QList<qint64>{0, 300};
        // A blank text has no words and so no frames.
        QTest::newRow("blank") << "   " << qint64(1000) << QList<qint64>{};
    }

    void wordFrames()
    {
        QFETCH(QString, text);
        QFETCH(qint64, total);
        QFETCH(QList<qint64>, frames);
        // Rows starting with < are read as markup and the rest as plain text.
        const CommandVoiceText t = CommandVoiceText::fromText(text, text.startsWith(u'<'));
        const std::vector<qint64> got = t.wordFrames(total);
        QCOMPARE(QList<qint64>(got.begin(), got.end()), frames);
    }

    // Each row gives the bytes, whether they are raw PCM with the format to assume, the expected
    // rate and the expected mono 16-bit samples.
    void decodesStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<PcmFormat>("rawFormat");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QList<int>>("samples");

        const QByteArray pcm = s16({0, 1000, -1000, 32767, -32768});
        const QList<int> pcmSamples{0, 1000, -1000, 32767, -32768};
        // The declared data size is far larger than the bytes present, so the decoder must stop at
        // the end of the stream rather than wait for more.
        QTest::newRow("16-bit mono, size placeholder past the end")
            << wav(format(1, 1, 22050, 2), pcm, 0x7ffff000) << false << PcmFormat{} << 22050 << pcmSamples;
        // A declared size of 0 is also read up to the end of the stream.
        QTest::newRow("16-bit mono, size 0 read to the end")
            << wav(format(1, 1, 16000, 2), pcm, 0) << false << PcmFormat{} << 16000 << pcmSamples;
        QTest::newRow("16-bit mono, size all ones")
            << wav(format(1, 1, 16000, 2), pcm, 0xFFFFFFFF) << false << PcmFormat{} << 16000 << pcmSamples;
        // With a true size of 4 bytes, the LIST chunk after the two samples must not be decoded as
        // sound.
        QTest::newRow("true size, a chunk after the sound is not sound")
            << wav(format(1, 1, 8000, 2), s16({5, 6}), 4, {}, chunk("LIST", "INFOabc")) << false
            << PcmFormat{} << 8000 << QList<int>{5, 6};
        // The LIST chunk before fmt takes 12 bytes with its pad, so offset 36 + 12 falls just
        // after the fmt chunk and puts the junk chunk between format and data.
        QTest::newRow("chunks of odd size before and after the format")
            << wav(format(1, 1, 8000, 2), s16({7}), 2, chunk("LIST", "odd"), {})
                   .insert(36 + 12, chunk("junk", "x"))
            << false << PcmFormat{} << 8000 << QList<int>{7};
        // Unsigned bytes are centred on 128 and scaled by 256, then the channels are averaged. 255
        // gives 127 × 256 = 32512, and the last frame averages -32768 and 32512 to -128.
        QTest::newRow("8-bit stereo mixed down")
            << wav(format(1, 2, 11025, 1), u8({128, 128, 255, 255, 0, 0, 0, 255}), 8) << false << PcmFormat{}
            << 11025 << QList<int>{0, 32512, -32768, -128};
        // 24-bit samples keep their top 16 bits before the channels are averaged; 0x000100 and
        // 0x000300 become 1 and 3, which average to 2.
        QTest::newRow("24-bit stereo, extensible")
            << wav(format(1, 2, 48000, 3, true),
                   s24({0x7FFFFF, 0x7FFFFF, -0x800000, -0x800000, 0x000100, 0x000300}), 0)
            << false << PcmFormat{} << 48000 << QList<int>{32767, -32768, 2};
        // 32-bit samples keep their top 16 bits, so 0x00010000 becomes 1.
        QTest::newRow("32-bit") << wav(format(1, 1, 44100, 4), s32({0x7FFFFFFF, -0x80000000LL, 0x00010000}),
                                       0)
                                << false << PcmFormat{} << 44100 << QList<int>{32767, -32768, 1};
        // The fact chunk goes in right after the 18-byte float fmt body and must be skipped.
        // Floats map so that 0.5 gives 16384 and -1.0 gives -32768, while 2.0 is held at 32767.
        QTest::newRow("32-bit float with a fact chunk")
            << QByteArray(wav(format(3, 1, 44100, 4), f32({0.5f, -1.0f, 2.0f, 0.0f}), 0))
                   .insert(12 + 8 + 18, chunk("fact", le32(4)))
            << false << PcmFormat{} << 44100 << QList<int>{16384, -32768, 32767, 0};
        // The two channels, 0.25 and 0.75, average to 0.5 and give a single sample of 16384.
        QTest::newRow("32-bit float, extensible") << wav(format(3, 2, 24000, 4, true), f32({0.25f, 0.75f}), 0)
                                                  << false << PcmFormat{} << 24000 << QList<int>{16384};

        // Raw input has no header; the trailing byte that completes no 16-bit frame gives no
        // sample.
        QTest::newRow("raw 16-bit mono, an odd byte at the end is dropped")
            << pcm + QByteArray(1, '\x7f') << true << PcmFormat{16000, SampleFormat::S16LE, 1} << 16000
            << pcmSamples;
        QTest::newRow("raw 8-bit stereo")
            << u8({128, 128, 255, 255}) << true << PcmFormat{8000, SampleFormat::U8, 2} << 8000
            << QList<int>{0, 32512};
        QTest::newRow("raw 24-bit") << s24({0x7FFFFF, -0x800000, 0x000100}) << true
                                    << PcmFormat{22050, SampleFormat::S24LE, 1} << 22050
                                    << QList<int>{32767, -32768, 1};
        // 0x30000000 keeps its top 16 bits, 0x3000 or 12288, and three equal channels average to
        // that same value.
        QTest::newRow("raw 32-bit, three channels")
            << s32({0x30000000, 0x30000000, 0x30000000}) << true << PcmFormat{8000, SampleFormat::S32LE, 3}
            << 8000 << QList<int>{12288};
        // A NaN decodes to 0 instead of an undefined conversion.
        QTest::newRow("raw float, a NaN is silence")
            << f32({0.5f, std::numeric_limits<float>::quiet_NaN(), -0.5f}) << true
            << PcmFormat{16000, SampleFormat::F32LE, 1} << 16000 << QList<int>{16384, 0, -16384};
    }

    void decodesStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raw);
        QFETCH(PcmFormat, rawFormat);
        QFETCH(int, rate);
        QFETCH(QList<int>, samples);
        // Whatever pieces the bytes come in, the sound is the same.
        for (int piece : {0, 1, 3, 7, 44}) {
            // A new decoder for each piece size, since a decoder keeps its state from one feed to
            // the next.
            CommandVoiceDecoder decoder = raw ? CommandVoiceDecoder(rawFormat) : CommandVoiceDecoder();
            Samples out;
            QVERIFY2(decode(decoder, bytes, piece, out), qPrintable(decoder.errorString()));
            QCOMPARE(decoder.sampleRate(), rate);
            QCOMPARE(QList<int>(out.begin(), out.end()), samples);
            // frames counts the mono samples produced, so it equals the number of expected
            // samples.
            QCOMPARE(decoder.frames(), qint64(samples.size()));
        }
    }

    // Each row is a stream the decoder must reject, together with part of the error text it must
    // report.
    void brokenStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("text") << QByteArray("error: no model\n") << "not a WAV stream";
        // Three bytes end before any header could be read.
        QTest::newRow("short text") << QByteArray("err") << "ended inside its header";
        QTest::newRow("RIFF but not WAVE") << QByteArray("RIFF\x10\0\0\0AVI LIST", 16) << "not a WAV stream";
        // A data chunk with no fmt chunk before it cannot be decoded.
        QTest::newRow("sound before the format")
            << QByteArray("RIFF") + le32(100) + "WAVE" + chunk("data", s16({1, 2}))
            << "no format before its sound";
        // Tags 2 and 7 are refused because they are neither PCM nor float.
        QTest::newRow("ADPCM") << wav(format(2, 1, 8000, 2), s16({1}), 0) << "neither PCM nor 32-bit float";
        QTest::newRow("mu-law") << wav(format(7, 1, 8000, 1), u8({1}), 0) << "neither PCM nor 32-bit float";
        QTest::newRow("no channels") << wav(format(1, 0, 8000, 2), s16({1}), 0) << "broken format";
        QTest::newRow("sample rate 0") << wav(format(1, 1, 0, 2), s16({1}), 0) << "broken format";
        // A 4-byte fmt body lacks the rate and the sample sizes.
        QTest::newRow("a format chunk too short")
            << QByteArray("RIFF") + le32(100) + "WAVE" + chunk("fmt ", le16(1) + le16(1)) +
                   chunk("data", s16({1}))
            << "broken format";
        // A chunk before the sound that claims 0x7FFFFFFF bytes is reported as a broken header.
        QTest::newRow("a huge chunk before the sound")
            << QByteArray("RIFF") + le32(100) + "WAVE" + QByteArray("LIST") + le32(0x7FFFFFFF)
            << "broken header";
        // The fmt chunk ends at byte 36, so 30 bytes stop inside it.
        QTest::newRow("the header cut short")
            << wav(format(1, 1, 8000, 2), {}, 0).left(30) << "ended inside its header";
    }

    void brokenStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        CommandVoiceDecoder decoder;
        Samples out;
        // With 5-byte pieces, the longer rows fail partway through the feeds rather than on the
        // first one.
        QVERIFY(!decode(decoder, bytes, 5, out));
        QVERIFY2(decoder.errorString().contains(error), qPrintable(decoder.errorString()));
        // Once broken, it stays broken.
        QVERIFY(!decoder.feed(s16({1, 2, 3}), out));
    }

    // Streams that end cleanly but hold no whole sample; each must decode without an error and
    // produce nothing.
    void streamsWithoutSound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raw");
        QTest::newRow("no bytes from a WAV voice") << QByteArray() << false;
        QTest::newRow("a header and no samples") << wav(format(1, 1, 8000, 2), {}, 0) << false;
        // A single byte of data is half a 16-bit sample and yields nothing.
        QTest::newRow("half a sample after the header") << wav(format(1, 1, 8000, 2), "x", 0) << false;
        QTest::newRow("no bytes from a raw voice") << QByteArray() << true;
        // Three bytes are less than one 4-byte frame of stereo 16-bit sound.
        QTest::newRow("less than a frame of raw PCM") << QByteArray(3, '\0') << true;
    }

    void streamsWithoutSound()
    {
        // No sound is not a broken stream: whether it is an error depends on the text.
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raw);
        CommandVoiceDecoder decoder =
            raw ? CommandVoiceDecoder(PcmFormat{8000, SampleFormat::S16LE, 2}) : CommandVoiceDecoder();
        Samples out;
        QVERIFY2(decode(decoder, bytes, 2, out), qPrintable(decoder.errorString()));
        QCOMPARE(decoder.frames(), qint64(0));
        QVERIFY(out.empty());
    }

    // Needs espeak-ng and sox on the path; the test fails, rather than skips, when espeak-ng
    // cannot start.
    void espeakStreamFromAPipeMatchesSox()
    {
        // espeak-ng's WAV stream to a pipe, decoded here and by sox from the same bytes.
        QProcess espeak;
        espeak.start(QStringLiteral("espeak-ng"), {"-v", "ru", "--stdin", "-w", "/dev/stdout"});
        QVERIFY2(espeak.waitForStarted(10000), "espeak-ng cannot be started (install espeak-ng)");
        espeak.write("Проверка чтения потока из трубы.\n");
        espeak.closeWriteChannel();
        QVERIFY(espeak.waitForFinished(30000));
        const QByteArray bytes = espeak.readAllStandardOutput();
        // In this 44-byte header the data size field sits at offset 40 (RIFF 12, fmt chunk to 36,
        // data id to 40), so the stream must carry the placeholder there rather than a true size.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(0x7ffff000)); // the placeholder

        CommandVoiceDecoder decoder;
        Samples out;
        QVERIFY2(decode(decoder, bytes, 4096, out), qPrintable(decoder.errorString()));

        // sox reads the stream to its end whatever the header says.
        QTemporaryDir dir;
        const QString path = dir.filePath("stream.wav");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QString error;
        const auto stat =
            vocitor::speech::test::runSox(QStringLiteral("sox"), {path, "-n", "stat"}, error, true);
        QVERIFY2(stat, qPrintable(error));
        const QRegularExpressionMatch read = QRegularExpression("Samples read:\\s+(\\d+)").match(*stat);
        QVERIFY2(read.hasMatch(), qPrintable(*stat));
        QCOMPARE(decoder.sampleRate(), 22050);
        // The number of decoded samples must equal the count that sox's stat effect reports.
        QCOMPARE(qint64(out.size()), read.captured(1).toLongLong());
        // More than one second of sound at 22050 Hz, so the stream read was not cut short.
        QVERIFY(out.size() > 22050);
        // The samples in memory must match the bytes after the 44-byte header exactly, since the
        // input is 16-bit mono and needs no conversion.
        QCOMPARE(std::memcmp(out.data(), bytes.constData() + 44, out.size() * 2), 0);
    }
};

// Builds a main function that runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(CommandVoiceTextTest)
#include "tst_commandvoicetext.moc"
