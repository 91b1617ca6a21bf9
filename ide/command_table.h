// The IDE's menu bar and command table: ids, popups, item texts with their
// mnemonics, shortcut texts, toolbar bitmaps, separators, which commands need
// an editor, and the accelerators. Plain data, no widgets.
#pragma once

#include "ide/enabling_rule.h"

#include <QKeyCombination>

#include <string_view>
#include <vector>

namespace orvex::ide {

/// Command ids of the IDE beyond the framework's own (platform/owl/commands.h).
namespace cmd {
inline constexpr int kGenerateDos = 101;
inline constexpr int kGenerateWindows = 102;
inline constexpr int kCompileObjects = 103;
inline constexpr int kAbout = 104;
inline constexpr int kBuildRunDos = 105;
inline constexpr int kBuildRunWindows = 106;
inline constexpr int kAnimate = 201;
inline constexpr int kSaveDesktop = 800;
inline constexpr int kRestoreDesktop = 801;
inline constexpr int kHorizontalToolbar = 810;
inline constexpr int kRightVerticalToolbar = 811;
inline constexpr int kLeftVerticalToolbar = 812;
inline constexpr int kEditorFont = 901;
inline constexpr int kTextColor = 902;
inline constexpr int kBackgroundBmp = 903;
inline constexpr int kUsingHelp = 997;
inline constexpr int kHelpContents = 998;
/// The tool palette's messages to its editor: button id 601..604 + 1024.
inline constexpr int kPaintMessage = 1625;
inline constexpr int kScaleMessage = 1626;
inline constexpr int kRotateMessage = 1627;
inline constexpr int kMoveMessage = 1628;
}  // namespace cmd

/// The commands an editor takes for its script and the frame carries out on
/// it: Animate, the two generations, the two builds, Compile Objects and the
/// palette's messages.
bool isScriptCommand(int id);

/// The menu bar's entries in order; Animate is a plain item on the bar.
enum class Popup { File, Edit, Search, Options, Generate, Animate, Window, Help };

enum class Enabling {
    Always,   // never greyed
    Editors,  // enabled only while at least one editor window is open
};

struct Command {
    int id;
    Popup popup;
    std::string_view text;      // with its '&' mnemonic
    std::string_view shortcut;  // shown right-aligned in the menu; empty for none
    int toolbarBitmap;          // 0 for none
    Enabling enabling;
    bool separatorAfter;
};

struct PopupEntry {
    Popup popup;
    std::string_view title;
};

struct Accelerator {
    QKeyCombination key;
    int id;
};

/// The menu bar's entries, left to right.
const std::vector<PopupEntry>& menuBarEntries();
/// Every command in menu order.
const std::vector<Command>& commands();
/// The command with this id, or null.
const Command* findCommand(int id);
/// The ids the enabling rule switches, in menu order.
std::vector<int> editorCommandIds();
/// The documents a command acts on: Generate Dos and Windows and the builds
/// on scripts, Compile Objects on object sources, the rest on any editor.
Documents documentsOf(int id);
/// The Animate item's text for the active editor's kind: object sources are
/// previewed in its place.
std::string_view animateText(Documents active);
/// The keys the frame turns into commands.
const std::vector<Accelerator>& acceleratorTable();
/// Where the "Window" popup stands on the menu bar, counting from 0.
inline constexpr int kWindowPopupPosition = 6;

}  // namespace orvex::ide
