#pragma once
// The operations scripts use on the sixteen tab editors and the hidden editor by number, without making a
// tab active: replace, append, open, save, move, select, read and filter. The methods carry the names of
// the published window methods without their leading underscore (`WNew` is `_WNew`).
//
// Numbers: 1..15 the document tabs, 16 the statistics tab, -1 the hidden editor `BufferEdit`; 0 and
// numbers above 16 mean 16; numbers below -1 are refused. A document tab is in use when its number is
// below NTS.

#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class QTextEdit;

namespace vocitor::common {
struct Prefs;
}

namespace vocitor::workbench {
class MainView;
}

namespace vocitor::scripting {

class WindowOperations : public QObject
{
    Q_OBJECT
public:
    WindowOperations(workbench::MainView& form, common::Prefs& prefs);

    /// 0 and numbers above 16 become 16; -1 stays; numbers below -1 give 0 (refused).
    static int mapNumber(int i);
    /// The editor for a mapped number, nullptr when refused.
    QTextEdit* editorOf(int i) const;
    bool inUse(int number) const;

    void WNew(int i, const QString& newtext, bool mode);
    void WAdd(int i, int j, const QString& separator);
    void WOpen(int i, const QString& fname, bool picimp);
    void WSave(int i, const QString& fname, bool picimp);
    /// Moves the document of tab `i` into tab `j` in memory, with its name, formatting and modified mark.
    void WMove(int i, int j);
    std::pair<int, int> WSel(int i, int pos, int len);
    std::optional<QString> WSetSelText(int i, const std::optional<QString>& replacement);
    void WFilter(int i, int j, const QString& dname, bool gauger);
    void WStat(int i, int j, int k, const QString& dname, bool gauger);
    int WActive(int i, bool canedit);
    QString WText(int i) const;
    QString WName(int i) const;

    /// The file the hidden editor's text came from (`riname`).
    QString riname;
    /// The dictionary folder, ending with "/".
    QString dicFolder() const;

private:
    /// Puts a whole text into an editor in one step.
    void putText(QTextEdit* editor, const QString& text);
    /// The text of an editor as the dictionaries of `dname` change it.
    QString changedText(int source, const QString& dname, bool gauger);
    /// After a filter: the tab is modified; a new text in another tab (or the statistics tab) has no name.
    void afterFilter(int source, int target);

    workbench::MainView& m_form;
    common::Prefs& m_prefs;
};

} // namespace vocitor::scripting
