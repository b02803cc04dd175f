/*
 * Runs the dictionary list on the main window. fill lists the files of the dic folder and ticks
 * those in the voice session's set for the voice in force. MetaDictUpdate writes the ticked names
 * back to the session as one '|'-joined set, and then updates which homograph commands are
 * available. While fill or setTicks change ticks in code, m_filling stops itemChanged from writing
 * the set back half done; each of them calls MetaDictUpdate once at the end. The constructor
 * registers the command handlers that show or hide the panel, open a dictionary in a tab, open the
 * folder and tick or clear items.
 */
#include "speech/ui/DictionaryPanel.h"

#include "common/RawEditorText.h"
#include "common/TextUtil.h"
#include "dictionaries/DictionarySet.h"
#include "i18n/Messages.h"
#include "speech/VoiceSession.h"
#include "workbench/MainView.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>

namespace vocitor::speech {

namespace {

// .hmg and .dic files, matched by extension in any case, get a light grey background. Every other
// file is white.
QColor kindColour(const QString& name)
{
    const QString ext = QFileInfo(name).suffix().toLower();
    return ext == QLatin1String("hmg") || ext == QLatin1String("dic") ? QColor(0xF0, 0xF0, 0xF0)
                                                                      : QColor(Qt::white);
}

} // namespace

DictionaryPanel::DictionaryPanel(workbench::MainView& form, speech::VoiceSession& session)
    : QObject(form.widget()), m_form(form), m_session(session)
{
    // The list widget is not created here: it is looked up on the form by the form's object name
    // and the control name.
    m_list = m_form.workbench().windows.control<QListWidget>(m_form.widget()->objectName(),
                                                             QStringLiteral("CheckListBox1"));
    m_list->setToolTip(i18n::msg(u"Msg_DicPanelHint"));
    m_list->setStyleSheet(
        QStringLiteral("QListWidget::item { height: 22px; color: black; }"
                       "QListWidget::item:selected { background: #87CEEB; border: 1px solid blue; }"
                       "QListWidget:focus::item:selected { border: 1px solid red; }"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QMenu* popup = m_form.menu(QStringLiteral("PopupMenu2")))
            popup->popup(m_list->viewport()->mapToGlobal(pos));
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        // Only ticks changed by the user reach the session. Changes made in code while m_filling
        // is set are skipped.
        if (!m_filling) MetaDictUpdate();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { AEditDicExecute(); });
    m_list->installEventFilter(this);
    // Another voice brings its own set: the ticks show it.
    connect(&m_session, &speech::VoiceSession::voiceChanged, this, [this] {
        // A hidden panel is not refilled here. ADicExecute refills it when it is shown again.
        if (m_list->isVisible()) fill();
    });
    connect(&m_session, &speech::VoiceSession::dictionarySetChanged, this, [this] { updateKindCommands(); });

    m_form.workbench().commands.setHandler(QStringLiteral("ADic"), [this] { ADicExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("AEditDic"), [this] { AEditDicExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("AExploreDic"), [this] { AExploreDicExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("ACheckSelDic"), [this] { setTicks(true, false); });
    m_form.workbench().commands.setHandler(QStringLiteral("AUnCheckSelDic"),
                                           [this] { setTicks(false, false); });
    m_form.workbench().commands.setHandler(QStringLiteral("ACheckAllDic"), [this] { setTicks(true, true); });
    m_form.workbench().commands.setHandler(QStringLiteral("AUnCheckAllDic"),
                                           [this] { setTicks(false, true); });
}

QString DictionaryPanel::dicFolder() const
{
    // The start folder is joined with no separator, so it must already end in one.
    return m_form.StartDir() + QStringLiteral("dic");
}

QString DictionaryPanel::sMetaDict() const
{
    return m_session.storedVoiceSets();
}

void DictionaryPanel::fill()
{
    m_filling = true;
    m_list->clear();
    // Cleaning writes full paths as bare names, so a dictionary named by its full path stays ticked.
    m_session.cleanVoiceSets(dicFolder());
    // The ticks come from the set stored for the voice in force, read after the cleaning above.
    const QStringList ticked =
        dictionaries::DictionarySetNames(m_session.voiceSets().setFor(m_session.voiceName()));
    for (const QString& name : dictionaries::ListDictionaryFiles(dicFolder())) {
        auto* item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(name) ? Qt::Checked : Qt::Unchecked);
        item->setBackground(kindColour(name));
    }
    m_filling = false;
    MetaDictUpdate(); // names not in the panel drop out
    // The last opened dictionary becomes current again, kept in range: LastOpenedDic 9 with 5
    // items selects row 4.
    if (m_list->count() > 0) m_list->setCurrentRow(qBound(0, LastOpenedDic, m_list->count() - 1));
}

void DictionaryPanel::ADicExecute()
{
    auto* splitter = qobject_cast<QSplitter*>(m_list->parentWidget());
    // ADic toggles the panel. A visible panel is hidden and focus goes back to the editor. A
    // hidden one is refilled and shown.
    if (m_list->isVisible()) {
        m_list->hide();
        if (m_form.RichEdit()) m_form.RichEdit()->setFocus();
        return;
    }
    fill();
    m_list->show();
    // The splitter gives the panel 121 px and the other side the rest, but never less than 200 px.
    if (splitter) splitter->setSizes({121, qMax(200, splitter->width() - 121)});
}

void DictionaryPanel::MetaDictUpdate()
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) names << m_list->item(i)->text();
    // The ticked names are stored in list order, for example "a.dic|b.hmg". With nothing ticked an
    // empty set is stored.
    m_session.setDictionarySet(names.join(u'|'));
    updateKindCommands();
}

void DictionaryPanel::setTicks(bool ticked, bool all)
{
    // Nothing happens while the panel is hidden or empty.
    if (!m_list->isVisible() || m_list->count() == 0) return;
    m_filling = true;
    for (int i = 0; i < m_list->count(); ++i)
        if (all || m_list->item(i)->isSelected() || i == m_list->currentRow())
            m_list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    MetaDictUpdate();
}

void DictionaryPanel::updateKindCommands()
{
    // The homograph commands are available only while the set holds a .hmg name.
    const bool hmg = dictionaries::SetNamesKind(m_session.dictionarySet(), QStringLiteral(".hmg"));
    for (const char* id : {"ARawHmg", "AFindHomographs"})
        m_form.workbench().commands.setAvailable(QString::fromLatin1(id), hmg);
}

bool DictionaryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter on the list opens the current dictionary and consumes the key. Every other
    // event goes on to the base filter.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AEditDicExecute();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DictionaryPanel::AEditDicExecute()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item) return;
    const QString path = QDir(dicFolder()).filePath(item->text());
    LastOpenedDic = m_list->row(item);
    int index = m_form.pageControl()->currentIndex();
    const int n = index + 1;
    // FNames and editor use tab numbers one above the page index. The active tab is reused only
    // when it has no file name and blank text. Otherwise WhereToPlace picks the tab.
    const bool activeFree = m_form.workspace().FNames[n].isEmpty() &&
                            common::isBlankText(common::rawEditorText(*m_form.editor(n)->document()));
    if (!activeFree) index = m_form.workspace().WhereToPlace(path);
    m_form.activateTab(index);
    // Only when the file opens does the tab take its name and title and lose its bookmarks. The
    // page change and the focus happen either way.
    if (m_form.workbench().documents && m_form.workbench().documents->openIntoTab(index, path)) {
        m_form.workspace().FNames[index + 1] = path;
        m_form.workspace().BookMarks[index + 1].clear();
        m_form.APTitle(path, index);
    }
    m_form.PageControl1Change();
    m_form.RichEdit()->setFocus();
}

void DictionaryPanel::AExploreDicExecute()
{
    // The panel is hidden before the folder opens in the desktop's file manager.
    if (m_list->isVisible()) ADicExecute();
    QDesktopServices::openUrl(QUrl::fromLocalFile(dicFolder()));
}

} // namespace vocitor::speech
