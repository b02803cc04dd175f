// Opens and saves a 20 MB UTF-8 text and a 20 MB Windows-1251 text as the program does (encoding detection
// with the code-page heuristic on, decoding, loading into a QTextDocument; writing in the same encoding
// through a temporary file), and compares each step with reading or writing the same bytes with a plain file
// access in the same run.
// Then opens books of 5 and 20 MB in the main window ("Открыть..." up to the first paint of the tab) against
// QPlainTextEdit::setPlainText of the same text plus its first paint, and texts of one enormous line
// (a letter repeated, letters without spaces, NUL characters) against ordinary text of the same size.
// Windows are drawn on the offscreen platform unless QT_QPA_PLATFORM names another.
//
//   cmake --build build/dev --target documents_bench && build/dev/bench/documents_bench [runs] [megabytes]
//   [NUL characters, 100000]

#include "BenchSupport.h"
#include "app/TForm1.h"
#include "common/Prefs.h"
#include "common/ScriptedInteraction.h"
#include "common/TextCodec.h"
#include "documents/DocumentOpener.h"
#include "documents/DocumentSaver.h"
#include "documents/PlainText.h"
#include "documents/ui/DocumentCommands.h"
#include "documents/ui/TabEditor.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace vocitor;
using namespace vocitor::documents;

namespace {

using vocitor::bench::medianMs;

/// Lines of Russian-like words with punctuation, about `bytes` long once written in UTF-8 (`utf8`) or in a
/// single-byte code page.
QString generateText(qsizetype bytes, bool utf8Size)
{
    std::mt19937 rng(20261213);
    QString text;
    text.reserve(bytes / 2 + 1024);
    qsizetype utf8 = 0;
    while (utf8 < bytes) {
        const int words = 6 + int(rng() % 10);
        for (int w = 0; w < words; ++w) {
            const int letters = bench::appendCyrillicLetters(rng, text);
            utf8 += (utf8Size ? 2 : 1) * letters + 1;
            text += (rng() % 12 == 0) ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        text += QStringLiteral(".\r\n");
        utf8 += 3;
    }
    return text;
}

QByteArray plainRead(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void plainWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

void row(const char* what, double ms, double reference)
{
    std::printf("  %-44s %9.1f ms   x%.1f\n", what, ms, ms / reference);
}

/// The main window with its file commands, shown; "Открыть..." answered from a script.
class Window
{
public:
    explicit Window(const QString& startDir) : m_form(startDir)
    {
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        m_answers = scripted.get();
        common::Interaction::setInstance(std::move(scripted));
        m_prefs.Evrika = true;
        m_documents = new DocumentCommands(m_form, m_prefs);
        // Lines wrap at the window's width, as the settings of a fresh program folder say (WordWrap).
        for (int n = 1; n <= 16; ++n)
            m_form.editor(n)->setLineWrapMode(QTextEdit::WidgetWidth);
        m_form.show();
        settle();
    }
    /// "Открыть..." of `path` into the active tab, then the tab's first paint.
    void open(const QString& path)
    {
        m_answers->setAnswers(QStringLiteral("open = ") + path);
        m_form.action(QStringLiteral("AOpen"))->trigger();
        (void)m_form.RichEdit()->viewport()->grab();
    }
    QTextEdit& editor() { return *m_form.editor(1); }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

private:
    app::TForm1 m_form;
    common::Prefs m_prefs;
    DocumentCommands* m_documents = nullptr;
    common::ScriptedInteraction* m_answers = nullptr;
};

/// QPlainTextEdit::setPlainText of the text and the first paint, in an editor the size of the window's.
double plainEditorMs(int runs, const QString& text, QSize size)
{
    QPlainTextEdit plain;
    plain.resize(size);
    plain.show();
    Window::settle();
    return medianMs(runs, [&] {
        plain.setPlainText(text);
        (void)plain.viewport()->grab();
    });
}

void windowOpens(int runs, const QString& folder)
{
    std::printf("Opening a UTF-8 book in the window, \"Открыть...\" to the first paint, median of %d runs\n",
                runs);
    Window window(folder + u'/');
    for (const int megabytes : {5, 20}) {
        const QString text = generateText(qsizetype(megabytes) << 20, true);
        const QString path = folder + QStringLiteral("/book%1.txt").arg(megabytes);
        plainWrite(path, common::TextCodec::encode(text, common::Encoding::Utf8, false));
        const double reference = plainEditorMs(runs, text, window.editor().size());
        const double open = medianMs(runs, [&] { window.open(path); });
        std::printf(
            "  %2d MB  QPlainTextEdit::setPlainText + paint %9.1f ms   window open %9.1f ms   x%.2f\n",
            megabytes, reference, open, open / reference);
    }
    std::printf("\n");
}

void longLines(int runs, const QString& folder, int nulCharacters)
{
    constexpr qsizetype Size = 1000000;
    std::printf(
        "Texts of one line without break opportunities against ordinary text, window open to the first "
        "paint, median of %d runs\n",
        runs);
    Window window(folder + u'/');
    const auto openMs = [&](const QString& name, const QString& text) {
        const QString path = folder + u'/' + name;
        plainWrite(path, common::TextCodec::encode(text, common::Encoding::Utf8, false));
        return medianMs(runs, [&] { window.open(path); });
    };
    const double ordinary = openMs(QStringLiteral("ordinary.txt"), generateText(Size, false).left(Size));
    std::printf("  %-42s %7lld chars %9.1f ms\n", "ordinary text (reference)", static_cast<long long>(Size),
                ordinary);
    std::mt19937 rng(7);
    QString letters(Size, Qt::Uninitialized);
    for (QChar& c : letters)
        c = QChar(u'a' + int(rng() % 26));
    struct Line
    {
        const char* what;
        QString text;
    };
    for (const Line& line :
         {Line{"one letter repeated", QString(Size, u'a')}, Line{"random letters, no spaces", letters},
          Line{"NUL characters", QString(nulCharacters, QChar(0))}}) {
        const double ms = openMs(QStringLiteral("line.txt"), line.text);
        const double sameSize = ordinary * double(line.text.size()) / double(Size);
        std::printf("  %-42s %7lld chars %9.1f ms   x%.2f of ordinary text of its size (%s)\n", line.what,
                    static_cast<long long>(line.text.size()), ms, ms / sameSize,
                    qobject_cast<documents::TabEditor*>(&window.editor())->plainestLayout()
                        ? "plainest layout"
                        : "usual layout");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display the windows are drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures of a long run appear as they come
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const qsizetype megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir dir;

    struct Case
    {
        const char* name;
        common::Encoding encoding;
    };
    for (const Case& c :
         {Case{"UTF-8 (no mark)", common::Encoding::Utf8}, Case{"Windows-1251", common::Encoding::Ansi}}) {
        const QString text = generateText(megabytes << 20, c.encoding == common::Encoding::Utf8);
        // The UTF-8 file is written without a mark, so that the heuristic has to find it.
        const QByteArray bytes = common::TextCodec::encode(text, c.encoding, false);
        const QString path = dir.filePath(QStringLiteral("book.txt"));
        plainWrite(path, bytes);
        std::printf("%s: %.1f MB, %lld characters, median of %d runs\n", c.name, bytes.size() / 1048576.0,
                    static_cast<long long>(text.size()), runs);

        const double read = medianMs(runs, [&] { (void)plainRead(path); });
        row("plain file read (reference)", read, read);
        row("read + detect + decode",
            medianMs(runs,
                     [&] {
                         const auto decoded = PlainText::decode(plainRead(path), true, true);
                         if (!decoded || decoded->text.size() != text.size())
                             std::printf("  wrong decoding!\n");
                     }),
            read);
        QTextDocument document;
        const double load = medianMs(runs, [&] { document.setPlainText(text); });
        row("QTextDocument::setPlainText alone (Qt's part)", load, read);
        const DocumentOpener opener({dir.path() + u'/', true, false, nullptr});
        const double open = medianMs(runs, [&] { opener.open(path, document); });
        row("open into a QTextDocument", open, read);
        std::printf("  %-44s %9s      x%.2f\n", "open against read + setPlainText", "", open / (read + load));

        const QString target = dir.filePath(QStringLiteral("saved.txt"));
        const QByteArray written = PlainText::encode(PlainText::documentText(document), c.encoding);
        const double write = medianMs(runs, [&] { plainWrite(target, written); });
        row("plain file write (reference)", write, write);
        row("document text to bytes",
            medianMs(runs, [&] { (void)PlainText::encode(PlainText::documentText(document), c.encoding); }),
            write);
        row("save from the QTextDocument",
            medianMs(runs, [&] { DocumentSaver::savePlainText(document, target, c.encoding); }), write);
        std::printf("\n");
    }
    windowOpens(runs, dir.path());
    longLines(runs, dir.path(), argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000);
    return 0;
}
