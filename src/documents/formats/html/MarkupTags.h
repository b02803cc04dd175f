#pragma once
// How the importers treat a tag by its name: which tags end a line, which keep two words apart, and the plain
// text of a marked-up fragment (titles, notes, package metadata).

#include <QString>
#include <QStringView>

namespace vocitor::documents::MarkupTags {

enum class Break { None, Line, Space };

/// The name of the tag whose "<" is at `lt`, with the "/" of a closing tag: the characters up to white space,
/// ">" or a later "/". Empty when no name follows.
QStringView nameAt(QStringView text, qsizetype lt);

/// The index just after the ">" that ends the tag whose "<" is at `lt`, or the text's size. A ">" inside a
/// quoted attribute value does not end the tag (pages write e-mail addresses as "Name <a@b>" there); a quote
/// that is never closed does not hide the ">".
qsizetype tagEnd(QStringView text, qsizetype lt);

/// Block elements end a line; links and table cells keep the words around them apart. FB2 adds its own block
/// elements (stanzas, verses, titles, epigraphs...). Names are compared without regard to case.
Break breakFor(QStringView name, bool fb2);

bool nameIs(QStringView name, QLatin1StringView expected);

/// The value of attribute `name` inside one tag's text, without its quotes; an attribute name counts when
/// white space or a namespace ":" stands before it (so "href" finds "l:href", and "src" never finds
/// "data-src"). Empty when the tag has no such attribute.
QStringView attribute(QStringView tag, QLatin1StringView name);

/// Text of a markup fragment: tags dropped (block tags leave a space), references decoded, runs of white
/// space made one space, trimmed.
QString plainText(QStringView fragment, bool xml);

} // namespace vocitor::documents::MarkupTags
