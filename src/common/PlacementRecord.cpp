#include "common/PlacementRecord.h"

namespace vocitor::common {

namespace {
const QString kSection = QStringLiteral("Form");
}

PlacementRecord::PlacementRecord(QString key, QString defaultText)
    : m_key(std::move(key)), m_defaultText(defaultText.isEmpty() ? defaultFor(m_key) : std::move(defaultText))
{
}

QRect PlacementRecord::parse(QStringView text, QSize screen)
{
    const QList<QStringView> parts = text.split(u' ', Qt::SkipEmptyParts);
    const auto part = [&](int i, int fallback) {
        return i < parts.size() ? IniFile::toInt(parts[i]).value_or(fallback) : fallback;
    };
    int left = part(0, 0);
    int top = part(1, 0);
    if (left < -screen.width() || left > screen.width())
        left = 0;
    if (top < -screen.height() || top > screen.height())
        top = 0;
    return QRect(left, top, part(2, 400), part(3, 400));
}

QString PlacementRecord::compose(const QRect& rect)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.width())
        .arg(rect.height());
}

QString PlacementRecord::defaultFor(QStringView key)
{
    static const QList<std::pair<QString, QString>> defaults{
        {QStringLiteral("BmkWndOptions"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("FrlWndOptions"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("FRWndOptions"), QStringLiteral("0 0 686 360")},
        {QStringLiteral("MiniReportWndOptions1"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("MiniReportWndOptions2"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("MiniReportWndOptions"), QStringLiteral("0 0 686 512")},
        {QStringLiteral("PHWndOptions"), QStringLiteral("0 0 686 454")},
        {QStringLiteral("GrafWndOptions"), QStringLiteral("0 0 400 400")},
        {QStringLiteral("BilWndOptions"), QStringLiteral("0 0 382 348")},
    };
    for (const auto& [name, text] : defaults) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return text;
    }
    return QStringLiteral("0 0 400 400");
}

QRect PlacementRecord::load(const IniFile& ini, QSize screen)
{
    m_remembered = ini.value(kSection, m_key, m_defaultText);
    return parse(m_remembered, screen);
}

PlacementRecord::Stored PlacementRecord::store(PrefsFile& file, const QRect& rect)
{
    const QString text = compose(rect);
    if (text == m_remembered)
        return Stored::Unchanged;
    if (!file.writeValue(kSection, m_key, text))
        return Stored::Refused;
    m_remembered = text;
    return Stored::Saved;
}

} // namespace vocitor::common
