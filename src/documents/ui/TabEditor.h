#pragma once
// The editor of a document tab: a text edit with 8-pixel side margins, so that text never touches
// the frame. Pasted or dropped formatted text keeps its formatting only in a rich document; RTF is
// preferred to HTML there, as it carries everything a rich document can store.

#include <QTextEdit>

class QMimeData;

namespace vocitor::documents {

/// Inserts `data` in place of the editor's selection: with `rich`, its RTF ("text/rtf") or else its HTML
/// with their formatting; otherwise, or when it holds neither, its plain text. The caret ends after it.
void pasteInto(QTextEdit& edit, const QMimeData& data, bool rich);

class TabEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit TabEditor(QWidget* parent = nullptr);

    /// Before a document is loaded: the plainest line layout (lines wrapped anywhere at the editor's width
    /// even when word wrap is off, no search of other fonts for characters the editor's font lacks), so that
    /// the first paragraph, which the editor lays out at once, costs no more than ordinary text even when it
    /// is one enormous word; and the page at the width it will have with the text in.
    void prepareForLoading();
    /// After loading (whether or not it succeeded): the usual layout, unless a paragraph holds a run so long
    /// without a break opportunity that wrapping it at word boundaries would freeze the editor (and a run of
    /// characters no font shows, such as NUL, would search every font for each of them); such a document
    /// keeps the plainest layout. The text itself is never changed.
    void chooseLineBreaking();
    /// The document has the plainest layout chosen for very long unbreakable runs.
    bool plainestLayout() const;
    /// Word wrap on or off. A document in the plainest layout stays wrapped at the editor's width until it
    /// leaves that layout, then follows the setting.
    void setWordWrap(bool wrap);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void usePlainestLayout();

    bool m_unwrapWhenUsual = false;       ///< word wrap is off: the usual layout does not wrap lines
    bool m_scrollBarWhileLoading = false; ///< the vertical scroll bar is shown for the loading only
};

} // namespace vocitor::documents
