#pragma once
// The template library window: the saved search requests of profiles/search.lst, one applied to the
// find/replace dialog with Enter or a double click, the whole list editable as text.

#include "search/TemplateLibrary.h"

#include <QDialog>
#include <memory>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace vocitor::search {

class TFrlBox : public QDialog
{
    Q_OBJECT
public:
    explicit TFrlBox(QWidget* parent = nullptr);

    void setLibrary(const TemplateLibrary& library) { m_library = library; }
    const TemplateLibrary& library() const { return m_library; }

    /// Reads the file again into the list (an empty list when it is missing).
    void reload();
    /// Selects a row of the list (-1: none).
    void selectRow(int row);
    QString currentLine() const;
    QStringList lines() const;

    /// Applies the selected line, unless the list is empty or the line is empty or a comment.
    void TBGOTOClick();
    /// Shows the whole list as text for editing.
    void TBEditClick();
    /// Takes the edited text back into the list, saves the file, selects the first line.
    void TBSaveClick();
    /// Leaves the editing view and closes the window.
    void TBESCClick();

signals:
    /// A line to apply to the find/replace dialog.
    void templateChosen(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLines(const QStringList& lines);

    TemplateLibrary m_library{QString()};
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace vocitor::search
