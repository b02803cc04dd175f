// Multilingual markup on a 5 MB book: inserting markers by alphabet, removing them and the mixed-alphabet
// check, each against one plain pass over the same text and against perl doing the same removal.
// Target: each well under a second, within a small factor of the plain pass.

#include "speech/MultilingvaMarkup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace vocitor;

namespace {

QString book(qsizetype size)
{
    const QStringList words{QStringLiteral("Привет"), QStringLiteral("мир"),   QStringLiteral("IBM"),
                            QStringLiteral("—"),      QStringLiteral("hello"), QStringLiteral("123"),
                            QStringLiteral("слово,"), QStringLiteral("Пpивет")};
    QString text;
    text.reserve(size + 64);
    // Every thirteenth separator is a carriage return instead of a blank (i = 12, 25, 38, …). The
    // loop stops only once the size is reached, so the text can overrun it by one token and its
    // separator, and the reserve's extra 64 covers that.
    for (int i = 0; text.size() < size; ++i) {
        text += words[i % words.size()];
        text += (i % 13 == 12) ? u'\r' : u' ';
    }
    return text;
}

// Runs f once and returns the wall-clock time in milliseconds. For example, 2,500,000 ns becomes
// 2.5 ms. There is no best-of-several here, so each figure is a single run.
template <typename F> double timed(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main()
{
    const QString text = book(5 * 1024 * 1024);
    const QString ru = QStringLiteral("Russian,0,0,100");
    const QString en = QStringLiteral("English,0,0,100");

    // The blanks are counted and printed below, so the plain pass has a visible result.
    qsizetype blanks = 0;
    const double plain = timed([&] {
        for (QChar c : text)
            blanks += c == u' ';
    });
    QString marked;
    const double insert = timed([&] { marked = speech::insertMultilingvaMarkup(text, ru, en); });
    QString removed;
    // The removal works on the output of the insertion, so it needs that step to have run first.
    const double remove = timed([&] { removed = speech::removeMultilingvaMarkup(marked); });
    QStringList mixed;
    // The mixed-alphabet check reads the original unmarked text.
    const double check = timed([&] { mixed = speech::mixedAlphabetWords(text); });

    std::printf("text %lld chars, marked %lld chars, %lld mixed words (%lld blanks)\n",
                (long long)text.size(), (long long)marked.size(), (long long)mixed.size(), (long long)blanks);
    std::printf("plain pass  %8.1f ms\n", plain);
    std::printf("insert      %8.1f ms  x%.1f of the plain pass\n", insert, insert / plain);
    std::printf("remove      %8.1f ms  x%.1f\n", remove, remove / plain);
    std::printf("check       %8.1f ms  x%.1f\n", check, check / plain);

    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    // Without perl, the reference run is skipped and the program still exits with 0.
    if (perl.isEmpty()) {
        std::printf("perl not found: no reference run\n");
        return 0;
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("marked.txt")));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(marked.toUtf8());
    file.close();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    // The perl figure covers the whole process: interpreter start, reading the file and the
    // substitution. Its output goes to the null device. The pattern deletes each {{…}} that holds
    // no braces or line breaks.
    const double reference = timed([&] {
        process.start(perl, {QStringLiteral("-CSD"), QStringLiteral("-pe"),
                             QStringLiteral("s/\\{\\{[^{}\\r\\n]*\\}\\}//g"), file.fileName()});
        process.waitForFinished(-1);
    });
    std::printf("perl remove %8.1f ms  (ours x%.2f of perl)\n", reference, remove / reference);
    return 0;
}
