/*
 * Maps the stored interface-language name to a QLocale and installs Qt's own translation
 * catalogues for it, replacing those installed by an earlier call.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace vocitor::app {

QLocale localeForLanguage(const QString& basicLang)
{
    const QString name = basicLang.trimmed();
    if (name.isEmpty()) return QLocale::c();
    // English language names are tried first, ignoring case, so "russian" finds Russian. Only
    // after that is the text read as a code such as "ru".
    for (int l = QLocale::C + 1; l <= int(QLocale::LastLanguage); ++l) {
        const auto language = QLocale::Language(l);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
            return QLocale(language);
    }
    const QLocale::Language byCode = QLocale::codeToLanguage(name);
    // An unknown code gives AnyLanguage, which is reported as the C locale.
    return byCode == QLocale::AnyLanguage || byCode == QLocale::C ? QLocale::c() : QLocale(byCode);
}

bool installQtTranslations(const QString& basicLang)
{
    // This static owns the translators between calls. They must outlive their installation, and
    // removing them first means a second call never stacks catalogues.
    static std::vector<std::unique_ptr<QTranslator>> installed;
    for (const auto& translator : installed)
        QCoreApplication::removeTranslator(translator.get());
    installed.clear();

    const QLocale locale = localeForLanguage(basicLang);
    // English needs no catalogue, because Qt's texts are already English, so English returns true
    // and an unknown language returns false, both with nothing installed.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return locale.language() == QLocale::English;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the dialogs and buttons; qtmultimedia has a few texts of its own.
    for (const char* catalogue : {"qtbase", "qtmultimedia"}) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get()))
            installed.push_back(std::move(translator));
    }
    // True when at least one of the two catalogues loaded and was installed.
    return !installed.empty();
}

} // namespace vocitor::app
