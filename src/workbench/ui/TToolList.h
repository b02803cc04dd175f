#pragma once
// The button chooser ("Кнопки...", Ctrl+Shift+F11): one check line a tool button of the main toolbar, in
// the toolbar's order, and the description of the selected line. OK makes the checked buttons the shown
// ones (the setting ToolButtons).

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::workbench::ui {

class TToolList : public QDialog
{
    Q_OBJECT
public:
    /// One line of the chooser.
    struct Line
    {
        QString name;        ///< the button's name ("TBNew", "TBSep1")
        QString caption;     ///< what the line shows
        QString description; ///< what the memo shows for it
    };

    /// The lines for the toolbar of `form`: every tool button but TBYY, in order, with the caption and
    /// description of its command (or of the submenu it opens); a separator shows as 150 "*".
    static QList<Line> buttonLines(MainView& form);
    /// The buttons shown by default: those from TBNew to TBSep4.
    static QStringList defaultButtons();
    /// The memo's text for a description: a short one is pushed down by a line break for every 45
    /// characters it is shorter than 300.
    static QString paddedDescription(const QString& description);
    /// A separator's name has "Sep" at its third to fifth characters.
    static bool isSeparator(const QString& name);

    /// The chooser with the lines checked whose name `shown` holds (names joined by "|", compared whole
    /// and case-sensitively).
    TToolList(const QList<Line>& lines, const QString& shown, QWidget* parent = nullptr);

    /// The checked names in list order, joined by "|".
    QString checkedButtons() const;

    void CheckAll();
    void UncheckAll();
    void CheckDefault();

    /// Opens the chooser for the main window; OK stores, writes and applies the new ToolButtons.
    static void AShowButtonsExecute(MainView& form, SettingsService& settings);

private:
    void showDescription();

    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};

} // namespace vocitor::workbench::ui
