/*
 * Builds the tabbed general-preferences dialog over a common::Prefs. The constructor builds eight
 * pages of named controls; fill copies a Prefs into them and takeOver writes them back, both
 * walking the same tables that pair control names with members of Prefs or PrefsForm::NumberFields
 * and finding each control with findChild, while PrefsForm converts numbers, captions and hot
 * keys. fill keeps its Prefs in m_shown, which showConverter and rebuildPresetCommand read, and
 * the six colours in m_colours, which chooseColour edits and announces through colourChosen rather
 * than through takeOver. Toggles and edits call updateEnabled, updateDurations and showConverter
 * to keep dependent controls in step.
 */
#include "workbench/ui/PrefsBox.h"

#include "common/Interaction.h"
#include "i18n/Messages.h"
#include "speech/EncoderPresets.h"
#include "workbench/PrefsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vocitor::workbench {

namespace {

using common::Prefs;

/// A check box or radio button and the switch it shows; `inverted` shows the opposite of the setting.
struct SwitchRow
{
    // Object name looked up with findChild in fill and takeOver; a name with no control in the
    // dialog is skipped both ways.
    const char* control;
    // Pointer to the bool member of Prefs that the control shows.
    bool Prefs::*setting;
    bool inverted = false;
};

// fill and takeOver share this table, so each pair is read and written the same way; chkbTags is
// inverted, so it is checked when IsXML is false. The converter and aloud radio buttons each map
// to their own bool, so takeOver writes every one of them.
const SwitchRow kSwitches[] = {
    {"chkbAudioFromTop", &Prefs::AudioFromTop},
    {"rbConvNormal", &Prefs::ConverterNormal},
    {"rbConvMinimize", &Prefs::ConverterMinimize},
    {"rbConvHide", &Prefs::ConverterHide},
    {"chkbAudioTarget", &Prefs::AudioTarget},
    {"chkbAutoLitText", &Prefs::AutoLitText},
    {"chkbPicImport", &Prefs::PicImport},
    {"chkbGoodSeries", &Prefs::NotBreakSentences},
    {"chkbAudioSplit", &Prefs::AudioSplit},
    {"chkbHeader", &Prefs::SerieHeader},
    {"chkbAddFileNameToPartNum", &Prefs::AddFileNameToPartNum},
    {"chkbAutoTyping", &Prefs::CanAutoTyping},
    {"chkbAutoCap", &Prefs::AutoCap},
    {"chkbAutoRepl", &Prefs::AutoRepl},
    {"chkbClosingChars", &Prefs::ClosingChars},
    {"chkbAutoParag", &Prefs::AutoParag},
    {"chkbAutoAloud", &Prefs::AutoAloud},
    {"rbAutoAloud1", &Prefs::AutoAloudP},
    {"rbAutoAloud2", &Prefs::AutoAloudA},
    {"chkbForbidTab", &Prefs::ForbidTab},
    {"chkbTags", &Prefs::IsXML, true},
    {"chkbNoTrace", &Prefs::NoTrace},
    {"chkbDebug", &Prefs::Debug},
    {"chkbDicRulesOrder", &Prefs::DicRO},
    {"chkbHashAlgorithm", &Prefs::HashAlgorithm},
    {"chkbReadAloudSel", &Prefs::GK3Advanced},
    {"chkbPrev", &Prefs::IgnorePrev},
    {"chkbCursor", &Prefs::HPCursor},
    {"chkbNoModiSave", &Prefs::NoModiSave},
    {"chkbForbidRunSeveral", &Prefs::ForbidRunSeveral},
    {"chkbEvrika", &Prefs::Evrika},
    {"chkbUpdate", &Prefs::CheckUpdate},
    {"chkbAskForInsertNotes", &Prefs::AskForInsertNotes},
    {"chkbInsertNotes", &Prefs::AutoInsertNotes},
};

/// The number fields by control name.
const std::pair<const char*, QString PrefsForm::NumberFields::*> kNumberFields[] = {
    {"eAbzac", &PrefsForm::NumberFields::eAbzac},
    {"eAbzacChangeText", &PrefsForm::NumberFields::eAbzacChangeText},
    {"ePrnL", &PrefsForm::NumberFields::ePrnL},
    {"ePrnR", &PrefsForm::NumberFields::ePrnR},
    {"ePrnT", &PrefsForm::NumberFields::ePrnT},
    {"ePrnB", &PrefsForm::NumberFields::ePrnB},
    {"ePicMargin", &PrefsForm::NumberFields::ePicMargin},
    {"eNB", &PrefsForm::NumberFields::eNB},
    {"eStartNum", &PrefsForm::NumberFields::eStartNum},
    {"eFE1", &PrefsForm::NumberFields::eFE1},
    {"eFE2", &PrefsForm::NumberFields::eFE2},
    {"eFE3", &PrefsForm::NumberFields::eFE3},
    {"eRepeat", &PrefsForm::NumberFields::eRepeat},
    {"eNF", &PrefsForm::NumberFields::eNF},
};

// Combo-box names and the Prefs text each shows, in the order of m_hotKeys and of the labels in
// buildHotKeysPage; fill and takeOver index all three with the same i.
const std::pair<const char*, QString Prefs::*> kHotKeys[] = {
    {"cbGKey", &Prefs::GKName},   {"cbGKey2", &Prefs::GKName2}, {"cbGKey3", &Prefs::GKName3},
    {"cbGKey4", &Prefs::GKName4}, {"cbGKey5", &Prefs::GKName5},
};

QColor shownColour(int stored)
{
    // Unpacks an int holding red in the low byte, then green, then blue: 0x123456 gives red 0x56,
    // green 0x34, blue 0x12; bits above 24 are ignored.
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

int storedColour(const QColor& colour)
{
    // Inverse of shownColour; the alpha channel is dropped.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Word wrap lets long captions fold instead of widening the dialog.
    l->setWordWrap(true);
    return l;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& hint = {}, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // A non-empty hint serves as both tooltip and placeholder; width 0 leaves the width unlimited.
    if (!hint.isEmpty()) {
        e->setToolTip(hint);
        e->setPlaceholderText(hint);
    }
    if (width > 0) e->setMaximumWidth(width);
    return e;
}

QGroupBox* group(QWidget* parent, const char* name, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QWidget* page(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* w = new QWidget(pages);
    w->setObjectName(QString::fromLatin1(name));
    // Pages are added in call order, so the constructor's build order fixes each page's tab index.
    pages->addTab(w, caption);
    return w;
}

/// A label and a field on one line.
QHBoxLayout* row(QWidget* first, QWidget* second, QWidget* third = nullptr)
{
    auto* line = new QHBoxLayout;
    line->addWidget(first);
    line->addWidget(second);
    if (third) line->addWidget(third);
    // The trailing stretch keeps the widgets packed to the left; a widget added to the line later
    // lands after it, at the right end.
    line->addStretch();
    return line;
}

QListWidget* colourList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    // The height fits exactly the given rows plus the frame on both sides and a small margin, so
    // the list grows no taller than its items.
    list->setMaximumHeight(list->sizeHintForRow(0) * int(items.size()) + 2 * list->frameWidth() + 4);
    return list;
}

} // namespace

int& TPrefsBox::colourSetting(Prefs& prefs, int index)
{
    // Indexes 0..2 are the highlight colours and 3..5 the comparison colours, the order
    // chooseColour and paintColours rely on; an index out of range is clamped, so 7 gives
    // DeviateReplColor.
    static constexpr int Prefs::*settings[ColourCount] = {
        &Prefs::OrfoErrorColor,  &Prefs::HomographColor,  &Prefs::FreshEyeColor,
        &Prefs::DeviateAddColor, &Prefs::DeviateDelColor, &Prefs::DeviateReplColor,
    };
    return prefs.*settings[std::clamp(index, 0, ColourCount - 1)];
}

QString TPrefsBox::colourKey(int index)
{
    static const char* const keys[ColourCount] = {"OrfoErrorColor",  "HomographColor",  "FreshEyeColor",
                                                  "DeviateAddColor", "DeviateDelColor", "DeviateReplColor"};
    // Key names in the same order as colourSetting, clamped the same way.
    return QString::fromLatin1(keys[std::clamp(index, 0, ColourCount - 1)]);
}

TPrefsBox::TPrefsBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefsBox"));
    setWindowTitle(QStringLiteral("Общие настройки"));
    resize(712, 391);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Build order fixes the tab indices 0..7 that fill restores from LastOpenedPrefs.
    buildAudioPage();
    buildLiteraryPage();
    buildSeriesPage();
    buildFreshEyePage();
    buildTypingPage();
    buildReadingPage();
    buildHotKeysPage();
    buildOthersPage();
    connect(m_pages, &QTabWidget::currentChanged, this, &TPrefsBox::pageChanged);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // OK is the default button, which the colour lists' event filter keeps Enter from reaching.
    ok->setDefault(true);
    auto* esc = new QPushButton(QStringLiteral("Отмена"), this);
    esc->setObjectName(QStringLiteral("ESCButton"));
    // Both buttons only close the dialog; the caller reads the result with takeOver.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
}

void TPrefsBox::buildAudioPage()
{
    QWidget* p = page(m_pages, "tshAudio", QStringLiteral("Аудио"));
    m_converter = new QComboBox(p);
    m_converter->setObjectName(QStringLiteral("cbConverter"));
    // The converter's index, not its text, is compared with the speech converter constants in
    // showConverter, takeOver and rebuildPresetCommand.
    m_converter->addItems(speech::converterNames());
    m_bitRate = new QComboBox(p);
    m_bitRate->setObjectName(QStringLiteral("cbBitRate"));
    m_quality = new QComboBox(p);
    m_quality->setObjectName(QStringLiteral("cbQuality"));
    m_encoder = edit(p, "eEncoder", QStringLiteral("Исполняемый файл"));
    m_params = edit(p, "eAllParam", QStringLiteral("%1 и %2 обозначают входной и выходной аудиофайлы"));
    m_audioType = edit(p, "eAudioType", QStringLiteral("Тип выходного аудиофайла"), 80);
    // Starts empty; showConverter sets its text.
    m_converterNote = label(p, "lbConverterNote", {});

    QGroupBox* window = group(p, "gbxConverterWindow", QStringLiteral("Запускать аудио-конвертер:"));
    auto* windowLayout = new QHBoxLayout(window);
    windowLayout->addWidget(radio(window, "rbConvNormal", QStringLiteral("в отдельном окне")));
    windowLayout->addWidget(radio(window, "rbConvMinimize", QStringLiteral("свернутым в значок")));
    windowLayout->addWidget(radio(window, "rbConvHide", QStringLiteral("скрытым")));

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(row(label(p, "lbConverter", QStringLiteral("Аудио-конвертер")), m_converter));
    layout->addLayout(row(label(p, "lbBitRate", QStringLiteral("Битрейт")), m_bitRate,
                          label(p, "lbQuality", QStringLiteral("Качество"))));
    // itemAt(1) is the bit-rate row just added, so the quality box goes after that row's stretch,
    // at its right end.
    layout->itemAt(1)->layout()->addWidget(m_quality);
    layout->addWidget(m_converterNote);
    auto* command = new QHBoxLayout;
    command->addWidget(m_encoder, 2);
    command->addWidget(m_params, 3);
    command->addWidget(m_audioType, 1);
    layout->addLayout(command);
    layout->addWidget(check(p, "chkbAudioFromTop",
                            QStringLiteral("Записывать аудио с начала текста, а не от позиции курсора")));
    layout->addWidget(window);
    layout->addWidget(
        check(p, "chkbAudioTarget",
              QStringLiteral("Спрашивать, куда сохранять аудио (иначе там же, где исходный текст)")));
    layout->addStretch();

    // A user's choice rebuilds the fields with fromSettings false; fill blocks this signal and
    // calls showConverter with true itself.
    connect(m_converter, &QComboBox::currentIndexChanged, this,
            [this](int index) { showConverter(index, false); });
    // Changing bit rate or quality regenerates the preset command; showConverter blocks these
    // signals while it refills the boxes.
    connect(m_bitRate, &QComboBox::currentIndexChanged, this, &TPrefsBox::rebuildPresetCommand);
    connect(m_quality, &QComboBox::currentIndexChanged, this, &TPrefsBox::rebuildPresetCommand);
}

void TPrefsBox::buildLiteraryPage()
{
    QWidget* p = page(m_pages, "tshLitText", QStringLiteral("Литературный текст"));
    m_litText = new QListWidget(p);
    m_litText->setObjectName(QStringLiteral("CheckListBoxLitText"));
    // Default captions here; fill replaces the texts and sets the checks.
    for (const QString& caption : PrefsForm::literaryCaptions()) {
        auto* item = new QListWidgetItem(caption, m_litText);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    auto* right = new QVBoxLayout;
    right->addLayout(
        row(label(p, "lbAbzac", QStringLiteral("Абзацный отступ, пробелов")), edit(p, "eAbzac", {}, 50)));
    right->addWidget(check(p, "chkbAutoLitText", QStringLiteral("При открытии файла")));
    QGroupBox* margins = group(p, "gbxPrnMargins", QStringLiteral("Поля при выводе текста на печать, мм"));
    auto* marginsLayout = new QHBoxLayout(margins);
    marginsLayout->addWidget(edit(margins, "ePrnL", QStringLiteral("Слева"), 50));
    marginsLayout->addWidget(edit(margins, "ePrnR", QStringLiteral("Справа"), 50));
    marginsLayout->addWidget(edit(margins, "ePrnT", QStringLiteral("Вверху"), 50));
    marginsLayout->addWidget(edit(margins, "ePrnB", QStringLiteral("Внизу"), 50));
    right->addWidget(margins);
    auto* picImport =
        check(p, "chkbPicImport",
              QStringLiteral("Показывать картинки из документов MS Word; E-Book; Web-страниц, с "
                             "отступом от левого края, %"));
    right->addLayout(row(picImport, edit(p, "ePicMargin", {}, 50)));

    QGroupBox* highlight = group(p, "gbxHighlight", QStringLiteral("Подсветка"));
    m_highlight = colourList(highlight, "ListBox1", PrefsForm::highlightCaptions());
    (new QVBoxLayout(highlight))->addWidget(m_highlight);
    QGroupBox* comparison = group(p, "gbxComparison", QStringLiteral("Подсветка при сравнении файлов"));
    m_comparison = colourList(comparison, "ListBox2", PrefsForm::comparisonCaptions());
    (new QVBoxLayout(comparison))->addWidget(m_comparison);
    auto* colours = new QHBoxLayout;
    colours->addWidget(highlight);
    colours->addWidget(comparison);
    right->addLayout(colours);
    right->addStretch();

    auto* layout = new QHBoxLayout(p);
    layout->addWidget(m_litText, 1);
    layout->addLayout(right, 1);

    for (QListWidget* list : {m_highlight, m_comparison}) {
        // The filter lets Enter pick a colour as a click does.
        list->installEventFilter(this);
        // Offset 3 places the comparison list after the three highlight colours: its row 1 becomes
        // colour index 4, DeviateDelColor.
        const int offset = list == m_highlight ? 0 : 3;
        connect(list, &QListWidget::itemClicked, this,
                [this, list, offset](QListWidgetItem* item) { chooseColour(offset + list->row(item)); });
    }
    // The picture margin field is enabled or disabled only through updateEnabled.
    connect(picImport, &QCheckBox::toggled, this, &TPrefsBox::updateEnabled);
}

void TPrefsBox::buildSeriesPage()
{
    QWidget* p = page(m_pages, "tshSeries", QStringLiteral("Сериалы"));
    // The hint is only a hint; nothing here checks the number.
    QLineEdit* nb = edit(p, "eNB", QStringLiteral("Не менее 500"), 100);
    m_nbDuration = label(p, "lbNBDuration", {});
    QCheckBox* header =
        check(p, "chkbHeader", QStringLiteral("Добавлять в начале и в конце название файла и номер части"));
    QLineEdit* start = edit(p, "eStart");
    QLineEdit* end = edit(p, "eEnd");

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(
        row(label(p, "lbNB", QStringLiteral("Делить файл на части с количеством знаков не более")), nb,
            m_nbDuration));
    layout->addWidget(check(p, "chkbGoodSeries", QStringLiteral("Не допускать разрывов предложений")));
    layout->addWidget(
        check(p, "chkbAudioSplit",
              QStringLiteral("Записывать аудио частями, как сериал (с указанными выше настройками)")));
    layout->addWidget(header);
    layout->addLayout(
        row(label(p, "lbStartNum", QStringLiteral("Номер первой части")), edit(p, "eStartNum", {}, 60)));
    layout->addWidget(start);
    layout->addWidget(end);
    layout->addWidget(
        check(p, "chkbAddFileNameToPartNum", QStringLiteral("Добавлять имя файла к номеру части")));
    layout->addStretch();

    // Typing a block size refreshes the duration label next to it.
    connect(nb, &QLineEdit::textChanged, this, &TPrefsBox::updateDurations);
    connect(header, &QCheckBox::toggled, this, &TPrefsBox::updateEnabled);
    // An emptied template is put back at once.
    connect(start, &QLineEdit::textChanged, this, [start](const QString& text) {
        // An emptied field is refilled at once with what serieStartAfterEdit returns for the empty
        // text.
        if (text.isEmpty()) start->setText(PrefsForm::serieStartAfterEdit(text));
    });
    connect(end, &QLineEdit::textChanged, this, [end](const QString& text) {
        // The end template is refilled the same way from serieEndAfterEdit.
        if (text.isEmpty()) end->setText(PrefsForm::serieEndAfterEdit(text));
    });
}

void TPrefsBox::buildFreshEyePage()
{
    QWidget* p = page(m_pages, "tshFreshEye", QStringLiteral("Свежий взгляд"));
    m_pairs = new QPlainTextEdit(p);
    m_pairs->setObjectName(QStringLiteral("FEMemo"));
    m_pairs->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* fields = new QFormLayout;
    fields->addRow(label(p, "lbFE1", QStringLiteral("Глубина контекста")), edit(p, "eFE1", {}, 60));
    fields->addRow(label(p, "lbFE2", QStringLiteral("Уровень сходства  не менее")), edit(p, "eFE2", {}, 60));
    fields->addRow(label(p, "lbFE3", QStringLiteral("Проверять слова с количеством букв больше")),
                   edit(p, "eFE3", {}, 60));
    auto* memo = new QVBoxLayout;
    memo->addWidget(label(p, "lbFEMemo", QStringLiteral("Игнорировать типичные пары слов:")));
    memo->addWidget(m_pairs);
    auto* layout = new QHBoxLayout(p);
    layout->addLayout(fields, 1);
    layout->addLayout(memo, 1);
}

void TPrefsBox::buildTypingPage()
{
    QWidget* p = page(m_pages, "tshTyping", QStringLiteral("Набор"));
    QGroupBox* box = group(p, "gbxAutoTyping", QStringLiteral("Автоматически, при наборе текста"));
    QCheckBox* autoTyping = check(box, "chkbAutoTyping", QStringLiteral("ВЫПОЛНЯТЬ СЛЕДУЮЩИЕ ДЕЙСТВИЯ:"));
    QCheckBox* aloud = check(box, "chkbAutoAloud", QStringLiteral("Читать вслух"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(autoTyping);
    layout->addWidget(
        check(box, "chkbAutoCap", QStringLiteral("Подставлять заглавную букву в начале предложения")));
    layout->addWidget(
        check(box, "chkbAutoRepl",
              QStringLiteral("Заменять символы: минус, кавычки, 3 точки подряд на их \"книжные\" аналоги")));
    layout->addWidget(
        check(box, "chkbClosingChars", QStringLiteral("Вставлять закрывающие кавычки и скобки")));
    layout->addWidget(check(box, "chkbAutoParag",
                            QStringLiteral("Вставлять абзацный отступ при нажатии <Enter> и <пробел>")));
    auto* aloudLine = new QHBoxLayout;
    aloudLine->addWidget(aloud);
    aloudLine->addWidget(radio(box, "rbAutoAloud1", QStringLiteral("предложениями")));
    aloudLine->addWidget(radio(box, "rbAutoAloud2", QStringLiteral("абзацами")));
    aloudLine->addWidget(edit(box, "eRepeat", {}, 50));
    aloudLine->addWidget(label(box, "lbRepeat", QStringLiteral("раз(а)")));
    aloudLine->addStretch();
    layout->addLayout(aloudLine);
    layout->addWidget(check(
        box, "chkbForbidTab",
        QStringLiteral("Запретить вставку в текст символа Tab (клавиша будет использована для навигации)")));
    auto* pageLayout = new QVBoxLayout(p);
    pageLayout->addWidget(box);
    pageLayout->addStretch();

    connect(autoTyping, &QCheckBox::toggled, this, &TPrefsBox::updateEnabled);
    connect(aloud, &QCheckBox::toggled, this, &TPrefsBox::updateEnabled);
}

void TPrefsBox::buildReadingPage()
{
    QWidget* p = page(m_pages, "tshReading", QStringLiteral("Чтение"));
    QLineEdit* nf = edit(p, "eNF", {}, 100);
    m_nfDuration = label(p, "lbNFDuration", {});
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(
        row(label(p, "lbNF", QStringLiteral("Читать текст последовательными блоками с количеством символов")),
            nf, m_nfDuration));
    layout->addWidget(check(
        p, "chkbTags", QStringLiteral("Игнорировать теги SAP5. (Смена тембра под SAPI5 станет недоступна)")));
    layout->addWidget(check(p, "chkbNoTrace", QStringLiteral("Не выделять прочитанный текст")));
    layout->addWidget(
        check(p, "chkbDebug", QStringLiteral("Показывать в окне статистики последний прочитанный фрагмент")));
    layout->addWidget(check(
        p, "chkbDicRulesOrder",
        QStringLiteral("Правила из dic-словарей применяются в порядке убывания длины (рекомендуется)")));
    layout->addWidget(check(p, "chkbHashAlgorithm", QStringLiteral("Хешировать dic-словари")));
    layout->addLayout(
        row(label(p, "lbAbzacChangeText", QStringLiteral("Абзацный отступ в измененном тексте, пробелов")),
            edit(p, "eAbzacChangeText", {}, 50)));
    layout->addStretch();
    connect(nf, &QLineEdit::textChanged, this, &TPrefsBox::updateDurations);
}

void TPrefsBox::buildHotKeysPage()
{
    QWidget* p = page(m_pages, "tshHotKeys", QStringLiteral("Глобальные клавиши"));
    // Label names and captions are in the same order as kHotKeys.
    static const char* const labels[] = {"lbGKey", "lbGKey2", "lbGKey3", "lbGKey4", "lbGKey5"};
    const QStringList captions{QStringLiteral("Пауза / Продолжить чтение"), QStringLiteral("Стоп / Читать"),
                               QStringLiteral("Прочесть буфер обмена"),
                               QStringLiteral("Прерывание длительных процессов"),
                               QStringLiteral("Вставить из буфера обмена")};
    auto* form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        auto* box = new QComboBox(p);
        box->setObjectName(QString::fromLatin1(kHotKeys[i].first));
        // Only the fifth box, index 4, asks PrefsForm for its other list of entries.
        box->addItems(PrefsForm::hotKeyEntries(i == 4));
        box->setMaxVisibleItems(20);
        // m_hotKeys ends up in kHotKeys order, which fill and takeOver index by position.
        m_hotKeys << box;
        // The third key's row also holds chkbReadAloudSel.
        if (i == 2) {
            auto* line = new QHBoxLayout;
            line->addWidget(box);
            line->addWidget(check(p, "chkbReadAloudSel", QStringLiteral("или выделенный текст")));
            line->addStretch();
            form->addRow(label(p, labels[i], captions[i]), line);
        } else {
            form->addRow(label(p, labels[i], captions[i]), box);
        }
    }
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(form);
    layout->addStretch();
}

void TPrefsBox::buildOthersPage()
{
    QWidget* p = page(m_pages, "tshOthers", QStringLiteral("Прочее"));
    QCheckBox* insertNotes =
        check(p, "chkbInsertNotes", QStringLiteral("Вставлять примечания в текст при открытии файла"));
    QCheckBox* runSeveral =
        check(p, "chkbForbidRunSeveral", QStringLiteral("Запретить запуск нескольких экземпляров программы"));
    // The tooltip text comes from the message catalog under Msg_RestartRequired.
    runSeveral->setToolTip(i18n::msg(u"Msg_RestartRequired"));
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(
        check(p, "chkbPrev", QStringLiteral("Не открывать предыдущий файл при запуске программы")));
    layout->addWidget(
        check(p, "chkbCursor", QStringLiteral("Нестандартный курсор мыши в окне редактирования")));
    layout->addWidget(
        check(p, "chkbNoModiSave", QStringLiteral("Не напоминать о сохранении модифицированных файлов")));
    layout->addWidget(runSeveral);
    layout->addWidget(
        check(p, "chkbEvrika", QStringLiteral("Эвристическое распознавание кодировки русского текста")));
    layout->addWidget(
        check(p, "chkbUpdate", QStringLiteral("Проверять наличие обновлений при запуске программы")));
    layout->addLayout(row(label(p, "lbNoteTemplate", QStringLiteral("Шаблон вставки примечаний")),
                          edit(p, "eNoteTemplate", {}, 200)));
    layout->addWidget(
        check(p, "chkbAskForInsertNotes", QStringLiteral("Спрашивать разрешения на вставку примечаний")));
    layout->addWidget(insertNotes);
    layout->addStretch();
    connect(insertNotes, &QCheckBox::toggled, this, &TPrefsBox::updateEnabled);
}

void TPrefsBox::fill(const Prefs& prefs, const QString& pairs)
{
    // The copy in m_shown is what showConverter and rebuildPresetCommand later read for the stored
    // encoder, bit rate, quality and custom commands.
    m_shown = prefs;
    // Colours are edited in m_colours only; takeOver leaves them out, and each choice is announced
    // by colourChosen.
    for (int i = 0; i < ColourCount; ++i)
        m_colours[i] = colourSetting(m_shown, i);

    for (const SwitchRow& r : kSwitches) {
        // A control shows the setting, or its opposite when inverted: != works as exclusive or.
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(r.control)))
            button->setChecked((prefs.*r.setting) != r.inverted);
    }
    // One of each pair of choices is always shown chosen.
    if (!prefs.ConverterNormal && !prefs.ConverterMinimize && !prefs.ConverterHide)
        findChild<QRadioButton*>(QStringLiteral("rbConvNormal"))->setChecked(true);
    // rbAutoAloud1 is the fallback when neither choice is stored, so an untouched dialog makes
    // takeOver store AutoAloudP true.
    if (!prefs.AutoAloudP && !prefs.AutoAloudA)
        findChild<QRadioButton*>(QStringLiteral("rbAutoAloud1"))->setChecked(true);

    // PrefsForm::fill turns the numbers into field texts; each kNumberFields name must exist as a
    // QLineEdit, since the result of findChild is used directly.
    const PrefsForm::NumberFields numbers = PrefsForm::fill(prefs);
    for (const auto& [name, field] : kNumberFields)
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(numbers.*field);
    findChild<QLineEdit*>(QStringLiteral("eStart"))->setText(prefs.SerieStart);
    findChild<QLineEdit*>(QStringLiteral("eEnd"))->setText(prefs.SerieEnd);
    findChild<QLineEdit*>(QStringLiteral("eNoteTemplate"))->setText(prefs.NoteTemplate);

    // Exact, case-sensitive match; a stored name not in the list gives -1 and leaves the box with
    // no choice, which takeOver then passes on as an empty text.
    for (int i = 0; i < 5; ++i)
        m_hotKeys[i]->setCurrentIndex(
            m_hotKeys[i]->findText(prefs.*kHotKeys[i].second, Qt::MatchFixedString | Qt::MatchCaseSensitive));

    // The list's captions come from PrefsForm::captions over the defaults and the Msg_LitTextItems
    // message; value(i) yields an empty text for a row past its end.
    const QStringList literary =
        PrefsForm::captions(PrefsForm::literaryCaptions(), i18n::msg(u"Msg_LitTextItems"));
    // checkedItems gives one flag per list row, taken from sLitTextItems.
    const QList<bool> checked = PrefsForm::checkedItems(prefs.sLitTextItems, m_litText->count());
    for (int i = 0; i < m_litText->count(); ++i) {
        m_litText->item(i)->setText(literary.value(i));
        m_litText->item(i)->setCheckState(checked[i] ? Qt::Checked : Qt::Unchecked);
    }
    const QStringList highlight =
        PrefsForm::captions(PrefsForm::highlightCaptions(), i18n::msg(u"Msg_HighlightItems"));
    const QStringList comparison =
        PrefsForm::captions(PrefsForm::comparisonCaptions(), i18n::msg(u"Msg_HighlightItems2"));
    // Three rows in each list, matching the 3 + 3 split of ColourCount.
    for (int i = 0; i < 3; ++i) {
        m_highlight->item(i)->setText(highlight.value(i));
        m_comparison->item(i)->setText(comparison.value(i));
    }
    paintColours();

    {
        const QSignalBlocker blocker(m_converter);
        // The blocker keeps the index change from running showConverter with fromSettings false,
        // and a stored converter out of range is clamped to the list.
        m_converter->setCurrentIndex(std::clamp(prefs.AudioConverter, 0, m_converter->count() - 1));
    }
    // Called directly so the stored settings are shown even when the index did not change.
    showConverter(m_converter->currentIndex(), true);

    m_pairs->setPlainText(pairs);
    // Reset after filling, so pairsEdited reports only the user's own edits.
    m_pairs->document()->setModified(false);

    // Run after every control is filled, since both read controls.
    updateEnabled();
    updateDurations();
    // Reopens the page last shown, clamped to the eight pages.
    m_pages->setCurrentIndex(std::clamp(prefs.LastOpenedPrefs, 0, m_pages->count() - 1));
}

void TPrefsBox::takeOver(Prefs& prefs) const
{
    QList<bool> checked;
    for (int i = 0; i < m_litText->count(); ++i)
        checked << (m_litText->item(i)->checkState() == Qt::Checked);
    // The check state of each literary item, in list order, is packed back by PrefsForm.
    prefs.sLitTextItems = PrefsForm::litTextItems(checked);
    const QString note = findChild<QLineEdit*>(QStringLiteral("eNoteTemplate"))->text();
    // An emptied note template is stored as %1 rather than left empty.
    prefs.NoteTemplate = note.isEmpty() ? QStringLiteral("%1") : note;

    const int converter = m_converter->currentIndex();
    // The three command fields go to PrefsForm together with the converter index.
    PrefsForm::takeEncoder(prefs, converter, m_encoder->text(), m_params->text(), m_audioType->text());
    // Bit rate is stored only for preset converters and quality only for MP3; otherwise BRate and
    // Qual keep their earlier values.
    if (converter >= speech::ConverterMp3 && converter <= speech::ConverterMp4) {
        prefs.BRate = m_bitRate->currentIndex();
        if (converter == speech::ConverterMp3) prefs.Qual = m_quality->currentIndex();
    }

    // Every switch is written back, inverted ones negated, so each radio button's own bool is set
    // from its state.
    for (const SwitchRow& r : kSwitches) {
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(r.control)))
            prefs.*r.setting = button->isChecked() != r.inverted;
    }

    PrefsForm::NumberFields numbers;
    for (const auto& [name, field] : kNumberFields)
        numbers.*field = findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    // PrefsForm parses the field texts into prefs.
    PrefsForm::takeOver(numbers, prefs);
    prefs.SerieStart = findChild<QLineEdit*>(QStringLiteral("eStart"))->text();
    prefs.SerieEnd = findChild<QLineEdit*>(QStringLiteral("eEnd"))->text();

    for (int i = 0; i < 5; ++i) {
        // A reference into prefs, so the old key is passed to takenHotKey and replaced by its
        // result in one step.
        QString& key = prefs.*kHotKeys[i].second;
        // A box with no choice passes an empty text.
        key = PrefsForm::takenHotKey(
            m_hotKeys[i]->currentIndex() < 0 ? QString() : m_hotKeys[i]->currentText(), key);
    }
}

QString TPrefsBox::pairsText() const
{
    return m_pairs->toPlainText();
}

bool TPrefsBox::pairsEdited() const
{
    // True only after a user edit, since fill resets the flag.
    return m_pairs->document()->isModified();
}

void TPrefsBox::chooseColour(int index)
{
    // Indexes outside the six colours are ignored.
    if (index < 0 || index >= ColourCount) return;
    const std::optional<QColor> chosen =
        common::Interaction::instance().colour(colourKey(index), shownColour(m_colours[index]));
    // No result or an invalid colour means nothing was chosen; the colour stays.
    if (!chosen || !chosen->isValid()) return;
    m_colours[index] = storedColour(*chosen);
    paintColours();
    // Emits the colour in its stored int form, the only way a chosen colour leaves the dialog.
    emit colourChosen(index, m_colours[index]);
}

bool TPrefsBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two colour lists are handled; everything else goes on to QDialog.
    if ((watched == m_highlight || watched == m_comparison) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* list = static_cast<QListWidget*>(watched);
            // No current row means no colour to pick, but Enter is still consumed.
            if (list->currentRow() >= 0) chooseColour((list == m_highlight ? 0 : 3) + list->currentRow());
            // Returning true ends the event here, so Enter neither reaches the list nor triggers
            // the default OK button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPrefsBox::paintColours()
{
    // Highlights colour the text, comparisons the background behind it.
    for (int i = 0; i < 3; ++i) {
        // Highlight colour i sets item i's text colour, comparison colour 3 + i its background.
        m_highlight->item(i)->setForeground(shownColour(m_colours[i]));
        m_comparison->item(i)->setBackground(shownColour(m_colours[3 + i]));
    }
}

void TPrefsBox::updateEnabled()
{
    // The five governing check boxes are read afresh on each call, so one slot serves every toggle
    // connected to it.
    PrefsForm::Checks checks;
    checks.autoTyping = findChild<QCheckBox*>(QStringLiteral("chkbAutoTyping"))->isChecked();
    checks.autoAloud = findChild<QCheckBox*>(QStringLiteral("chkbAutoAloud"))->isChecked();
    checks.picImport = findChild<QCheckBox*>(QStringLiteral("chkbPicImport"))->isChecked();
    checks.insertNotes = findChild<QCheckBox*>(QStringLiteral("chkbInsertNotes"))->isChecked();
    checks.header = findChild<QCheckBox*>(QStringLiteral("chkbHeader"))->isChecked();
    // PrefsForm decides which groups are enabled; the lambda applies each verdict to controls
    // found by name.
    const PrefsForm::Enabled on = PrefsForm::enabled(checks);
    const auto enable = [this](std::initializer_list<const char*> names, bool enabled) {
        for (const char* name : names)
            findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(enabled);
    };
    enable({"chkbAutoCap", "chkbAutoRepl", "chkbClosingChars", "chkbAutoParag", "chkbAutoAloud",
            "chkbForbidTab"},
           on.typingAids);
    enable({"rbAutoAloud1", "rbAutoAloud2", "eRepeat", "lbRepeat"}, on.aloudChoices);
    enable({"ePicMargin"}, on.picMargin);
    enable({"chkbAskForInsertNotes"}, on.askForNotes);
    // The series start number and templates follow the header check box.
    enable({"eStartNum", "lbStartNum", "eStart", "eEnd"}, on.headerTemplates);
}

void TPrefsBox::updateDurations()
{
    // Both labels are refreshed whichever field changed; durationText gets the raw text.
    m_nfDuration->setText(PrefsForm::durationText(findChild<QLineEdit*>(QStringLiteral("eNF"))->text()));
    m_nbDuration->setText(PrefsForm::durationText(findChild<QLineEdit*>(QStringLiteral("eNB"))->text()));
}

void TPrefsBox::showConverter(int index, bool fromSettings)
{
    // Preset converters lie in the range ConverterMp3..ConverterMp4 and user-defined ones in
    // FirstCustomConverter..LastCustomConverter.
    const bool preset = index >= speech::ConverterMp3 && index <= speech::ConverterMp4;
    const bool custom = index >= speech::FirstCustomConverter && index <= speech::LastCustomConverter;
    {
        // Blocking both boxes keeps clear, addItems and setCurrentIndex from calling
        // rebuildPresetCommand half-way; it runs once below when needed.
        const QSignalBlocker rates(m_bitRate);
        const QSignalBlocker quality(m_quality);
        m_bitRate->clear();
        m_quality->clear();
        if (preset) {
            const QStringList items = speech::presetValueItems(index);
            m_bitRate->addItems(items);
            // The stored bit rate is reused only when showing the settings and when it is a valid
            // item; a user's switch of converter picks the preset's default.
            const bool storedItem = fromSettings && m_shown.BRate >= 0 && m_shown.BRate < items.size();
            m_bitRate->setCurrentIndex(storedItem ? m_shown.BRate : speech::presetDefaultItem(index));
        }
        if (index == speech::ConverterMp3) {
            m_quality->addItems(speech::mp3QualityItems());
            // A stored quality outside 0..2 falls back to item 2.
            m_quality->setCurrentIndex(m_shown.Qual >= 0 && m_shown.Qual < 3 ? m_shown.Qual : 2);
        }
    }
    // Each combo box is left empty and disabled for converters it does not apply to.
    m_bitRate->setEnabled(preset);
    m_quality->setEnabled(index == speech::ConverterMp3);
    // Only a custom converter's command may be edited by hand.
    for (QLineEdit* field : {m_encoder, m_params, m_audioType})
        field->setReadOnly(!custom);
    m_converterNote->setText(index == speech::ConverterWav
                                 ? QStringLiteral("Сжатие аудиофайла не производится!")
                             : custom ? QStringLiteral("Аудио-конвертер, указанный пользователем")
                                      : QString());

    if (fromSettings) {
        // The stored command as it is: a program with its folder stays as the user gave it.
        m_encoder->setText(m_shown.Encoder);
        m_params->setText(m_shown.AllPar);
        m_audioType->setText(m_shown.AudioType);
    } else if (custom) {
        // The custom slots are indexed from FirstCustomConverter: the first custom converter reads
        // element 0 of CustomAudioEnc.
        const common::EncoderParts parts =
            common::splitEncoder(m_shown.CustomAudioEnc[std::size_t(index - speech::FirstCustomConverter)]);
        m_encoder->setText(parts.program);
        m_params->setText(parts.params);
        m_audioType->setText(parts.type);
    } else if (index == speech::ConverterWav) {
        // No encoder runs for WAV, so program and parameters are cleared and only the output type
        // is set.
        m_encoder->clear();
        m_params->clear();
        m_audioType->setText(speech::presetType(speech::ConverterWav));
    } else {
        // A preset chosen by the user is rebuilt from the bit-rate and quality boxes just
        // refilled.
        rebuildPresetCommand();
    }
}

void TPrefsBox::rebuildPresetCommand()
{
    const int index = m_converter->currentIndex();
    // Only preset converters have a generated command; for others the fields are left alone.
    if (index < speech::ConverterMp3 || index > speech::ConverterMp4) return;
    speech::EncoderSettings settings;
    settings.converter = index;
    // The stored encoder from fill, not the text in the field, is the base for the generated
    // command.
    settings.encoder = m_shown.Encoder;
    settings.valueItem = m_bitRate->currentIndex();
    // An empty quality box, as for presets other than MP3, gives -1.
    settings.qualityItem = m_quality->currentIndex();
    const speech::EncoderCommand command = speech::encoderCommand(settings);
    m_encoder->setText(command.program);
    m_params->setText(command.parameters);
    m_audioType->setText(command.type);
}

} // namespace vocitor::workbench
