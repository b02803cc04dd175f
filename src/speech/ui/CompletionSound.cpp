/*
 * Turns a PCM wave file into mono 16-bit samples and plays them once through an AudioPlayer.
 * readMonoWave walks the RIFF chunks in order. It takes channels, rate and bits from the "fmt "
 * chunk and converts the first "data" chunk it reaches, averaging the channels of each frame. play
 * hands the whole result to a new player as a single stream, after first releasing any player from
 * an earlier call.
 */
#include "speech/ui/CompletionSound.h"

#include "speech/AudioPlayer.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QtEndian>

// Only warnings and worse are logged by default, so the info line in play stays quiet unless the
// category is switched on.
Q_LOGGING_CATEGORY(lcCompletionSound, "vocitor.recording", QtWarningMsg)

namespace vocitor::speech {

namespace {

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

} // namespace

MonoSound readMonoWave(const QString& file)
{
    MonoSound sound;
    QFile f(file);
    // A completion sound is short; a huge file is no sound of ours.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024 * 1024) return sound;
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return sound;
    int channels = 0, bits = 0, rate = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        // The chunk size comes from an unsigned 32-bit field. available cuts it to the bytes
        // actually read, so a truncated file converts only what is there.
        const qsizetype size = le32(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            const char* p = bytes.constData() + body;
            if (le16(p) != 1) return sound; // not PCM
            channels = le16(p + 2);
            rate = int(le32(p + 4));
            bits = le16(p + 14);
        } else if (id == "data") {
            // A data chunk that comes before any fmt chunk leaves channels at 0, so the result is
            // empty.
            if (channels < 1 || rate < 1 || (bits != 8 && bits != 16)) return sound;
            const int frameBytes = channels * bits / 8;
            const qsizetype frames = available / frameBytes;
            sound.samples.reserve(std::size_t(frames));
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + body);
            for (qsizetype i = 0; i < frames; ++i) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* s = p + i * frameBytes + c * (bits / 8);
                    // 8-bit samples are unsigned around 128 and are scaled up: 255 becomes 127·256
                    // = 32512. 16-bit samples are read as little-endian signed values.
                    sum += bits == 8 ? (int(s[0]) - 128) * 256 : int(qint16(s[0] | (s[1] << 8)));
                }
                // The channels of a frame are averaged: a stereo frame of 1000 and −200 gives 400.
                sound.samples.push_back(std::int16_t(sum / channels));
            }
            sound.sampleRate = rate;
            return sound;
        }
        // RIFF pads odd-sized chunks to an even length. A chunk at 12 with size 3 therefore puts
        // the next header at 12 + 8 + 3 + 1 = 24.
        at = body + size + (size & 1);
    }
    return sound;
}

CompletionSound::CompletionSound() = default;

CompletionSound::~CompletionSound() = default;

bool CompletionSound::play(const QString& file)
{
    // The previous player is released first, so a call that returns false still leaves no player
    // behind.
    m_player.reset();
    const bool nullDevice =
        qEnvironmentVariable("VOCITOR_AUDIO_OUTPUT").compare(u"null", Qt::CaseInsensitive) == 0;
    // When VOCITOR_AUDIO_OUTPUT is "null" (in any case), a null QAudioDevice is passed on purpose.
    // Otherwise a null default output means there is nothing to play on.
    const QAudioDevice device = nullDevice ? QAudioDevice() : QMediaDevices::defaultAudioOutput();
    if (device.isNull() && !nullDevice) return false;
    MonoSound sound = readMonoWave(file);
    if (sound.samples.empty()) return false;
    m_player = std::make_unique<speech::AudioPlayer>(sound.sampleRate, device,
                                                     [](const speech::AudioPlayer::Event&) {});
    // Stream 1 is begun, filled with the whole sound and ended at once. The player's event
    // callback does nothing.
    m_player->beginStream(1);
    m_player->addAudio(1, sound.samples.data(), sound.samples.size());
    m_player->endStream(1);
    qCInfo(lcCompletionSound).noquote()
        << QStringLiteral("completion sound: %1 s on %2")
               .arg(double(sound.samples.size()) / sound.sampleRate, 0, 'f', 2)
               .arg(nullDevice ? QStringLiteral("the null device") : device.description());
    return true;
}

} // namespace vocitor::speech
