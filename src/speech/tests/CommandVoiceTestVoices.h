#pragma once
// Real command voices for the tests: espeak-ng's own command line, and small shell scripts around sox that
// write raw PCM or WAV streams of known length, record what they were given, fail, hang or write nothing.
// Each is a program the voice runs for real; a missing espeak-ng or sox is a failure, never a skip.

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vocitor::speech::test {

/// The programs the test voices run; empty when all are installed, else what is missing.
inline QString missingPrograms()
{
    QStringList missing;
    for (const char* program : {"espeak-ng", "sox", "soxi", "sh", "sleep"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing << QString::fromLatin1(program);
    }
    return missing.isEmpty()
               ? QString()
               : QStringLiteral("missing programs (install espeak-ng and sox): ") + missing.join(u' ');
}

inline bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup);
    return true;
}

/// Sine voices write a 440 Hz tone at half amplitude; its length in seconds is the script's first argument.
constexpr double SineSeconds = 2.0;
constexpr int SineRate = 16000;

struct TestVoice
{
    const char* file;
    const char* text;
};

// The scripts find their folder from $0, so that what they record lands beside them.
inline const QList<TestVoice>& testScripts()
{
    static const QList<TestVoice> scripts{
        {"sine.sh", "#!/bin/sh\ncat > /dev/null\n"
                    "exec sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth \"$1\" sine 440 vol 0.5\n"},
        {"echo.sh", "#!/bin/sh\ndir=$(dirname \"$0\")\ncat > \"$dir/input.txt\"\n"
                    "printf '%s\\n' \"$@\" > \"$dir/args.txt\"\n"
                    "exec sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth 0.5 sine 440 vol 0.5\n"},
        {"u8stereo.sh", "#!/bin/sh\nespeak-ng -v ru --stdin --stdout 2>/dev/null | "
                        "sox -t wav - -t raw -r 16000 -e unsigned-integer -b 8 -c 2 - 2>/dev/null\n"},
        {"hang.sh", "#!/bin/sh\ndir=$(dirname \"$0\")\nsleep 60 &\n"
                    "echo $$ $! > \"$dir/pids.tmp\" && mv \"$dir/pids.tmp\" \"$dir/pids\"\nwait\n"},
        {"fail.sh", "#!/bin/sh\ncat > /dev/null\n"
                    "sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth 0.3 sine 440 vol 0.5\n"
                    "echo 'loading the model' >&2\necho 'voice model missing' >&2\nexit 3\n"},
        {"garbage.sh", "#!/bin/sh\ncat > /dev/null\necho 'this is not sound at all'\n"},
        {"mute.sh", "#!/bin/sh\ncat > /dev/null\n"},
        {"deaf.sh",
         "#!/bin/sh\nexec sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth 0.5 sine 440 vol 0.5\n"},
        {"silent.sh", "#!/bin/sh\ncat > /dev/null\nexec sleep 30\n"},
        {"stall.sh",
         "#!/bin/sh\ncat > /dev/null\n"
         "sox -n -t raw -r 16000 -e signed -b 16 -c 1 - synth 1 sine 440 vol 0.5\nexec sleep 60\n"},
        {"floatwav.sh",
         "#!/bin/sh\ncat > /dev/null\n"
         "exec sox -n -t wav -e floating-point -b 32 -c 2 -r 44100 - synth 1.5 sine 440 vol 0.5 "
         "2>/dev/null\n"},
        {"wav24.sh",
         "#!/bin/sh\ncat > /dev/null\n"
         "exec sox -n -t wav -e signed -b 24 -c 2 -r 48000 - synth 1.5 sine 440 vol 0.5 2>/dev/null\n"},
        {"f32raw.sh",
         "#!/bin/sh\ncat > /dev/null\n"
         "exec sox -n -t raw -r 22050 -e floating-point -b 32 -c 1 - synth 1.5 sine 440 vol 0.5\n"},
    };
    return scripts;
}

inline const QList<TestVoice>& testVoices()
{
    static const QList<TestVoice> voices{
        {"espeak.voice",
         "name = Espeak WAV\nlanguage = ru\n"
         "command = espeak-ng -v ru --stdin -w /dev/stdout -s {rate} -a {volume} -p {pitch}\n"
         "rate-normal = 175\nrate-min = 80\nrate-max = 450\npitch-normal = 50\npitch-step = 5\n"},
        {"sine.voice", "name = Sine raw\ncommand = ./sine.sh {rate}\noutput = raw\nsample-rate = 16000\n"
                       "rate-normal = 2.0\nrate-scale = duration\n"},
        {"echo.voice", "name = Echo\nlanguage = en\n"
                       "command = ./echo.sh -s {rate} \"--volume={volume}\" \"pitch is {pitch}\" {language}\n"
                       "output = raw\nsample-rate = 16000\nrate-normal = 175\n"},
        {"u8stereo.voice", "name = Speech u8 stereo\nlanguage = ru\ncommand = ./u8stereo.sh\noutput = raw\n"
                           "sample-rate = 16000\nsample-format = u8\nchannels = 2\n"},
        {"hang.voice", "name = Hang\ncommand = ./hang.sh\noutput = raw\nsample-rate = 16000\n"},
        {"fail.voice", "name = Fail\ncommand = ./fail.sh\noutput = raw\nsample-rate = 16000\n"},
        {"garbage.voice", "name = Garbage\ncommand = ./garbage.sh\n"},
        {"mute.voice", "name = Mute\ncommand = ./mute.sh\noutput = raw\nsample-rate = 16000\n"},
        {"deaf.voice", "name = Deaf\ncommand = ./deaf.sh\noutput = raw\nsample-rate = 16000\n"},
        {"silent.voice",
         "name = Silent\ncommand = ./silent.sh\noutput = raw\nsample-rate = 16000\ntimeout = 1\n"},
        {"stall.voice", "name = Stall\ncommand = ./stall.sh\noutput = raw\nsample-rate = 16000\n"},
        {"floatwav.voice", "name = Float WAV\ncommand = ./floatwav.sh\n"},
        {"wav24.voice", "name = WAV 24-bit\ncommand = ./wav24.sh\n"},
        {"f32raw.voice", "name = Float raw\ncommand = ./f32raw.sh\noutput = raw\nsample-rate = 22050\n"
                         "sample-format = f32le\n"},
    };
    return voices;
}

/// Writes every test script and voice file into `folder`; false when one could not be written.
inline bool writeTestVoices(const QString& folder)
{
    const QDir dir(folder);
    for (const TestVoice& script : testScripts()) {
        if (!writeFile(dir.filePath(QString::fromLatin1(script.file)), script.text, true)) return false;
    }
    for (const TestVoice& voice : testVoices()) {
        if (!writeFile(dir.filePath(QString::fromLatin1(voice.file)), voice.text)) return false;
    }
    return true;
}

} // namespace vocitor::speech::test
