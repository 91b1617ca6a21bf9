// The command table's contents.
#include "ide/command_table.h"

#include "platform/owl/commands.h"

namespace orvex::ide {

namespace {
using owl::cm::kArrangeIcons, owl::cm::kCascadeChildren, owl::cm::kCloseChildren, owl::cm::kTileChildren;
namespace c = owl::cm;
// The three constants shorten the table's rows: kAlways and kEditors fill the enabling column, and
// kSeparator marks the rows that are followed by a separator.
constexpr Enabling kAlways = Enabling::Always;
constexpr Enabling kEditors = Enabling::Editors;
constexpr bool kSeparator = true;
}  // namespace

// Built once, on the first call, as a function-local static, and returned by reference, so the
// reference stays valid for the rest of the run. The order of the entries follows the Popup
// enumeration from File to Help.
const std::vector<PopupEntry>& menuBarEntries()
{
    static const std::vector<PopupEntry> kBar = {
        {Popup::File, "&File"},       {Popup::Edit, "&Edit"},         {Popup::Search, "&Search"},
        {Popup::Options, "&Options"}, {Popup::Generate, "&Generate"}, {Popup::Animate, "&Animate"},
        {Popup::Window, "&Window"},   {Popup::Help, "&Help"},
    };
    return kBar;
}

// Each row holds, in order: id, popup, item text, shortcut text, toolbar bitmap (0 for none),
// enabling and separator-after. Rows are grouped by popup in bar order. The shortcut column is
// only displayed; the keys that actually fire commands come from acceleratorTable, so the two must
// be kept in agreement by hand.
const std::vector<Command>& commands()
{
    static const std::vector<Command> kCommands = {
        {c::kFileNew, Popup::File, "&New", "", 0, kAlways, false},
        {c::kFileOpen, Popup::File, "&Open...", "", 502, kAlways, false},
        {c::kFileSave, Popup::File, "&Save", "", 503, kEditors, false},
        {c::kFileSaveAs, Popup::File, "Save &As...", "", 0, kEditors, kSeparator},
        {c::kExit, Popup::File, "E&xit", "", 0, kAlways, false},
        {c::kEditUndo, Popup::Edit, "&Undo", "Alt+BkSp", 0, kEditors, kSeparator},
        {c::kEditCut, Popup::Edit, "&Cut", "Shift+Del", 504, kEditors, false},
        {c::kEditCopy, Popup::Edit, "C&opy", "Ctrl+Ins", 505, kEditors, false},
        {c::kEditPaste, Popup::Edit, "&Paste", "Shift+Ins", 506, kEditors, false},
        {c::kEditDelete, Popup::Edit, "&Delete", "Del", 0, kEditors, false},
        {c::kEditClear, Popup::Edit, "C&lear All", "Ctrl+Del", 0, kEditors, false},
        {c::kEditFind, Popup::Search, "&Find...", "", 0, kEditors, false},
        {c::kEditReplace, Popup::Search, "&Replace...", "", 0, kEditors, false},
        {c::kEditFindNext, Popup::Search, "&Next", "F3", 0, kEditors, false},
        {cmd::kHorizontalToolbar, Popup::Options, "&Horizontal Toolbar", "", 0, kAlways, false},
        {cmd::kRightVerticalToolbar, Popup::Options, "&Right Vertical Toolbar", "", 0, kAlways, false},
        {cmd::kLeftVerticalToolbar, Popup::Options, "&Left Vertical Toolbar", "", 0, kAlways, kSeparator},
        {cmd::kEditorFont, Popup::Options, "Editor &Font", "", 0, kEditors, false},
        {cmd::kTextColor, Popup::Options, "Text &Color", "", 0, kEditors, false},
        {cmd::kBackgroundBmp, Popup::Options, "&Background BMP", "", 0, kAlways, false},
        {cmd::kGenerateDos, Popup::Generate, "Generate &Dos", "", 0, kEditors, false},
        {cmd::kGenerateWindows, Popup::Generate, "Generate &Windows", "", 0, kEditors, kSeparator},
        {cmd::kBuildRunDos, Popup::Generate, "Build and &Run Dos", "", 0, kEditors, false},
        {cmd::kBuildRunWindows, Popup::Generate, "Build and R&un Windows", "", 0, kEditors, kSeparator},
        {cmd::kCompileObjects, Popup::Generate, "Compile &Objects", "", 0, kEditors, false},
        {cmd::kAnimate, Popup::Animate, "&Animate", "", 510, kEditors, false},
        {kTileChildren, Popup::Window, "&Tile", "", 0, kEditors, false},
        {kCascadeChildren, Popup::Window, "&Cascade", "", 0, kEditors, false},
        {kArrangeIcons, Popup::Window, "Arrange &Icons", "", 0, kEditors, false},
        {kCloseChildren, Popup::Window, "C&lose all", "", 0, kEditors, kSeparator},
        {cmd::kSaveDesktop, Popup::Window, "&Save Desktop", "", 0, kAlways, false},
        {cmd::kRestoreDesktop, Popup::Window, "&Restore Desktop", "", 0, kAlways, false},
        {cmd::kHelpContents, Popup::Help, "&Contents", "", 501, kAlways, false},
        {cmd::kUsingHelp, Popup::Help, "Using &help", "", 0, kAlways, kSeparator},
        {cmd::kAbout, Popup::Help, "&About", "", 0, kAlways, false},
    };
    return kCommands;
}

// A linear scan over the static table. The returned pointer points into that table, so it stays
// valid. With a duplicated id, the first row wins. An id that has no menu item, such as
// kPaintMessage (1625), gives nullptr.
const Command* findCommand(int id)
{
    for (const Command& command : commands()) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

// A fresh vector on every call, holding only the rows marked Editors, in menu order. For example,
// Save comes before Undo and Close all comes last. Rows marked Always, such as Exit or About, are
// left out.
std::vector<int> editorCommandIds()
{
    std::vector<int> ids;
    for (const Command& command : commands()) {
        if (command.enabling == Enabling::Editors) ids.push_back(command.id);
    }
    return ids;
}

// kAnimate is not listed here, so it falls to Any along with every id that is not in the table.
Documents documentsOf(int id)
{
    switch (id) {
    case cmd::kGenerateDos:
    case cmd::kGenerateWindows:
    case cmd::kBuildRunDos:
    case cmd::kBuildRunWindows:
        return Documents::Scripts;
    case cmd::kCompileObjects:
        return Documents::ObjectSources;
    default:
        return Documents::Any;
    }
}

// Only ObjectSources switches the text; Scripts and Any both keep "&Animate".
std::string_view animateText(Documents active)
{
    return active == Documents::ObjectSources ? "&Preview object" : "&Animate";
}

// Seven keys, each matching a shortcut text shown in commands(). Like the other tables, it is a
// static built once and returned by reference.
const std::vector<Accelerator>& acceleratorTable()
{
    static const std::vector<Accelerator> kAccelerators = {
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), c::kEditCut},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), c::kEditCopy},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), c::kEditPaste},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Delete), c::kEditDelete},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), c::kEditClear},
        {QKeyCombination(Qt::AltModifier, Qt::Key_Backspace), c::kEditUndo},
        {QKeyCombination(Qt::NoModifier, Qt::Key_F3), c::kEditFindNext},
    };
    return kAccelerators;
}

// Also true for the four palette messages (1625 to 1628), which have no menu rows. Compile Objects
// counts as a script command even though documentsOf routes it to object sources.
bool isScriptCommand(int id)
{
    switch (id) {
    case cmd::kAnimate:
    case cmd::kGenerateDos:
    case cmd::kGenerateWindows:
    case cmd::kBuildRunDos:
    case cmd::kBuildRunWindows:
    case cmd::kCompileObjects:
    case cmd::kPaintMessage:
    case cmd::kScaleMessage:
    case cmd::kRotateMessage:
    case cmd::kMoveMessage:
        return true;
    default:
        return false;
    }
}

}  // namespace orvex::ide
