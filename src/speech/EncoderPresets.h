#pragma once
// The audio encoders a recording can end with: the four presets (MP3 by lame, OGG by oggenc, WMA and MP4 by
// ffmpeg) built from the value lists of the audio page, the five custom encoders, the check of a preset's
// value against what its encoder really delivers for a wave format, and the argument vector of a run.
// Everything here is pure: nothing is started.

#include "speech/WaveFormat.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vocitor::speech {

/// The entries of the converter list: 0 WAV (no encoder), 1 MP3, 2 OGG, 3 WMA, 4 MP4, 5..9 custom 1..5.
enum Converter : int {
    ConverterWav = 0,
    ConverterMp3 = 1,
    ConverterOgg = 2,
    ConverterWma = 3,
    ConverterMp4 = 4,
    FirstCustomConverter = 5,
    LastCustomConverter = 9,
};

/// The captions of the converter list: "WAV", "MP3 Lame", ..., "Custom Encoder 5".
QStringList converterNames();

/// The bit rates in kbit/s offered for MP3 and OGG, "16" ... "350".
QStringList bitRateItems();
/// The three MP3 quality items, fast to best: "--X-------", "-----X----", "--------X-".
QStringList mp3QualityItems();
/// The WMA settings "kbit_kHz_channels", "16_16_1" ... "192_48_2".
QStringList wmaSettingItems();
/// The MP4 quality levels "0.05 - 16" ... "0.95 - 381" (quality, then kbit/s).
QStringList mp4LevelItems();

/// The value list a preset offers (bit rates, WMA settings or MP4 levels); empty for WAV and the custom
/// encoders.
QStringList presetValueItems(int converter);
/// The item a preset's list starts on: 4 (64 kbit/s) for MP3 and OGG, 15 ("64_44_2") for WMA, 10
/// ("0.55 - 192") for MP4; -1 without a list.
int presetDefaultItem(int converter);
/// The output type of a preset ("mp3", "ogg", "wma", "mp4"); "wav" for 0; empty for custom encoders.
QString presetType(int converter);

/// A program with its parameter template ("%1" the wave file, "%2" the output file) and output type.
struct EncoderCommand
{
    QString program;    ///< a bare name looked up on PATH, a path, or "%~" + a path in the program folder
    QString parameters; ///< blanks separate arguments, double quotes group them
    QString type;       ///< the output extension without the dot
};

/// The command of preset 1..4 with the selected list item and MP3 quality item (0 "-f", 1 none, 2 "-h").
/// Items out of range take the preset's default item (the quality: none). WAV and custom encoders give
/// an empty command.
EncoderCommand presetCommand(int converter, int valueItem, int qualityItem);

/// The stored encoder settings of a recording.
struct EncoderSettings
{
    int converter = ConverterMp3; ///< ACNumber
    QString encoder;              ///< Encoder (for 5..9 the custom encoder's program)
    QString parameters;           ///< AllParam
    QString type;                 ///< AudioType
    int valueItem = 4;            ///< BRNumber: the item of the preset's value list
    int qualityItem = 2;          ///< QNumber
};

/// Whether a stored program is one of the Windows encoders of earlier versions (lame.exe, oggenc.exe,
/// oggenc2.exe, wm8eutil.exe, neroaacenc.exe), with or without a folder.
bool isWindowsEncoder(const QString& program);
/// The program that stands in for a Windows encoder ("lame", "oggenc", "ffmpeg"); the program itself
/// when it is none of them.
QString debianEncoder(const QString& program);

/// What a recording runs. Presets are rebuilt from their list items, since templates written for the
/// Windows programs do not fit the programs here; a stored program keeps its folder when it is the
/// preset's own program ("/opt/bin/lame" for MP3). A custom encoder runs as stored, a Windows program
/// name replaced by its stand-in. WAV gives an empty command.
EncoderCommand encoderCommand(const EncoderSettings& settings);

/// Why the preset's value would not be delivered for speech in `format`: the encoder would refuse it or
/// silently encode at another bit rate. Nothing when it is delivered, and for WAV and custom encoders.
std::optional<QString> presetRefusal(int converter, int valueItem, const WaveFormat& format);

/// The bit rates (kbit/s) oggenc takes for a sample rate and channel count: {lowest, highest}.
std::pair<int, int> oggBitRateRange(int sampleRate, int channels);
/// Whether lame encodes a wave of this sample rate at exactly this bit rate.
bool lameKeepsBitRate(int kbps, int sampleRate);
/// The highest bit rate (kbit/s) ffmpeg's AAC encoder reaches without clamping: 6144 bits per channel in
/// each frame of 1024 samples.
int aacMaxBitRate(int sampleRate, int channels);
/// The lowest bit rate (kbit/s) ffmpeg's wmav2 encoder takes.
constexpr int WmaMinBitRate = 24;

/// One run of an encoder: the program as given (not looked up) and its arguments.
struct EncoderInvocation
{
    QString program;
    QStringList arguments;
};

/// The run for a wave file and an output file. "%~" at the start of the program becomes the program
/// folder `startDir` (which ends with "/"); a Windows encoder name becomes its stand-in. The template is
/// split into arguments first, then "%1" and "%2" are replaced inside each argument in one pass (any
/// case), so a file name holding "%2" or blanks reaches the encoder as it is. ffmpeg also gets "-y" and
/// "-nostdin" when the template lacks them: it would otherwise wait for an answer that cannot come.
EncoderInvocation encoderInvocation(const EncoderCommand& command, const QString& wave, const QString& output,
                                    const QString& startDir);

} // namespace vocitor::speech
