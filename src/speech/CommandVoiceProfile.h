#pragma once
// A command voice as its voice file describes it: an external program that reads the text on its standard
// input and writes speech to its standard output, as a WAV stream or as raw PCM. Voice files live in the
// program folder's profiles/voices/ as <anything>.voice, in "key = value" lines (see
// data/defaults/profiles/voices/README for the keys). The command is split into an argument vector when the
// file is read; speaking only replaces the placeholders {rate}, {volume}, {pitch} and {language} inside the
// arguments with numbers and the voice's own language code, so nothing a user types reaches the command line.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vocitor::speech {

/// How raw PCM samples are written: unsigned 8-bit, or signed / float little-endian.
enum class SampleFormat { U8, S16LE, S24LE, S32LE, F32LE };

struct PcmFormat
{
    int sampleRate = 0;
    SampleFormat sampleFormat = SampleFormat::S16LE;
    int channels = 1;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

class CommandVoiceProfile
{
public:
    enum class Output { Wav, Raw };
    /// How {rate} follows the rate: "speed" grows with it (words per minute), "duration" shrinks with it
    /// (a length scale).
    enum class RateScale { Speed, Duration };

    /// Parses the text of a voice file. `folder` is the voice file's folder: a program named with a relative
    /// path is looked for there (a bare name on PATH first), and the program runs in it. Nothing, with
    /// `error`, when the text is not a valid voice or its program is not found; nothing with `notInstalled`
    /// set when what the voice needs is missing.
    static std::optional<CommandVoiceProfile> parse(const QString& text, const QString& folder,
                                                    QString* error, bool* notInstalled = nullptr);
    /// Reads a voice file (a byte-order mark, else strict UTF-8, else ANSI).
    static std::optional<CommandVoiceProfile> load(const QString& path, QString* error,
                                                   bool* notInstalled = nullptr);
    /// Every valid *.voice file of a folder, sorted by name. An invalid file, or one whose name another file
    /// already took, is skipped with one line on standard error; `problems` gets the same lines. A voice
    /// whose "needs" are missing is left out without a word: the voices shipped with the program name
    /// programs that not every system has.
    static QList<CommandVoiceProfile> loadFolder(const QString& folder, QStringList* problems = nullptr);

    QString name;                 ///< shown in the voice list
    QString language;             ///< language code, e.g. "ru"; may be empty
    QString filePath;             ///< the voice file; empty when parsed from text
    QString program;              ///< full path of the executable
    QStringList argumentTemplate; ///< the arguments as written, placeholders not replaced
    QString workingDirectory;     ///< the voice file's folder
    Output output = Output::Wav;
    PcmFormat raw;           ///< the format of raw output
    int timeoutSeconds = 60; ///< the longest the program may write nothing before it is stopped

    /// The arguments for a rate -10..10, a volume 0..100 and a pitch -10..10.
    QStringList arguments(int rate, int volume, int pitch) const;
    /// The text put in for {rate}: without rate-normal the rate itself; else rate-normal times (speed) or
    /// divided by (duration) 3^(rate/10), kept within rate-min..rate-max.
    QString rateValue(int rate) const;
    /// The text put in for {volume}: volume-max (100 by default) times volume/100.
    QString volumeValue(int volume) const;
    /// The text put in for {pitch}: pitch-normal (0) plus pitch-step (1) times the pitch.
    QString pitchValue(int pitch) const;
    /// Whether the command has {volume}; without it the voice scales the samples itself.
    bool setsVolume() const;

private:
    struct Number
    {
        double value = 0;
        int decimals = 0; ///< as written: 0 without a decimal point
    };
    static QString format(double value, int decimals);

    std::optional<Number> m_rateNormal;
    RateScale m_rateScale = RateScale::Speed;
    std::optional<Number> m_rateMin;
    std::optional<Number> m_rateMax;
    Number m_volumeMax{100, 0};
    Number m_pitchNormal{0, 0};
    Number m_pitchStep{1, 0};
};

} // namespace vocitor::speech
