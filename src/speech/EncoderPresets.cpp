#include "speech/EncoderPresets.h"

#include "common/ProcessRunner.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace vocitor::speech {

namespace {

// Converts each literal as Latin-1; every list in this file is plain ASCII, so no character
// changes.
QStringList fromList(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}

/// The item at `index`, or the list's default item when the index is out of range.
QString itemOrDefault(const QStringList& items, int index, int defaultItem)
{
    // Callers pass presetDefaultItem, which is -1 only when the list is empty; presetCommand and
    // presetRefusal return before reaching this with an empty list, so the fallback index exists.
    // E.g. index 99 on the MP3 list gives item 4, "64".
    return index >= 0 && index < items.size() ? items.at(index) : items.at(defaultItem);
}

/// "kbit_kHz_channels" split into bit rate (kbit/s), sample rate (Hz) and channels.
struct WmaSetting
{
    int kbps = 0;
    int sampleRate = 0;
    int channels = 0;
};

WmaSetting parseWmaSetting(const QString& item)
{
    // An item that does not split into three parts leaves every field 0.
    const QStringList parts = item.split(u'_');
    WmaSetting setting;
    if (parts.size() != 3) return setting;
    setting.kbps = parts.at(0).toInt();
    // The middle part is a rounded kHz figure; the table maps the rounded figures to their exact
    // rates, e.g. 22 to 22050 and 44 to 44100.
    static const std::array<std::pair<int, int>, 9> rates{{{8, 8000},
                                                           {11, 11025},
                                                           {12, 12000},
                                                           {16, 16000},
                                                           {22, 22050},
                                                           {24, 24000},
                                                           {32, 32000},
                                                           {44, 44100},
                                                           {48, 48000}}};
    const int khz = parts.at(1).toInt();
    // A kHz figure missing from the table falls back to a plain multiple of 1000. "64_44_2" gives
    // 64 kbit/s, 44100 Hz and 2 channels.
    setting.sampleRate = khz * 1000;
    for (const auto& [short_, hz] : rates)
        if (short_ == khz) setting.sampleRate = hz;
    setting.channels = parts.at(2).toInt();
    return setting;
}

/// The bit rate of an MP4 level "0.55 - 192": the number after the dash.
int mp4LevelBitRate(const QString& item)
{
    // section(u'-', 1) takes everything after the first dash, so "0.55 - 192" gives " 192", which
    // is trimmed to 192.
    return item.section(u'-', 1).trimmed().toInt();
}

QString programKey(const QString& program)
{
    // Backslashes become slashes so that QFileInfo finds the last part of a Windows path on any
    // system: "C:\Tools\LAME.EXE" gives "lame.exe". This lower-case bare name is what
    // isWindowsEncoder, debianEncoder, encoderCommand and encoderInvocation compare.
    QString name = program.trimmed();
    name.replace(u'\\', u'/');
    return QFileInfo(name).fileName().toLower();
}

QString channelsText(int channels)
{
    // Any channel count other than 1 reads as stereo.
    return channels == 1 ? i18n::msg(u"Msg_Mono") : i18n::msg(u"Msg_Stereo");
}

} // namespace

QStringList converterNames()
{
    // The positions follow the Converter enum: index 0 is ConverterWav, 1 to 4 are the presets and
    // 5 to 9 the custom encoders.
    return fromList({"WAV", "MP3 Lame", "OGG Vorbis", "WMA", "MP4", "Custom Encoder 1", "Custom Encoder 2",
                     "Custom Encoder 3", "Custom Encoder 4", "Custom Encoder 5"});
}

QStringList bitRateItems()
{
    // Index 4, "64", is the MP3 and OGG default; lameKeepsBitRate and oggBitRateRange decide which
    // of these a given wave takes.
    return fromList(
        {"16", "24", "32", "48", "64", "96", "112", "128", "144", "160", "192", "224", "256", "320", "350"});
}

QStringList mp3QualityItems()
{
    // Only the index matters to presetCommand, which maps 0, 1 and 2 to lame's -f, nothing and -h;
    // the strings are only what the list shows.
    return fromList({"--X-------", "-----X----", "--------X-"});
}

QStringList wmaSettingItems()
{
    // Each item is kbit/s, rounded kHz and channel count joined by underscores, the form
    // parseWmaSetting reads.
    return fromList({"16_16_1",  "16_16_2",  "16_22_1",  "16_22_2",  "20_22_1",  "20_22_2",
                     "20_32_1",  "20_32_2",  "32_32_1",  "32_32_2",  "40_32_1",  "40_32_2",
                     "48_32_2",  "48_44_1",  "48_44_2",  "64_44_2",  "80_44_2",  "96_44_2",
                     "128_44_2", "160_44_2", "192_44_2", "128_48_2", "160_48_2", "192_48_2"});
}

QStringList mp4LevelItems()
{
    // Each item is a quality figure, a dash and a bit rate in kbit/s; only the bit rate after the
    // dash is used, through mp4LevelBitRate.
    return fromList({"0.05 - 16", "0.10 - 24", "0.15 - 33", "0.20 - 50", "0.25 - 66", "0.30 - 83",
                     "0.35 - 100", "0.40 - 123", "0.45 - 146", "0.50 - 169", "0.55 - 192", "0.60 - 215",
                     "0.65 - 238", "0.70 - 262", "0.75 - 285", "0.80 - 309", "0.85 - 332", "0.90 - 356",
                     "0.95 - 381"});
}

QStringList presetValueItems(int converter)
{
    // MP3 and OGG share one bit-rate list. WAV and the custom encoders get an empty list, which
    // makes presetCommand and presetRefusal return early.
    switch (converter) {
    case ConverterMp3:
    case ConverterOgg:
        return bitRateItems();
    case ConverterWma:
        return wmaSettingItems();
    case ConverterMp4:
        return mp4LevelItems();
    default:
        return {};
    }
}

int presetDefaultItem(int converter)
{
    // Each index must lie inside the list that presetValueItems gives for the same converter,
    // since itemOrDefault reads it without a check.
    switch (converter) {
    case ConverterMp3:
    case ConverterOgg:
        return 4;
    case ConverterWma:
        return 15;
    case ConverterMp4:
        return 10;
    default:
        return -1;
    }
}

QString presetType(int converter)
{
    switch (converter) {
    case ConverterWav:
        return QStringLiteral("wav");
    case ConverterMp3:
        return QStringLiteral("mp3");
    case ConverterOgg:
        return QStringLiteral("ogg");
    case ConverterWma:
        return QStringLiteral("wma");
    case ConverterMp4:
        return QStringLiteral("mp4");
    default:
        return {};
    }
}

EncoderCommand presetCommand(int converter, int valueItem, int qualityItem)
{
    const QStringList items = presetValueItems(converter);
    // WAV and custom encoders have no list and get an empty command, with an empty type as well.
    if (items.isEmpty()) return {};
    const QString value = itemOrDefault(items, valueItem, presetDefaultItem(converter));
    // The %1 here stays a placeholder for the wave file. The WMA branch calls arg() only on its
    // own literal, because member access binds tighter than +.
    const QString ffmpegStart = QStringLiteral("-y -nostdin -hide_banner -loglevel error -i %1 ");
    EncoderCommand command;
    command.type = presetType(converter);
    switch (converter) {
    case ConverterMp3: {
        static const std::array<const char*, 3> switches{"-f", "", "-h"};
        // An out-of-range quality item picks the empty switch. Quality 2 with the default value
        // gives "-b64 -h %1 %2".
        const char* quality = qualityItem >= 0 && qualityItem < 3 ? switches[std::size_t(qualityItem)] : "";
        command.program = QStringLiteral("lame");
        command.parameters = QStringLiteral("-b") + value + QLatin1Char(' ') + QLatin1String(quality) +
                             QStringLiteral(" %1 %2");
        break;
    }
    case ConverterOgg:
        command.program = QStringLiteral("oggenc");
        // oggenc takes the output with -o ahead of the input, hence %2 before %1: "-b 64 -o %2
        // %1".
        command.parameters = QStringLiteral("-b ") + value + QStringLiteral(" -o %2 %1");
        break;
    case ConverterWma: {
        const WmaSetting setting = parseWmaSetting(value);
        command.program = QStringLiteral("ffmpeg");
        // arg() fills the lowest remaining placeholder each time, so %1 to %3 get the numbers and
        // %4 becomes a literal "%2", which encoderInvocation later replaces with the output file.
        // The default "64_44_2" yields "-c:a wmav2 -b:a 64k -ar 44100 -ac 2 %2" after ffmpegStart.
        command.parameters = ffmpegStart + QStringLiteral("-c:a wmav2 -b:a %1k -ar %2 -ac %3 %4")
                                               .arg(setting.kbps)
                                               .arg(setting.sampleRate)
                                               .arg(setting.channels)
                                               .arg(QStringLiteral("%2"));
        break;
    }
    case ConverterMp4:
        command.program = QStringLiteral("ffmpeg");
        // Only the bit rate reaches ffmpeg: "0.55 - 192" becomes "-c:a aac -b:a 192k %2".
        command.parameters = ffmpegStart + QStringLiteral("-c:a aac -b:a ") +
                             QString::number(mp4LevelBitRate(value)) + QStringLiteral("k %2");
        break;
    default:
        break;
    }
    return command;
}

bool isWindowsEncoder(const QString& program)
{
    static const QStringList names{QStringLiteral("lame.exe"), QStringLiteral("oggenc.exe"),
                                   QStringLiteral("oggenc2.exe"), QStringLiteral("wm8eutil.exe"),
                                   QStringLiteral("neroaacenc.exe")};
    // The comparison uses programKey, so case and folder do not matter: "/x/OggEnc2.EXE" counts.
    return names.contains(programKey(program));
}

QString debianEncoder(const QString& program)
{
    const QString key = programKey(program);
    if (key == u"lame.exe") return QStringLiteral("lame");
    if (key == u"oggenc.exe" || key == u"oggenc2.exe") return QStringLiteral("oggenc");
    // ffmpeg.exe is not a Windows encoder for isWindowsEncoder, but it is mapped here as well, so
    // a custom command written for it runs ffmpeg.
    if (key == u"wm8eutil.exe" || key == u"neroaacenc.exe" || key == u"ffmpeg.exe")
        return QStringLiteral("ffmpeg");
    // Any other program is returned untrimmed and with its folder, exactly as passed.
    return program;
}

EncoderCommand encoderCommand(const EncoderSettings& settings)
{
    // Presets always rebuild their parameters and type from the list items; the stored parameters
    // and type are not used for them.
    if (settings.converter >= ConverterMp3 && settings.converter <= ConverterMp4) {
        EncoderCommand command = presetCommand(settings.converter, settings.valueItem, settings.qualityItem);
        const QString stored = settings.encoder.trimmed();
        // A stored program replaces the bare preset name only when its file name is that name,
        // e.g. "/opt/bin/lame" for lame. "/opt/bin/lame.exe", or an oggenc path under the MP3
        // preset, leaves "lame".
        if (!stored.isEmpty() && !isWindowsEncoder(stored) && programKey(stored) == command.program)
            command.program = stored;
        return command;
    }
    if (settings.converter >= FirstCustomConverter && settings.converter <= LastCustomConverter)
        return {settings.encoder.trimmed(), settings.parameters, settings.type.trimmed()};
    // Any other converter number, WAV included, yields no program and the type "wav".
    return {QString(), QString(), presetType(ConverterWav)};
}

std::pair<int, int> oggBitRateRange(int sampleRate, int channels)
{
    // Measured with oggenc 1.4.2 (libvorbis 1.3.7): the lowest and highest "-b" that it takes.
    struct Row
    {
        int rate;
        std::pair<int, int> mono;
        std::pair<int, int> stereo;
    };
    static const std::array<Row, 9> rows{{{8000, {8, 42}, {12, 84}},
                                          {11025, {12, 50}, {16, 100}},
                                          {12000, {12, 50}, {16, 100}},
                                          {16000, {16, 100}, {24, 200}},
                                          {22050, {16, 90}, {30, 180}},
                                          {24000, {16, 90}, {30, 180}},
                                          {32000, {30, 190}, {36, 380}},
                                          {44100, {32, 240}, {45, 500}},
                                          {48000, {32, 240}, {45, 500}}}};
    // The rows rise by rate, so the loop ends on the last row at or below the wave's rate; rates
    // under 8000 keep the first row. E.g. 22050 Hz mono gives {16, 90}, and 96000 Hz stereo gets
    // the 48000 row, {45, 500}.
    const Row* found = &rows.front();
    for (const Row& row : rows)
        if (row.rate <= sampleRate) found = &row;
    return channels == 1 ? found->mono : found->stereo;
}

bool lameKeepsBitRate(int kbps, int sampleRate)
{
    // The bit rates of MPEG-1 (32 to 48 kHz), MPEG-2 (16 to 24 kHz) and MPEG-2.5 (8 to 12 kHz) layer III.
    // lame keeps the wave's rate where it can; below 32 kbit/s it resamples a 32 kHz or faster wave to an
    // MPEG-2 rate by itself. Any other value is silently changed into a neighbouring one.
    static const std::array<int, 14> mpeg1{32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const std::array<int, 14> mpeg2{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    const auto in = [kbps](const auto& list) {
        return std::find(list.begin(), list.end(), kbps) != list.end();
    };
    // Up to 12 kHz only the listed rates up to 64 pass: 8000 Hz with 80 gives false. Up to 24 kHz
    // the whole MPEG-2 list applies.
    if (sampleRate <= 12000) return in(mpeg2) && kbps <= 64;
    if (sampleRate <= 24000) return in(mpeg2);
    // Above 24 kHz the MPEG-1 rates pass. Rates under 32 also pass when MPEG-2 has them, since
    // lame resamples for those: 44100 Hz takes 24 but not 144.
    return in(mpeg1) || (kbps < 32 && in(mpeg2));
}

int aacMaxBitRate(int sampleRate, int channels)
{
    // 64-bit arithmetic keeps the product from overflowing, and integer division rounds down.
    // 44100 Hz stereo gives 6144 * 44100 * 2 / 1024 / 1000 = 529; 22050 Hz mono gives 132.
    return int(6144LL * sampleRate * channels / 1024 / 1000);
}

std::optional<QString> presetRefusal(int converter, int valueItem, const WaveFormat& format)
{
    const QStringList items = presetValueItems(converter);
    if (items.isEmpty()) return std::nullopt;
    const QString value = itemOrDefault(items, valueItem, presetDefaultItem(converter));
    const QString wave =
        i18n::formatMsg(i18n::msg(u"Msg_WaveFormatText"), {format.sampleRate, channelsText(format.channels)});
    const QString bitRate = i18n::msg(u"Msg_Bitrate");
    switch (converter) {
    case ConverterMp3: {
        const int kbps = value.toInt();
        // For a refused rate, "fitting" collects every offered bit rate that lame keeps at this
        // sample rate, e.g. 16 up to 160 for 22050 Hz, so the message can suggest them.
        if (lameKeepsBitRate(kbps, format.sampleRate)) return std::nullopt;
        QStringList fitting;
        for (const QString& item : items)
            if (lameKeepsBitRate(item.toInt(), format.sampleRate)) fitting << item;
        return i18n::formatMsg(i18n::msg(u"Msg_BitrateNotForMp3"),
                               {bitRate, value, wave, fitting.join(QStringLiteral(", "))});
    }
    case ConverterOgg: {
        const int kbps = value.toInt();
        const auto [low, high] = oggBitRateRange(format.sampleRate, format.channels);
        // Both ends of the range are inclusive.
        if (kbps >= low && kbps <= high) return std::nullopt;
        return i18n::formatMsg(i18n::msg(u"Msg_BitrateNotForOgg"), {bitRate, value, wave, low, high});
    }
    case ConverterWma: {
        const WmaSetting setting = parseWmaSetting(value);
        // WMA is judged on its own bit rate only, not against the wave: "16_22_1" is refused,
        // "64_44_2" passes.
        if (setting.kbps >= WmaMinBitRate) return std::nullopt;
        return i18n::formatMsg(i18n::msg(u"Msg_BitrateNotForWma"), {bitRate, value, WmaMinBitRate});
    }
    case ConverterMp4: {
        const int kbps = mp4LevelBitRate(value);
        const int highest = aacMaxBitRate(format.sampleRate, format.channels);
        // The limit comes from the wave's format, not from the level: a 192 kbit/s level for a
        // 22050 Hz mono wave, whose limit is 132, is refused.
        if (kbps <= highest) return std::nullopt;
        return i18n::formatMsg(i18n::msg(u"Msg_BitrateNotForMp4"), {bitRate, value, wave, highest});
    }
    default:
        return std::nullopt;
    }
}

EncoderInvocation encoderInvocation(const EncoderCommand& command, const QString& wave, const QString& output,
                                    const QString& startDir)
{
    EncoderInvocation run;
    QString program = command.program.trimmed();
    // "%~" is replaced by the folder with no separator added, which is why startDir must end in
    // "/": "%~tools/lame" with "/app/" gives "/app/tools/lame".
    if (program.startsWith(QStringLiteral("%~"))) program = startDir + program.mid(2);
    // The mapping runs after the folder is joined, so "%~lame.exe" still becomes the bare "lame"
    // and loses its folder.
    run.program = debianEncoder(program);
    run.arguments =
        common::ProcessRunner::substitute(common::ProcessRunner::splitCommand(command.parameters),
                                          {{QStringLiteral("%1"), wave}, {QStringLiteral("%2"), output}});
    // Only whole arguments are checked, and only when the program's file name is exactly ffmpeg.
    // "-n" also counts as an answer, so "-y" is not added against it. Prepending -y after -nostdin
    // puts both at the front, "-y -nostdin ...". The preset templates already hold both, so they
    // pass unchanged.
    if (programKey(run.program) == u"ffmpeg") {
        if (!run.arguments.contains(QStringLiteral("-nostdin")))
            run.arguments.prepend(QStringLiteral("-nostdin"));
        if (!run.arguments.contains(QStringLiteral("-y")) && !run.arguments.contains(QStringLiteral("-n")))
            run.arguments.prepend(QStringLiteral("-y"));
    }
    return run;
}

} // namespace vocitor::speech
