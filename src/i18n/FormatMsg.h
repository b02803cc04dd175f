#pragma once
// The one formatter for message texts. Message texts can come from language files, so a template is outside
// input: it is never handed to printf or QString::arg, and whatever placeholders it holds, formatting neither
// crashes nor reads an argument that was not given.
//
// Placeholders, taken in order, each using the next argument:
//   %s  the argument as text
//   %d  a whole number (a fractional number loses its fraction)
//   %f  a number with two decimals and the decimal comma, "3,50", whatever the process locale
//   %%  a percent sign (uses no argument)
// Upper-case %S %D %F are the same. A placeholder with no argument left stays in the text as written; surplus
// arguments are ignored; an argument of another type is written as it is (a text given to %d is the text).
// Any other "%" (a lone one, "%n", "%x", "%5d") is ordinary text and uses no argument.

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace vocitor::i18n {

/// One argument of formatMsg: a text, a whole number or a fractional number.
class FormatArg
{
public:
    FormatArg(const QString& text) : m_value(text) {}
    FormatArg(QStringView text) : m_value(text.toString()) {}
    FormatArg(const char16_t* text) : m_value(QString::fromUtf16(text)) {}
    FormatArg(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    FormatArg(int number) : m_value(std::int64_t(number)) {}
    FormatArg(unsigned number) : m_value(std::int64_t(number)) {}
    FormatArg(long number) : m_value(std::int64_t(number)) {}
    FormatArg(long long number) : m_value(std::int64_t(number)) {}
    FormatArg(unsigned long number) : FormatArg((unsigned long long)number) {}
    FormatArg(unsigned long long number);
    FormatArg(double number) : m_value(number) {}

    /// As %s writes it.
    QString asText() const;
    /// As %d writes it.
    QString asWhole() const;
    /// As %f writes it.
    QString asFixed() const;

private:
    std::variant<QString, std::int64_t, double> m_value;
};

QString formatMsg(QStringView templ, std::initializer_list<FormatArg> args);
QString formatMsg(QStringView templ, const QList<FormatArg>& args);

/// The placeholders that take arguments, in order, in lower case: "%f%% (%d слов)" gives "fd".
QString placeholderSignature(QStringView templ);

/// A fractional number with two decimals and the decimal comma; "NAN", "INF", "-INF" for the non-finite.
QString fixedTwoDecimals(double value);

} // namespace vocitor::i18n
