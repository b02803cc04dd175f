#pragma once
// The one writer of the settings file $.cfg. Every change re-reads the file, edits it in memory and
// writes it back whole, so that one writer never drops the keys another has just written (the window
// placements, the reports' own keys, the settings themselves).
// Writing stops once the user has asked that the settings not be saved (the standard profile) or a
// loaded profile waits for the restart: otherwise the next write would overwrite or mix it.

#include "common/IniFile.h"
#include "common/Prefs.h"

#include <functional>

namespace vocitor::common {

class PrefsFile
{
public:
    explicit PrefsFile(QString path);

    const QString& path() const { return m_path; }

    bool saveOnExit() const { return m_saveOnExit; }
    void setSaveOnExit(bool on) { m_saveOnExit = on; }
    /// A profile has replaced the file and takes effect at the next start.
    bool profilePending() const { return m_profilePending; }
    bool writesAllowed() const { return m_saveOnExit && !m_profilePending; }

    /// The file as it is now. A missing file gives an empty one (every setting its default); so does a
    /// file that cannot be read, and then `error` says why.
    IniFile read(QString* error = nullptr) const;

    /// Re-reads the file, lets `change` edit it and writes it back whole. Refused (false, nothing written)
    /// while writes are not allowed, and when the existing file cannot be read, so that it is not lost.
    bool update(const std::function<void(IniFile&)>& change);
    bool savePrefs(const Prefs& prefs, WindowShowState windowState);
    bool writeValue(QStringView section, QStringView key, const QString& value);

    /// Writes a profile's text over the file in the given encoding (a mark for encodings 2 to 4) and
    /// holds every later write back until the next start. Allowed even while SaveOnExit is off.
    bool installProfile(const QString& text, Encoding encoding);
    /// Puts a profile file's bytes in place of the file as they are (the profile keeps the encoding it was
    /// saved in) and holds every later write back until the next start.
    bool installProfile(QByteArrayView bytes);
    /// Deletes the file and stops writing it, so that the next start begins with the defaults.
    bool resetToDefaults();

    QString lastError() const { return m_lastError; }

private:
    QString m_path;
    bool m_saveOnExit = true;
    bool m_profilePending = false;
    QString m_lastError;
};

} // namespace vocitor::common
