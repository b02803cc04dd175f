#pragma once
// Qt's own texts (file dialogs, message-box buttons, the print dialog, the editors' context menu) in
// the program's interface language, from the translations installed with Qt.

#include <QLocale>
#include <QString>

namespace vocitor::app {

/// The locale of an interface language named as the settings store it ("Russian", "english"), or of
/// a language code ("ru"); the C locale when the name is no language Qt knows.
QLocale localeForLanguage(const QString& basicLang);

/// Replaces the Qt translations installed by an earlier call with those for `basicLang`. Returns
/// false when Qt has none for it (Qt's texts then stay in English).
bool installQtTranslations(const QString& basicLang);

} // namespace vocitor::app
