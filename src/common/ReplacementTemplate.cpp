/*
 * Parses the template text once into pieces (runs of literal text, and references to groups or to
 * parts of the subject). appendTo then walks the pieces for each match, appending literal text or
 * the referenced slice of the subject. Literal characters collect in a buffer that is flushed as
 * one piece before any reference, so "a$$b" becomes the single literal "a$b". appendTo takes raw
 * spans so callers can expand without building a RegexMatch; expand() wraps it for a match.
 */
#include "common/ReplacementTemplate.h"

#include "common/Regex.h"
#include "common/RegexMatch.h"

namespace vocitor::common {

namespace {

bool isNameChar(QChar c)
{
    // Tests one UTF-16 unit at a time, so a surrogate half ends a name.
    return c == u'_' || c.isLetterOrNumber();
}

} // namespace

ReplacementTemplate::ReplacementTemplate(const QString& text) : m_text(text)
{
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            m_pieces.append({Kind::Literal, literal, 0});
            literal.clear();
        }
    };
    auto add = [&](Kind kind, QString name = {}, int group = 0) {
        flush();
        m_pieces.append({kind, std::move(name), group});
    };

    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // A "$" that is the last character stays literal.
        if (c != u'$' || i + 1 == n) {
            literal += c;
            ++i;
            continue;
        }
        const QChar d = text.at(i + 1);
        i += 2;
        // Only one digit is read: "$12" becomes group 1 followed by the literal "2".
        if (d >= u'0' && d <= u'9') {
            add(Kind::Group, {}, d.unicode() - u'0');
        } else if (d == u'{') {
            qsizetype close = i;
            while (close < n && isNameChar(text.at(close)))
                ++close;
            // A name needs at least one name character and a closing brace. Otherwise "${" is
            // handled like "$c": the "$" is dropped and "{" is kept, so "${}" gives "{}" and "${a"
            // gives "{a".
            if (close > i && close < n && text.at(close) == u'}') {
                const QString name = text.mid(i, close - i);
                bool numeric = false;
                const int number = name.toInt(&numeric);
                // A name is treated as a number only when it parses as an int and starts with an
                // ASCII digit. "${12}" is group 12 and "${a1}" a named group; a name too large for
                // an int falls back to a named group.
                if (numeric && name.at(0).unicode() >= u'0' && name.at(0).unicode() <= u'9')
                    add(Kind::Group, {}, number);
                else {
                    add(Kind::Named, name);
                    m_usesNames = true;
                }
                i = close + 1;
            } else {
                literal += d;
            }
        } else if (d == u'&') {
            add(Kind::WholeMatch);
        } else if (d == u'`') {
            add(Kind::Before);
        } else if (d == u'\'') {
            add(Kind::After);
        } else if (d == u'+') {
            add(Kind::LastGroup);
        } else if (d == u'_') {
            add(Kind::WholeSubject);
        } else {
            // "$$" and "$c": the character itself (both halves of a surrogate pair come along below).
            literal += d;
        }
    }
    flush();
}

bool ReplacementTemplate::isLiteral() const
{
    // An empty template counts as literal, and literalText() is then empty.
    return m_pieces.isEmpty() || (m_pieces.size() == 1 && m_pieces.front().kind == Kind::Literal);
}

QString ReplacementTemplate::literalText() const
{
    return isLiteral() && !m_pieces.isEmpty() ? m_pieces.front().text : QString();
}

void ReplacementTemplate::appendTo(QString& out, QStringView subject, std::span<const qsizetype> spans,
                                   const Regex& regex) const
{
    const int groups = int(spans.size() / 2);
    // A group number beyond the spans (for example "$9" with two groups) and a group marked -1
    // both add nothing.
    auto appendGroup = [&](int g) {
        if (g < 0 || g >= groups) return;
        const qsizetype start = spans[2 * g];
        const qsizetype end = spans[2 * g + 1];
        if (start >= 0 && end >= start) out += subject.sliced(start, end - start);
    };

    for (const Piece& piece : m_pieces) {
        switch (piece.kind) {
        case Kind::Literal:
            out += piece.text;
            break;
        case Kind::Group:
            appendGroup(piece.group);
            break;
        case Kind::Named:
            // Takes the first number with that name, in ascending order, whose group took part. If
            // none did, nothing is added.
            for (int g : regex.groupNumbers(piece.text)) {
                if (g < groups && spans[2 * g] >= 0) {
                    appendGroup(g);
                    break;
                }
            }
            break;
        case Kind::WholeMatch:
            appendGroup(0);
            break;
        case Kind::Before:
            // "$`" is the subject up to the match start and "$'" the subject from the match end.
            // Both need a valid group 0.
            if (groups > 0 && spans[0] >= 0) out += subject.first(spans[0]);
            break;
        case Kind::After:
            if (groups > 0 && spans[1] >= 0) out += subject.sliced(spans[1]);
            break;
        case Kind::LastGroup:
            // Stops before group 0, so "$+" adds nothing when no group took part
            // (lastCapturedIndex would give 0 there).
            for (int g = groups - 1; g > 0; --g) {
                if (spans[2 * g] >= 0) {
                    appendGroup(g);
                    break;
                }
            }
            break;
        case Kind::WholeSubject:
            out += subject;
            break;
        }
    }
}

QString ReplacementTemplate::expand(const RegexMatch& match) const
{
    QString out;
    // An invalid match expands to an empty string, even for a literal template.
    if (match.isValid()) appendTo(out, match.subject(), match.spans(), match.regex());
    return out;
}

} // namespace vocitor::common
