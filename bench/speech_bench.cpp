// Synthesises 10,000 characters of Russian text into a wave file with the program's voice (markup
// translation, espeak-ng on its thread, the wave file writer) and with the bare espeak-ng command line
// (espeak-ng -v ru -w out.wav -f text; "-q" would write no file at all) on the same text in the same run.
// Prints the best of several runs of each, as wall-clock and as processor time (the machine may be busy
// with other work), the ratios, and the length of speech in both files.
//
//   cmake --build build/dev --target speech_bench && build/dev/bench/speech_bench [runs]

#include "speech/EspeakEngine.h"
#include "speech/WaveFileStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

using namespace vocitor::speech;

namespace {

const char16_t* const Sentences[] = {
    u"Утром над рекой поднимался густой туман, и старый паром медленно переходил на другой берег.",
    u"Мальчик открыл книгу, которую подарил ему дед, и до самого вечера не мог от неё оторваться.",
    u"В библиотеке было тихо: только часы на стене отсчитывали минуты, да изредка шуршали страницы.",
    u"Поезд опаздывал на сорок минут, поэтому пассажиры собрались у окна и смотрели на пустой перрон.",
    u"Весной сад оживал, яблони покрывались белым цветом, а в траве снова пели кузнечики.",
    u"Учёные долго спорили о причинах явления, но так и не пришли к единому мнению.",
    u"Если вы хотите успеть к началу концерта, выходите из дома не позже семи часов.",
    u"На площади зажглись фонари, и город постепенно погрузился в спокойный вечерний шум.",
};

QString russianText(int characters)
{
    QString text;
    for (int i = 0; text.size() < characters; ++i)
        text += QString::fromUtf16(Sentences[i % std::size(Sentences)]) + u' ';
    text.truncate(characters);
    return text;
}

struct Timing
{
    double wallMs = std::numeric_limits<double>::max();
    double cpuMs = std::numeric_limits<double>::max();

    void keepBest(double wall, double cpu)
    {
        wallMs = std::min(wallMs, wall);
        cpuMs = std::min(cpuMs, cpu);
    }
};

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double wavSeconds(const QString& path)
{
    // Both files are 22050 Hz, 16-bit mono; the bare command line leaves placeholder sizes in its header,
    // so the length is taken from the file size.
    return double(QFileInfo(path).size() - 44) / (22050 * 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("VOCITOR_AUDIO_OUTPUT", "null");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString text = russianText(10000);
    const QString textPath = dir.filePath(QStringLiteral("text.txt"));
    {
        QFile file(textPath);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(text.toUtf8());
    }

    const QString referencePath = dir.filePath(QStringLiteral("reference.wav"));
    Timing reference;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        const double cpu = childrenCpuMs();
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral("espeak-ng"),
                      {QStringLiteral("-v"), QStringLiteral("ru"), QStringLiteral("-w"), referencePath,
                       QStringLiteral("-f"), textPath});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "espeak-ng failed: %s\n", qPrintable(process.errorString()));
            return 1;
        }
        reference.keepBest(timer.nsecsElapsed() / 1e6, childrenCpuMs() - cpu);
    }

    EspeakEngine engine;
    if (!engine.setVoice(QStringLiteral("Russian"))) {
        std::fprintf(stderr, "no Russian voice\n");
        return 1;
    }
    const auto ours = [&](int formatIndex, const QString& path) {
        Timing best;
        for (int i = 0; i < runs; ++i) {
            auto file = std::make_shared<WaveFileStream>();
            file->setFormatIndex(formatIndex);
            const double cpu = processCpuMs();
            QElapsedTimer timer;
            timer.start();
            if (!file->open(path)) break;
            engine.setAudioOutputStream(file);
            engine.speak(text, SpeechEngine::IsNotXml);
            file->close();
            best.keepBest(timer.nsecsElapsed() / 1e6, processCpuMs() - cpu);
            engine.setAudioOutputStream(nullptr);
        }
        return best;
    };
    const QString oursPath = dir.filePath(QStringLiteral("ours.wav"));
    const Timing same = ours(WaveFormat::DefaultIndex, oursPath);
    const Timing resampled = ours(34, dir.filePath(QStringLiteral("ours48.wav")));

    std::printf("10000 characters of Russian into a wave file, best of %d runs      wall ms    cpu ms\n",
                runs);
    std::printf("  espeak-ng -v ru -w (22 kHz 16-bit mono), own process   %9.1f %9.1f  (%.1f s of speech)\n",
                reference.wallMs, reference.cpuMs, wavSeconds(referencePath));
    std::printf("  program's voice, 22 kHz 16-bit mono                    %9.1f %9.1f  (%.1f s of speech)\n",
                same.wallMs, same.cpuMs, wavSeconds(oursPath));
    std::printf("  ratio                                                  %9.3f %9.3f\n",
                same.wallMs / reference.wallMs, same.cpuMs / reference.cpuMs);
    std::printf("  program's voice, 48 kHz 16-bit mono (resampled)        %9.1f %9.1f\n", resampled.wallMs,
                resampled.cpuMs);
    std::printf("  ratio                                                  %9.3f %9.3f\n",
                resampled.wallMs / reference.wallMs, resampled.cpuMs / reference.cpuMs);
    return 0;
}
