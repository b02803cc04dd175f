#pragma once
// A compiled regular expression: compiled (and JIT-compiled when the platform allows) once, then matched any
// number of times directly on QString data. Copies share the compiled code; matching is thread-safe.
// Obtain one from RegexService, which keeps recently compiled patterns.

#include "common/RegexMatch.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace vocitor::common {

class ReplacementTemplate;

class Regex
{
public:
    /// Unicode (UTF-16 with Unicode character classes) and the line-break convention CR, LF or CR LF are
    /// always in force; these two are the switchable ones.
    enum Option : unsigned {
        NoOption = 0,
        CaseInsensitive = 0x1,
        MultiLine = 0x2, ///< "^" and "$" at every line break, not only at the ends of the subject
    };
    Q_DECLARE_FLAGS(Options, Option)
    static constexpr Options DefaultOptions = Options(CaseInsensitive | MultiLine);

    enum MatchFlag : unsigned {
        NoMatchFlag = 0,
        /// The caller has checked that the subject holds no lone surrogate (see `isWellFormed`), so the
        /// check is not repeated. Passing a subject that does hold one gives wrong matches, never a crash.
        SubjectWellFormed = 0x1,
    };
    Q_DECLARE_FLAGS(MatchFlags, MatchFlag)

    /// An invalid expression that matches nothing (isValid() is false, errorText() empty).
    Regex();
    /// Compiles without going through the service's cache.
    explicit Regex(const QString& pattern, Options options = DefaultOptions);

    bool isValid() const;
    /// Bytes the compiled code takes, its machine code included.
    qsizetype memoryBytes() const;
    /// The library's description of why the pattern does not compile, e.g. "missing closing parenthesis";
    /// empty for a valid pattern.
    QString errorText() const;
    /// Where in the pattern (UTF-16 code units) the compiler gave up; -1 for a valid pattern.
    qsizetype errorOffset() const;
    QString pattern() const;
    Options options() const;
    bool isJitCompiled() const;

    /// Number of capturing groups (not counting the whole match).
    int captureCount() const;
    /// Names of the named groups in order of their numbers (a name used twice appears once per group).
    QStringList groupNames() const;
    /// Numbers of the groups with this name, in ascending order; empty when there is none.
    QList<int> groupNumbers(QStringView name) const;

    /// The first match at or after `start`, which is an offset into the whole subject: look-behind and
    /// "^" see the text before it. An invalid match when there is none; `error` gets the text of a matching
    /// failure (such as the backtracking limit) and stays untouched otherwise.
    RegexMatch match(const QString& subject, qsizetype start = 0, MatchFlags flags = NoMatchFlag,
                     QString* error = nullptr) const;
    bool isMatch(const QString& subject, qsizetype start = 0, MatchFlags flags = NoMatchFlag) const;

    /// Every non-overlapping match from `start` on, at most `maxCount` when it is not negative. After an
    /// empty match the search goes on one character further, so "\d*" on "ab12" finds "", "", "12", "".
    QList<RegexMatch> matchAll(const QString& subject, qsizetype start = 0, qsizetype maxCount = -1,
                               MatchFlags flags = NoMatchFlag, QString* error = nullptr) const;
    /// Number of matches as matchAll() would list them, without building them.
    qsizetype countMatches(const QString& subject, qsizetype start = 0, MatchFlags flags = NoMatchFlag,
                           QString* error = nullptr) const;

    /// Replaces every match by the expanded template. Returns the subject itself (shared, not copied) when
    /// nothing matched. If matching fails part-way (an invalid expression, the backtracking limit), returns
    /// the subject unchanged with `count` 0 and the reason in `error`.
    QString replaceAll(const QString& subject, const ReplacementTemplate& replacement,
                       qsizetype* count = nullptr, MatchFlags flags = NoMatchFlag,
                       QString* error = nullptr) const;
    QString replaceAll(const QString& subject, const QString& replacement, qsizetype* count = nullptr,
                       MatchFlags flags = NoMatchFlag, QString* error = nullptr) const;

    /// A pattern that matches `literal` and nothing else, whatever the options.
    static QString escape(QStringView literal);
    /// True when the text holds no lone surrogate. Matching maps lone surrogates to U+FFFD internally
    /// (the results keep the original characters).
    static bool isWellFormed(QStringView text);

private:
    friend class RegexMatch;
    explicit Regex(std::shared_ptr<const RegexCode> code);

    std::shared_ptr<const RegexCode> m_code;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Options)
Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::MatchFlags)

} // namespace vocitor::common
