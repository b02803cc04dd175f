#pragma once
// The phonetic alphabet window: the user composes a pronunciation in the phone set of a voice's language
// (picking phones from the list, typing, converting Russian text to IPA and IPA to the phone symbols),
// then has it spoken as a test or inserts it into the document wrapped in a speech markup tag. A tool
// window that stays on top; closing only hides it. What test and insertion do is the caller's.

#include "phonetics/PhoneList.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vocitor::common {
class PrefsFile;
class WindowPlacement;
struct Prefs;
} // namespace vocitor::common

namespace vocitor::phonetics {

class TPH : public QDialog
{
    Q_OBJECT
public:
    /// `prefs` holds the window's four settings and must outlive it.
    TPH(common::Prefs& prefs, QWidget* parent = nullptr);

    /// The program folder ending in "/": the phone list and the conversion table are in its profiles/.
    void setStartDir(const QString& startDir) { m_startDir = startDir; }
    /// Remembers the window's place in the settings file.
    void setPlacementFile(common::PrefsFile* file);
    /// The wrapped pronunciation to speak as a test, and to insert into the document.
    void setTestHandler(std::function<void(const QString&)> handler) { m_test = std::move(handler); }
    void setInsertHandler(std::function<void(const QString&)> handler) { m_insert = std::move(handler); }

    /// Shows the window with the phone list read anew and `selection` (the document's) as pronunciation.
    void showWindow(const QString& selection);

    // The window's operations, as its controls run them.
    void cbLangChange();
    void ListBox1OnClick();
    void TBInsPhoneClick();
    void TBTestClick();
    void TBOKClick();
    void btRUtoIPAClick();
    void btIPAtoUPSClick();

    /// The phone the selected list item gives (empty without one).
    QString selectedPhone() const;
    bool upsSection() const { return m_ups; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void templateEdited(QLineEdit* edit, QString common::Prefs::*field, const QString& fallback);
    void fillLanguages();
    QString wrapped(const QString& pronunciation) const;

    common::Prefs& m_prefs;
    QString m_startDir;
    QList<PhoneSection> m_sections;
    bool m_ups = false;
    std::function<void(const QString&)> m_test;
    std::function<void(const QString&)> m_insert;
    common::WindowPlacement* m_placement = nullptr;

    QLabel* m_lbPhoneNote1;
    QLabel* m_lbPhoneNote2;
    QLabel* m_lbLang;
    QComboBox* m_cbLang;
    QRadioButton* m_rbSAPI;
    QLineEdit* m_eSAPI;
    QRadioButton* m_rbPLS;
    QLineEdit* m_ePLS;
    QLabel* m_lbPron;
    QLineEdit* m_ePron;
    QLabel* m_lbSAPI;
    QLabel* m_lbIPA;
    QLabel* m_lbSoundLike;
    QPushButton* m_btRUtoIPA;
    QPushButton* m_btIPAtoUPS;
    QListWidget* m_list;
    QLabel* m_lbPhoneLarge;
    QToolButton* m_TBTest;
    QToolButton* m_TBInsPhone;
    QToolButton* m_TBOK;
    QToolButton* m_TBESC;
};

} // namespace vocitor::phonetics
