#pragma once
// Helpers for tests that watch an editor of the main window.

#include <QList>
#include <QObject>
#include <QTextCursor>
#include <QTextEdit>

namespace vocitor::testing {

/// Every selection the editor shows while a reading goes on.
struct SelectionLog
{
    explicit SelectionLog(QTextEdit* editor)
    {
        QObject::connect(editor, &QTextEdit::cursorPositionChanged, editor, [this, editor] {
            const QTextCursor c = editor->textCursor();
            anchors << c.anchor();
            positions << c.position();
        });
    }
    QList<int> anchors;
    QList<int> positions;
};

} // namespace vocitor::testing
