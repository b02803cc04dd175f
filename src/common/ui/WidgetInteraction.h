#pragma once
// WidgetInteraction: the Interaction of the desktop program, with Qt's message boxes and dialogs. File
// dialogs are Qt's own (not the platform's) so that the save dialog can carry the encoding choice.

#include "common/Interaction.h"

class QWidget;

namespace vocitor::common {

class WidgetInteraction : public Interaction
{
public:
    WidgetInteraction();

    /// The label in front of the encoding choice of the save dialog; it follows the interface language.
    void setEncodingLabel(const QString& label) { m_encodingLabel = label; }

    void message(const QString& key, const QString& text, MessageKind kind = MessageKind::Information,
                 const QString& title = {}) override;
    Button question(const QString& key, const QString& text, Buttons buttons, Button defaultButton,
                    const QString& title = {}, MessageKind kind = MessageKind::Question) override;
    std::optional<QString> inputText(const QString& key, const QString& caption, const QString& prompt,
                                     const QString& value) override;
    QStringList openFileNames(const QString& key, const QString& title, const QString& dir,
                              const QString& filter, bool multiple, int* filterIndex = nullptr) override;
    std::optional<QString> saveFileName(const QString& key, const QString& title, const QString& suggested,
                                        const QString& filter, Encoding* encoding = nullptr,
                                        int* filterIndex = nullptr) override;
    std::optional<QString> folder(const QString& key, const QString& title, const QString& dir) override;
    std::optional<QFont> font(const QString& key, const QFont& initial) override;
    std::optional<QColor> colour(const QString& key, const QColor& initial) override;
    std::optional<QString> programDialog(const QString&) override { return std::nullopt; }

private:
    static QWidget* parentWindow();

    QString m_encodingLabel;
};

} // namespace vocitor::common
