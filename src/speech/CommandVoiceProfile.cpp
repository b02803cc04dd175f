/*
 * Reads .voice files into CommandVoiceProfiles and turns the engine's rate, volume and pitch into
 * the text that replaces the placeholders of a voice's command. parse() checks a file's key =
 * value lines and fills the profile, finding its program and, for raw output, its PCM format.
 * load() reads one file for parse(). loadFolder() collects the voices of a folder: it skips those
 * whose needs are missing, rejects names already taken and sorts the rest by name. rateValue(),
 * volumeValue() and pitchValue() clamp the engine's values and scale them by the numbers from the
 * file, keeping the decimals written there. arguments() puts them into the command.
 */
#include "speech/CommandVoiceProfile.h"

#include "common/ProcessRunner.h"
#include "common/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vocitor::speech {

namespace {

using common::ProcessRunner;

// These are the same rate bounds that the decoder applies to a WAV header.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;
constexpr int MaxChannels = 8;
constexpr int MaxTimeoutSeconds = 3600;
// A voice file is a few lines; anything larger is not one.
constexpr qint64 MaxFileSize = 64 * 1024;

// A key not in this list is an error, so a misspelled key is reported rather than ignored.
const QStringList& knownKeys()
{
    static const QStringList keys{
        QStringLiteral("name"),         QStringLiteral("language"),    QStringLiteral("command"),
        QStringLiteral("output"),       QStringLiteral("sample-rate"), QStringLiteral("sample-format"),
        QStringLiteral("channels"),     QStringLiteral("rate-normal"), QStringLiteral("rate-scale"),
        QStringLiteral("rate-min"),     QStringLiteral("rate-max"),    QStringLiteral("volume-max"),
        QStringLiteral("pitch-normal"), QStringLiteral("pitch-step"),  QStringLiteral("timeout"),
        QStringLiteral("needs"),
    };
    return keys;
}

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Anything toInt() rejects, including an empty value or one with decimals, gives nullopt.
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<SampleFormat> sampleFormat(const QString& text)
{
    const QString t = text.toLower();
    if (t == u"u8") return SampleFormat::U8;
    if (t == u"s16le") return SampleFormat::S16LE;
    if (t == u"s24le") return SampleFormat::S24LE;
    if (t == u"s32le") return SampleFormat::S32LE;
    if (t == u"f32le") return SampleFormat::F32LE;
    // The format names are matched without regard to case.
    return std::nullopt;
}

} // namespace

int PcmFormat::bytesPerSample() const
{
    switch (sampleFormat) {
    case SampleFormat::U8:
        return 1;
    case SampleFormat::S16LE:
        return 2;
    case SampleFormat::S24LE:
        return 3;
    case SampleFormat::S32LE:
    case SampleFormat::F32LE:
        return 4;
    }
    // This return is reached only by a value outside the enum, which is then treated as 16-bit.
    return 2;
}

std::optional<CommandVoiceProfile> CommandVoiceProfile::parse(const QString& text, const QString& folder,
                                                              QString* error, bool* notInstalled)
{
    if (notInstalled) *notInstalled = false;
    const auto failure = [&](const QString& message) -> std::optional<CommandVoiceProfile> {
        if (error) *error = message;
        return std::nullopt;
    };

    QHash<QString, QString> values;
    // Files with Windows, classic Mac or Unix line ends give the same lines.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        // A byte-order mark left at the start of the text is dropped before the line is checked
        // for a comment or a key.
        if (line.startsWith(QChar(0xFEFF))) line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) continue;
        const qsizetype equals = line.indexOf(u'=');
        // This rejects both a line with no '=' and one that starts with it, which would have an
        // empty key. Line numbers in messages count from 1.
        if (equals <= 0) return failure(QStringLiteral("line %1 is not a \"key = value\" line").arg(i + 1));
        const QString key = line.left(equals).trimmed().toLower();
        if (!knownKeys().contains(key))
            return failure(QStringLiteral("line %1: unknown key \"%2\"").arg(i + 1).arg(key));
        if (values.contains(key))
            return failure(QStringLiteral("line %1: \"%2\" is given twice").arg(i + 1).arg(key));
        // Only the first '=' splits the line, so the value may contain more of them.
        values.insert(key, line.mid(equals + 1).trimmed());
    }

    CommandVoiceProfile profile;
    profile.name = values.value(QStringLiteral("name"));
    if (profile.name.isEmpty()) return failure(QStringLiteral("no name"));
    // Voice parameter strings ("name, rate, pitch, volume") are split at commas.
    if (profile.name.contains(u','))
        return failure(QStringLiteral("the name \"%1\" holds a comma").arg(profile.name));
    profile.language = values.value(QStringLiteral("language"));

    const QStringList command = ProcessRunner::splitCommand(values.value(QStringLiteral("command")));
    if (command.isEmpty()) return failure(QStringLiteral("no command"));
    // The program runs in the voice file's folder, and relative paths in needs and command are
    // resolved from it.
    profile.workingDirectory = QDir(folder).absolutePath();
    // Checked before the program, which is often what is not installed.
    for (const QString& needed : ProcessRunner::splitCommand(values.value(QStringLiteral("needs")))) {
        if (QFileInfo::exists(QDir(profile.workingDirectory).filePath(needed))) continue;
        // A missing needed file marks the voice as not installed, which loadFolder() skips without
        // a message.
        if (notInstalled) *notInstalled = true;
        return failure(QStringLiteral("\"%1\" is not installed").arg(needed));
    }
    profile.program = ProcessRunner::findProgram(command.first(), profile.workingDirectory);
    if (profile.program.isEmpty())
        return failure(QStringLiteral("the program \"%1\" is not found").arg(command.first()));
    profile.argumentTemplate = command.mid(1);

    // For WAV output the sample-rate, sample-format and channels keys are accepted but not used,
    // since the stream's header gives the format.
    const QString output = values.value(QStringLiteral("output"), QStringLiteral("wav")).toLower();
    if (output == u"wav") {
        profile.output = Output::Wav;
    } else if (output == u"raw") {
        profile.output = Output::Raw;
        const QString rate = values.value(QStringLiteral("sample-rate"));
        if (rate.isEmpty()) return failure(QStringLiteral("raw output needs a sample-rate"));
        const auto sampleRate = wholeNumber(rate);
        if (!sampleRate || *sampleRate < MinSampleRate || *sampleRate > MaxSampleRate)
            return failure(QStringLiteral("sample-rate must be a whole number from %1 to %2")
                               .arg(MinSampleRate)
                               .arg(MaxSampleRate));
        profile.raw.sampleRate = *sampleRate;
        const auto format =
            sampleFormat(values.value(QStringLiteral("sample-format"), QStringLiteral("s16le")));
        if (!format) return failure(QStringLiteral("sample-format must be u8, s16le, s24le, s32le or f32le"));
        profile.raw.sampleFormat = *format;
        const auto channels = wholeNumber(values.value(QStringLiteral("channels"), QStringLiteral("1")));
        if (!channels || *channels < 1 || *channels > MaxChannels)
            return failure(QStringLiteral("channels must be 1 to %1").arg(MaxChannels));
        profile.raw.channels = *channels;
    } else {
        return failure(QStringLiteral("output must be wav or raw, not \"%1\"").arg(output));
    }

    // A number as written: whole, or with two decimals on the command line when written with a point.
    const auto readNumber = [&](const char* key, std::optional<Number>& out) -> bool {
        const QString written = values.value(QString::fromLatin1(key));
        if (written.isEmpty()) return true;
        bool ok = false;
        const double value = written.toDouble(&ok);
        if (!ok || !std::isfinite(value)) return false;
        // The decimals follow how the number was written: "1.0" is passed on with 2 decimals,
        // "175" with none.
        out = Number{value, written.contains(u'.') ? 2 : 0};
        return true;
    };
    std::optional<Number> volumeMax, pitchNormal, pitchStep;
    for (const auto& [key, slot] :
         {std::pair{"rate-normal", &profile.m_rateNormal}, std::pair{"rate-min", &profile.m_rateMin},
          std::pair{"rate-max", &profile.m_rateMax}, std::pair{"volume-max", &volumeMax},
          std::pair{"pitch-normal", &pitchNormal}, std::pair{"pitch-step", &pitchStep}}) {
        if (!readNumber(key, *slot))
            return failure(QStringLiteral("%1 must be a number").arg(QString::fromLatin1(key)));
    }
    if (volumeMax) profile.m_volumeMax = *volumeMax;
    if (pitchNormal) profile.m_pitchNormal = *pitchNormal;
    if (pitchStep) profile.m_pitchStep = *pitchStep;
    // The rate is a multiple of rate-normal, so the value must be positive to scale.
    if (profile.m_rateNormal && profile.m_rateNormal->value <= 0)
        return failure(QStringLiteral("rate-normal must be above 0"));
    // The clamps apply only to a scaled rate, and without rate-normal the engine's rate is passed
    // through as it is.
    if ((profile.m_rateMin || profile.m_rateMax) && !profile.m_rateNormal)
        return failure(QStringLiteral("rate-min and rate-max need rate-normal"));
    if (profile.m_rateMin && profile.m_rateMax && profile.m_rateMin->value > profile.m_rateMax->value)
        return failure(QStringLiteral("rate-min is above rate-max"));

    const QString scale = values.value(QStringLiteral("rate-scale"), QStringLiteral("speed")).toLower();
    if (scale == u"speed")
        profile.m_rateScale = RateScale::Speed;
    else if (scale == u"duration")
        profile.m_rateScale = RateScale::Duration;
    else
        return failure(QStringLiteral("rate-scale must be speed or duration"));

    // With no timeout key, the program may stay silent for 60 s before it is stopped.
    const auto timeout = wholeNumber(values.value(QStringLiteral("timeout"), QStringLiteral("60")));
    if (!timeout || *timeout < 1 || *timeout > MaxTimeoutSeconds)
        return failure(
            QStringLiteral("timeout must be a whole number of seconds from 1 to %1").arg(MaxTimeoutSeconds));
    profile.timeoutSeconds = *timeout;
    return profile;
}

std::optional<CommandVoiceProfile> CommandVoiceProfile::load(const QString& path, QString* error,
                                                             bool* notInstalled)
{
    if (notInstalled) *notInstalled = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    // The size is checked before the file is read, so a large file is never loaded into memory.
    if (file.size() > MaxFileSize) {
        if (error) *error = QStringLiteral("larger than %1 bytes").arg(MaxFileSize);
        return std::nullopt;
    }
    const QString text = common::TextCodec::decodeOwnFile(file.readAll()).text;
    // The file's own folder, not the loading folder, becomes the voice's working directory.
    auto profile = parse(text, QFileInfo(path).absolutePath(), error, notInstalled);
    if (profile) profile->filePath = QFileInfo(path).absoluteFilePath();
    return profile;
}

QList<CommandVoiceProfile> CommandVoiceProfile::loadFolder(const QString& folder, QStringList* problems)
{
    QList<CommandVoiceProfile> voices;
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.voice")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : files) {
        const QString path = dir.absoluteFilePath(name);
        QString error;
        bool notInstalled = false;
        auto profile = load(path, &error, &notInstalled);
        if (notInstalled) continue;
        if (profile) {
            const auto taken = std::find_if(voices.begin(), voices.end(), [&](const CommandVoiceProfile& v) {
                return v.name == profile->name;
            });
            if (taken != voices.end()) {
                error = QStringLiteral("the name \"%1\" is taken by %2")
                            .arg(profile->name, QFileInfo(taken->filePath).fileName());
                profile.reset();
            }
        }
        if (profile) {
            voices.append(std::move(*profile));
            continue;
        }
        error.replace(u'\n', u' ');
        const QString line = QStringLiteral("vocitor: voice file %1 skipped: %2").arg(path, error);
        // A skipped file is reported on standard error as one line, since line breaks in the error
        // are replaced by spaces.
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
        if (problems) problems->append(line);
    }
    // A stable sort keeps names equal except for case in file order.
    std::stable_sort(voices.begin(), voices.end(),
                     [](const CommandVoiceProfile& a, const CommandVoiceProfile& b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    return voices;
}

QString CommandVoiceProfile::format(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    double rounded = std::round(value * factor) / factor;
    // Rounding -0.004 to 2 decimals gives -0, which would print as "-0.00"; setting it to 0 prints
    // "0.00".
    if (rounded == 0) rounded = 0; // no "-0"
    return QString::number(rounded, 'f', decimals);
}

QString CommandVoiceProfile::rateValue(int rate) const
{
    // The engine's rate runs from -10 to 10, and without rate-normal that number is passed to the
    // program unchanged.
    rate = std::clamp(rate, -10, 10);
    if (!m_rateNormal) return QString::number(rate);
    // Each step multiplies the speed by the tenth root of 3, so rate 10 is three times faster and
    // -10 is a third. With rate-normal 175 and the speed scale, rate 10 gives 525; on the duration
    // scale, rate-normal 1.0 gives "0.33".
    const double speed = std::pow(3.0, rate / 10.0);
    double value =
        m_rateScale == RateScale::Speed ? m_rateNormal->value * speed : m_rateNormal->value / speed;
    int decimals = m_rateNormal->decimals;
    if (m_rateMin) {
        value = std::max(value, m_rateMin->value);
        decimals = std::max(decimals, m_rateMin->decimals);
    }
    if (m_rateMax) {
        value = std::min(value, m_rateMax->value);
        // When the limits are written with more decimals than rate-normal, the result keeps the
        // larger number of decimals.
        decimals = std::max(decimals, m_rateMax->decimals);
    }
    return format(value, decimals);
}

QString CommandVoiceProfile::volumeValue(int volume) const
{
    // Volume 0 to 100 is a share of volume-max, so a volume-max of 1.0 at volume 50 gives "0.50".
    return format(m_volumeMax.value * std::clamp(volume, 0, 100) / 100.0, m_volumeMax.decimals);
}

QString CommandVoiceProfile::pitchValue(int pitch) const
{
    // Pitch moves by pitch-step per step from pitch-normal; a pitch-normal of 50 and a pitch-step
    // of 5 at pitch -4 give "30".
    return format(m_pitchNormal.value + m_pitchStep.value * std::clamp(pitch, -10, 10),
                  std::max(m_pitchNormal.decimals, m_pitchStep.decimals));
}

bool CommandVoiceProfile::setsVolume() const
{
    return std::any_of(argumentTemplate.begin(), argumentTemplate.end(), [](const QString& argument) {
        // The placeholder is found in any letter case, and when it is found the engine applies no
        // gain to the samples.
        return argument.contains(QStringLiteral("{volume}"), Qt::CaseInsensitive);
    });
}

QStringList CommandVoiceProfile::arguments(int rate, int volume, int pitch) const
{
    // Every value is computed even when its placeholder is absent from the command.
    return ProcessRunner::substitute(argumentTemplate, {{QStringLiteral("{rate}"), rateValue(rate)},
                                                        {QStringLiteral("{volume}"), volumeValue(volume)},
                                                        {QStringLiteral("{pitch}"), pitchValue(pitch)},
                                                        {QStringLiteral("{language}"), language}});
}

} // namespace vocitor::speech
