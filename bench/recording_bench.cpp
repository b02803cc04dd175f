// Recording a book unattended, "vocitor book.txt /s /q" on 100,000 characters of Russian, to WAV and to
// MP3 (lame -b64 -h), against the bare pipeline in the same run: "espeak-ng -v ru -f book.txt -w book.wav"
// followed by the same lame command. The program is timed without dictionaries and with the bundled
// dictionary set (data/sample/dic). Prints the best of several runs as wall-clock and as processor time of
// the child processes, and the ratios. Targets: at most 1.15 without dictionaries, 1.3 with them.
//
//   cmake --build build/dev --target recording_bench && build/dev/bench/recording_bench [runs] [--wav-only]

#include "speech/EspeakEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

const char16_t* const Sentences[] = {
    u"Утром над рекой поднимался густой туман, и старый паром медленно переходил на другой берег.",
    u"Мальчик открыл книгу, которую подарил ему дед, и до самого вечера не мог от неё оторваться.",
    u"В библиотеке было тихо: только часы на стене отсчитывали минуты, да изредка шуршали страницы.",
    u"Поезд опаздывал на сорок минут, т. е. пассажиры собрались у окна и смотрели на пустой перрон.",
    u"Весной сад оживал, яблони покрывались белым цветом, а в траве снова пели кузнечики.",
    u"Учёные долго спорили о причинах явления, но так и не пришли к единому мнению.",
    u"Если вы хотите успеть к началу концерта, выходите из дома не позже семи часов.",
    u"На площади зажглись фонари, и город постепенно погрузился в спокойный вечерний шум.",
    u"В его книге было 300 стр., и он прочёл её за один вечер.",
};

/// About `characters` characters of Russian in paragraphs of five sentences, each ended by a line break.
QString russianBook(int characters)
{
    QString text;
    for (int i = 0; text.size() < characters; ++i) {
        // Sentences are appended in turn. After every fifth one (i = 4, 9, 14, …) comes a line
        // break, after the others a blank.
        text += QString::fromUtf16(Sentences[i % std::size(Sentences)]);
        text += i % 5 == 4 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    // Truncation makes the length exactly the requested count, even if that cuts a sentence.
    text.truncate(characters);
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, so paths such as plain/book.txt work under a fresh
    // temporary folder. The function returns false if the file cannot be opened or fewer bytes
    // than given were written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double childCpuMs()
{
    // RUSAGE_CHILDREN sums user and system time of the children that have ended and been waited
    // for, over the whole life of this process. Callers therefore take differences. For example, 1
    // s and 250,000 µs give 1250 ms.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct Timing
{
    // The fields start at the largest double, so keepBest's minimum takes the first real run
    // instead. A failed chain keeps these values.
    double wallMs = std::numeric_limits<double>::max();
    double cpuMs = std::numeric_limits<double>::max();
    bool failed = false;
};

/// Runs the commands one after the other; the times of the whole chain.
Timing runChain(const QList<QPair<QString, QStringList>>& commands, const QProcessEnvironment& env)
{
    Timing t;
    QElapsedTimer clock;
    // Processor time is the difference between the cumulative child totals before and after the
    // chain. Standard streams go to the null device, so nothing from the children mixes into this
    // output.
    const double cpu0 = childCpuMs();
    clock.start();
    for (const auto& [program, arguments] : commands) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, arguments);
        // waitForFinished(-1) waits with no time limit. A crash or a nonzero exit code stops the
        // chain at once with the times left at their maximum, so that run cannot lower the best.
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            std::fprintf(stderr, "failed: %s %s\n", qPrintable(program), qPrintable(arguments.join(u' ')));
            t.failed = true;
            return t;
        }
    }
    t.wallMs = double(clock.nsecsElapsed()) / 1e6;
    t.cpuMs = childCpuMs() - cpu0;
    return t;
}

void keepBest(Timing& best, const Timing& t)
{
    // Each field is combined separately, so the best wall time and the best processor time can
    // come from different runs. Once any run has failed, failed stays true.
    best.failed = best.failed || t.failed;
    best.wallMs = std::min(best.wallMs, t.wallMs);
    best.cpuMs = std::min(best.cpuMs, t.cpuMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric first argument gives toInt 0, which std::max raises to 1 run.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const bool wavOnly = argc > 2 && QString::fromLocal8Bit(argv[2]) == u"--wav-only";
    // This is set before the system environment is captured below, so every child process inherits
    // it.
    qputenv("VOCITOR_AUDIO_OUTPUT", "null");

    int russian = -1;
    // The index of the voice named Russian in the engine's list goes into each configuration as
    // Number. Without such a voice, the program exits with 1.
    const QList<vocitor::speech::VoiceInfo> voices = vocitor::speech::EspeakEngine().voices();
    for (int i = 0; i < voices.size() && russian < 0; ++i)
        if (voices[i].name == u"Russian") russian = i;
    if (russian < 0) {
        std::fprintf(stderr, "espeak-ng has no Russian voice\n");
        return 1;
    }

    QTemporaryDir dir;
    const QString book = russianBook(100000);
    const QString plain = dir.filePath(QStringLiteral("plain/book.txt"));
    // The bare pipeline reads this copy without a byte-order mark. The program's copies get one
    // below.
    writeFile(plain, book.toUtf8());
    const QString lameArgs = QStringLiteral("-b64 -h");

    // The program's folders: one without dictionaries, one with the bundled set ticked for the voice.
    struct Setup
    {
        const char* name;
        bool mp3;
        bool dictionaries;
        Timing best;
    };
    QList<Setup> setups{{"program, WAV", false, false, {}},
                        {"program, MP3", true, false, {}},
                        {"program, WAV, bundled dictionaries", false, true, {}},
                        {"program, MP3, bundled dictionaries", true, true, {}}};
    const QByteArray textForProgram = QByteArray("\xEF\xBB\xBF") + book.toUtf8(); // UTF-8 with its mark
    // Each setup gets its own home folder (home0 … home3) holding a configuration, a dic folder
    // and a copy of the book, so setups never share output files.
    for (int i = 0; i < setups.size(); ++i) {
        const QString home = dir.filePath(QStringLiteral("home%1/").arg(i));
        QString cfg = QStringLiteral("[SpeechEngine]\nNumber=%1\n").arg(russian);
        // Only the dictionary setups name the two sample files in the configuration, and only they
        // get the files copied into dic.
        if (setups[i].dictionaries) cfg += QStringLiteral("Dictionary=Russian=sample.rex|sample.dic\n");
        cfg += QStringLiteral("[AudioConverter]\nACNumber=%1\nBRNumber=4\nQNumber=2\n")
                   .arg(setups[i].mp3 ? 1 : 0);
        writeFile(home + QStringLiteral("$.cfg"), cfg.toUtf8());
        // The dic folder is created for every setup and stays empty when there are no
        // dictionaries.
        QDir().mkpath(home + QStringLiteral("dic"));
        for (const char* name : {"sample.rex", "sample.dic"})
            if (setups[i].dictionaries)
                QFile::copy(QStringLiteral(VOCITOR_SOURCE_DIR "/data/sample/dic/") + QLatin1String(name),
                            home + QStringLiteral("dic/") + QLatin1String(name));
        writeFile(home + QStringLiteral("book.txt"), textForProgram);
    }

    Timing bareWav, bareMp3;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    // Each run times the bare WAV chain, the bare MP3 chain and then each setup, in the same
    // order. Every setup is thus measured under similar machine load, and the best of all runs is
    // kept.
    for (int run = 0; run < runs; ++run) {
        const QString wav = dir.filePath(QStringLiteral("plain/book.wav"));
        const QString mp3 = dir.filePath(QStringLiteral("plain/book.mp3"));
        const QList<QPair<QString, QStringList>> espeak{
            {QStringLiteral("espeak-ng"),
             {QStringLiteral("-v"), QStringLiteral("ru"), QStringLiteral("-f"), plain, QStringLiteral("-w"),
              wav}}};
        keepBest(bareWav, runChain(espeak, system));
        // The MP3 chain runs espeak-ng again instead of reusing the WAV, so its time covers the
        // whole pipeline, as the program's does.
        if (!wavOnly)
            keepBest(bareMp3,
                     runChain(espeak +
                                  QList<QPair<QString, QStringList>>{
                                      {QStringLiteral("lame"), lameArgs.split(u' ') + QStringList{wav, mp3}}},
                              system));
        for (int i = 0; i < setups.size(); ++i) {
            if (wavOnly && setups[i].mp3) continue;
            const QString home = dir.filePath(QStringLiteral("home%1").arg(i));
            // Earlier outputs are removed, so the size check below sees only the file made in this
            // run.
            QFile::remove(home + QStringLiteral("/book.wav"));
            QFile::remove(home + QStringLiteral("/book.mp3"));
            QProcessEnvironment env = system;
            env.insert(QStringLiteral("VOCITOR_HOME"), home);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("VOCITOR_DEFAULTS"),
                       QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults"));
            keepBest(
                setups[i].best,
                runChain({{QStringLiteral(VOCITOR_APP),
                           {home + QStringLiteral("/book.txt"), QStringLiteral("/s"), QStringLiteral("/q")}}},
                         env));
            const QString made =
                home + (setups[i].mp3 ? QStringLiteral("/book.mp3") : QStringLiteral("/book.wav"));
            // QFileInfo reports size 0 for a missing file as well, so a missing or empty output
            // marks the setup failed even when the program exited with 0.
            if (QFileInfo(made).size() == 0) {
                std::fprintf(stderr, "the program made no %s\n", qPrintable(made));
                setups[i].best.failed = true;
            }
        }
    }

    std::printf("%d characters of Russian recorded, best of %d runs            wall ms     cpu ms\n",
                int(book.size()), runs);
    std::printf("  espeak-ng -f book.txt -w book.wav                        %9.1f  %9.1f\n", bareWav.wallMs,
                bareWav.cpuMs);
    if (!wavOnly)
        std::printf("  espeak-ng ... && lame %s book.wav book.mp3          %9.1f  %9.1f\n",
                    qPrintable(lameArgs), bareMp3.wallMs, bareMp3.cpuMs);
    for (const Setup& s : setups) {
        if (wavOnly && s.mp3) continue;
        // Each setup is divided by the bare chain of the same format. For example, 1150 ms against
        // 1000 ms prints a ratio of 1.150, exactly the target without dictionaries.
        const Timing& reference = s.mp3 ? bareMp3 : bareWav;
        std::printf("  %-40s %9.1f  %9.1f   ratio %.3f (cpu %.3f), target %.2f%s\n", s.name, s.best.wallMs,
                    s.best.cpuMs, s.best.wallMs / reference.wallMs, s.best.cpuMs / reference.cpuMs,
                    s.dictionaries ? 1.3 : 1.15, s.best.failed ? "  FAILED" : "");
    }
    return 0;
}
