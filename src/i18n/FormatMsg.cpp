/*
 * Expands message templates in one pass: runs of literal text are copied whole, each recognised
 * placeholder takes the next argument and formats it through FormatArg, and anything else is
 * copied as it stands. placeholderAt decides what a '%' begins, and both format and
 * placeholderSignature rely on it, so the formatter and the signature check in Messages agree on
 * what counts as a placeholder.
 */
#include "i18n/FormatMsg.h"

#include <cmath>

namespace vocitor::i18n {

namespace {

QString nonFinite(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

/// The placeholder letter at templ[i] (which is '%'), in lower case; 0 when it is not one.
char16_t placeholderAt(QStringView templ, qsizetype i)
{
    // A '%' in the last position has no letter after it and is plain text, so "100%" stays "100%".
    if (i + 1 >= templ.size()) return 0;
    const char16_t next = templ[i + 1].unicode();
    switch (next) {
    case u's':
    case u'S':
        return u's';
    case u'd':
    case u'D':
        return u'd';
    case u'f':
    case u'F':
        return u'f';
    case u'%':
        return u'%';
    default:
        return 0;
    }
}

template <typename Args> QString format(QStringView templ, const Args& args)
{
    QString result;
    // Allows sixteen characters per argument to spare reallocations; the result may still grow
    // past this.
    result.reserve(templ.size() + 16 * qsizetype(args.size()));
    auto next = args.begin();
    qsizetype i = 0;
    while (i < templ.size()) {
        if (templ[i] != u'%') {
            const qsizetype percent = templ.indexOf(u'%', i);
            const qsizetype end = percent < 0 ? templ.size() : percent;
            result += templ.mid(i, end - i);
            i = end;
            continue;
        }
        const char16_t kind = placeholderAt(templ, i);
        // Only the '%' is copied and i moves one step, so the next character is read as ordinary
        // text: in "%5d" the "5d" is copied by the next pass of the loop.
        if (kind == 0) {
            result += u'%';
            ++i;
            continue;
        }
        if (kind == u'%') {
            result += u'%';
        } else if (next == args.end()) {
            // With the arguments used up, the two characters are copied as written, so an
            // upper-case "%S" stays upper case.
            result += templ.mid(i, 2);
        } else {
            const FormatArg& arg = *next++;
            result += kind == u's' ? arg.asText() : kind == u'd' ? arg.asWhole() : arg.asFixed();
        }
        // Both characters of the pair are consumed, which is why "%%s" gives "%s" and not a
        // placeholder, while "%%%s" gives "%" followed by the argument.
        i += 2;
    }
    return result;
}

} // namespace

QString fixedTwoDecimals(double value)
{
    if (!std::isfinite(value)) return nonFinite(value);
    // QString::number ignores the locale and writes a point, which is then turned into a comma:
    // 1234.567 gives "1234.57", then "1234,57".
    QString text = QString::number(value, 'f', 2);
    // A negative value that rounds to zero is written without its sign.
    if (text == u"-0.00") text.remove(0, 1);
    text.replace(u'.', u',');
    return text;
}

FormatArg::FormatArg(unsigned long long number)
{
    // Values up to INT64_MAX are kept as whole numbers. Larger ones are kept as their decimal
    // text, which %d and %f then write unchanged, with no ",00".
    if (number <= std::uint64_t(INT64_MAX))
        m_value = std::int64_t(number);
    else
        m_value = QString::number(number);
}

QString FormatArg::asText() const
{
    if (const auto* text = std::get_if<QString>(&m_value)) return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&m_value)) return QString::number(*whole);
    return fixedTwoDecimals(std::get<double>(m_value));
}

QString FormatArg::asWhole() const
{
    if (const auto* text = std::get_if<QString>(&m_value)) return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&m_value)) return QString::number(*whole);
    const double value = std::get<double>(m_value);
    if (!std::isfinite(value)) return nonFinite(value);
    // Beyond the range of a 64-bit integer a conversion would be undefined; the digits are written instead.
    const QString text = QString::number(std::trunc(value), 'f', 0);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString FormatArg::asFixed() const
{
    if (const auto* text = std::get_if<QString>(&m_value)) return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&m_value))
        return QString::number(*whole) + QStringLiteral(",00");
    return fixedTwoDecimals(std::get<double>(m_value));
}

QString formatMsg(QStringView templ, std::initializer_list<FormatArg> args)
{
    return format(templ, args);
}

QString formatMsg(QStringView templ, const QList<FormatArg>& args)
{
    return format(templ, args);
}

QString placeholderSignature(QStringView templ)
{
    QString signature;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        if (templ[i] != u'%') continue;
        const char16_t kind = placeholderAt(templ, i);
        if (kind != 0) {
            // The letter is skipped together with its '%', so "%%s" gives no 's' and matches how
            // format reads the same text.
            if (kind != u'%') signature += QChar(kind);
            ++i;
        }
    }
    return signature;
}

} // namespace vocitor::i18n
