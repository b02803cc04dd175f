#pragma once
// The editor of a document tab: a text edit with 8-pixel side margins, so that text never touches
// the frame.

#include <QTextEdit>

namespace vocitor::app {

class TabEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit TabEditor(QWidget* parent = nullptr) : QTextEdit(parent)
    {
        setViewportMargins(8, 0, 8, 0);
        // The margins take the text's background, not the window's.
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }
};

} // namespace vocitor::app
