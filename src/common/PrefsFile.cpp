/*
 * Each change reads the whole settings file at m_path, applies a caller's edit to the parsed
 * IniFile and saves it, so keys the edit leaves alone keep their stored values. installProfile
 * replaces the file outright and marks a profile as pending; update then reports the pending
 * profile when writesAllowed refuses. Each operation clears m_lastError first and leaves the
 * reason there on failure.
 */
#include "common/PrefsFile.h"

#include "common/SafeWrite.h"

#include <QFile>

namespace vocitor::common {

PrefsFile::PrefsFile(QString path) : m_path(std::move(path)) {}

IniFile PrefsFile::read(QString* error) const
{
    IniFile ini;
    ini.load(m_path, error);
    return ini;
}

// A failed load returns before change runs, so the file is never rewritten from a partial read.
bool PrefsFile::update(const std::function<void(IniFile&)>& change)
{
    m_lastError.clear();
    if (!writesAllowed()) {
        m_lastError = m_profilePending ? QStringLiteral("%1: a loaded profile waits for the next start")
                                       : QStringLiteral("%1: saving the settings is switched off");
        m_lastError = m_lastError.arg(m_path);
        return false;
    }
    IniFile ini;
    if (!ini.load(m_path, &m_lastError)) return false;
    change(ini);
    return ini.save(m_path, &m_lastError);
}

bool PrefsFile::savePrefs(const Prefs& prefs, WindowShowState windowState)
{
    return update([&](IniFile& ini) { writePrefs(ini, prefs, windowState); });
}

bool PrefsFile::writeValue(QStringView section, QStringView key, const QString& value)
{
    return update([&](IniFile& ini) { ini.setValue(section, key, value); });
}

// m_profilePending is set only after the save succeeds.
bool PrefsFile::installProfile(const QString& text, Encoding encoding)
{
    m_lastError.clear();
    IniFile ini = IniFile::fromText(text);
    ini.setEncoding(encoding, true);
    if (!ini.save(m_path, &m_lastError)) return false;
    m_profilePending = true;
    return true;
}

// The raw bytes are written as they are, with no parsing; a failure's message is prefixed with the
// path.
bool PrefsFile::installProfile(QByteArrayView bytes)
{
    m_lastError.clear();
    if (!writeFileAtomically(m_path, bytes, &m_lastError)) {
        m_lastError = QStringLiteral("%1: %2").arg(m_path, m_lastError);
        return false;
    }
    m_profilePending = true;
    return true;
}
// A missing file counts as success. Save-on-exit is switched off before the removal, so it stays
// off even when the removal fails.
bool PrefsFile::resetToDefaults()
{
    m_lastError.clear();
    m_saveOnExit = false;
    QFile file(m_path);
    if (file.exists() && !file.remove()) {
        m_lastError = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}

} // namespace vocitor::common
