// The settings file $.cfg: any bytes are read as the program reads its settings. The INI text written back
// reads as the same file, and the settings written back read as the same settings.

#include "FuzzSupport.h"
#include "common/IniFile.h"
#include "common/Prefs.h"

using namespace vocitor::common;
using vocitor::fuzz::require;

namespace {

Prefs read(const IniFile& ini)
{
    Prefs prefs;
    readOtherPrefs(ini, prefs);
    readGeneralPrefs(ini, prefs, QStringLiteral("/nonexistent"));
    return prefs;
}

QByteArray written(const Prefs& prefs)
{
    IniFile ini;
    writePrefs(ini, prefs, WindowShowState::Normal);
    return ini.toBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IniFile ini =
        IniFile::fromBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const IniFile again = IniFile::fromBytes(ini.toBytes());
    require(again.toText() == ini.toText(), "the file written back reads as the same text");
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section))
            require(again.value(section, key) == ini.value(section, key), "every value reads back");

    const QByteArray first = written(read(ini));
    const QByteArray second = written(read(IniFile::fromBytes(first)));
    require(first == second, "the settings written back read as the same settings");
    return 0;
}
