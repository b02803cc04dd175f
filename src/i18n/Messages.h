#pragma once
// The program's messages: one process-wide table of texts addressed by their Msg_ keys, each with its
// built-in Russian text. A language file may replace a text at run time; a replacement must keep the
// placeholders of the built-in text (see FormatMsg.h), so that a translation can never make a message show
// the wrong values.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vocitor::i18n {

/// The current text of a message; empty for an unknown key. Keys are compared without regard to case, as
/// language files name them.
QString msg(QStringView key);

/// The built-in text of a message; empty for an unknown key.
QString defaultMessage(QStringView key);

/// Whether the key names a message.
bool isMessageKey(QStringView key);

enum class SetMessageResult {
    Set,
    UnknownKey,
    /// The text's %s/%d/%f placeholders differ from the built-in text's; the current text is kept.
    PlaceholdersDiffer,
};

/// Replaces the text of a message.
SetMessageResult setMessage(QStringView key, const QString& text);

/// Every message back to its built-in text (before another language is applied).
void resetMessages();

/// All message keys, in the order of the table.
QStringList allMessageKeys();

} // namespace vocitor::i18n
