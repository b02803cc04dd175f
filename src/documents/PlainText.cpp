#include "documents/PlainText.h"

#include "common/RawEditorText.h"

#include <QTextDocument>

namespace vocitor::documents::PlainText {

using common::Encoding;
namespace TextCodec = common::TextCodec;

bool announcesUtf8(QByteArrayView bytes)
{
    const QByteArray head = bytes.first(qMin<qsizetype>(bytes.size(), 512)).toByteArray().toLower();
    return head.contains("encoding=\"utf-8\"") || head.contains("charset=utf-8\"");
}

bool looksLikeUtf8(QByteArrayView bytes)
{
    qsizetype high = 0;
    qsizetype pairs = 0;
    unsigned previous = 0; // the previous byte above 127, 0 before the first
    for (const char c : bytes) {
        const unsigned b = static_cast<unsigned char>(c);
        if (b < 0x80) continue;
        ++high;
        if ((previous == 0xD0 && ((b >= 0xB0 && b <= 0xBF) || b == 0x81)) ||
            (previous == 0xD1 && ((b >= 0x80 && b <= 0x8F) || b == 0x91)))
            ++pairs;
        previous = b;
    }
    return high == 0 || high < 20 * pairs;
}

Cyrillic guessCyrillic(QByteArrayView bytes)
{
    qsizetype dosLetters = 0;  // 80..AF: most of the DOS Cyrillic letters
    qsizetype ansiLetters = 0; // C4..FF: most of the ANSI Cyrillic letters
    qsizetype koiO = 0;        // CF, EF: "о" and "О" in KOI8, "П" and "п" in ANSI
    qsizetype ansiA = 0;       // C0, E0: "А" and "а" in ANSI, "ю" and "Ю" in KOI8
    for (const char c : bytes) {
        const unsigned b = static_cast<unsigned char>(c);
        if (b < 0x80) continue;
        if (b <= 0xAF)
            ++dosLetters;
        else if (b >= 0xC4)
            ++ansiLetters;
        if (b == 0xCF || b == 0xEF)
            ++koiO;
        else if (b == 0xC0 || b == 0xE0)
            ++ansiA;
    }
    if (dosLetters > ansiLetters) return Cyrillic::Dos;
    if (koiO > ansiA + 2) return Cyrillic::Koi8;
    return Cyrillic::Ansi;
}

std::optional<Decoded> decode(QByteArrayView bytes, bool heuristic, bool dosAndKoi8)
{
    int markLength = 0;
    const std::optional<Encoding> marked = TextCodec::detectMark(bytes, &markLength);
    if (marked == Encoding::Utf8) {
        std::optional<QString> text = TextCodec::decodeUtf8Strict(bytes.sliced(markLength));
        if (!text) return std::nullopt;
        return Decoded{std::move(*text), Encoding::Utf8, Cyrillic::Ansi, true};
    }
    if (marked) return Decoded{TextCodec::decode(bytes, *marked), *marked, Cyrillic::Ansi, true};
    // Linux writes UTF-8 without a mark. Text that is valid UTF-8 is taken as such whatever the heuristic
    // says: Cyrillic in a single-byte code page is never valid UTF-8.
    // Plain ASCII reads the same either way; it counts as UTF-8, the encoding Linux gives it when it grows.
    std::optional<QString> utf8 = TextCodec::decodeUtf8Strict(bytes);
    if (utf8) return Decoded{std::move(*utf8), Encoding::Utf8, Cyrillic::Ansi, false};
    if (announcesUtf8(bytes) || (heuristic && looksLikeUtf8(bytes))) return std::nullopt;
    // Only bytes read as ANSI can be DOS or KOI8 in disguise: text that was decoded as Unicode is already
    // right, and testing it again could garble a short UTF-8 text full of "п".
    const Cyrillic cyrillic = heuristic && dosAndKoi8 ? guessCyrillic(bytes) : Cyrillic::Ansi;
    switch (cyrillic) {
    case Cyrillic::Dos:
        return Decoded{TextCodec::decodeOem(bytes), Encoding::Ansi, cyrillic};
    case Cyrillic::Koi8:
        return Decoded{TextCodec::decodeAnsi(TextCodec::koi8ToWin1251(bytes)), Encoding::Ansi, cyrillic};
    case Cyrillic::Ansi:
        break;
    }
    return Decoded{TextCodec::decodeAnsi(bytes), Encoding::Ansi, Cyrillic::Ansi};
}

QString documentText(const QTextDocument& document)
{
    const QString raw = common::rawEditorText(document);
    QString text;
    text.reserve(raw.size() + raw.size() / 16);
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\r' || c == QChar::LineSeparator) {
            text.append(QStringView(raw).sliced(start, i - start));
            text.append(u"\r\n");
            start = i + 1;
        }
    }
    text.append(QStringView(raw).sliced(start));
    return text;
}

QByteArray encode(QStringView text, Encoding encoding)
{
    return TextCodec::encode(text, encoding, true);
}

} // namespace vocitor::documents::PlainText
