#pragma once
// The preferences window: eight pages over the settings in force. It shows the settings (fill), keeps the
// enabling rules, the duration estimates, the template reset and the audio page live while the user edits,
// and gives the edited values back (takeOver). It writes no file and changes no setting itself: a chosen
// highlight colour is announced at once (colourChosen), and the controller that opened the window decides
// what is kept.

#include "common/Prefs.h"

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTabWidget;

namespace vocitor::workbench {

class TPrefsBox : public QDialog
{
    Q_OBJECT
public:
    /// The six colours of the two colour lists: three highlight text colours, then three comparison
    /// background colours.
    static constexpr int ColourCount = 6;
    /// The setting behind colour `index` (0..5).
    static int& colourSetting(common::Prefs& prefs, int index);
    /// Its key in the settings file ("OrfoErrorColor" ... "DeviateReplColor").
    static QString colourKey(int index);

    explicit TPrefsBox(QWidget* parent = nullptr);

    /// Puts the settings into the controls, with the clamps of the number fields, the hot-key entries, the
    /// literary steps' captions and check marks, the colour samples, the audio page of the converter in
    /// use and the page last shown. `pairs` is the text of the typical pairs list.
    void fill(const common::Prefs& prefs, const QString& pairs);
    /// What "OK" takes from the controls into `prefs` (which holds the settings shown): the literary steps,
    /// the note template, the audio page, every check box and radio button, the number fields with their
    /// fallbacks and clamps, and the hot keys. Colours and the shown page are not taken here: they are
    /// announced when they change.
    void takeOver(common::Prefs& prefs) const;

    /// The pairs list as edited, and whether the user changed it since fill().
    QString pairsText() const;
    bool pairsEdited() const;

    /// Opens the colour dialog for colour `index` (0..5), as Enter on a colour list or a click on one of
    /// its items does.
    void chooseColour(int index);

signals:
    /// A colour was chosen for colour `index`: `stored` is the colour as the settings keep it (0x00BBGGRR).
    void colourChosen(int index, int stored);
    /// Another page was shown (its index).
    void pageChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAudioPage();
    void buildLiteraryPage();
    void buildSeriesPage();
    void buildFreshEyePage();
    void buildTypingPage();
    void buildReadingPage();
    void buildHotKeysPage();
    void buildOthersPage();

    void updateEnabled();
    void updateDurations();
    /// The audio page for converter `index`: the value lists, the encoder fields and the note.
    void showConverter(int index, bool fromSettings);
    void rebuildPresetCommand();
    void paintColours();

    QTabWidget* m_pages = nullptr;
    QComboBox* m_converter = nullptr;
    QComboBox* m_bitRate = nullptr;
    QComboBox* m_quality = nullptr;
    QLineEdit* m_encoder = nullptr;
    QLineEdit* m_params = nullptr;
    QLineEdit* m_audioType = nullptr;
    QLabel* m_converterNote = nullptr;
    QListWidget* m_litText = nullptr;
    QListWidget* m_highlight = nullptr;
    QListWidget* m_comparison = nullptr;
    QLabel* m_nfDuration = nullptr;
    QLabel* m_nbDuration = nullptr;
    QPlainTextEdit* m_pairs = nullptr;
    QList<QComboBox*> m_hotKeys;

    /// The stored encoder settings the audio page starts from.
    common::Prefs m_shown;
    std::array<int, ColourCount> m_colours{};
};

} // namespace vocitor::workbench
