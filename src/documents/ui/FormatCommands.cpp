/*
 * Connects the format commands in the main window's command registry to handlers that act on the
 * active editor, or on every tab from 1 to TabCount. Character, paragraph and table commands edit
 * the active tab through a QTextCursor and end in finish. The font, wrap, background colour and
 * picture commands also write the shared Prefs, so the constructor can restore the wrap state and
 * the picture at start. The picture state (m_picturePath, m_picture) is set only in takePicture
 * and cleared only in ANotUseBgrPicExecute. After either, SetBgrPicFeatures enables one of the
 * colour and remove-picture commands and disables the other.
 */
#include "documents/ui/FormatCommands.h"

#include "common/Interaction.h"
#include "common/Prefs.h"
#include "common/StoredColour.h"
#include "common/ui/ModalDialog.h"
#include "documents/DocumentNames.h"
#include "documents/TableRtf.h"
#include "documents/ui/TInta.h"
#include "documents/ui/TabEditor.h"
#include "workbench/MainView.h"
#include "workbench/TabLogic.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace vocitor::documents {

using workbench::TabCount;

namespace {

// An empty name counts as plain. Otherwise the suffix with a dot before it goes to the
// rich-extension check, so "notes.rtf" is tested as ".rtf" and a name with no suffix as ".".
bool isRich(const QString& fileName)
{
    return !fileName.isEmpty() && DocumentNames::isRichExtension(u'.' + QFileInfo(fileName).suffix());
}

} // namespace

// Parented to the main window's widget, so Qt deletes this object with it; the MainView reference
// must stay valid as long as this object does.
FormatCommands::FormatCommands(workbench::MainView& form) : QObject(form.widget()), m_form(form)
{
    workbench::CommandRegistry& commands = m_form.workbench().commands;
    using RichFormatting::Alignment;
    using RichFormatting::Style;
    // Each of the four style ids and the four alignment ids gets a lambda that captures its enum
    // value, so toggleStyle and align serve all of them.
    const std::pair<const char*, Style> styles[] = {{"ABold", Style::Bold},
                                                    {"AItalic", Style::Italic},
                                                    {"AUnderline", Style::Underline},
                                                    {"AStrikeout", Style::StrikeOut}};
    for (const auto& [id, style] : styles)
        commands.setHandler(QString::fromLatin1(id), [this, style] { toggleStyle(style); });
    const std::pair<const char*, Alignment> alignments[] = {{"AJustLeft", Alignment::Left},
                                                            {"AJustCenter", Alignment::Center},
                                                            {"AJustRight", Alignment::Right},
                                                            {"AJustify", Alignment::Justify}};
    for (const auto& [id, alignment] : alignments)
        commands.setHandler(QString::fromLatin1(id), [this, alignment] { align(alignment); });
    commands.setHandler(QStringLiteral("ABullet"), [this] { ABulletExecute(); });
    commands.setHandler(QStringLiteral("AInsertTable"), [this] { AInsertTableExecute(); });
    commands.setHandler(QStringLiteral("AFont"), [this] { AFontExecute(); });
    commands.setHandler(QStringLiteral("AWrapText"), [this] { AWrapTextExecute(); });
    commands.setHandler(QStringLiteral("ABackGround"), [this] { ABackGroundExecute(); });
    commands.setHandler(QStringLiteral("AUseBgrPic"), [this] { AUseBgrPicExecute(); });
    commands.setHandler(QStringLiteral("ANotUseBgrPic"), [this] { ANotUseBgrPicExecute(); });

    common::Prefs& prefs = m_form.workbench().prefs;
    // The check mark of the wrap command starts from the saved preference; AWrapTextExecute keeps
    // the two in step after that.
    commands.setChecked(QStringLiteral("AWrapText"), prefs.WordWrap);
    // Only the picture's name is stored; it is looked for in profiles/, and one that is not there is let go.
    const QString name = QFileInfo(prefs.BackgroundImage).fileName();
    const QString stored = m_form.StartDir() + QStringLiteral("profiles/") + name;
    // takePicture reports an unreadable file itself. In every failing case the setting is cleared,
    // so the next start does not try again. The ANotUseBgrPicExecute call inside takePicture does
    // nothing here, because no picture path is held yet.
    if (name.isEmpty() || !QFileInfo(stored).isFile() || !takePicture(stored)) prefs.BackgroundImage.clear();
    // Command availability follows from whether a picture was taken; SetBackground then tiles it
    // over every tab, or returns at once when there is none.
    SetBgrPicFeatures();
    SetBackground(1, TabCount);
}

QString FormatCommands::pictureFilter()
{
    return QStringLiteral("Images (.bmp, .jpg, .jpeg, .png, .gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif");
}

QTextEdit* FormatCommands::activeEditor() const
{
    // May be null, so every command checks the result before using it.
    return m_form.editor(m_form.activeNumber());
}

bool FormatCommands::activeIsRich() const
{
    // FNames and Modi are both indexed by the tab number that activeNumber returns.
    return isRich(m_form.workspace().FNames[m_form.activeNumber()]);
}

void FormatCommands::finish(bool changed)
{
    // An unchanged document keeps its modified flag as it was; this never clears the flag.
    if (changed) m_form.workspace().Modi[m_form.activeNumber()] = true;
    m_form.StatusExecute();
}

// ---------------------------------------------------------------------------------------------------------------
// Characters and paragraphs

void FormatCommands::toggleStyle(RichFormatting::Style style)
{
    QTextEdit* edit = activeEditor();
    if (!edit) return;
    QTextCursor cursor = edit->textCursor();
    const bool changed = RichFormatting::toggleStyle(cursor, style);
    edit->setTextCursor(cursor); // without a selection, what is typed next
    finish(changed);
}

void FormatCommands::align(RichFormatting::Alignment alignment)
{
    QTextEdit* edit = activeEditor();
    if (!edit) return;
    QTextCursor cursor = edit->textCursor();
    finish(RichFormatting::setAlignment(cursor, alignment));
}

void FormatCommands::ABulletExecute()
{
    QTextEdit* edit = activeEditor();
    if (!edit) return;
    QTextCursor cursor = edit->textCursor();
    finish(RichFormatting::toggleBullets(cursor));
}

TInta* FormatCommands::tableDialog()
{
    // Made once with the main window as parent and then reused, so the counts typed last time come
    // back. The QPointer becomes null if the dialog is destroyed, and a new one is made then.
    if (!m_table) m_table = new TInta(m_form.widget());
    return m_table;
}

void FormatCommands::AInsertTableExecute()
{
    QTextEdit* edit = activeEditor();
    if (!edit) return;
    TInta* dialog = tableDialog();
    // prepare resets the border box and refills the widths from the kept column count before each
    // showing.
    dialog->prepare();
    // On cancel the document stays untouched and unmarked.
    if (common::ui::runModal(*dialog) != QDialog::Accepted) return;
    // Straight through our RTF reader at the caret: the clipboard keeps what the user put there.
    QTextCursor cursor = edit->textCursor();
    const bool changed = TableRtf::insert(cursor, dialog->columns(), dialog->rows(), dialog->widths(),
                                          dialog->invisibleBorders());
    // The cursor moved by the insertion is handed back, so the caret stays where TableRtf left it.
    edit->setTextCursor(cursor);
    finish(changed);
}

// ---------------------------------------------------------------------------------------------------------------
// Font, wrapping, background

void FormatCommands::AFontExecute()
{
    QTextEdit* edit = activeEditor();
    if (!edit) return;
    const bool rich = activeIsRich();
    // A rich document starts the dialog from the font at the caret; a plain document has only the
    // editor's font.
    const QFont initial = rich ? edit->textCursor().charFormat().font() : edit->font();
    const std::optional<QFont> chosen =
        common::Interaction::instance().font(QStringLiteral("AFont"), initial);
    // Nothing changes when the font dialog is cancelled.
    if (!chosen) return;
    if (rich) {
        QTextCharFormat format;
        format.setFont(*chosen);
        QTextCursor cursor = edit->textCursor();
        if (cursor.hasSelection()) {
            // One edit block makes the font change a single undo step. The tab is marked modified
            // here directly, not through finish.
            cursor.beginEditBlock();
            cursor.mergeCharFormat(format);
            cursor.endEditBlock();
            m_form.workspace().Modi[m_form.activeNumber()] = true;
        } else {
            edit->mergeCurrentCharFormat(format); // what is typed next
        }
    } else {
        // Every plain tab, untitled ones too, shows its text in the font; a rich document keeps its own. The
        // document's default font changes and its text does not, so nothing is modified.
        for (int number = 1; number <= TabCount; ++number) {
            if (isRich(m_form.workspace().FNames[number])) continue;
            QTextEdit* tab = m_form.editor(number);
            if (!tab) continue;
            QTextDocument* document = tab->document();
            // The modified flag is saved and put back after the font is applied, so the font
            // change leaves it as it was.
            const bool modified = document->isModified();
            QFont font = *chosen;
            // A text laid out in the plainest way for its enormous unbroken runs keeps that layout.
            font.setStyleStrategy(document->defaultFont().styleStrategy());
            tab->setFont(font); // the editor gives its document the font
            document->setModified(modified);
        }
    }
    // Ends through PageControl1Change rather than finish, then gives the focus back to the editor
    // that the dialog took it from.
    m_form.PageControl1Change();
    edit->setFocus();
}

void FormatCommands::AWrapTextExecute()
{
    common::Prefs& prefs = m_form.workbench().prefs;
    // The preference flips first, and the check mark and every open editor are then set from it,
    // so all tabs share one wrap state.
    prefs.WordWrap = !prefs.WordWrap;
    m_form.workbench().commands.setChecked(QStringLiteral("AWrapText"), prefs.WordWrap);
    for (int number = 1; number <= TabCount; ++number) {
        QTextEdit* edit = m_form.editor(number);
        if (!edit) continue;
        // A TabEditor is switched through its own setWordWrap; any other QTextEdit gets the
        // widget-width or the no-wrap line mode.
        if (auto* tab = qobject_cast<TabEditor*>(edit))
            tab->setWordWrap(prefs.WordWrap);
        else
            edit->setLineWrapMode(prefs.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        // Wrapped lines need no horizontal scroll bar.
        edit->setHorizontalScrollBarPolicy(prefs.WordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    m_form.PageControl1Change();
}

QBrush FormatCommands::plainBackground() const
{
    // When no stored colour can be converted, the application palette's Base brush is used
    // instead.
    if (const auto colour = common::colourFromStored(m_form.workbench().prefs.BackColor)) return *colour;
    return QGuiApplication::palette().brush(QPalette::Base);
}

void FormatCommands::setEditorBackground(int number, const QBrush& brush)
{
    QTextEdit* edit = m_form.editor(number);
    if (!edit) return;
    // Only the Base role is replaced, on a copy of the editor's palette, so the other colours
    // stay; a tab number with no editor is skipped.
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Base, brush);
    edit->setPalette(palette);
}

void FormatCommands::ABackGroundExecute()
{
    QTextEdit* edit = activeEditor();
    // With no active editor the colour dialog opens on white.
    const QColor current = edit ? edit->palette().color(QPalette::Base) : QColor(Qt::white);
    const std::optional<QColor> chosen =
        common::Interaction::instance().colour(QStringLiteral("ABackGround"), current);
    // Cancelling, or choosing an invalid colour, changes neither the setting nor any editor.
    if (!chosen || !chosen->isValid()) return;
    m_form.workbench().prefs.BackColor = common::storedFromColour(*chosen);
    // Every tab gets the colour, not only the active one. SetBgrPicFeatures disables this command
    // while a picture is shown.
    for (int number = 1; number <= TabCount; ++number)
        setEditorBackground(number, *chosen);
}

std::optional<QImage> FormatCommands::LoadBitmap(const QString& file, QString* error)
{
    QImageReader reader(file);
    // Auto transform applies the orientation stored in the image, so a rotated photo is shown
    // upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        // The error pointer is optional; with null, the reason is simply not passed back.
        if (error) *error = reader.errorString();
        return std::nullopt;
    }
    return image;
}

bool FormatCommands::takePicture(const QString& path)
{
    QString why;
    // why receives the reader's error text for the message below.
    const std::optional<QImage> image = LoadBitmap(path, &why);
    if (!image) {
        common::Interaction::instance().message(QStringLiteral("LoadBitmap"),
                                                QStringLiteral("Картинку \"%1\" прочитать не удалось: %2")
                                                    .arg(QDir::toNativeSeparators(path), why),
                                                common::MessageKind::Error);
        return false;
    }
    // The picture shown before goes first.
    ANotUseBgrPicExecute();
    // The absolute path is kept for the existence check in SetBackground. The setting keeps only
    // the file name, which the constructor looks for in profiles/.
    m_picturePath = QFileInfo(path).absoluteFilePath();
    m_picture = *image;
    // Set after ANotUseBgrPicExecute, which has just cleared this setting.
    m_form.workbench().prefs.BackgroundImage = QFileInfo(path).fileName();
    return true;
}

void FormatCommands::SetBgrPicFeatures()
{
    const bool shown = !m_picturePath.isEmpty();
    workbench::CommandRegistry& commands = m_form.workbench().commands;
    commands.setAvailable(QStringLiteral("ANotUseBgrPic"), shown);
    commands.setAvailable(QStringLiteral("ABackGround"), !shown);
}

void FormatCommands::SetBackground(int first, int last)
{
    // Nothing is painted when no picture is held, or when its file is no longer on disk; the
    // editors keep the background they had.
    if (m_picturePath.isEmpty() || m_picture.isNull() || !QFileInfo::exists(m_picturePath)) return;
    // A texture brush repeats the picture from the top-left corner over the whole editor, at every size.
    const QBrush tiled(QPixmap::fromImage(m_picture));
    // The range is clamped to real tab numbers: SetBackground(0, 99) paints tabs 1 to TabCount,
    // and a first greater than last paints none.
    for (int number = std::max(first, 1); number <= std::min(last, TabCount); ++number)
        setEditorBackground(number, tiled);
}

void FormatCommands::AUseBgrPicExecute()
{
    const QString folder =
        m_picturePath.isEmpty() ? m_form.StartDir() + QStringLiteral("profiles/") : m_picturePath;
    const QStringList chosen = common::Interaction::instance().openFileNames(
        QStringLiteral("AUseBgrPic"), QString(), folder, pictureFilter(), false);
    // A picture that cannot be read is reported and the one shown stays.
    if (chosen.isEmpty() || !takePicture(chosen.first())) return;
    SetBgrPicFeatures();
    SetBackground(1, TabCount);
}

void FormatCommands::ANotUseBgrPicExecute()
{
    // With no picture to remove, the editors and the setting stay as they are.
    if (m_picturePath.isEmpty()) return;
    m_picturePath.clear();
    m_picture = QImage();
    m_form.workbench().prefs.BackgroundImage.clear();
    // Each tab goes back to the chosen colour or, without one, to the system base colour.
    const QBrush plain = plainBackground();
    for (int number = 1; number <= TabCount; ++number)
        setEditorBackground(number, plain);
    // takePicture also calls this, and its callers run SetBgrPicFeatures again once the new path
    // is set.
    SetBgrPicFeatures();
}

} // namespace vocitor::documents
