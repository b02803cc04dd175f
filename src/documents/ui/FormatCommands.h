#pragma once
// The "Формат" commands on the tabs: character styles, alignment, bullets and tables in the active rich
// document; the font (of the selection in a rich document, else of every plain tab); word wrap; the editors'
// background colour and the tiled background picture.

#include "documents/RichFormatting.h"

#include <QBrush>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <optional>

class QTextEdit;

namespace vocitor::workbench {
class MainView;
}

namespace vocitor::documents {

class TInta;

class FormatCommands : public QObject
{
    Q_OBJECT
public:
    /// Attaches the commands, and applies the background picture of the settings when it is in profiles/.
    explicit FormatCommands(workbench::MainView& form);

    /// The filter of the picture dialog.
    static QString pictureFilter();

    void toggleStyle(RichFormatting::Style style);
    void align(RichFormatting::Alignment alignment);
    void ABulletExecute();
    void AInsertTableExecute();
    void AFontExecute();
    void AWrapTextExecute();
    void ABackGroundExecute();
    void AUseBgrPicExecute();
    void ANotUseBgrPicExecute();

    /// "Убрать фоновую картинку" enabled and "Фон..." disabled while a picture is shown, else the reverse.
    void SetBgrPicFeatures();
    /// Shows the picture, tiled, behind the text of tabs `first` to `last` (1..16).
    void SetBackground(int first, int last);
    /// The picture in `file` as an image; nothing, and the reason in `error`, when it cannot be read.
    static std::optional<QImage> LoadBitmap(const QString& file, QString* error = nullptr);

    /// The picture shown behind the text (full name), empty when none.
    const QString& backgroundPicture() const { return m_picturePath; }
    /// The table dialog (made at its first use; it keeps the counts of the last table).
    TInta* tableDialog();

private:
    QTextEdit* activeEditor() const;
    bool activeIsRich() const;
    /// The end of every formatting command: the tab marked modified when the document changed, the status
    /// refreshed.
    void finish(bool changed);
    /// Shows the picture in `path` in place of the one shown, or says why it cannot be read; true when it is
    /// taken (SetBgrPicFeatures and SetBackground follow).
    bool takePicture(const QString& path);
    /// The background the editors have without a picture: the chosen colour, else the system's.
    QBrush plainBackground() const;
    void setEditorBackground(int number, const QBrush& brush);

    workbench::MainView& m_form;
    QPointer<TInta> m_table;
    QString m_picturePath;
    QImage m_picture;
};

} // namespace vocitor::documents
