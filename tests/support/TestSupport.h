#pragma once
// Small helpers shared by the tests: files written and read in one line, and scripted answers to the
// program's questions for the life of a scope.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "common/ScriptedInteraction.h"

#include <memory>

namespace vocitor::testing {

/// Writes the bytes, making the file's folder first when it is missing.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

/// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

/// Installs a scripted interaction (answers in the answers-file format, no echo) and puts the previous one
/// back when it goes out of scope.
class ScopedAnswers
{
public:
    explicit ScopedAnswers(const QString& answers = QString())
    {
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        scripted->setAnswers(answers);
        m_interaction = scripted.get();
        m_previous = common::Interaction::setInstance(std::move(scripted));
    }
    ~ScopedAnswers() { common::Interaction::setInstance(std::move(m_previous)); }
    ScopedAnswers(const ScopedAnswers&) = delete;
    ScopedAnswers& operator=(const ScopedAnswers&) = delete;

    common::ScriptedInteraction& interaction() { return *m_interaction; }
    /// The texts of the logged entries of one kind ("question", "message", ...), in order.
    QStringList texts(const QString& kind) const
    {
        QStringList out;
        for (const auto& entry : m_interaction->log())
            if (entry.kind == kind) out << entry.text;
        return out;
    }

private:
    common::ScriptedInteraction* m_interaction = nullptr;
    std::unique_ptr<common::Interaction> m_previous;
};

} // namespace vocitor::testing
