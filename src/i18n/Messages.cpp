/*
 * Keeps each message's built-in text in a constant array, and its current text in one table that
 * is built on first use and indexed the same way, with a hash from lower-cased key to index.
 * Lookups go from key to index through the hash, which only the table's constructor fills, so they
 * take no lock. Only the current texts, which setMessage and resetMessages rewrite, are read and
 * written under the read-write lock. defaultMessage reads the constant array directly, and
 * setMessage accepts a replacement only when its placeholder signature equals that of the built-in
 * text.
 */
#include "i18n/Messages.h"

#include "i18n/FormatMsg.h"

#include <QHash>
#include <QReadWriteLock>

#include <array>

namespace vocitor::i18n {

namespace {

// One built-in entry: the key as spelled in the table, in its original case, and its Russian text.
// Both point to string literals with static storage.
struct BuiltInMessage
{
    const char16_t* key;
    const char16_t* text;
};

// Texts are kept exactly as users of earlier versions know them, slips included ("Tекст" begins with a Latin
// T, "Битрейд", the "_" at the end of Msg_Wait): language files and scripts compare against them.
constexpr BuiltInMessage kBuiltIn[] = {
    {u"Msg_Oops", u"Не хватает памяти. Загруженные текст и словарь слишком велики. Работа программы сейчас "
                  u"будет завершена. Рекомендуется задать в настройках чтение текста частями."},
    {u"Msg_NoVoice", u"Голосовой движок не найден или не поддерживается"},
    {u"Msg_VoiceEngineError", u"Ошибка голосового движка"},
    {u"Msg_SaveQuery", u"Сохранить изменения в окне"},
    {u"Msg_SapiNotFound", u"Не найден речевой драйвер"},
    {u"Msg_DelePic", u"Удалить картинку?"},
    {u"Msg_DeleAllPics", u"Удалить ВСЕ картинки к этому тексту??"},
    {u"Msg_DeleAllBookmarks", u"Удалить ВСЕ закладки??"},
    {u"Msg_ClearList", u"ОЧИСТИТЬ СПИСОК"},
    {u"Msg_TargetDirectory", u"Выберите, куда поместить результат:"},
    {u"Msg_Done", u"Выполнено. Файлов: %d"},
    {u"Msg_NotRead", u"Не удалось прочитать:"},
    {u"Msg_CannotExecute", u"Не удалось выполнить"},
    {u"Msg_CannotCreate", u"Не удалось создать"},
    {u"Msg_MergedText", u"Объединенный текст"},
    {u"Msg_FileName", u"Имя файла"},
    {u"Msg_Orfo", u"Орфография \"%s\""},
    {u"Msg_Test", u"Проверка \"%s\""},
    {u"Msg_Valid", u"Правильно"},
    {u"Msg_AllSuitable", u"Все подходящие"},
    {u"Msg_FragmentsOnly", u"Показать только подходящие фрагменты текста"},
    {u"Msg_RulesWith", u"Список замен по \"%s\". Правил: %d, применены %d раз"},
    {u"Msg_ChangedTextWith", u"Текст \"%s\" измененный по \"%s\""},
    {u"Msg_UnresolvedHmg", u"Необработанные омографы в тексте \"%s\" по \"%s\""},
    {u"Msg_NotNeededHmg1", u"Не искать омографы:"},
    {u"Msg_NotNeededHmg2", u"Введите список (через \";\")"},
    {u"Msg_Sort", u"Сортировать по алфавиту?"},
    {u"Msg_NumTabs1", u"Изменить количество вкладок"},
    {u"Msg_NumTabs2", u"Количество вкладок (2..16)"},
    {u"Msg_WordsCount", u"Слов в тексте: %d"},
    {u"Msg_NamesAndAbbIn", u"Имен и аббревиатур в \"%s\": %d"},
    {u"Msg_DetentedText", u"Текст в разрядку в \"%s\": %d"},
    {u"Msg_Rules", u"Правила по \"%s\""},
    {u"Msg_Aloud", u"Чтение"},
    {u"Msg_Pause", u"Пауза"},
    {u"Msg_Audio", u"Аудио"},
    {u"Msg_AudioConverter", u"РАБОТАЕТ АУДИО-КОНВЕРТЕР. ЖДИТЕ..."},
    {u"Msg_LongProcess", u"ЖДИТЕ... ОТМЕНА: "},
    {u"Msg_SelFirstFile", u"Выберите ПЕРВЫЙ файл"},
    {u"Msg_SelSecondFile", u"Выберите ВТОРОЙ файл"},
    {u"Msg_ODFilterFO", u"Текстовые файлы (.txt, .lua, .py)|*.txt;*.lua; *.py|Словари (.dic, .rex, .orfo, "
                        u".hmg)|*.dic;*.rex;*.orfo;*.hmg|Все файлы|*.*"},
    {u"Msg_ODTitle", u"Выбор файлов: Shift+ArrowDn/Up и/или Ctrl+LeftMouseClick"},
    {u"Msg_FMinus", u"Разность файлов. Строк ПЕРВОГО файла, отсутствующих во ВТОРОМ:"},
    {u"Msg_FCross", u"Пересечение файлов. Строк, общих для ПЕРВОГО и ВТОРОГО файлов:"},
    {u"Msg_FUnion", u"Объединение файлов. Строк из ПЕРВОГО и ВТОРОГО файлов:"},
    {u"Msg_AllMatches", u"Все подходящие из \"%s\""},
    {u"Msg_CountMatch", u"Подсчет совпадений в \"%s\""},
    {u"Msg_TextProperties", u"Свойства текста \"%s\""},
    {u"Msg_TextSize", u"%f машинописных страниц = %f авторских листов"},
    {u"Msg_ZnakovBezProb", u"Знаков (без пробелов): %d"},
    {u"Msg_ZnakovSProb", u"Знаков (с пробелами): %d"},
    {u"Msg_AveWordLength", u"Средняя длина слова: %f"},
    {u"Msg_Abzacev", u"Абзацев: %d"},
    {u"Msg_SredAbzac", u"Средняя длина абзаца: %f"},
    {u"Msg_MaxAbzac", u"Максимальная длина абзаца: %d"},
    {u"Msg_Strok", u"Строк: %d"},
    {u"Msg_NoDivIntoWords", u"Tекст не разделен на слова"},
    {u"Msg_Cancel", u"Отменено пользователем"},
    {u"Msg_Lat", u"Латиница: %f%% (%d слов)"},
    {u"Msg_NoFile", u"Не найден файл \"%s\""},
    {u"Msg_CustomEncoder", u"Аудио-конвертер, указанный пользователем"},
    {u"Msg_Bitrate", u"Битрейд"},
    {u"Msg_NoCompress", u"Сжатие аудиофайла не производится!"},
    {u"Msg_Minutes", u"~%s мин. звучания"},
    {u"Msg_Deviate", u"Различие файлов. Click в нижнем окне - контекст"},
    {u"Msg_Series", u"Создать сериал"},
    {u"Msg_RexError", u"Некорректное регулярное выражение: %s"},
    {u"Msg_MixABC", u"        # Внимание! Кириллица и латиница"},
    {u"Msg_Contents", u"Создать оглавление"},
    {u"Msg_ContentsWarn", u"Уже существующие закладки будут удалены!"},
    {u"Msg_ODFilterPrf", u"Файлы конфигурации (.cfg)|*.cfg|Все файлы|*.*"},
    {u"Msg_ODTitleSavePrf", u"Сохранить профиль как"},
    {u"Msg_ODTitleLoadPrf", u"Загрузить профиль"},
    {u"Msg_ODTitleP", u"Вставить картинку"},
    {u"Msg_ODFilterP", u"Изображения|*.jpg;*.jpeg;*.bmp;*.png;*.gif|Все файлы|*.*"},
    {u"Msg_ODTitleR", u"Выполнить скрипт"},
    {u"Msg_SDFilter",
     u"Обычный текст (.txt)|*.txt|Скрипт Lua (.lua)|*.lua|Скрипт Python (.py)|*.py|Все файлы|*.*"},
    {u"Msg_Wait", u"Список различий. Может быть долго. Отмена:_"},
    {u"Msg_UpdAvailable", u"Доступна новая версия программы: %s. Загрузить?"},
    {u"Msg_UpdNotNeed", u"Ваша версия программы не нуждается в обновлении"},
    {u"Msg_UpdNoAnswer", u"Сервер не отвечает"},
    {u"Msg_Encoding", u"Кодировка:"},
    {u"Msg_BadEncoding", u"Нераспознанная кодировка или файл поврежден"},
    {u"Msg_CannotOpen", u"Не удалось открыть \"%s\": %s"},
    {u"Msg_FileDamaged", u"файл поврежден"},
    {u"Msg_FilePartDamaged", u"файл поврежден (часть %s)"},
    {u"Msg_FilePartMissing", u"в файле нет части %s"},
    {u"Msg_FilePartTooLarge", u"часть %s слишком велика"},
    {u"Msg_TextTooLong",
     u"текст длиннее %d символов (предел задан ключом MaxImportChars в разделе [Others] файла $.cfg)"},
    {u"Msg_RtfTooDeep", u"группы RTF вложены глубже %d уровней"},
    {u"Msg_Overwrite", u"\"%s\" уже существует. Перезаписать?"},
    {u"Msg_ODFilterPls", u"Словари PLS (.pls)|*.pls|Все файлы|*.*"},
    {u"Msg_FindHmgCap", u"Варианты для \"%s\""},
    {u"Msg_FindHmgItems", u"Пропустить|Пропускать всегда|Заменять всегда|Автоматические замены (потребуется "
                          u"выбрать словарь)|Добавить фразу в словарь"},
    {u"Msg_FindHmgCap2", u"Выберите словарь (или Esc - для отказа)"},
    {u"Msg_FindHmgDone", u"Выполнены замены по словарю \"%s\""},
    {u"Msg_FindHmgNewRuleCap", u"Введите правило для \"%s\""},
    {u"Msg_FindHmgNewRuleItems", u"Фраза (или шаблон для ее поиска)=%s|Произношение"},
    {u"Msg_Notes1", u"Примечания и комментарии в \"%s\""},
    {u"Msg_Notes2", u"Примечания: %d. Комментарии: %d. ПЕРЕНЕСТИ ИХ В ТЕКСТ?"},
    {u"Msg_Found", u"Найдено"},
    {u"Msg_SourceDirectory", u"Выберите, где размещены документы"},
    {u"Msg_DocType", u"Выберите тип документа"},
    {u"Msg_RecursiveSearch", u"Искать также во вложенных папках"},
    {u"Msg_KeyWordsCap", u"ФИЛЬТР ПО КЛЮЧЕВЫМ СЛОВАМ"},
    {u"Msg_InputKeyWords", u"Задайте фильтр поиска или выберите документ вручную"},
    {u"Msg_ConditionsCap", u"Поиск по тексту (ключевые слова или dic-шаблоны)"},
    {u"Msg_ConditionsItems", u"Условие1|Условие2|Условие3|Условие4"},
    {u"Msg_NotFound", u"Ничего не найдено"},
    {u"Msg_NewParamStored", u"Новые параметры сохранены"},
    {u"Msg_RestartRequired", u"Необходимо перезапустить программу!"},
    {u"Msg_NotProfile", u"\"%s\" не является файлом настроек: профиль не загружен."},
    {u"Msg_UncompleteAudio",
     u"Обнаружен незаконченный аудиосериал. Продолжить? (Если нет, то сериал будет записан с начала)"},
    {u"Msg_LitTextItems", u""},
    {u"Msg_HighlightItems", u""},
    {u"Msg_HighlightItems2", u""},
    {u"Msg_DefaultScriptsNames", u"Введите имена скриптов"},
    {u"Msg_Calc00", u"Расчет уже выполнен"},
    {u"Msg_Calc01", u"Слишком длинный скрипт"},
    {u"Msg_AnsiLoss", u"В кодировке ANSI нельзя записать все знаки текста \"%s\" (например, «%s»): они "
                      u"станут знаками «?».\nСохранить в ANSI с потерей этих знаков?\n\nДа — сохранить в "
                      u"ANSI\nНет — сохранить в UTF-8, ничего не теряя\nОтмена — не сохранять"},
    {u"Msg_VoiceListHint", u"Список дикторов"},
    {u"Msg_VoiceListStatus", u"Список голосовых движков (дикторов)"},
    {u"Msg_RateHint", u"Скорость чтения"},
    {u"Msg_RateStatus", u"Скорость чтения вслух"},
    {u"Msg_DicPanelHint", u"Редактирование: Enter или DblClic на имени словаря"},
    {u"Msg_Recorded", u"Записано: %s"},
    {u"Msg_NothingToRecord", u"Записывать нечего: в тексте нет слов."},
    {u"Msg_RecordingRefused", u"Запись не начата: %s"},
    {u"Msg_RecordingStopped", u"Запись остановлена, записанное сохранено: %s"},
    {u"Msg_RecordingVoiceFailed", u"Ошибка голосового движка (%s), записанное сохранено: %s"},
    {u"Msg_RecordingWriteFailed", u"Не удалось записать %s: %s"},
    {u"Msg_RecordingEncoderFailed", u"Аудио-конвертер не сработал (%s), звуковой файл сохранён: %s"},
    {u"Msg_BatchRecorded", u"Записано файлов: %d из %d, папка: %s"},
    {u"Msg_BatchNotOpened", u"Не открылся файл: %s"},
    {u"Msg_WaveKept", u"Звуковой файл сохранён: %s"},
    {u"Msg_EncoderExitCode", u"Код завершения: %d"},
    {u"Msg_EncoderNoFile", u"Файл не создан: %s"},
    {u"Msg_EncoderEmptyFile", u"Файл пуст: %s"},
    {u"Msg_EncoderNotFound", u"Программа не найдена."},
    {u"Msg_EncoderNotStarted", u"Программа не запускается."},
    {u"Msg_EncoderCrashed", u"Программа завершилась аварийно."},
    {u"Msg_EncoderStopped", u"Остановлено."},
    {u"Msg_EncoderTimedOut", u"Время истекло."},
    {u"Msg_EncoderOutputTooLarge", u"Слишком большой вывод."},
    {u"Msg_EncoderCannotReplace", u"Файл не удаётся заменить: %s: %s"},
    {u"Msg_WaveFormatText", u"%d Гц, %s"},
    {u"Msg_Mono", u"моно"},
    {u"Msg_Stereo", u"стерео"},
    {u"Msg_BitrateNotForMp3",
     u"%s %s не подходит для MP3 Lame (%s): lame записал бы другой. Подходят: %s кбит/с."},
    {u"Msg_BitrateNotForOgg", u"%s %s не подходит для OGG Vorbis (%s): oggenc принимает от %d до %d кбит/с."},
    {u"Msg_BitrateNotForWma", u"%s %s не подходит для WMA: ffmpeg (wmav2) требует не меньше %d кбит/с."},
    {u"Msg_BitrateNotForMp4",
     u"%s %s не подходит для MP4 (%s): ffmpeg (aac) записал бы не больше %d кбит/с."},
};

// The number of messages; every index held in Table::index and every row of Table::texts lies in
// 0..kCount-1.
constexpr qsizetype kCount = qsizetype(std::size(kBuiltIn));

/// The current texts, indexed like kBuiltIn. Reads may come from worker threads, hence the lock.
struct Table
{
    // Copies each built-in text into the current texts and maps its lower-cased key to its
    // position, so texts[i] and kBuiltIn[i] always describe the same message. If two entries
    // shared a key, insert would keep the later position and the earlier entry could not be found
    // by key.
    Table()
    {
        texts.reserve(kCount);
        for (qsizetype i = 0; i < kCount; ++i) {
            texts << QString::fromUtf16(kBuiltIn[i].text);
            index.insert(QString::fromUtf16(kBuiltIn[i].key).toLower(), i);
        }
    }

    // Lower-cases the key before the lookup, so "msg_done", "MSG_DONE" and "Msg_Done" all give the
    // same index, and -1 when the key is absent. It reads only the hash, which nothing changes
    // after construction, so it runs without the lock.
    qsizetype find(QStringView key) const { return index.value(key.toString().toLower(), -1); }

    // Guards only texts; index is fixed once the constructor has run.
    QReadWriteLock lock;
    QStringList texts;
    QHash<QString, qsizetype> index;
};

// Built on first use; a function-local static is initialised exactly once, even when the first
// calls come from several threads at the same moment.
Table& table()
{
    static Table instance;
    return instance;
}

} // namespace

QString msg(QStringView key)
{
    Table& t = table();
    const qsizetype i = t.find(key);
    // An unknown key gives an empty string, which a caller cannot tell apart from an entry whose
    // text is empty; isMessageKey tells the two apart.
    if (i < 0) return {};
    // The index is resolved before the lock is taken. The text is then copied under the read lock,
    // so a concurrent setMessage or resetMessages is never seen halfway through an assignment.
    QReadLocker locker(&t.lock);
    // i is always in range, since find only returns positions that the constructor inserted.
    return t.texts[i];
}

QString defaultMessage(QStringView key)
{
    // Takes the text from the constant array rather than from the table, so it returns the
    // built-in text even after a language file has replaced it, and it needs no lock.
    const qsizetype i = table().find(key);
    return i < 0 ? QString() : QString::fromUtf16(kBuiltIn[i].text);
}

bool isMessageKey(QStringView key)
{
    // Uses the same case-insensitive lookup, so it agrees with msg and setMessage on which keys
    // exist.
    return table().find(key) >= 0;
}

SetMessageResult setMessage(QStringView key, const QString& text)
{
    Table& t = table();
    const qsizetype i = t.find(key);
    if (i < 0) return SetMessageResult::UnknownKey;
    // The replacement is compared with the built-in text, not with the current one. For Msg_Lat,
    // whose built-in text gives "fd", a text placing %d before %f gives "df" and is refused, and
    // the current text is kept. Entries with an empty built-in text have an empty signature, so
    // their replacements may contain %% but no %s, %d or %f.
    if (placeholderSignature(text) != placeholderSignature(QStringView(kBuiltIn[i].text)))
        return SetMessageResult::PlaceholdersDiffer;
    // The signature check runs before the lock is taken because it reads only the argument and the
    // constant built-in text.
    QWriteLocker locker(&t.lock);
    t.texts[i] = text;
    return SetMessageResult::Set;
}

void resetMessages()
{
    Table& t = table();
    // The write lock is held for the whole loop, so any msg call made in the meantime waits until
    // every text has been restored.
    QWriteLocker locker(&t.lock);
    for (qsizetype i = 0; i < kCount; ++i)
        t.texts[i] = QString::fromUtf16(kBuiltIn[i].text);
}

QStringList allMessageKeys()
{
    // Returns the keys as spelled in kBuiltIn, not lower-cased, and in array order. The hash is
    // not consulted, so its order plays no part.
    QStringList keys;
    keys.reserve(kCount);
    for (const BuiltInMessage& message : kBuiltIn)
        keys << QString::fromUtf16(message.key);
    return keys;
}

} // namespace vocitor::i18n
