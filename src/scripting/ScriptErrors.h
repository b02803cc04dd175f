#pragma once
// Errors of the program raised inside a script's library call. They end the whole run and are shown as
// "Class: message"; the script itself cannot catch them.

#include <QString>

#include <exception>
#include <stdexcept>

namespace vocitor::scripting {

/// A failure the program reports to a script run by its class name and message.
class ScriptError : public std::runtime_error
{
public:
    ScriptError(const char* className, const QString& message)
        : std::runtime_error(message.toStdString()), m_className(className)
    {
    }
    const char* className() const noexcept { return m_className; }

private:
    const char* m_className;
};

/// A field that must be a whole number is not one ("zz" where a window mode is expected).
class ConversionError : public ScriptError
{
public:
    explicit ConversionError(const QString& message) : ScriptError("ConversionError", message) {}
};

/// "Class: message" for any exception: our own classes give their names, others their demangled type.
QString describeException(const std::exception& e);

/// The whole number a text field holds (blanks around it allowed); ConversionError otherwise.
int strictInteger(const QString& field);

} // namespace vocitor::scripting
