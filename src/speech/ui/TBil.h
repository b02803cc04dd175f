#pragma once
// The multilingual markup dialog: a Russian and an English voice with rate, pitch and volume, and the
// buttons that write voice markers into the active text by alphabet, take them out, and list the words
// that mix Cyrillic and Latin letters. The work itself is the caller's, on the dialog's signals.

#include <QDialog>

#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vocitor::common {
class PrefsFile;
class WindowPlacement;
} // namespace vocitor::common

namespace vocitor::speech {

class TBil : public QDialog
{
    Q_OBJECT
public:
    explicit TBil(QWidget* parent = nullptr);

    /// Fills the fields from two voice strings "name,rate,pitch,volume".
    void setVoiceStrings(const QString& russian, const QString& english);
    /// The voice strings the fields make, name, rate, pitch and volume joined by commas.
    QString russianVoiceString() const;
    QString englishVoiceString() const;
    /// The voice names as typed in the two name fields.
    QString russianVoiceName() const;
    QString englishVoiceName() const;

    /// The entries the "..." buttons offer (short voice names), asked for when a menu opens.
    void setVoiceNames(std::function<QStringList()> names) { m_voiceNames = std::move(names); }
    /// Remembers the dialog's place in the settings file.
    void setPlacementFile(common::PrefsFile* file);
    /// Shows the dialog where it was left last time.
    void showPlaced();

signals:
    void insertRequested();
    void removeRequested();
    void verifyRequested();

private:
    struct VoiceFields
    {
        QLineEdit* name = nullptr;
        QToolButton* list = nullptr;
        QSpinBox* speed = nullptr;
        QSpinBox* pitch = nullptr;
        QSpinBox* volume = nullptr;
    };
    VoiceFields addVoiceRow(QGridLayout* grid, int row, const QString& caption, const char* prefix,
                            const char* listButton);
    static void fill(const VoiceFields& fields, const QString& voice);
    static QString voiceString(const VoiceFields& fields);
    void showVoiceMenu(const VoiceFields& fields);

    VoiceFields m_ru;
    VoiceFields m_en;
    std::function<QStringList()> m_voiceNames;
    common::WindowPlacement* m_placement = nullptr;
};

} // namespace vocitor::speech
