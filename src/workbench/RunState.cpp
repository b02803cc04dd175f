#include "workbench/RunState.h"

namespace vocitor::workbench {

namespace {

// What a reading or recording under way must not start again.
bool startsReading(const QString& id)
{
    static const QSet<QString> starters{QStringLiteral("ASpeak"), QStringLiteral("ALineSpeak"),
                                        QStringLiteral("ACBSpeak"), QStringLiteral("ADic"),
                                        QStringLiteral("AMP3")};
    return starters.contains(id);
}

} // namespace

RunState::RunState(QObject* parent) : QObject(parent) {}

void RunState::ForbidUserFeatures()
{
    m_forbidden = true;
    emit changed();
}

void RunState::UnForbidUserFeatures()
{
    m_forbidden = false;
    emit changed();
}

std::optional<bool> RunState::commandRule(const QString& id) const
{
    if (startsReading(id)) return !m_forbidden;
    // A recording cannot pause, and one recording at a time.
    if (id == QLatin1String("APause")) return m_forbidden && ModeIO.get() != 1;
    if (id == QLatin1String("ABatch")) return ModeIO.get() != 1;
    if (id == QLatin1String("AStop"))
        return m_forbidden || Pause.get(); // a paused reading can still be stopped
    return std::nullopt;
}

bool RunState::StopDocumentReading()
{
    if (!documentReadingUnderWay()) return false;
    emit documentReadingStopRequested();
    return true;
}

void RunState::setProgress(int value, int maximum)
{
    maximum = qMax(1, maximum);
    value = qBound(0, value, maximum);
    if (value == m_progressValue && maximum == m_progressMaximum) return;
    m_progressValue = value;
    m_progressMaximum = maximum;
    emit progressChanged(value, maximum);
}

} // namespace vocitor::workbench
