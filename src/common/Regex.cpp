/*
 * Wraps the 16-bit PCRE2 library. A Regex compiles its pattern once into a shared RegexCode, and
 * every search goes through scan, which calls pcre2_match in a loop and hands each match's offsets
 * to a callback. match, isMatch, matchAll, countMatches and replaceAll differ only in what their
 * callback keeps and when it stops the loop. A subject with lone surrogates is matched through a
 * same-length copy holding U+FFFD, so offsets refer to the caller's string.
 */
#include "common/Regex.h"

#include "common/ReplacementTemplate.h"

#include <pcre2.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vocitor::common {

// The compiled code and what is known about it; shared by every copy of a Regex and by its matches.
struct RegexCode
{
    // Runs when the last Regex or RegexMatch sharing this code is destroyed.
    ~RegexCode()
    {
        if (code) pcre2_code_free(code);
    }

    pcre2_code* code = nullptr;
    QString pattern;
    Regex::Options options;
    QString error;
    // Stays -1 unless compiling failed; in that case it holds the offset in the pattern where the
    // library stopped.
    qsizetype errorOffset = -1;
    // Whether JIT compilation succeeded; isJitCompiled reports this value.
    bool jit = false;
    int captureCount = 0;
    // groupNumbers gathers every entry that carries a given name.
    QList<std::pair<QString, int>> names; ///< by group number
};

namespace {

QString errorMessage(int errorCode)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(errorCode, buffer, std::size(buffer));
    // A negative length means the library gave no text for this code, so a generic message with
    // the number is used instead.
    if (length < 0) return QStringLiteral("regular expression error %1").arg(errorCode);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

// One match context and JIT stack per thread: the JIT's default 32 KB stack is too small for rules with
// long alternations or deep groups, and the context must not be shared between threads.
class ThreadMatchContext
{
public:
    ThreadMatchContext()
    {
        m_context = pcre2_match_context_create(nullptr);
        // The stack starts at 32 KB and may grow to 8 MB. If the stack cannot be made, the context
        // keeps the library's default; if the context cannot be made, get returns null and
        // matching uses the library defaults.
        m_stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
        if (m_context && m_stack) pcre2_jit_stack_assign(m_context, nullptr, m_stack);
    }
    ~ThreadMatchContext()
    {
        pcre2_jit_stack_free(m_stack);
        pcre2_match_context_free(m_context);
    }
    ThreadMatchContext(const ThreadMatchContext&) = delete;
    ThreadMatchContext& operator=(const ThreadMatchContext&) = delete;

    pcre2_match_context* get() const { return m_context; }

private:
    pcre2_match_context* m_context = nullptr;
    pcre2_jit_stack* m_stack = nullptr;
};

pcre2_match_context* matchContext()
{
    // Created on first use in each thread and freed when that thread ends.
    thread_local ThreadMatchContext context;
    return context.get();
}

struct MatchDataDeleter
{
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

bool isHigh(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code units the library sees: the subject itself, or a copy with lone surrogates turned into U+FFFD
// (same length, so every offset still refers to the original).
class PreparedSubject
{
public:
    PreparedSubject(QStringView subject, Regex::MatchFlags flags)
    {
        static const char16_t empty = 0;
        // An empty view may have a null data pointer, so a static zero gives the library a valid
        // address for a zero-length subject.
        m_data = subject.isEmpty() ? &empty : subject.utf16();
        m_size = subject.size();
        // The copy is skipped when the caller vouches for the text or when the check finds no
        // broken surrogate.
        if (!(flags & Regex::SubjectWellFormed) && !Regex::isWellFormed(subject)) {
            m_copy.resize(subject.size());
            for (qsizetype i = 0; i < subject.size(); ++i) {
                const char16_t c = subject[i].unicode();
                // A valid pair is copied unchanged and both of its units are skipped. A high
                // surrogate at the end or before a non-low unit, and any lone low surrogate,
                // become U+FFFD; for example, D800 0041 becomes FFFD 0041.
                if (isHigh(c) && i + 1 < subject.size() && isLow(subject[i + 1].unicode())) {
                    m_copy[i] = c;
                    m_copy[i + 1] = subject[i + 1].unicode();
                    ++i;
                } else {
                    m_copy[i] = (isHigh(c) || isLow(c)) ? char16_t(0xFFFD) : c;
                }
            }
            m_data = m_copy.data();
        }
    }

    PCRE2_SPTR data() const { return reinterpret_cast<PCRE2_SPTR>(m_data); }
    PCRE2_SIZE size() const { return PCRE2_SIZE(m_size); }
    char16_t at(PCRE2_SIZE i) const { return m_data[i]; }

private:
    const char16_t* m_data = nullptr;
    qsizetype m_size = 0;
    std::vector<char16_t> m_copy;
};

// Runs the global matching loop, calling onMatch(ovector, pairCount) for every match until it returns
// false. After an empty match the next attempt must be non-empty at the same place; if there is none, the
// search moves on by one character (a CR LF pair and a surrogate pair count as one). Returns false and sets
// `error` when the library reports a failure.
template <class OnMatch>
bool scan(const RegexCode& code, QStringView subject, qsizetype start, Regex::MatchFlags flags,
          QString* error, OnMatch&& onMatch)
{
    if (!code.code) {
        if (error) *error = code.error;
        return false;
    }
    // A start outside the subject finds nothing and is not reported as an error.
    if (start < 0 || start > subject.size()) return true;
    const PreparedSubject prepared(subject, flags);
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code.code, nullptr));
    if (!data) {
        if (error) *error = errorMessage(PCRE2_ERROR_NOMEMORY);
        return false;
    }
    pcre2_match_context* context = matchContext();
    const PCRE2_SIZE length = prepared.size();
    const uint32_t pairs = pcre2_get_ovector_count(data.get());
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    PCRE2_SIZE position = PCRE2_SIZE(start);
    // The subject was made well-formed above, so the library's own UTF check is skipped.
    uint32_t options = PCRE2_NO_UTF_CHECK;

    for (;;) {
        const int rc =
            pcre2_match(code.code, prepared.data(), length, position, options, data.get(), context);
        if (rc == PCRE2_ERROR_NOMATCH) {
            // A plain no-match ends the scan. Only after an empty match does a no-match mean that
            // no non-empty match exists at that same place.
            if (!(options & PCRE2_NOTEMPTY_ATSTART)) return true;
            // No non-empty match where the empty one was: step over one character and search on.
            ++position;
            if (position < length) {
                const char16_t previous = prepared.at(position - 1);
                const char16_t next = prepared.at(position);
                // Stepping by one unit could land between CR and LF or inside a surrogate pair.
                // After an empty match at the CR of "a\r\nb", position becomes 2, sees CR before
                // LF and moves on to 3, the "b".
                if ((previous == u'\r' && next == u'\n') || (isHigh(previous) && isLow(next))) ++position;
            }
            // A position equal to the length still allows one last empty match at the end; only a
            // position past it stops.
            if (position > length) return true;
            options = PCRE2_NO_UTF_CHECK;
            continue;
        }
        if (rc < 0) {
            if (error) *error = errorMessage(rc);
            return false;
        }
        if (ovector[1] < ovector[0]) {
            // Only "\K" inside a look-ahead can do this; the match has no sensible extent.
            if (error) *error = errorMessage(PCRE2_ERROR_BADSUBSPATTERN);
            return false;
        }
        // Pairs from rc on took no part in this match, so they are marked unset and the callback
        // sees -1 for them.
        for (uint32_t i = uint32_t(rc); i < pairs; ++i)
            ovector[2 * i] = ovector[2 * i + 1] = PCRE2_UNSET;
        // PCRE2_UNSET reads as -1 through the signed type of the same width.
        static_assert(sizeof(PCRE2_SIZE) == sizeof(qsizetype));
        // A callback that returns false ends the scan, which still counts as success.
        if (!onMatch(std::span<const qsizetype>(reinterpret_cast<const qsizetype*>(ovector), 2 * pairs)))
            return true;
        position = ovector[1];
        options = PCRE2_NO_UTF_CHECK;
        // After an empty match, the next try is anchored at the same place and must be non-empty.
        // "x*" on "ab" matches empty at 0, the anchored retry fails, and the search steps to 1.
        if (ovector[0] == ovector[1]) {
            // An empty match at the end of the subject is the last one.
            if (position >= length) return true;
            options |= PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
        }
    }
}

} // namespace

// A default Regex holds code with no compiled pattern, so isValid is false and every search finds
// nothing.
Regex::Regex() : m_code(std::make_shared<RegexCode>()) {}

Regex::Regex(std::shared_ptr<const RegexCode> code) : m_code(std::move(code)) {}

Regex::Regex(const QString& pattern, Options options)
{
    auto code = std::make_shared<RegexCode>();
    code->pattern = pattern;
    code->options = options;

    // Patterns are compiled as UTF-16 with Unicode properties, and \C, which matches a single code
    // unit, is refused at compile time.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;
    if (options & CaseInsensitive) flags |= PCRE2_CASELESS;
    if (options & MultiLine) flags |= PCRE2_MULTILINE;

    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // Any of CR, LF or CR LF ends a line for the line anchors and the dot.
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    static const char16_t empty = 0;
    // As with subjects, an empty pattern gets a valid pointer.
    const auto* units =
        reinterpret_cast<PCRE2_SPTR>(pattern.isEmpty() ? &empty : QStringView(pattern).utf16());
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code->code = pcre2_compile(units, PCRE2_SIZE(pattern.size()), flags, &errorCode, &errorOffset, context);
    pcre2_compile_context_free(context);

    if (!code->code) {
        code->error = errorMessage(errorCode);
        code->errorOffset = qsizetype(errorOffset);
    } else {
        // Without JIT support the interpreter runs the same code, only slower.
        code->jit = pcre2_jit_compile(code->code, PCRE2_JIT_COMPLETE) == 0;
        uint32_t captures = 0;
        pcre2_pattern_info(code->code, PCRE2_INFO_CAPTURECOUNT, &captures);
        code->captureCount = int(captures);

        uint32_t nameCount = 0;
        uint32_t entrySize = 0;
        PCRE2_SPTR table = nullptr;
        pcre2_pattern_info(code->code, PCRE2_INFO_NAMECOUNT, &nameCount);
        pcre2_pattern_info(code->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
        pcre2_pattern_info(code->code, PCRE2_INFO_NAMETABLE, &table);
        for (uint32_t i = 0; i < nameCount; ++i) {
            // An entry is the group number in one code unit, then the zero-terminated name.
            const PCRE2_SPTR entry = table + i * entrySize;
            code->names.append(
                {QString::fromUtf16(reinterpret_cast<const char16_t*>(entry + 1)), int(entry[0])});
        }
        // Sorting by group number makes groupNames list names in group order.
        std::sort(code->names.begin(), code->names.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    m_code = std::move(code);
}

qsizetype Regex::memoryBytes() const
{
    if (!m_code || !m_code->code) return 0;
    size_t size = 0;
    size_t jitSize = 0;
    pcre2_pattern_info(m_code->code, PCRE2_INFO_SIZE, &size);
    pcre2_pattern_info(m_code->code, PCRE2_INFO_JITSIZE, &jitSize);
    // An estimate made of the struct, the compiled and JIT code, and two bytes per pattern code
    // unit; the names list and the error text are not counted.
    return qsizetype(sizeof(RegexCode) + size + jitSize) + m_code->pattern.size() * 2;
}

bool Regex::isValid() const
{
    // False both after a failed compile and for a default-constructed Regex.
    return m_code->code != nullptr;
}

QString Regex::errorText() const
{
    return m_code->error;
}

qsizetype Regex::errorOffset() const
{
    return m_code->errorOffset;
}

QString Regex::pattern() const
{
    return m_code->pattern;
}

Regex::Options Regex::options() const
{
    return m_code->options;
}

bool Regex::isJitCompiled() const
{
    return m_code->jit;
}

int Regex::captureCount() const
{
    return m_code->captureCount;
}

QStringList Regex::groupNames() const
{
    QStringList names;
    for (const auto& [name, number] : m_code->names)
        names.append(name);
    return names;
}

QList<int> Regex::groupNumbers(QStringView name) const
{
    QList<int> numbers;
    for (const auto& [groupName, number] : m_code->names) {
        if (groupName == name) numbers.append(number);
    }
    return numbers;
}

RegexMatch Regex::match(const QString& subject, qsizetype start, MatchFlags flags, QString* error) const
{
    RegexMatch found;
    scan(*m_code, subject, start, flags, error, [&](std::span<const qsizetype> spans) {
        // Only the first match is kept, because returning false stops the scan. A failure leaves
        // an empty RegexMatch and fills error.
        found = RegexMatch(subject, QList<qsizetype>(spans.begin(), spans.end()), m_code);
        return false;
    });
    return found;
}

bool Regex::isMatch(const QString& subject, qsizetype start, MatchFlags flags) const
{
    bool found = false;
    scan(*m_code, subject, start, flags, nullptr, [&](std::span<const qsizetype>) {
        found = true;
        return false;
    });
    return found;
}

QList<RegexMatch> Regex::matchAll(const QString& subject, qsizetype start, qsizetype maxCount,
                                  MatchFlags flags, QString* error) const
{
    QList<RegexMatch> matches;
    // A maxCount of 0 gives no matches, and a negative count means no limit.
    if (maxCount == 0) return matches;
    scan(*m_code, subject, start, flags, error, [&](std::span<const qsizetype> spans) {
        matches.append(RegexMatch(subject, QList<qsizetype>(spans.begin(), spans.end()), m_code));
        return maxCount < 0 || matches.size() < maxCount;
    });
    return matches;
}

qsizetype Regex::countMatches(const QString& subject, qsizetype start, MatchFlags flags, QString* error) const
{
    qsizetype count = 0;
    scan(*m_code, subject, start, flags, error, [&](std::span<const qsizetype>) {
        ++count;
        return true;
    });
    return count;
}

QString Regex::replaceAll(const QString& subject, const ReplacementTemplate& replacement, qsizetype* count,
                          MatchFlags flags, QString* error) const
{
    QString result;
    qsizetype copied = 0;
    qsizetype replaced = 0;
    const QStringView view(subject);
    // Text between matches is copied from the original, and each match's spans go to the template,
    // which can read the groups through this Regex.
    const bool ok = scan(*m_code, view, 0, flags, error, [&](std::span<const qsizetype> spans) {
        // Space is reserved only once a match exists, with room for an eighth more than the
        // subject plus 16.
        if (replaced == 0) result.reserve(subject.size() + subject.size() / 8 + 16);
        result += view.sliced(copied, spans[0] - copied);
        replacement.appendTo(result, view, spans, *this);
        copied = spans[1];
        ++replaced;
        return true;
    });
    // On a failure, or with no match, the subject comes back unchanged and the count is 0, even if
    // some matches had already been built.
    if (!ok || replaced == 0) {
        if (count) *count = 0;
        return subject;
    }
    result += view.sliced(copied);
    if (count) *count = replaced;
    return result;
}

QString Regex::replaceAll(const QString& subject, const QString& replacement, qsizetype* count,
                          MatchFlags flags, QString* error) const
{
    // The template string is parsed anew on each call.
    return replaceAll(subject, ReplacementTemplate(replacement), count, flags, error);
}

QString Regex::escape(QStringView literal)
{
    QString pattern;
    pattern.reserve(literal.size() * 2);
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const char16_t c = literal[i].unicode();
        // A valid surrogate pair is copied unchanged as one character.
        if (isHigh(c) && i + 1 < literal.size() && isLow(literal[i + 1].unicode())) {
            pattern += literal[i];
            pattern += literal[++i];
        } else if (isHigh(c) || isLow(c)) {
            // Matching sees a lone surrogate as U+FFFD.
            pattern += QStringLiteral("\\x{FFFD}");
        } else if (c == 0) {
            // A NUL is written as an escape.
            pattern += QStringLiteral("\\x{0}");
        } else if (c < 0x80 && c > 0x20 && !(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z') &&
                   !(c >= u'A' && c <= u'Z') && c != u'_') {
            pattern += u'\\';
            pattern += QChar(c);
        } else {
            pattern += QChar(c);
        }
    }
    return pattern;
}

bool Regex::isWellFormed(QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    // A cheap pass the compiler vectorises; almost every text has no surrogate at all.
    bool anySurrogate = false;
    for (qsizetype i = 0; i < size; ++i)
        anySurrogate |= (units[i] & 0xF800) == 0xD800;
    if (!anySurrogate) return true;
    for (qsizetype i = 0; i < size; ++i) {
        if (isHigh(units[i])) {
            // A high surrogate must be followed by a low one, and a low one reached here stands
            // alone.
            if (i + 1 == size || !isLow(units[i + 1])) return false;
            ++i;
        } else if (isLow(units[i])) {
            return false;
        }
    }
    return true;
}

} // namespace vocitor::common
