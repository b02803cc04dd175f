// The encoder presets, the mapping of the Windows programs, the argument vectors of a run, and the bit-rate
// check, which is held against what lame, oggenc and ffmpeg really do with speech in each wave format.

#include <QTemporaryDir>
#include <QTest>

#include "FfprobeTool.h"
#include "common/ProcessRunner.h"
#include "i18n/Messages.h"
#include "speech/EncoderPresets.h"
#include "speech/EspeakEngine.h"
#include "speech/WaveFileStream.h"

using namespace vocitor;
using namespace vocitor::speech;
using namespace vocitor::speech::test;

namespace {

/// The 16-bit format of a sample rate (index into the nine rates) and channel count.
int format16(int rateIndex, int channels)
{
    // Each rate takes four consecutive indices, with 16-bit mono at offset 2 and stereo at offset
    // 3: R22050 (index 4) mono gives 4*4+2 = 18, and R44100 (index 7) stereo gives 7*4+2+1 = 31,
    // the very formats used in the refusal rows.
    return rateIndex * 4 + 2 + (channels == 2 ? 1 : 0);
}

// The order matters: each enumerator's value is the rate index passed to format16, from R8000 at 0
// up to R48000 at 8.
enum Rate { R8000, R11025, R12000, R16000, R22050, R24000, R32000, R44100, R48000 };

} // namespace

class EncoderPresetsTest : public QObject
{
    Q_OBJECT
private:
    // Holds every generated wave and encoder output. initTestCase checks that it could be created
    // before any path is taken from it.
    QTemporaryDir m_dir;
    // The cache means each format is synthesized at most once, although many data rows of
    // checkAgreesWithTheEncoders share a format.
    QHash<int, QString> m_waves; ///< spoken wave files by format index

    /// A short real recording in a format, made once.
    QString wave(int formatIndex)
    {
        // A failed synthesis is never inserted, so a later call for the same format tries again.
        if (m_waves.contains(formatIndex)) return m_waves.value(formatIndex);
        EspeakEngine engine;
        auto file = std::make_shared<WaveFileStream>();
        // The format is set before open, so the file is written with that rate and channel count.
        file->setFormatIndex(formatIndex);
        const QString path = m_dir.filePath(QStringLiteral("speech%1.wav").arg(formatIndex));
        if (!file->open(path)) return {};
        // Attaching the stream sends the engine's audio into the file.
        engine.setAudioOutputStream(file);
        // A result of zero or less means nothing was queued. The empty path returned then makes
        // the caller's QVERIFY fail.
        if (engine.speak(QStringLiteral("Проверка кодировщиков: речь в звуковом файле."),
                         SpeechEngine::Async) <= 0)
            return {};
        // A timeout of -1 waits without limit, so the whole sentence is in the file before it is
        // detached and closed.
        engine.waitUntilDone(-1);
        // The engine drops its reference to the stream before the file is closed.
        engine.setAudioOutputStream(nullptr);
        // A failed close leaves no usable wave, so the path is neither cached nor returned.
        if (!file->close()) return {};
        m_waves.insert(formatIndex, path);
        return path;
    }

private slots:
    void initTestCase()
    {
        // This is set before any engine is made in wave(), so every engine these tests create sees
        // it.
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        QVERIFY(m_dir.isValid());
    }

    void valueLists()
    {
        // There are fifteen MP3/OGG bit rates from 16 to 350. Item numbers in the rows below count
        // into this list: item 4 is 64, item 5 is 96, item 8 is 144 and item 14 is 350.
        QCOMPARE(bitRateItems().size(), 15);
        QCOMPARE(bitRateItems().first(), QStringLiteral("16"));
        QCOMPARE(bitRateItems().last(), QStringLiteral("350"));
        // Going through presetDefaultItem ties each converter's default index to its text: 64_44_2
        // for WMA, 0.55 - 192 for MP4 and 64 for MP3.
        QCOMPARE(wmaSettingItems().size(), 24);
        QCOMPARE(wmaSettingItems().at(presetDefaultItem(ConverterWma)), QStringLiteral("64_44_2"));
        QCOMPARE(mp4LevelItems().size(), 19);
        QCOMPARE(mp4LevelItems().at(presetDefaultItem(ConverterMp4)), QStringLiteral("0.55 - 192"));
        QCOMPARE(bitRateItems().at(presetDefaultItem(ConverterMp3)), QStringLiteral("64"));
        // The ten names run from WAV at 0, through the presets 1 to 4, to the custom encoders 5 to
        // 9.
        QCOMPARE(converterNames().size(), 10);
        QCOMPARE(converterNames().at(9), QStringLiteral("Custom Encoder 5"));
        // Neither WAV nor a custom converter has a value list, and later rows expect an empty
        // command and no refusal for them.
        QVERIFY(presetValueItems(ConverterWav).isEmpty());
        QVERIFY(presetValueItems(FirstCustomConverter).isEmpty());
    }

    // Item indexes the converter's value list. Quality picks lame's speed flag: 0 gives -f, 1
    // gives none and 2 gives -h. In the expected templates %1 is the wave and %2 the output.
    void presetCommands_data()
    {
        QTest::addColumn<int>("converter");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("type");

        // This is the prefix every ffmpeg preset shares. The codec options follow it, and the
        // output %2 comes last.
        const QString ff = QStringLiteral("-y -nostdin -hide_banner -loglevel error -i %1 ");
        QTest::newRow("MP3 fast") << 1 << 0 << 0 << "lame"
                                  << "-b16 -f %1 %2"
                                  << "mp3";
        // Quality 1 adds no flag but keeps its slot, which leaves two blanks. The invocations rows
        // show that these make no empty argument.
        QTest::newRow("MP3 middle: two blanks") << 1 << 4 << 1 << "lame"
                                                << "-b64  %1 %2"
                                                << "mp3";
        QTest::newRow("MP3 default is the stored default") << 1 << 4 << 2 << "lame"
                                                           << "-b64 -h %1 %2"
                                                           << "mp3";
        QTest::newRow("MP3 last item") << 1 << 14 << 2 << "lame"
                                       << "-b350 -h %1 %2"
                                       << "mp3";
        // Item 15 lies past the fifteen-entry list, so the command falls back to the default 64
        // with -h instead of failing.
        QTest::newRow("MP3 item out of range") << 1 << 15 << 2 << "lame"
                                               << "-b64 -h %1 %2"
                                               << "mp3";
        // Quality 5 is outside 0 to 2 and leaves the same empty flag slot as quality 1, while item
        // 7 picks 128.
        QTest::newRow("MP3 quality out of range") << 1 << 7 << 5 << "lame"
                                                  << "-b128  %1 %2"
                                                  << "mp3";
        // oggenc is given the output before the input, so %2 comes before %1.
        QTest::newRow("OGG") << 2 << 4 << 2 << "oggenc"
                             << "-b 64 -o %2 %1"
                             << "ogg";
        QTest::newRow("OGG 350") << 2 << 14 << 0 << "oggenc"
                                 << "-b 350 -o %2 %1"
                                 << "ogg";
        // WMA items come from the 24 settings. The default, item 15, is 64_44_2, which ffmpeg gets
        // as 64k, 44100 Hz and two channels.
        QTest::newRow("WMA default") << 3 << 15 << 2 << "ffmpeg"
                                     << ff + "-c:a wmav2 -b:a 64k -ar 44100 -ac 2 %2"
                                     << "wma";
        QTest::newRow("WMA 16 kHz mono")
            << 3 << 0 << 2 << "ffmpeg" << ff + "-c:a wmav2 -b:a 16k -ar 16000 -ac 1 %2"
            << "wma";
        // ffmpeg gets the exact rate 22050 here, not a rounded kHz figure.
        QTest::newRow("WMA 22 kHz") << 3 << 5 << 2 << "ffmpeg"
                                    << ff + "-c:a wmav2 -b:a 20k -ar 22050 -ac 2 %2"
                                    << "wma";
        QTest::newRow("WMA 48 kHz") << 3 << 23 << 2 << "ffmpeg"
                                    << ff + "-c:a wmav2 -b:a 192k -ar 48000 -ac 2 %2"
                                    << "wma";
        // MP4 items pair a quality level with a bit rate, as in 0.55 - 192. Only the bit rate
        // after the dash reaches ffmpeg's aac encoder.
        QTest::newRow("MP4 default") << 4 << 10 << 2 << "ffmpeg" << ff + "-c:a aac -b:a 192k %2"
                                     << "mp4";
        QTest::newRow("MP4 lowest") << 4 << 0 << 2 << "ffmpeg" << ff + "-c:a aac -b:a 16k %2"
                                    << "mp4";
        QTest::newRow("MP4 highest") << 4 << 18 << 2 << "ffmpeg" << ff + "-c:a aac -b:a 381k %2"
                                     << "mp4";
        // Converters without presets give an empty program, parameters and type, whatever the item
        // and quality.
        QTest::newRow("WAV") << 0 << 4 << 2 << ""
                             << ""
                             << "";
        QTest::newRow("custom") << 5 << 4 << 2 << ""
                                << ""
                                << "";
    }
    void presetCommands()
    {
        QFETCH(int, converter);
        QFETCH(int, item);
        QFETCH(int, quality);
        const EncoderCommand command = presetCommand(converter, item, quality);
        QTEST(command.program, "program");
        QTEST(command.parameters, "parameters");
        QTEST(command.type, "type");
    }

    // Each row holds settings as stored before, often naming Windows programs, and the command
    // expected to run here instead.
    void storedSettingsBecomeTheProgramsHere_data()
    {
        QTest::addColumn<int>("converter");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expectedParameters");
        QTest::addColumn<QString>("expectedType");

        // The stored lame.exe command is not kept. With the valueItem 5 and qualityItem 0 set in
        // the test method, it is rebuilt as -b96 -f.
        QTest::newRow("defaults of earlier versions") << 1 << "lame.exe"
                                                      << "-b64 -h %1 %2"
                                                      << "mp3"
                                                      << "lame"
                                                      << "-b96 -f %1 %2"
                                                      << "mp3";
        // Case and folder of a Windows path don't matter; the program name alone selects lame.
        QTest::newRow("lame.exe in a Windows folder") << 1 << "C:\\Program Files\\Lame\\LAME.EXE"
                                                      << ""
                                                      << ""
                                                      << "lame"
                                                      << "-b96 -f %1 %2"
                                                      << "mp3";
        QTest::newRow("oggenc2.exe template rebuilt") << 2 << "oggenc2.exe"
                                                      << "-96 %1 %2"
                                                      << "ogg"
                                                      << "oggenc"
                                                      << "-b 96 -o %2 %1"
                                                      << "ogg";
        // The stored -a_setting is ignored and valueItem 5 decides the WMA setting, giving 20k at
        // 22050 Hz stereo. The %~ prefix does not stop the match.
        QTest::newRow("wm8eutil.exe") << 3 << "%~wm8eutil.exe"
                                      << "-input %1 -output %2 -a_setting 64_44_2"
                                      << "wma"
                                      << "ffmpeg"
                                      << "-y -nostdin -hide_banner -loglevel error -i %1 -c:a wmav2 -b:a 20k "
                                         "-ar 22050 -ac 2 %2"
                                      << "wma";
        // The stored -q 0.55 is dropped too; item 5 of the MP4 list gives 83k.
        QTest::newRow("neroaacenc.exe")
            << 4 << "neroAacEnc.exe"
            << "-q 0.55 -ignorelength  -if %1 -of %2"
            << "mp4"
            << "ffmpeg"
            << "-y -nostdin -hide_banner -loglevel error -i %1 -c:a aac -b:a 83k %2"
            << "mp4";
        // When the preset's own program is given by a full path, that path is kept, while the
        // parameters are still rebuilt from the items.
        QTest::newRow("the preset's program in a folder of its own") << 1 << "/opt/lame/bin/lame"
                                                                     << ""
                                                                     << ""
                                                                     << "/opt/lame/bin/lame"
                                                                     << "-b96 -f %1 %2"
                                                                     << "mp3";
        // For the MP3 preset another program is replaced by lame, and its stored parameters give
        // way to the item-based ones.
        QTest::newRow("another program does not run a preset") << 1 << "/usr/bin/sox"
                                                               << "%1 %2"
                                                               << "mp3"
                                                               << "lame"
                                                               << "-b96 -f %1 %2"
                                                               << "mp3";
        // A custom converter passes program, parameters and type through untouched, %~ and quotes
        // included.
        QTest::newRow("custom encoder as stored") << 5 << "%~enc/my encoder.sh"
                                                  << "--in \"%1\" --out \"%2\""
                                                  << "xyz"
                                                  << "%~enc/my encoder.sh"
                                                  << "--in \"%1\" --out \"%2\""
                                                  << "xyz";
        QTest::newRow("empty custom encoder") << 9 << ""
                                              << ""
                                              << ""
                                              << ""
                                              << ""
                                              << "";
        // WAV needs no encoder: program and parameters are emptied whatever was stored, and the
        // type becomes wav.
        QTest::newRow("WAV") << 0 << "lame.exe"
                             << "-b64 -h %1 %2"
                             << "mp3"
                             << ""
                             << ""
                             << "wav";
    }
    void storedSettingsBecomeTheProgramsHere()
    {
        QFETCH(int, converter);
        QFETCH(QString, encoder);
        QFETCH(QString, parameters);
        QFETCH(QString, type);
        EncoderSettings settings;
        settings.converter = converter;
        settings.encoder = encoder;
        settings.parameters = parameters;
        settings.type = type;
        // These fixed items hold for every row: item 5 is 96 for MP3 and OGG, and quality 0 adds
        // -f for lame.
        settings.valueItem = 5;
        settings.qualityItem = 0;
        const EncoderCommand command = encoderCommand(settings);
        QTEST(command.program, "program");
        QTEST(command.parameters, "expectedParameters");
        QTEST(command.type, "expectedType");
    }

    void windowsNames_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("windows");
        // standIn is the program run here in place of the given name.
        QTest::addColumn<QString>("standIn");
        // Matching ignores case and any folder, whether Windows or Unix style. The WMA and AAC
        // tools both map to ffmpeg.
        QTest::newRow("lame.exe") << "lame.exe" << true << "lame";
        QTest::newRow("oggenc.exe") << "oggenc.exe" << true << "oggenc";
        QTest::newRow("oggenc2.exe with folder") << "D:\\tools\\oggenc2.exe" << true << "oggenc";
        QTest::newRow("wm8eutil.exe") << "WM8EUTIL.EXE" << true << "ffmpeg";
        QTest::newRow("neroaacenc.exe") << "/mnt/c/nero/neroaacenc.exe" << true << "ffmpeg";
        // ffmpeg.exe does not count as a Windows encoder, yet it still maps to ffmpeg.
        QTest::newRow("ffmpeg.exe") << "ffmpeg.exe" << false << "ffmpeg";
        QTest::newRow("lame") << "lame" << false << "lame";
        // A script whose name merely contains lame.exe, under %~, is neither recognized nor
        // changed.
        QTest::newRow("a script") << "%~enc/lame.exe.sh" << false << "%~enc/lame.exe.sh";
    }
    void windowsNames()
    {
        QFETCH(QString, program);
        QTEST(isWindowsEncoder(program), "windows");
        QTEST(debianEncoder(program), "standIn");
    }

    // Each row turns a program and a template into the exact argument vector, with no shell in
    // between.
    void invocations_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("wave");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expectedProgram");
        QTest::addColumn<QStringList>("arguments");

        // File names become single arguments with blanks and shell characters intact. %~ expands
        // to /home/v/, the base folder invocations() passes.
        QTest::newRow("names with blanks and shell characters")
            << "%~enc/fake.sh"
            << "%1 %2"
            << "/b/a b;$(x).wav"
            << "/b/a b;$(x).xyz"
            << "/home/v/enc/fake.sh" << QStringList{"/b/a b;$(x).wav", "/b/a b;$(x).xyz"};
        // Each placeholder of the template is replaced once, so a %2 inside the substituted wave
        // name is not replaced again.
        QTest::newRow("%2 in the wave file's name stays")
            << "lame"
            << "-b64 -h %1 %2"
            << "/t/a%2b.wav"
            << "/t/a%2b.mp3"
            << "lame" << QStringList{"-b64", "-h", "/t/a%2b.wav", "/t/a%2b.mp3"};
        QTest::newRow("%1 in the output's folder stays")
            << "oggenc"
            << "-b 64 -o %2 %1"
            << "/x%1/a.wav"
            << "/x%1/a.ogg"
            << "oggenc" << QStringList{"-b", "64", "-o", "/x%1/a.ogg", "/x%1/a.wav"};
        // Double quotes only group words of the template; they are removed and never passed on.
        QTest::newRow("quotes in the template are not doubled")
            << "cp"
            << "\"%1\" \"%2\""
            << "/m/my book.wav"
            << "/m/my book.x"
            << "cp" << QStringList{"/m/my book.wav", "/m/my book.x"};
        // A placeholder may sit inside a larger word, and the text around it stays attached.
        QTest::newRow("placeholders inside an argument")
            << "enc"
            << "--in=%1 --out=%2.tmp"
            << "/a.wav"
            << "/a.x"
            << "enc" << QStringList{"--in=/a.wav", "--out=/a.x.tmp"};
        QTest::newRow("two blanks make no empty argument")
            << "lame"
            << "-b64  %1 %2"
            << "/a.wav"
            << "/a.mp3"
            << "lame" << QStringList{"-b64", "/a.wav", "/a.mp3"};
        // For ffmpeg, -y and -nostdin go in front, so it overwrites without asking and doesn't
        // wait on standard input.
        QTest::newRow("ffmpeg gets -y and -nostdin")
            << "ffmpeg"
            << "-i %1 -c:a libmp3lame %2"
            << "/a.wav"
            << "/a.mp3"
            << "ffmpeg" << QStringList{"-y", "-nostdin", "-i", "/a.wav", "-c:a", "libmp3lame", "/a.mp3"};
        // An existing -y is not added twice; only -nostdin goes in front, and the full program
        // path stays.
        QTest::newRow("ffmpeg with its own -y")
            << "/usr/bin/ffmpeg"
            << "-y -i %1 %2"
            << "/a.wav"
            << "/a.ogg"
            << "/usr/bin/ffmpeg" << QStringList{"-nostdin", "-y", "-i", "/a.wav", "/a.ogg"};
        // A custom lame.exe runs lame with the custom parameters as given.
        QTest::newRow("a custom lame.exe runs lame") << "lame.exe"
                                                     << "-V2 %1 %2"
                                                     << "/a.wav"
                                                     << "/a.mp3"
                                                     << "lame" << QStringList{"-V2", "/a.wav", "/a.mp3"};
        // %~ before a Windows name is dropped rather than expanded, because the name maps to lame.
        QTest::newRow("%~ with a Windows program") << "%~lame.exe"
                                                   << "%1 %2"
                                                   << "/a.wav"
                                                   << "/a.mp3"
                                                   << "lame" << QStringList{"/a.wav", "/a.mp3"};
    }
    void invocations()
    {
        QFETCH(QString, program);
        QFETCH(QString, parameters);
        QFETCH(QString, wave);
        QFETCH(QString, output);
        // The type x plays no part in the argument list. /home/v/ is the folder that %~ expands
        // to.
        const EncoderInvocation run = encoderInvocation({program, parameters, QStringLiteral("x")}, wave,
                                                        output, QStringLiteral("/home/v/"));
        QTEST(run.program, "expectedProgram");
        QTEST(run.arguments, "arguments");
    }

    void refusalTexts_data()
    {
        QTest::addColumn<int>("converter");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("format");
        // The expected refusal comes from the default Russian messages.
        QTest::addColumn<QString>("text"); ///< empty: accepted

        // Format 18 is 22050 Hz 16-bit mono. lame would write another rate for 350, and the
        // message lists what fits at this rate: 16 to 160.
        QTest::newRow("MP3 350 at 22 kHz") << 1 << 14 << 18
                                           << "Битрейд 350 не подходит для MP3 Lame (22050 Гц, моно): lame "
                                              "записал бы другой. Подходят: 16, 24, "
                                              "32, 48, 64, 96, 112, 128, 144, 160 кбит/с.";
        // At 44100 Hz stereo the allowed list differs: 144 is missing, and 192 to 320 are added.
        QTest::newRow("MP3 144 at 44 kHz stereo")
            << 1 << 8 << 31
            << "Битрейд 144 не подходит для MP3 Lame (44100 Гц, стерео): lame записал бы другой. Подходят: "
               "16, 24, "
               "32, 48, 64, 96, 112, 128, 160, 192, 224, 256, 320 кбит/с.";
        QTest::newRow("MP3 default") << 1 << 4 << 18 << "";
        QTest::newRow("OGG 96 at 22 kHz mono")
            << 2 << 5 << 18
            << "Битрейд 96 не подходит для OGG Vorbis (22050 Гц, моно): oggenc принимает от 16 до 90 кбит/с.";
        // Format 16 is the 8-bit slot of 22050 Hz mono, and the check treats it like format 18.
        QTest::newRow("OGG 8-bit formats as 16-bit")
            << 2 << 5 << 16
            << "Битрейд 96 не подходит для OGG Vorbis (22050 Гц, моно): "
               "oggenc принимает от 16 до 90 кбит/с.";
        // The same 96 passes at stereo, format 19, so the oggenc range depends on the channel
        // count.
        QTest::newRow("OGG 96 at 22 kHz stereo") << 2 << 5 << 19 << "";
        // A WMA refusal names the whole setting, 16_16_1, and gives the wmav2 minimum of 24
        // kbit/s.
        QTest::newRow("WMA 16 kbit/s")
            << 3 << 0 << 18
            << "Битрейд 16_16_1 не подходит для WMA: ffmpeg (wmav2) требует не меньше 24 кбит/с.";
        QTest::newRow("WMA default") << 3 << 15 << 0 << "";
        // For aac at 22050 Hz mono the ceiling is 132 kbit/s, so 192 is refused; at 44100 Hz mono,
        // format 30, it passes.
        QTest::newRow("MP4 192 at 22 kHz mono") << 4 << 10 << 18
                                                << "Битрейд 0.55 - 192 не подходит для MP4 (22050 Гц, моно): "
                                                   "ffmpeg (aac) записал бы не больше 132 кбит/с.";
        QTest::newRow("MP4 192 at 44 kHz mono") << 4 << 10 << 30 << "";
        // WAV and custom converters never get a refusal, even for the highest item.
        QTest::newRow("WAV never") << 0 << 14 << 0 << "";
        QTest::newRow("custom never") << 7 << 14 << 0 << "";
    }
    void refusalTexts()
    {
        QFETCH(int, converter);
        QFETCH(int, item);
        QFETCH(int, format);
        QFETCH(QString, text);
        const std::optional<QString> refusal = presetRefusal(converter, item, WaveFormat::fromIndex(format));
        // An accepted value yields an empty optional, which compares as an empty string.
        QCOMPARE(refusal.value_or(QString()), text);
    }

    // A language file words the refusal in its own language, with the same values in it.
    void refusalFollowsTheLanguage()
    {
        using vocitor::i18n::SetMessageResult;
        // The %s and %d fields are filled in order: the bit rate label, the setting, the format
        // text, then the two ends of oggenc's range.
        QCOMPARE(
            vocitor::i18n::setMessage(u"Msg_BitrateNotForOgg",
                                      QStringLiteral("%s %s does not suit OGG Vorbis (%s): oggenc takes %d "
                                                     "to %d kbit/s.")),
            SetMessageResult::Set);
        QCOMPARE(vocitor::i18n::setMessage(u"Msg_Bitrate", QStringLiteral("Bit rate")),
                 SetMessageResult::Set);
        // The format text is a template of its own, filled with the rate and the channel word
        // before it goes into the refusal.
        QCOMPARE(vocitor::i18n::setMessage(u"Msg_WaveFormatText", QStringLiteral("%d Hz, %s")),
                 SetMessageResult::Set);
        QCOMPARE(vocitor::i18n::setMessage(u"Msg_Mono", QStringLiteral("mono")), SetMessageResult::Set);
        const std::optional<QString> refusal = presetRefusal(2, 5, WaveFormat::fromIndex(18));
        // The messages are reset before comparing, so a failing comparison can't leave the English
        // texts set for later tests.
        vocitor::i18n::resetMessages();
        QCOMPARE(refusal.value_or(QString()),
                 QStringLiteral(
                     "Bit rate 96 does not suit OGG Vorbis (22050 Hz, mono): oggenc takes 16 to 90 kbit/s."));
    }

    /// What the check says is what the encoder does: a value let through is encoded at exactly that bit
    /// rate, a refused one makes the encoder fail or change it.
    void checkAgreesWithTheEncoders_data()
    {
        QTest::addColumn<int>("converter");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("format");
        // accepted says whether presetRefusal lets the value through.
        QTest::addColumn<bool>("accepted");

        struct Case
        {
            const char* name;
            int converter, item, format;
            bool accepted;
        };
        // The cases sit on both sides of each limit, pairing the highest accepted value with the
        // next one up for a converter and format.
        const Case cases[] = {
            {"MP3 160 at 22 kHz", 1, 9, format16(R22050, 1), true},
            {"MP3 144 at 22 kHz", 1, 8, format16(R22050, 1), true},
            {"MP3 192 at 22 kHz", 1, 10, format16(R22050, 1), false},
            {"MP3 350 at 22 kHz", 1, 14, format16(R22050, 1), false},
            {"MP3 16 at 44 kHz", 1, 0, format16(R44100, 1), true},
            {"MP3 128 at 44 kHz", 1, 7, format16(R44100, 1), true},
            {"MP3 144 at 44 kHz", 1, 8, format16(R44100, 1), false},
            {"MP3 320 at 44 kHz", 1, 13, format16(R44100, 1), true},
            {"MP3 64 at 8 kHz", 1, 4, format16(R8000, 1), true},
            {"MP3 96 at 8 kHz", 1, 5, format16(R8000, 1), false},
            {"MP3 224 at 48 kHz stereo", 1, 11, format16(R48000, 2), true},
            {"MP3 350 at 48 kHz stereo", 1, 14, format16(R48000, 2), false},
            {"MP3 160 at 16 kHz stereo", 1, 9, format16(R16000, 2), true},
            {"MP3 192 at 16 kHz stereo", 1, 10, format16(R16000, 2), false},
            {"OGG 16 at 22 kHz", 2, 0, format16(R22050, 1), true},
            {"OGG 64 at 22 kHz", 2, 4, format16(R22050, 1), true},
            {"OGG 96 at 22 kHz", 2, 5, format16(R22050, 1), false},
            {"OGG 32 at 8 kHz", 2, 2, format16(R8000, 1), true},
            {"OGG 48 at 8 kHz", 2, 3, format16(R8000, 1), false},
            {"OGG 32 at 44 kHz stereo", 2, 2, format16(R44100, 2), false},
            {"OGG 48 at 44 kHz stereo", 2, 3, format16(R44100, 2), true},
            {"OGG 350 at 44 kHz stereo", 2, 14, format16(R44100, 2), true},
            {"OGG 32 at 32 kHz", 2, 2, format16(R32000, 1), true},
            {"OGG 192 at 32 kHz", 2, 10, format16(R32000, 1), false},
            {"OGG 96 at 11 kHz stereo", 2, 5, format16(R11025, 2), true},
            {"OGG 112 at 11 kHz stereo", 2, 6, format16(R11025, 2), false},
            {"WMA 16_22_1", 3, 2, format16(R22050, 1), false},
            {"WMA 20_32_2", 3, 7, format16(R22050, 1), false},
            {"WMA 32_32_1", 3, 8, format16(R22050, 1), true},
            {"WMA 64_44_2", 3, 15, format16(R22050, 1), true},
            {"WMA 192_48_2", 3, 23, format16(R22050, 1), true},
            {"MP4 123 at 22 kHz", 4, 7, format16(R22050, 1), true},
            {"MP4 146 at 22 kHz", 4, 8, format16(R22050, 1), false},
            {"MP4 33 at 8 kHz", 4, 2, format16(R8000, 1), true},
            {"MP4 50 at 8 kHz", 4, 3, format16(R8000, 1), false},
            {"MP4 381 at 44 kHz stereo", 4, 18, format16(R44100, 2), true},
            {"MP4 169 at 16 kHz stereo", 4, 9, format16(R16000, 2), true},
            {"MP4 215 at 16 kHz stereo", 4, 11, format16(R16000, 2), false},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.converter << c.item << c.format << c.accepted;
    }
    void checkAgreesWithTheEncoders()
    {
        QFETCH(int, converter);
        QFETCH(int, item);
        QFETCH(int, format);
        QFETCH(bool, accepted);
        // First the check alone is tested. The rest runs the real encoder on a spoken wave to show
        // that the check matches it.
        QCOMPARE(!presetRefusal(converter, item, WaveFormat::fromIndex(format)).has_value(), accepted);

        const QString input = wave(format);
        QVERIFY(!input.isEmpty());
        // Quality 0 adds -f for lame, which keeps the runs short.
        const EncoderCommand command = presetCommand(converter, item, 0);
        const QString output = m_dir.filePath(QStringLiteral("out.") + command.type);
        // Each type reuses one output name, and removing it first means a file left by an earlier
        // row is never probed.
        QFile::remove(output);
        EncoderInvocation run = encoderInvocation(command, input, output, m_dir.path() + u'/');
        // Clamping is only a warning: let ffmpeg say it.
        const qsizetype level = run.arguments.indexOf(QStringLiteral("-loglevel"));
        // Only the ffmpeg presets carry -loglevel. Raising it to warning lets the aac clamping
        // note reach standardError.
        if (level >= 0) run.arguments[level + 1] = QStringLiteral("warning");
        common::ProcessRunner runner;
        const common::ProcessResult result = runner.run(run.program, run.arguments);
        // notStarted means the program could not be launched, not that the encoding failed.
        QVERIFY2(!result.notStarted(), qPrintable(run.program + QStringLiteral(" cannot be started")));

        const QString wanted = presetValueItems(converter).at(item);
        // This is the wanted kbit/s from the item text: 64 from 64_44_2, 192 from 0.55 - 192, or
        // the plain number itself.
        const qint64 kbps = converter == ConverterWma   ? wanted.section(u'_', 0, 0).toLongLong()
                            : converter == ConverterMp4 ? wanted.section(u'-', 1).trimmed().toLongLong()
                                                        : wanted.toLongLong();
        // aac lowers a rate that is too high with a warning and still succeeds, so a refused MP4
        // value shows only as that message.
        if (converter == ConverterMp4) {
            QVERIFY2(result.ok(), result.standardError.constData());
            QCOMPARE(!result.standardError.contains("clamping"), accepted);
            return;
        }
        // oggenc and wmav2 are expected to fail on a refused rate, so success must equal
        // acceptance, and a failed run leaves no file to probe.
        if (converter == ConverterOgg || converter == ConverterWma) {
            QVERIFY2(result.ok() == accepted, result.standardError.constData());
            if (!accepted) return;
        } else {
            // lame is expected to succeed even for a refused value, so only the probed rate can
            // tell.
            QVERIFY2(result.ok(), result.standardError.constData());
        }
        QString error;
        const auto info = probe(output, error);
        QVERIFY2(info, qPrintable(error));
        // An accepted value must come out at exactly kbps*1000 bit/s, and a refused MP3 value at
        // any other rate.
        QCOMPARE(info->bitRate == kbps * 1000, accepted);
    }
};

QTEST_GUILESS_MAIN(EncoderPresetsTest)
#include "tst_encoderpresets.moc"
