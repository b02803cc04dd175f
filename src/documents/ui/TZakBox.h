#pragma once
// The bookmarks window ("Закладки"): the active tab's bookmarks by position, each with a snippet of the
// text, and the buttons to go to one, delete some or all, and split the text at them. A tool window that
// stays on top; the tab's bookmarks and what the buttons do belong to the bookmark commands.

#include "documents/Bookmarks.h"

#include <QDialog>

class QListWidget;

namespace vocitor::common {
class PrefsFile;
class WindowPlacement;
} // namespace vocitor::common

namespace vocitor::documents {

class TZakBox : public QDialog
{
    Q_OBJECT
public:
    /// `settings` holds the window's place (BmkWndOptions); it must outlive the window.
    TZakBox(QWidget* owner, common::PrefsFile* settings);

    /// Shows these lines, the first one selected.
    void fill(const QList<Bookmarks::Line>& lines);
    /// The indexes (in the tab's items) of the selected lines, in list order.
    QList<int> selectedItems() const;
    /// The item of the current line; empty when there is none.
    QString currentItem() const;
    /// Selects the line at this row (the last one when the list is shorter).
    void selectRow(int row);
    int currentRow() const;
    int count() const;
    /// The window's place, read before it is shown.
    void place();

signals:
    void goToRequested();
    void deleteRequested();
    void deleteAllRequested();
    void splitRequested();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
    common::WindowPlacement* m_placement;
};

} // namespace vocitor::documents
