/*
 * Turns any std::exception into the "Class: message" text of the script error box, and reads whole
 * numbers strictly for the script library, throwing ConversionError for anything else.
 */
#include "scripting/ScriptErrors.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace vocitor::scripting {

QString describeException(const std::exception& e)
{
    QString name;
    if (const auto* own = dynamic_cast<const ScriptError*>(&e)) {
        name = QString::fromLatin1(own->className());
    } else {
        int status = 0;
        // __cxa_demangle returns a buffer allocated with malloc, so free releases it; when status
        // is not 0, the raw typeid name is shown instead.
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
        name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : typeid(e).name());
    }
    return name + QStringLiteral(": ") + QString::fromUtf8(e.what());
}

int strictInteger(const QString& field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    if (!ok) throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(field));
    return value;
}

} // namespace vocitor::scripting
