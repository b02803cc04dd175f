#pragma once
// Runs one external converter with an argument vector (no shell), closed input and a time limit, and hands
// back what it wrote. Stands in for the program's shared process runner in the document converters.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vocitor::documents::ConverterProcess {

struct Outcome
{
    bool started = false;
    bool finished = false; ///< ended by itself within the time limit
    int exitCode = -1;
    QByteArray output;
};

Outcome run(const QString& program, const QStringList& arguments, int timeoutMs);

} // namespace vocitor::documents::ConverterProcess
