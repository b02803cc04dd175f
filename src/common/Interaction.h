#pragma once
// Interaction: the one way every part of the program shows a message box, asks a question, asks for a text or
// opens a file, folder, font or colour dialog. The desktop build shows real dialogs (WidgetInteraction); a
// run with no one at the screen (offscreen, scripted /q runs, tests) answers them from a script instead
// (ScriptedInteraction), so that nothing ever waits for a click that cannot come.
//
// File filters are written in the program's own form, as stored in its message texts and language files:
// "Label|*.a;*.b|All files|*.*" (label and pattern list alternating, patterns separated by ";").
// Filter indexes are 1-based, as they are stored by the program.

#include "common/TextCodec.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vocitor::common {

/// The icon of a message box or question.
enum class MessageKind { Information, Warning, Error, Question };

/// A button of a question box; a question offers a combination of them and returns the one pressed.
enum class Button : unsigned {
    NoButton = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

/// One entry of a file filter: "Текстовые файлы" with the patterns "*.txt", "*.lua".
struct FileFilterEntry
{
    QString label;
    QStringList patterns;
};

class Interaction
{
public:
    virtual ~Interaction();

    /// The service every caller uses. Until one is installed this is a ScriptedInteraction reading
    /// VOCITOR_ANSWERS: an unconfigured process never blocks on a dialog.
    static Interaction& instance();
    /// Installs the service; returns the previous one (tests put it back when they are done).
    static std::unique_ptr<Interaction> setInstance(std::unique_ptr<Interaction> interaction);

    /// The caption of the program's boxes, and of the boxes shown on behalf of a script.
    static QString programTitle();
    static QString scriptTitle();

    /// `key` names the question for answer scripts and logs: the Msg_ key of its text where there is one.
    /// An empty title means programTitle().
    virtual void message(const QString& key, const QString& text, MessageKind kind = MessageKind::Information,
                         const QString& title = {}) = 0;

    /// Returns the button pressed; pressing Escape or closing the box gives Cancel when it is offered.
    virtual Button question(const QString& key, const QString& text, Buttons buttons, Button defaultButton,
                            const QString& title = {}, MessageKind kind = MessageKind::Question) = 0;

    /// Nothing when cancelled.
    virtual std::optional<QString> inputText(const QString& key, const QString& caption,
                                             const QString& prompt, const QString& value) = 0;

    /// The chosen files, empty when cancelled. `filterIndex` (1-based), when given, selects the filter shown
    /// first and receives the one in use when the dialog closed.
    virtual QStringList openFileNames(const QString& key, const QString& title, const QString& dir,
                                      const QString& filter, bool multiple, int* filterIndex = nullptr) = 0;

    /// `suggested` is a folder or a file name (with or without folder) to start from. With `encoding` the
    /// dialog offers the choice of ANSI, Unicode, Unicode Big Endian and UTF-8, preset to and returned in
    /// *encoding. The dialog never asks about overwriting: callers ask themselves, after they have fixed the
    /// extension. Nothing when cancelled.
    virtual std::optional<QString> saveFileName(const QString& key, const QString& title,
                                                const QString& suggested, const QString& filter,
                                                Encoding* encoding = nullptr, int* filterIndex = nullptr) = 0;

    virtual std::optional<QString> folder(const QString& key, const QString& title, const QString& dir) = 0;
    virtual std::optional<QFont> font(const QString& key, const QFont& initial) = 0;
    virtual std::optional<QColor> colour(const QString& key, const QColor& initial) = 0;
    /// A dialog of the program's own (the preferences, the toolbar chooser, ...), named by its window name.
    /// Nothing: show it and let the user close it. A text: no one is at the screen, so the dialog is closed
    /// by this answer instead, controls set by name and a button pressed (see ui/ModalDialog.h); an empty
    /// text closes it with Esc.
    virtual std::optional<QString> programDialog(const QString& windowName) = 0;

    /// Splits a filter of the program's form into its entries. Patterns are trimmed; empty ones and a label
    /// without patterns are dropped.
    static QList<FileFilterEntry> parseFilter(const QString& filter);
    /// The same filter as QFileDialog name filters: "Label (*.a *.b)", one per entry. "*.*" becomes "*",
    /// which on Linux also matches names without a dot, as "*.*" does where these filters come from.
    static QStringList qtNameFilters(const QString& filter);
    /// The 1-based index of the first entry with a pattern matching the file name (no folder), or 0.
    static int matchingFilterIndex(const QString& filter, const QString& fileName);

    static QString buttonName(Button button);
    /// Case-insensitive; NoButton for an unknown name.
    static Button buttonFromName(const QString& name);
};

} // namespace vocitor::common
