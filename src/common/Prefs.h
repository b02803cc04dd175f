#pragma once
// Every setting kept in $.cfg, with its default, and the routines that read and write them.
// The main window owns one Prefs, fills it from its widgets before writing and applies it after reading;
// nothing here touches a widget.

#include "common/IniFile.h"

#include <QStringList>

#include <array>

namespace vocitor::common {

/// The main window's last chosen show state; it decides what is written for the window.
enum class WindowShowState : qint16 { Normal = 1, Maximized = 3, Minimized = 6 };

inline constexpr int kTabCount = 16;
inline constexpr int kCustomEncoderCount = 5;
inline constexpr int kAudioFormatCount = 36;
inline constexpr int kSystemWindowColor = -16777211;

struct Prefs
{
    // [SpeechEngine]
    int SelVoice = 0;      ///< Number
    QString SelVoiceName;  ///< VoiceName: the same voice by name, which wins where it is installed
    int PrevVoice = 0;     ///< PrevNumber
    int SelSpeedVoice = 0; ///< Speed
    int SelPitchVoice = 0; ///< Pitch
    QString sMetaDict;     ///< Dictionary: one set name, or the voice table with "||" for line breaks
    bool ShowVoiceParams = true;

    // [Audio]
    int SpeedAudio = 18; ///< XNumber: position in the audio format list

    // [Font]
    QString FontName;    ///< Name; empty keeps the editor's own face
    int FontSize = 10;   ///< Size
    int FontCharSet = 1; ///< CharSet
    int FontColor = 0;   ///< Color
    int FontStyle = 0;   ///< Style: bold 1, italic 2, underline 4, strike-out 8

    // [Text], per tab (index 0 is tab 1)
    std::array<QString, kTabCount> FNames{};    ///< FileName<n>
    std::array<int, kTabCount> CharPos{};       ///< CharPos<n>
    std::array<int, kTabCount> PicIndex{};      ///< PicNumber<n>
    std::array<QString, kTabCount> BookMarks{}; ///< BookMarks<n>
    // [Text]
    bool WordWrap = true;
    bool ForbidTab = false;
    bool CanAutoTyping = true;
    bool AutoCap = false;
    bool AutoRepl = false;
    bool ClosingChars = false;
    bool AutoParag = false;
    bool AutoAloud = false;
    bool AutoAloudP = true;
    bool AutoAloudA = false;
    int AutoRepeat = 1;
    bool RepeatAloud = false; ///< AloudInLoop
    QString BilingvaRusVoice;
    QString BilingvaEngVoice;
    bool Multilingva = false;
    bool PicImport = false;
    int PicMargin = 65; ///< 30..70
    bool PicMinimized = false;
    int NTS = 16;            ///< NumberOfTabs, 2..16
    int ActivePageIndex = 0; ///< 0..15

    // [Form]
    int LeftCorner = 0;
    int TopCorner = 0;
    int Width = 745;
    int Height = 560;
    bool Maximized = false;
    int DicsPanelWidth = 121;
    bool DicsPanelOpen = false;
    bool FastTools = true;
    bool StatusBar = true;
    QString sToolButtons = QStringLiteral(
        "TBNew|TBOpen|TBSave|TBSaveAll|TBSep1|TBMP3|TBSep2|TBSpeak|TBPause|TBStop|TBDic|TBSep3|TBUndo|TBCut|"
        "TBCopy|TBPaste|TBDelete|TBChangeSel|TBSeleAll|TBFind|TBLiterary|TBFont|TBService|TBHelp|TBSep4|"
        "TBSAPI");
    int PhLangNum = 0;                                                         ///< PhonemeHelperLangNum
    bool PhSAPI = true;                                                        ///< PhonemeHelperSAPI
    QString PhSAPITag = QStringLiteral("<PRON SYM=\"%1\"/>");                  ///< PhonemeHelperSAPITag
    QString PhPLStag = QStringLiteral("<phoneme alphabet=\"%1\" ph=\"%2\"/>"); ///< PhonemeHelperPLSTag

    // [AudioConverter]
    int AudioConverter = 1; ///< ACNumber: 0 WAV, 1..4 built-in encoders, 5..9 custom encoders 1..5
    QString Encoder = QStringLiteral("lame.exe");
    QString AudioType = QStringLiteral("mp3");
    int BRate = 4;                                    ///< BRNumber
    int Qual = 2;                                     ///< QNumber
    QString AllPar = QStringLiteral("-b64 -h %1 %2"); ///< AllParam
    std::array<QString, kCustomEncoderCount> CustomAudioEnc{"||", "||", "||", "||",
                                                            "||"}; ///< program|params|type
    bool ConverterNormal = true;
    bool ConverterMinimize = false;
    bool ConverterHide = false;
    bool AudioFromTop = true;
    bool AudioTarget = false;

    // [LitText]
    bool AutoLitText = false;
    int Parag = 4;
    int ParagChangeText = 0;
    QString sLitTextItems = QStringLiteral("0|1|5|6|8|9"); ///< LitTextItems
    int PrnMargL = 0;
    int PrnMargR = 0;
    int PrnMargT = 0;
    int PrnMargB = 0;

    // [Series]
    bool AudioSplit = false;
    bool AddFileNameToPartNum = true;
    int BytesInBlock = 32768;
    bool NotBreakSentences = false;
    bool SerieHeader = false;
    QString SerieStartNum = QStringLiteral("1");
    QString SerieStart = QStringLiteral("\"%1\". Serie %2");
    QString SerieEnd = QStringLiteral("\"%1\". End of serie %2");

    // [FreshEye]
    int Deep = 6;
    int Length = 3;
    int Similarity = 40;

    // [Highlight]
    bool XOrfo = false;
    bool ShowOrfo = false;
    bool ShowHmg = false;
    bool FreshEye = false;
    int OrfoErrorColor = 0x0000FF;
    int HomographColor = 0xFF00FF;
    int FreshEyeColor = 0xFF0000;
    int DeviateAddColor = 0xFFAAAA;
    int DeviateDelColor = 0xAAAAFF;
    int DeviateReplColor = 0xAAFFAA;

    // [Background]
    int BackColor = kSystemWindowColor; ///< Color
    QString BackgroundImage;            ///< a bare file name in the profiles folder

    // [Others]
    QString NoteTemplate = QStringLiteral("%1");
    int BytesInFrag = 10000;
    bool IgnorePrev = false;
    bool NoModiSave = false;
    bool AutoInsertNotes = false;
    bool AskForInsertNotes = true;
    bool HPCursor = false; ///< HandPointCursor
    bool Evrika = false;   ///< CodePageHeuristic
    /// The longest text, in characters, an imported book may give; a longer one is refused with a message.
    int MaxImportChars = 256 * 1024 * 1024;
    bool ForbidRunSeveral = true;
    bool CheckUpdate = false;
    bool IsXML = true;
    bool NoTrace = false;
    QString GKName = QStringLiteral("< NO >");
    QString GKName2 = QStringLiteral("< NO >");
    QString GKName3 = QStringLiteral("< NO >");
    QString GKName4 = QStringLiteral("Break");
    QString GKName5 = QStringLiteral("Ctrl+Plus");
    bool GK3Advanced = false;
    QString BasicLang = QStringLiteral("Russian"); ///< Language
    bool Debug = false;                            ///< DEBUG: show the last fragment sent to the voice
    bool DicRO = true;                             ///< DicRulesSort
    bool HashAlgorithm = true;
    bool FilesCompareCaseSensitive = false;
    QString InitDirForBatchConverter;
    QString InitDirForMergeTexts;
    QString InitDirForSavedPics;
    QString InitDirForAudio;
    QString InitDirForLibrarian;
    int DefaultEncodingNumber = 4; ///< 1 ANSI, 2 UTF-16LE, 3 UTF-16BE, 4 UTF-8 (UTF-8 unless stored)
    int LastOpenedType = 2;
    int LastOpenedPrefs = 0;
    int LastOpenedDic = 0;

    bool operator==(const Prefs&) const = default;
};

/// What reading the general settings found besides the settings themselves.
struct GeneralPrefsOutcome
{
    bool firstStart = false;  ///< the section Text had no key at all
    bool voiceStored = false; ///< [SpeechEngine] named a voice, by Number or by VoiceName
    /// Indexes (0-based, as text) of the tabs whose remembered file exists, then the tab to activate.
    QStringList startupTabs;
};

/// The encoder program, parameters and output type of an encoder text "program|params|type"
/// (the type is everything after the second "|"; missing parts are empty).
struct EncoderParts
{
    QString program;
    QString params;
    QString type;
};
EncoderParts splitEncoder(QStringView text);

/// Reads the settings applied before the interface language is loaded (sections AudioConverter, LitText,
/// Series, FreshEye, Others, the Highlight switches and the Text typing, multilingual and picture keys).
void readOtherPrefs(const IniFile& ini, Prefs& prefs);

/// Reads the rest (SpeechEngine, Audio, Form, Font, the Text wrapping, tabs and tab count, the Highlight
/// colours, Background). Unless prefs.IgnorePrev is set (read by readOtherPrefs first), each tab's file,
/// caret, picture and bookmarks are read; a file that no longer exists loses its name and bookmarks.
/// Relative file names are looked up under `baseDir`.
GeneralPrefsOutcome readGeneralPrefs(const IniFile& ini, Prefs& prefs, const QString& baseDir = {});

/// Writes every setting in its fixed order. The window's place and size are written only when it is not
/// maximized; a maximized window writes Maximized=1 and leaves the stored place as it was. The placement
/// keys of the secondary windows are never touched.
void writePrefs(IniFile& ini, const Prefs& prefs, WindowShowState windowState);

} // namespace vocitor::common
