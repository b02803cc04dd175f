// The formatting commands on large documents, in the main window as the program runs them:
// - "Жирный" over the whole of a 5 MB book (adding the style, then taking it away) against
//   QTextCursor::mergeCharFormat of the same change over the same selection of the same document;
// - "Шрифт..." with a plain tab active, over 15 plain tabs of 1 MB each, against
//   QTextDocument::setDefaultFont of the same font on the same documents.
// Both in the same run; the ratios should stay at or below 1.2. Windows are drawn on the offscreen platform
// unless QT_QPA_PLATFORM names another.
//
//   cmake --build build/dev --target formatting_bench && nice -n 19 build/dev/bench/formatting_bench [runs]
//   [book megabytes] [tab megabytes]

#include "BenchSupport.h"
#include "app/TForm1.h"
#include "common/ScriptedInteraction.h"
#include "documents/ui/FormatCommands.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <random>

using namespace vocitor;

namespace {

using vocitor::bench::medianMs;

/// Paragraphs of Russian-like words with punctuation, about `bytes` long in UTF-8.
QString generateText(qsizetype bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    QString text;
    text.reserve(bytes / 2 + 1024);
    qsizetype utf8 = 0;
    while (utf8 < bytes) {
        const int words = 40 + int(rng() % 60);
        for (int w = 0; w < words; ++w) {
            utf8 += 2 * bench::appendCyrillicLetters(rng, text) + 1;
            text += (rng() % 12 == 0) ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        text += QStringLiteral(".\n");
        utf8 += 2;
    }
    return text;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void row(const char* what, double ms, double reference)
{
    std::printf("  %-58s %9.1f ms  x%.2f\n", what, ms, ms / reference);
}

QFont fontNumber(int i)
{
    QFont font(i % 2 ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPointSize(11 + i % 5);
    return font;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const qsizetype bookMegabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const qsizetype tabMegabytes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    QTemporaryDir dir;

    auto scripted = std::make_unique<common::ScriptedInteraction>();
    scripted->setEchoToStandardError(false);
    common::ScriptedInteraction* answers = scripted.get();
    common::Interaction::setInstance(std::move(scripted));
    app::TForm1 form(dir.path() + u'/');
    form.workspace().NTS = 16;
    form.SetNumberOfTabs();
    new documents::FormatCommands(form);
    for (int n = 1; n <= 16; ++n)
        form.editor(n)->setLineWrapMode(QTextEdit::WidgetWidth);
    form.resize(1000, 700);
    form.show();
    settle();

    // ---- bold over a whole book, in an untitled tab
    {
        const QString book = generateText(bookMegabytes << 20, 20261213);
        QTextEdit* edit = form.editor(1);
        QTextDocument* document = edit->document();
        form.activateTab(0);
        const auto load = [&] {
            document->setPlainText(book);
            edit->selectAll();
            settle();
        };
        std::printf("Bold over a book of %lld characters (%.1f MB), mean of %d runs\n",
                    static_cast<long long>(book.size()), bookMegabytes * 1.0, runs);
        double ours = 0, reference = 0, oursOff = 0, referenceOff = 0;
        for (int i = 0; i < runs; ++i) {
            load();
            reference += medianMs(1, [&] {
                QTextCursor cursor = edit->textCursor();
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                cursor.mergeCharFormat(bold);
            });
            referenceOff += medianMs(1, [&] {
                QTextCursor cursor = edit->textCursor();
                QTextCharFormat normal;
                normal.setFontWeight(QFont::Normal);
                cursor.mergeCharFormat(normal);
            });
            load();
            ours += medianMs(1, [&] { form.workbench().commands.run(QStringLiteral("ABold")); });
            oursOff += medianMs(1, [&] { form.workbench().commands.run(QStringLiteral("ABold")); });
        }
        row("QTextCursor::mergeCharFormat, bold (reference)", reference / runs, reference / runs);
        row("\"Жирный\" on the whole book", ours / runs, reference / runs);
        row("QTextCursor::mergeCharFormat, not bold (reference)", referenceOff / runs, referenceOff / runs);
        row("\"Жирный\" again: the style taken away", oursOff / runs, referenceOff / runs);
        document->clear();
        std::printf("\n");
    }

    // ---- the font of 15 plain tabs
    {
        std::printf("Font of 15 plain tabs of %.1f MB each, median of %d runs\n", tabMegabytes * 1.0, runs);
        for (int n = 1; n <= 15; ++n) {
            form.editor(n)->setPlainText(generateText(tabMegabytes << 20, 1000 + n));
            form.workspace().FNames[n] = dir.filePath(QStringLiteral("tab%1.txt").arg(n));
        }
        form.activateTab(0);
        settle();
        int next = 0;
        const double reference = medianMs(runs, [&] {
            const QFont font = fontNumber(next++);
            for (int n = 1; n <= 16; ++n)
                form.editor(n)->document()->setDefaultFont(font);
        });
        const double ours = medianMs(runs, [&] {
            answers->setAnswers(QStringLiteral("font = ") + fontNumber(next++).toString());
            form.workbench().commands.run(QStringLiteral("AFont"));
        });
        const QFont last = fontNumber(next - 1);
        for (int n = 1; n <= 16; ++n) {
            const QFont shown = form.editor(n)->document()->defaultFont();
            if (shown.family() != last.family() || shown.pointSize() != last.pointSize())
                std::printf("  tab %d does not show the chosen font!\n", n);
        }
        row("QTextDocument::setDefaultFont on the tabs (reference)", reference, reference);
        row("\"Шрифт...\" on a plain tab", ours, reference);
    }
    return 0;
}
