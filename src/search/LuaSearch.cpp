/*
 * Maps each search action to a fixed Lua chunk and runs it through one runner that the Lua host
 * installs. Until a runner is set, `run` does nothing and returns false.
 */
#include "search/LuaSearch.h"

#include "i18n/Messages.h"

namespace vocitor::search {

namespace {
// A function-local static gives one runner shared by every call, built on first use.
LuaSearch::ChunkRunner& runner()
{
    static LuaSearch::ChunkRunner instance;
    return instance;
}
} // namespace

QString LuaSearch::chunkFor(SearchAction action, bool wholeText)
{
    switch (action) {
    case SearchAction::FindNext:
        return QStringLiteral("frFindNext()");
    case SearchAction::Replace:
        return QStringLiteral("frReplace()");
    case SearchAction::ReplaceAll:
        // `wholeText` chooses between the two replace-all chunks.
        return wholeText ? QStringLiteral("frTotalReplace()") : QStringLiteral("frFancyTotalReplace()");
    case SearchAction::AllMatches:
        return QStringLiteral("frAllSuitable()");
    case SearchAction::Count:
        return QStringLiteral("frNumberOfSuitable()");
    }
    // Reached only for a value outside the listed actions; an empty chunk.
    return {};
}

void LuaSearch::setRunner(ChunkRunner chunkRunner)
{
    runner() = std::move(chunkRunner);
}

bool LuaSearch::isAvailable()
{
    // An empty std::function, the state before any `setRunner`, means not available.
    return bool(runner());
}

bool LuaSearch::run(SearchAction action, bool wholeText)
{
    if (!isAvailable()) return false;
    return runner()(chunkFor(action, wholeText));
}

QString LuaSearch::unavailableMessage()
{
    return QStringLiteral(
        "Поиск по шаблону Lua недоступен: в этой сборке программы нет исполнителя скриптов Lua.");
}

QString LuaSearch::dialogState(const QString& findPattern, const QString& replacePattern,
                               const QString& replacement, int page)
{
    // The library splits the state at this separator; the field order is fixed: the two find
    // fields, the replacement, the page, and the two headings.
    const QChar separator(0x0003);
    return QStringList{findPattern,
                       replacePattern,
                       replacement,
                       QString::number(page),
                       i18n::msg(u"Msg_CountMatch"),
                       i18n::msg(u"Msg_AllMatches")}
        .join(separator);
}

} // namespace vocitor::search
