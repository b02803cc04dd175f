#include "documents/ui/TabEditor.h"

#include "documents/UnbreakableRuns.h"
#include "documents/formats/rtf/RtfReader.h"

#include <QMimeData>
#include <QTextDocumentFragment>

namespace vocitor::documents {

namespace {

/// The names other programs give RTF on the clipboard.
const char* const RtfTypes[] = {"text/rtf", "application/rtf"};

} // namespace

void pasteInto(QTextEdit& edit, const QMimeData& data, bool rich)
{
    QTextCursor cursor = edit.textCursor();
    bool inserted = false;
    if (rich) {
        for (const char* type : RtfTypes) {
            const QString name = QString::fromLatin1(type);
            if (data.hasFormat(name) && documents::RtfReader().insert(data.data(name), cursor)) {
                inserted = true;
                break;
            }
        }
        if (!inserted && data.hasHtml()) {
            cursor.insertFragment(QTextDocumentFragment::fromHtml(data.html()));
            inserted = true;
        }
    }
    if (!inserted) cursor.insertText(data.text());
    edit.setTextCursor(cursor);
}

TabEditor::TabEditor(QWidget* parent) : QTextEdit(parent)
{
    setViewportMargins(8, 0, 8, 0);
    // The margins take the text's background, not the window's.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

namespace {

bool mergesFonts(const QTextDocument& document)
{
    return !(document.defaultFont().styleStrategy() & QFont::NoFontMerging);
}

} // namespace

void TabEditor::prepareForLoading()
{
    usePlainestLayout();
    // The scroll bar a long text brings would narrow the page once the text is in, and a paragraph is laid
    // out again whole when its width changes: while loading, the bar is there from the start.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scrollBarWhileLoading = true;
    }
}

void TabEditor::usePlainestLayout()
{
    // Each change relays the document out (lazily): only what differs is set.
    if (wordWrapMode() != QTextOption::WrapAnywhere) setWordWrapMode(QTextOption::WrapAnywhere);
    // Unwrapped, such a line would be drawn whole at every repaint.
    if (lineWrapMode() == QTextEdit::NoWrap) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        m_unwrapWhenUsual = true;
    }
    if (mergesFonts(*document())) {
        QFont plain = document()->defaultFont();
        plain.setStyleStrategy(QFont::StyleStrategy(plain.styleStrategy() | QFont::NoFontMerging));
        document()->setDefaultFont(plain);
    }
}

void TabEditor::chooseLineBreaking()
{
    if (m_scrollBarWhileLoading) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scrollBarWhileLoading = false;
    }
    if (hasLongUnbreakableRun(*document())) {
        usePlainestLayout();
        return;
    }
    if (wordWrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere)
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (m_unwrapWhenUsual && lineWrapMode() == QTextEdit::WidgetWidth) setLineWrapMode(QTextEdit::NoWrap);
    m_unwrapWhenUsual = false;
    if (!mergesFonts(*document())) {
        QFont usual = document()->defaultFont();
        usual.setStyleStrategy(QFont::StyleStrategy(usual.styleStrategy() & ~QFont::NoFontMerging));
        document()->setDefaultFont(usual);
    }
}

bool TabEditor::plainestLayout() const
{
    return wordWrapMode() == QTextOption::WrapAnywhere && !mergesFonts(*document());
}

void TabEditor::setWordWrap(bool wrap)
{
    if (plainestLayout()) {
        m_unwrapWhenUsual = !wrap;
        return;
    }
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool TabEditor::canInsertFromMimeData(const QMimeData* source) const
{
    if (acceptRichText())
        for (const char* type : RtfTypes)
            if (source->hasFormat(QString::fromLatin1(type))) return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void TabEditor::insertFromMimeData(const QMimeData* source)
{
    if (acceptRichText() && source)
        pasteInto(*this, *source, true);
    else
        QTextEdit::insertFromMimeData(source);
}

} // namespace vocitor::documents
