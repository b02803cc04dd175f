#pragma once
// The replacement text of a substitution, parsed once and expanded per match:
//   $0 .. $9   the group of that single digit ("$10" is group 1 followed by "0")
//   ${name}    the named group; ${12} the group of that number
//   $&         the whole match        $`  the subject before the match   $'  the subject after it
//   $+         the highest-numbered group that took part
//   $_         the whole subject      $$  one dollar sign
//   $c         any other character c stands for itself, and so does a "$" at the very end.
// A group that does not exist or did not take part inserts nothing. Every other character stands for
// itself (backslashes included).

#include <QList>
#include <QString>
#include <QStringView>
#include <span>

namespace vocitor::common {

class Regex;
class RegexMatch;

class ReplacementTemplate
{
public:
    ReplacementTemplate() = default;
    explicit ReplacementTemplate(const QString& text);

    const QString& text() const { return m_text; }
    /// True when the template refers to nothing of the match (after "$$" and "$c" are resolved), so every
    /// match gets the same text: literalText().
    bool isLiteral() const;
    QString literalText() const;
    /// True when the template needs the names of the expression's groups.
    bool usesNames() const { return m_usesNames; }

    /// Appends the expansion for one match. `spans` holds a start and an end per group (group 0 first, -1
    /// for a group that did not take part) as offsets into `subject`; names are looked up in `regex`.
    void appendTo(QString& out, QStringView subject, std::span<const qsizetype> spans,
                  const Regex& regex) const;
    QString expand(const RegexMatch& match) const;

private:
    enum class Kind { Literal, Group, Named, WholeMatch, Before, After, LastGroup, WholeSubject };
    struct Piece
    {
        Kind kind = Kind::Literal;
        QString text; ///< the literal, or the group name
        int group = 0;
    };

    QString m_text;
    QList<Piece> m_pieces;
    bool m_usesNames = false;
};

} // namespace vocitor::common
