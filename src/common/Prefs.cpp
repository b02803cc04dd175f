/*
 * Every setting is described once, in a table of rows that ties a section and key to a Prefs
 * member (or one element of a member array), the read routine that owns it and a special rule.
 * readRow and writePrefs use std::visit on the member pointer to pick the bool, int or text
 * accessor of IniFile, and take fallbacks from one default-built Prefs. readOtherPrefs and
 * readGeneralPrefs each read their own group of rows and then repair out-of-range values.
 * readOtherPrefs must run first, because the tab rows are read by readGeneralPrefs only when the
 * IgnorePrev it reads is unset. writePrefs walks the same table, so the order of the rows is the
 * order of the keys in the file.
 */
#include "common/Prefs.h"

#include <QDir>
#include <QFileInfo>

#include <type_traits>
#include <variant>
#include <vector>

namespace vocitor::common {

namespace {

// Which of the two read routines reads a row; writePrefs ignores it and writes every row.
enum class Reader { General, Other };

// Plain rows are read and written through the member's own type with no extra step; the other
// rules add the handling noted on each.
enum class Rule {
    Plain,
    TabKey,         ///< read by the tab loop of readGeneralPrefs, which also checks the file
    WindowRect,     ///< not written while the window is maximized
    MaximizedFlag,  ///< written from the window's state, not from the field
    HeaderTemplate, ///< "_" is one space; blanks are written as "_"; empty gives the default
};

using Field =
    std::variant<bool Prefs::*, int Prefs::*, QString Prefs::*, std::array<QString, kTabCount> Prefs::*,
                 std::array<int, kTabCount> Prefs::*, std::array<QString, kCustomEncoderCount> Prefs::*>;

// One key of the settings file and the Prefs member it fills; index is used only when the member
// is an array.
struct Row
{
    QString section;
    QString key;
    Reader reader;
    Field field;
    int index = 0; ///< element of an array field
    Rule rule = Rule::Plain;
};

// The scalar forms ignore the index. For an array member both templates match, and partial
// ordering picks the more specialised std::array form, so the index selects the element.
template <typename T> T& at(Prefs& prefs, T Prefs::*field, int)
{
    return prefs.*field;
}
template <typename T> const T& at(const Prefs& prefs, T Prefs::*field, int)
{
    return prefs.*field;
}
// The index is not range-checked; the table only builds indexes below kTabCount or
// kCustomEncoderCount.
template <typename T, std::size_t N> T& at(Prefs& prefs, std::array<T, N> Prefs::*field, int index)
{
    return (prefs.*field)[std::size_t(index)];
}
template <typename T, std::size_t N>
const T& at(const Prefs& prefs, std::array<T, N> Prefs::*field, int index)
{
    return (prefs.*field)[std::size_t(index)];
}

// The rows in the order in which they are written; a new file gets its sections in this order too,
// which is why Others (opened by NoteTemplate) comes right after LitText.
const std::vector<Row>& rows()
{
    // Built once, on the first call, by an immediately invoked lambda; later calls return the same
    // vector.
    static const std::vector<Row> table = [] {
        std::vector<Row> t;
        const auto G = Reader::General;
        const auto O = Reader::Other;
        // Always stores index 0, so it serves scalar members only; array rows are pushed directly
        // with their own index.
        const auto add = [&t](const char* section, const char* key, Reader reader, Field field,
                              Rule rule = Rule::Plain) {
            t.push_back({QString::fromLatin1(section), QString::fromLatin1(key), reader, field, 0, rule});
        };
        add("SpeechEngine", "Number", G, &Prefs::SelVoice);
        add("SpeechEngine", "VoiceName", G, &Prefs::SelVoiceName);
        add("SpeechEngine", "PrevNumber", G, &Prefs::PrevVoice);
        add("SpeechEngine", "Speed", G, &Prefs::SelSpeedVoice);
        add("SpeechEngine", "Pitch", G, &Prefs::SelPitchVoice);
        add("SpeechEngine", "Dictionary", G, &Prefs::sMetaDict);
        add("SpeechEngine", "ShowVoiceParams", G, &Prefs::ShowVoiceParams);

        add("Audio", "XNumber", G, &Prefs::SpeedAudio);

        add("Font", "Name", G, &Prefs::FontName);
        add("Font", "Size", G, &Prefs::FontSize);
        add("Font", "CharSet", G, &Prefs::FontCharSet);
        add("Font", "Color", G, &Prefs::FontColor);
        add("Font", "Style", G, &Prefs::FontStyle);

        // Four keys per tab, numbered from 1, interleaved tab by tab. Tab index 0 gives FileName1,
        // CharPos1, PicNumber1, BookMarks1, then tab index 1 gives FileName2 and so on.
        for (int i = 0; i < kTabCount; ++i) {
            const QString n = QString::number(i + 1);
            const QString text = QStringLiteral("Text");
            t.push_back({text, QStringLiteral("FileName") + n, G, &Prefs::FNames, i, Rule::TabKey});
            t.push_back({text, QStringLiteral("CharPos") + n, G, &Prefs::CharPos, i, Rule::TabKey});
            t.push_back({text, QStringLiteral("PicNumber") + n, G, &Prefs::PicIndex, i, Rule::TabKey});
            t.push_back({text, QStringLiteral("BookMarks") + n, G, &Prefs::BookMarks, i, Rule::TabKey});
        }
        add("Text", "WordWrap", G, &Prefs::WordWrap);
        add("Text", "ForbidTab", G, &Prefs::ForbidTab);
        add("Text", "CanAutoTyping", O, &Prefs::CanAutoTyping);
        add("Text", "AutoCap", O, &Prefs::AutoCap);
        add("Text", "AutoRepl", O, &Prefs::AutoRepl);
        add("Text", "ClosingChars", O, &Prefs::ClosingChars);
        add("Text", "AutoParag", O, &Prefs::AutoParag);
        add("Text", "AutoAloud", O, &Prefs::AutoAloud);
        add("Text", "AutoAloudP", O, &Prefs::AutoAloudP);
        add("Text", "AutoAloudA", O, &Prefs::AutoAloudA);
        add("Text", "AutoRepeat", O, &Prefs::AutoRepeat);
        add("Text", "AloudInLoop", O, &Prefs::RepeatAloud);
        add("Text", "BilingvaRusVoice", O, &Prefs::BilingvaRusVoice);
        add("Text", "BilingvaEngVoice", O, &Prefs::BilingvaEngVoice);
        add("Text", "Multilingva", O, &Prefs::Multilingva);
        add("Text", "PicImport", O, &Prefs::PicImport);
        add("Text", "PicMargin", O, &Prefs::PicMargin);
        add("Text", "PicMinimized", O, &Prefs::PicMinimized);
        add("Text", "NumberOfTabs", G, &Prefs::NTS);
        add("Text", "ActivePageIndex", G, &Prefs::ActivePageIndex);

        // These four rows are skipped by writePrefs while the window is maximized.
        add("Form", "LeftCorner", G, &Prefs::LeftCorner, Rule::WindowRect);
        add("Form", "TopCorner", G, &Prefs::TopCorner, Rule::WindowRect);
        add("Form", "Width", G, &Prefs::Width, Rule::WindowRect);
        add("Form", "Height", G, &Prefs::Height, Rule::WindowRect);
        // Read like a plain bool, but writePrefs writes the state passed to it instead of this
        // field.
        add("Form", "Maximized", G, &Prefs::Maximized, Rule::MaximizedFlag);
        add("Form", "DicsPanelWidth", G, &Prefs::DicsPanelWidth);
        add("Form", "DicsPanelOpen", G, &Prefs::DicsPanelOpen);
        add("Form", "FastTools", G, &Prefs::FastTools);
        add("Form", "StatusBar", G, &Prefs::StatusBar);
        add("Form", "ToolButtons", G, &Prefs::sToolButtons);
        add("Form", "PhonemeHelperLangNum", G, &Prefs::PhLangNum);
        add("Form", "PhonemeHelperSAPI", G, &Prefs::PhSAPI);
        add("Form", "PhonemeHelperSAPITag", G, &Prefs::PhSAPITag);
        add("Form", "PhonemeHelperPLSTag", G, &Prefs::PhPLStag);

        add("AudioConverter", "ACNumber", O, &Prefs::AudioConverter);
        add("AudioConverter", "Encoder", O, &Prefs::Encoder);
        add("AudioConverter", "AudioType", O, &Prefs::AudioType);
        add("AudioConverter", "BRNumber", O, &Prefs::BRate);
        add("AudioConverter", "QNumber", O, &Prefs::Qual);
        add("AudioConverter", "AllParam", O, &Prefs::AllPar);
        // Keys CustomAudioEnc1 to CustomAudioEnc5 fill CustomAudioEnc[0] to [4]; readOtherPrefs
        // picks one of them by ACNumber.
        for (int i = 0; i < kCustomEncoderCount; ++i) {
            t.push_back({QStringLiteral("AudioConverter"),
                         QStringLiteral("CustomAudioEnc") + QString::number(i + 1), O, &Prefs::CustomAudioEnc,
                         i});
        }
        add("AudioConverter", "ConverterNormal", O, &Prefs::ConverterNormal);
        add("AudioConverter", "ConverterMinimize", O, &Prefs::ConverterMinimize);
        add("AudioConverter", "ConverterHide", O, &Prefs::ConverterHide);
        add("AudioConverter", "AudioFromTop", O, &Prefs::AudioFromTop);
        add("AudioConverter", "AudioTarget", O, &Prefs::AudioTarget);

        add("LitText", "AutoLitText", O, &Prefs::AutoLitText);
        add("LitText", "Parag", O, &Prefs::Parag);
        add("LitText", "ParagChangeText", O, &Prefs::ParagChangeText);
        add("LitText", "LitTextItems", O, &Prefs::sLitTextItems);
        add("Others", "NoteTemplate", O, &Prefs::NoteTemplate);
        add("LitText", "PrnMargL", O, &Prefs::PrnMargL);
        add("LitText", "PrnMargR", O, &Prefs::PrnMargR);
        add("LitText", "PrnMargT", O, &Prefs::PrnMargT);
        add("LitText", "PrnMargB", O, &Prefs::PrnMargB);

        add("Series", "AudioSplit", O, &Prefs::AudioSplit);
        add("Series", "AddFileNameToPartNum", O, &Prefs::AddFileNameToPartNum);
        add("Series", "BytesInBlock", O, &Prefs::BytesInBlock);
        add("Series", "NotBreakSentences", O, &Prefs::NotBreakSentences);
        add("Series", "SerieHeader", O, &Prefs::SerieHeader);
        add("Series", "SerieStartNum", O, &Prefs::SerieStartNum);
        // Both series headers pass through the "_" encoding in readRow and writePrefs.
        add("Series", "SerieStart", O, &Prefs::SerieStart, Rule::HeaderTemplate);
        add("Series", "SerieEnd", O, &Prefs::SerieEnd, Rule::HeaderTemplate);

        add("FreshEye", "Deep", O, &Prefs::Deep);
        add("FreshEye", "Length", O, &Prefs::Length);
        add("FreshEye", "Similarity", O, &Prefs::Similarity);

        add("Highlight", "XOrfo", O, &Prefs::XOrfo);
        add("Highlight", "ShowOrfo", O, &Prefs::ShowOrfo);
        add("Highlight", "ShowHmg", O, &Prefs::ShowHmg);
        add("Highlight", "FreshEye", O, &Prefs::FreshEye);
        add("Highlight", "OrfoErrorColor", G, &Prefs::OrfoErrorColor);
        add("Highlight", "HomographColor", G, &Prefs::HomographColor);
        add("Highlight", "FreshEyeColor", G, &Prefs::FreshEyeColor);
        add("Highlight", "DeviateAddColor", G, &Prefs::DeviateAddColor);
        add("Highlight", "DeviateDelColor", G, &Prefs::DeviateDelColor);
        add("Highlight", "DeviateReplColor", G, &Prefs::DeviateReplColor);

        add("Background", "Color", G, &Prefs::BackColor);
        add("Background", "BackgroundImage", G, &Prefs::BackgroundImage);

        add("Others", "BytesInFrag", O, &Prefs::BytesInFrag);
        add("Others", "IgnorePrev", O, &Prefs::IgnorePrev);
        add("Others", "NoModiSave", O, &Prefs::NoModiSave);
        add("Others", "AutoInsertNotes", O, &Prefs::AutoInsertNotes);
        add("Others", "AskForInsertNotes", O, &Prefs::AskForInsertNotes);
        add("Others", "HandPointCursor", O, &Prefs::HPCursor);
        add("Others", "CodePageHeuristic", O, &Prefs::Evrika);
        add("Others", "MaxImportChars", O, &Prefs::MaxImportChars);
        add("Others", "ForbidRunSeveral", O, &Prefs::ForbidRunSeveral);
        add("Others", "CheckUpdate", O, &Prefs::CheckUpdate);
        add("Others", "IsXML", O, &Prefs::IsXML);
        add("Others", "NoTrace", O, &Prefs::NoTrace);
        add("Others", "GKName", O, &Prefs::GKName);
        add("Others", "GKName2", O, &Prefs::GKName2);
        add("Others", "GKName3", O, &Prefs::GKName3);
        add("Others", "GKName4", O, &Prefs::GKName4);
        add("Others", "GKName5", O, &Prefs::GKName5);
        add("Others", "GK3Advanced", O, &Prefs::GK3Advanced);
        add("Others", "Language", O, &Prefs::BasicLang);
        add("Others", "DEBUG", O, &Prefs::Debug);
        add("Others", "DicRulesSort", O, &Prefs::DicRO);
        add("Others", "HashAlgorithm", O, &Prefs::HashAlgorithm);
        add("Others", "FilesCompareCaseSensitive", O, &Prefs::FilesCompareCaseSensitive);
        add("Others", "InitDirForBatchConverter", O, &Prefs::InitDirForBatchConverter);
        add("Others", "InitDirForMergeTexts", O, &Prefs::InitDirForMergeTexts);
        add("Others", "InitDirForSavedPics", O, &Prefs::InitDirForSavedPics);
        add("Others", "InitDirForAudio", O, &Prefs::InitDirForAudio);
        add("Others", "InitDirForLibrarian", O, &Prefs::InitDirForLibrarian);
        add("Others", "DefaultEncodingNumber", O, &Prefs::DefaultEncodingNumber);
        add("Others", "LastOpenedType", O, &Prefs::LastOpenedType);
        add("Others", "LastOpenedPrefs", O, &Prefs::LastOpenedPrefs);
        add("Others", "LastOpenedDic", O, &Prefs::LastOpenedDic);
        return t;
    }();
    return table;
}

// One Prefs built from its member initialisers, kept for the whole run; each row's fallback is the
// same member of this object.
const Prefs& defaults()
{
    static const Prefs d;
    return d;
}

// The visit yields the concrete member pointer, and T is the member's element type. The bool and
// int branches are chosen at compile time. The HeaderTemplate test is made at run time and can
// only be reached for text members. Example: SerieStart stored as "_" gives " ", and an empty
// result gives the default "\"%1\". Serie %2".
void readRow(const IniFile& ini, const Row& row, Prefs& prefs)
{
    std::visit(
        [&](auto field) {
            auto& target = at(prefs, field, row.index);
            const auto& fallback = at(defaults(), field, row.index);
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                target = ini.readBool(row.section, row.key, fallback);
            } else if constexpr (std::is_same_v<T, int>) {
                target = ini.readInt(row.section, row.key, fallback);
            } else if (row.rule == Rule::HeaderTemplate) {
                const QString stored = ini.value(row.section, row.key);
                target = stored == u"_" ? QStringLiteral(" ") : stored.isEmpty() ? fallback : stored;
            } else {
                target = ini.value(row.section, row.key, fallback);
            }
        },
        row.field);
}

// TabKey rows are left out here because readGeneralPrefs reads them itself, and only when
// IgnorePrev is unset.
void readRows(const IniFile& ini, Reader reader, Prefs& prefs)
{
    for (const Row& row : rows()) {
        if (row.reader == reader && row.rule != Rule::TabKey) readRow(ini, row, prefs);
    }
}

// An empty name is never a file. A relative name is joined to baseDir when one is given; otherwise
// the name is passed to QFileInfo unchanged. isFile is false for a directory as well as for a
// missing path.
bool fileExists(const QString& name, const QString& baseDir)
{
    if (name.isEmpty()) return false;
    const QString path =
        QDir::isRelativePath(name) && !baseDir.isEmpty() ? QDir(baseDir).filePath(name) : name;
    return QFileInfo(path).isFile();
}

} // namespace

// Splits at the first two bars only. "lame.exe|-b64|mp3" gives lame.exe, -b64 and mp3; "a|b|c|d"
// gives type "c|d"; "prog" gives only a program; "||" gives three empty parts.
EncoderParts splitEncoder(QStringView text)
{
    EncoderParts parts;
    const qsizetype first = text.indexOf(u'|');
    if (first < 0) {
        parts.program = text.toString();
        return parts;
    }
    parts.program = text.first(first).toString();
    const QStringView rest = text.sliced(first + 1);
    const qsizetype second = rest.indexOf(u'|');
    if (second < 0) {
        parts.params = rest.toString();
        return parts;
    }
    parts.params = rest.first(second).toString();
    parts.type = rest.sliced(second + 1).toString();
    return parts;
}

// The repairs below run after all Other rows are read, so they see the stored values, or the
// defaults where keys are missing.
void readOtherPrefs(const IniFile& ini, Prefs& prefs)
{
    readRows(ini, Reader::Other, prefs);

    // Example: 20 becomes 30, 90 becomes 70.
    prefs.PicMargin = std::clamp(prefs.PicMargin, 30, 70);
    // Beyond the last custom encoder there is nothing to run; such a number is treated like a negative one.
    if (prefs.AudioConverter < 0 || prefs.AudioConverter > 4 + kCustomEncoderCount) prefs.AudioConverter = 1;
    // For 5 to 9, the custom encoder AudioConverter-5 overrides the Encoder, AllParam and
    // AudioType read from their own keys. Example: ACNumber 7 splits CustomAudioEnc[2], that is
    // key CustomAudioEnc3. A missing part leaves its field empty.
    if (prefs.AudioConverter > 4) {
        const EncoderParts custom = splitEncoder(prefs.CustomAudioEnc[std::size_t(prefs.AudioConverter - 5)]);
        prefs.Encoder = custom.program;
        prefs.AllPar = custom.params;
        prefs.AudioType = custom.type;
    }
    // The key is read again as a number, although the field is text. When readInt gives 0,
    // including an absent key through the 0 fallback, the series starts at "1".
    if (ini.readInt(u"Series", u"SerieStartNum", 0) == 0) prefs.SerieStartNum = QStringLiteral("1");
    // A stored empty template would leave nothing to put the note into, so it falls back to "%1".
    if (prefs.NoteTemplate.isEmpty()) prefs.NoteTemplate = QStringLiteral("%1");
}

// Both flags look at the file before any row is read, so they describe the stored keys rather than
// the filled-in values.
GeneralPrefsOutcome readGeneralPrefs(const IniFile& ini, Prefs& prefs, const QString& baseDir)
{
    GeneralPrefsOutcome outcome;
    outcome.firstStart = !ini.hasAnyKey(u"Text");
    outcome.voiceStored =
        ini.contains(u"SpeechEngine", u"Number") || ini.contains(u"SpeechEngine", u"VoiceName");
    readRows(ini, Reader::General, prefs);

    // Valid positions are 0 to kAudioFormatCount-1 (0..35); anything else takes the default 18.
    if (prefs.SpeedAudio < 0 || prefs.SpeedAudio >= kAudioFormatCount)
        prefs.SpeedAudio = defaults().SpeedAudio;
    if (prefs.FontCharSet == 0) prefs.FontCharSet = 1;
    // On a first start the missing key gave the default 16, and it is overridden to 10. The clamp
    // then keeps 2..16: 1 becomes 2, and 20 becomes 16.
    if (outcome.firstStart) prefs.NTS = 10;
    prefs.NTS = std::clamp(prefs.NTS, 2, kTabCount);
    // Checked against kTabCount only, not against NTS.
    if (prefs.ActivePageIndex < 0 || prefs.ActivePageIndex >= kTabCount) prefs.ActivePageIndex = 0;

    // With IgnorePrev set, the tab arrays keep whatever the passed prefs already held, and no tab
    // index is collected.
    if (!prefs.IgnorePrev) {
        for (const Row& row : rows()) {
            if (row.rule == Rule::TabKey) readRow(ini, row, prefs);
        }
        // A missing file loses its name and bookmarks, but its CharPos and PicIndex stay. Example:
        // files of tabs 0 and 3 exist and tab 3 is active, giving "0", "3", "3".
        for (int i = 0; i < kTabCount; ++i) {
            if (fileExists(prefs.FNames[std::size_t(i)], baseDir)) {
                outcome.startupTabs.append(QString::number(i));
            } else {
                prefs.FNames[std::size_t(i)].clear();
                prefs.BookMarks[std::size_t(i)].clear();
            }
        }
    }
    // The active tab is always appended last, even when it is already listed or its file is gone.
    outcome.startupTabs.append(QString::number(prefs.ActivePageIndex));
    return outcome;
}

// Unlike readRows, this loop includes the TabKey rows, so every tab's keys are written, empty ones
// too.
void writePrefs(IniFile& ini, const Prefs& prefs, WindowShowState windowState)
{
    const bool maximized = windowState == WindowShowState::Maximized;
    for (const Row& row : rows()) {
        // A maximized window keeps the normal place already stored, so restoring from maximized
        // still has a size to return to.
        if (row.rule == Rule::WindowRect && maximized) continue;
        if (row.rule == Rule::MaximizedFlag) {
            ini.writeBool(row.section, row.key, maximized);
            continue;
        }
        std::visit(
            [&](auto field) {
                const auto& value = at(prefs, field, row.index);
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) {
                    ini.writeBool(row.section, row.key, value);
                } else if constexpr (std::is_same_v<T, int>) {
                    ini.writeInt(row.section, row.key, value);
                } else if (row.rule == Rule::HeaderTemplate && !value.isEmpty() &&
                           value.trimmed().isEmpty()) {
                    // An all-blank header is written as "_", which readRow turns back into one
                    // space. Example: "   " is read back as " ". An empty header is written empty
                    // and is read back as the default.
                    ini.setValue(row.section, row.key, QStringLiteral("_"));
                } else {
                    ini.setValue(row.section, row.key, value);
                }
            },
            row.field);
    }
}

} // namespace vocitor::common
