#pragma once
// "Пакетный конвертер  ->  TXT" and "Объединить тексты...": many documents to plain text without opening
// them in tabs. Each document is read through the hidden editor exactly as opening it would read it, and
// written in the default encoding.

#include "documents/BatchText.h"

#include <QObject>

#include <optional>

namespace vocitor::common {
struct Prefs;
}
namespace vocitor::workbench {
class LongOperation;
class MainView;
} // namespace vocitor::workbench

namespace vocitor::documents {

class DocumentCommands;

class BatchCommands : public QObject
{
    Q_OBJECT
public:
    BatchCommands(workbench::MainView& form, common::Prefs& prefs, DocumentCommands& documents);

    void ABatchTxtExecute();
    void AMergeTxtExecute();

private:
    /// The documents chosen in the open dialog; empty when it was cancelled.
    QStringList chooseDocuments();
    /// The target folder, asked with the remembered one (forgotten when it has gone); nothing when
    /// cancelled.
    std::optional<QString> chooseFolder(QString& remembered);
    BatchText::Steps steps(workbench::LongOperation& operation);
    /// Clears the status panels, then reports what the run did.
    void finish(const BatchText::Outcome& outcome, const QString& where);

    workbench::MainView& m_form;
    common::Prefs& m_prefs;
    DocumentCommands& m_documents;
};

} // namespace vocitor::documents
