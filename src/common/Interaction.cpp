/*
 * Holds the process-wide Interaction service and the helpers that translate the program's
 * pipe-separated file filters and button names. instance() creates a ScriptedInteraction from the
 * environment on first use when nothing is installed, and setInstance swaps in another one and
 * hands back the old one. The filter helpers all start from parseFilter, so qtNameFilters and
 * matchingFilterIndex see the same entries with the same numbering.
 */
#include "common/Interaction.h"

#include "common/ScriptedInteraction.h"

#include <QDir>
#include <QFileInfo>

namespace vocitor::common {

namespace {

std::unique_ptr<Interaction>& installed()
{
    // A function-local static that owns the current service and starts empty.
    static std::unique_ptr<Interaction> interaction;
    return interaction;
}

struct NamedButton
{
    Button button;
    const char* name;
};

constexpr NamedButton kButtonNames[] = {
    {Button::Ok, "Ok"},       {Button::Cancel, "Cancel"}, {Button::Yes, "Yes"},       {Button::No, "No"},
    {Button::Abort, "Abort"}, {Button::Retry, "Retry"},   {Button::Ignore, "Ignore"},
};

} // namespace

Interaction::~Interaction() = default;

Interaction& Interaction::instance()
{
    auto& current = installed();
    // Created lazily, so every caller of instance() gets an object.
    if (!current) current = ScriptedInteraction::fromEnvironment();
    return *current;
}

std::unique_ptr<Interaction> Interaction::setInstance(std::unique_ptr<Interaction> interaction)
{
    // The old service is moved out before the new one replaces it, so it is returned rather than
    // destroyed.
    std::unique_ptr<Interaction> previous = std::move(installed());
    installed() = std::move(interaction);
    return previous;
}

QString Interaction::programTitle()
{
    return QStringLiteral("Vocitor");
}

QString Interaction::scriptTitle()
{
    return QStringLiteral("Vocitor - Script");
}

QList<FileFilterEntry> Interaction::parseFilter(const QString& filter)
{
    QList<FileFilterEntry> entries;
    const QStringList parts = filter.split(u'|');
    // Reads label and pattern list in pairs; a trailing label with no pattern part is dropped.
    // Example: "Text|*.txt; *.lua|All|*.*" gives two entries.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileFilterEntry entry;
        entry.label = parts[i].trimmed();
        for (const QString& pattern : parts[i + 1].split(u';')) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty()) entry.patterns << trimmed;
        }
        if (!entry.patterns.isEmpty()) entries << entry;
    }
    return entries;
}

QStringList Interaction::qtNameFilters(const QString& filter)
{
    QStringList result;
    for (const FileFilterEntry& entry : parseFilter(filter)) {
        QStringList patterns;
        for (const QString& pattern : entry.patterns) {
            const QString qtPattern = pattern == u"*.*" ? QStringLiteral("*") : pattern;
            // Duplicates that arise once "*.*" becomes "*" are listed only once.
            if (!patterns.contains(qtPattern)) patterns << qtPattern;
        }
        // QFileDialog reads the patterns from the last parenthesised group, so a label such as
        // "Обычный текст (.txt)" keeps its own parentheses.
        result << entry.label + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return result;
}

int Interaction::matchingFilterIndex(const QString& filter, const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const QList<FileFilterEntry> entries = parseFilter(filter);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        for (const QString& pattern : entries[i].patterns) {
            // Returns the 1-based position, as filter indexes are stored; 0 means no entry
            // matches.
            if (pattern == u"*.*" || QDir::match(pattern, name)) return int(i + 1);
        }
    }
    return 0;
}

QString Interaction::buttonName(Button button)
{
    for (const NamedButton& named : kButtonNames) {
        if (named.button == button) return QString::fromLatin1(named.name);
    }
    // NoButton and combined flag values have no table entry and give "None".
    return QStringLiteral("None");
}

Button Interaction::buttonFromName(const QString& name)
{
    const QString trimmed = name.trimmed();
    for (const NamedButton& named : kButtonNames) {
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) return named.button;
    }
    return Button::NoButton;
}

} // namespace vocitor::common
