// The generated program's head and tail are tables of rows, so that a row
// reads as it will stand in the generated file; "<base>" marks the base name.
#include "program_template.h"

#include <span>

namespace orvex::translator {
namespace {

// Text is one line after a number of leading tabs. BoxedTitle is its text in a box line between
// two frame lines.
enum class RowKind { Text, BoxedTitle };

struct TemplateRow {
    RowKind kind;
    int tabs;
    std::string_view text;
};

// Base names in the row text are written as "<base>" and replaced by writeRows.
constexpr TemplateRow text(int tabs, std::string_view line) { return {RowKind::Text, tabs, line}; }
constexpr TemplateRow empty() { return {RowKind::Text, 0, ""}; }
constexpr TemplateRow boxed(std::string_view title) { return {RowKind::BoxedTitle, 0, title}; }

constexpr std::string_view kCredit = "Written by Ork, the macro translator of the Orvex toolkit";
constexpr std::string_view kBasePlaceholder = "<base>";

// The rows stay laid out as they read in the generated file.
// clang-format off
constexpr TemplateRow kDosUses[] = {
    text(0, "uses"),     text(1, "crt"),    text(1, ",graph"), text(1, ",rtObj"),
    text(1, ",project3"), text(1, ",hdr3d"), text(1, ",ctm3d"), text(1, ";"),
};

// Both flavours write these declarations unchanged, after their own uses clauses.
constexpr TemplateRow kGlobals[] = {
    boxed("Global Variables and Constants"),
    text(0, "var"),
    text(1, "i,"),
    text(1, "element\t: integer;"),
    text(1, "ee\t: word;"),
    text(1, "obj\t: array [ 1 .. 9 ] of baseObjectPtr;"),
    text(1, "ch\t: char;"),
    text(1, "colorR : byte;"),
    text(1, "colorL : longint;"),
    text(1, "V0"), text(1, ",V1"), text(1, ",V2"), text(1, ",V3"), text(1, ",V4"),
    text(1, ",V5"), text(1, ",V6"), text(1, ",V7"), text(1, ",V8"),
    text(1, ",V9\t: real;"),
    text(1, "I0"), text(1, ",I1"), text(1, ",I2"), text(1, ",I3"), text(1, ",I4"),
    text(1, ",I5"), text(1, ",I6"), text(1, ",I7"), text(1, ",I8"),
    text(1, ",I9\t: integer;"),
    text(0, "const"),
    text(1, "zeroPoint\t: point3d = (x:0.0; y:0.0; z:0.0);"),
};

// The generated power computes a to the b as exp(b * ln(a)).
constexpr TemplateRow kPower[] = {
    boxed("power"),
    text(0, "function power(a, b : real) : real;"),
    text(0, "begin"),
    text(1, "power := exp(b * ln(a));"),
    text(0, "end; {power}"),
    empty(),
};

constexpr TemplateRow kDosError[] = {
    empty(),
    boxed("error"),
    text(0, "procedure error(i : byte; j : word);"),
    text(0, "var"),
    text(1, "errStr\t: string[20];"),
    text(1, "a\t:char;"),
    text(0, "begin"),
    text(1, "restoreCrtMode;"),
    text(1, "case i of"),
    text(2, "1 : errStr := 'I/O error #'"),
    text(2, "else errStr := 'General error #'"),
    text(1, "end; { case }"),
    text(1, "writeln;"),
    text(1, "write(errStr);"),
    text(1, "if (j <> 0) then"),
    text(2, "writeln(j)"),
    text(1, "else"),
    text(2, "writeln;"),
    text(1, "a := readKey;"),
    text(1, "closeGraph;"),
    text(1, "halt(1)"),
    text(0, "end; {error}"),
    empty(),
};

// Ends inside the main block's "begin", so the body lines that follow stand in the main block
// until writeProgramTail writes "end.".
constexpr TemplateRow kDosMain[] = {
    boxed("MAIN"),
    text(0, "begin"),
};

constexpr TemplateRow kWindowsDeclarations[] = {
    empty(),
    text(0, "{$R ORVEX.RES}"),
    empty(),
    text(0, "uses"),
    text(0, "{$ifdef ver15}"),
    text(1, "wObjects"),
    text(0, "{$else}"),
    text(1, "oWindows"),
    text(1, ",oDialogs"),
    text(0, "{$endif}"),
    text(1, ",winProcs"),
    text(1, ",winTypes"),
    text(1, ",rtObj"),
    text(1, ",project3"),
    text(1, ",hdr3d"),
    text(1, ",ctm3d"),
    text(1, ";"),
    text(0, "const"),
    text(1, "id_icon = 'ORICO';"),
    text(1, "id_cursor = 'ORCUR';"),
    text(1, "id_menu = 'ORMEN';"),
    empty(),
    text(1, "cm_about = 101;"),
    text(1, "cm_reDraw = 102;"),
    text(1, "cm_Quit = 103;"),
    empty(),
    text(1, "red = 0;"),
    text(1, "green = 1;"),
    text(1, "blue = 2;"),
    empty(),
    text(1, "colorTemplate : array [0 .. 15, 0 .. 2] of longint = ("),
    text(1, "(0, 0, 0), "),
    text(1, "(0, 0, 128), "),
    text(1, "(0, 128, 128),"),
    text(1, "(0, 128, 0),"),
    text(1, "(128, 0, 0),"),
    text(1, "(128, 0, 128),"),
    text(1, "(128, 128, 0),"),
    text(1, "(128, 128, 128),"),
    text(1, "(64, 64, 64),"),
    text(1, "(0, 0, 255),"),
    text(1, "(0, 255, 255),"),
    text(1, "(0, 255, 0),"),
    text(1, "(255, 0, 0),"),
    text(1, "(192, 192, 192),"),
    text(1, "(255, 255, 0),"),
    text(1, "(255, 255, 255)"),
    text(1, ");"),
    text(0, "type"),
    text(1, "P<base>Application = ^ <base>Application;"),
    text(1, "<base>Application = object(TApplication)"),
    empty(),
    text(2, "procedure initMainWindow; virtual;"),
    empty(),
    text(1, "end; {<base>Application object definition}"),
    empty(),
    text(1, "P<base>Window = ^ <base>Window;"),
    text(1, "<base>Window = object(TWindow)"),
    empty(),
    text(2, "constructor init(AParent : PWindowsObject; ATitle : PChar);"),
    text(2, "procedure paint(paintDC : HDC; var paintInfo : TPaintStruct); virtual;"),
    text(2, "procedure error(i : byte; j : word);"),
    text(2, "procedure getWindowClass(var AWndClass: TWndClass); virtual;"),
    text(2, "function  getClassName : PChar; virtual;"),
    text(2, "procedure cmQuit(var Msg : TMessage); virtual cm_first + cm_quit;"),
    text(2, "procedure cmAbout(var Msg : TMessage); virtual cm_first + cm_about;"),
    text(2, "procedure cmReDraw(var Msg : TMessage); virtual cm_first + cm_reDraw;"),
    empty(),
    text(1, "end; {<base>Window object definition}"),
    empty(),
    boxed("Application initMainWindow Procedure"),
    text(0, "procedure <base>Application.initMainWindow;"),
    text(0, "begin"),
    text(1, "mainWindow := new(P<base>Window, init(nil, 'Orvex/W - <base>'));"),
    text(0, "end; {<base>Application.initMainWindow}"),
    empty(),
    text(0, "procedure <base>Window.error;"),
    text(0, "begin"),
    text(1, "messageBox(hWindow, 'Error occured during object load', 'Alert', mb_iconExclamation or mb_ok);"),
    text(1, "closeWindow;"),
    text(0, "end; { Window error procedure }"),
    empty(),
    text(0, "constructor <base>Window.init;"),
    text(0, "begin"),
    text(1, "TWindow.init(AParent, ATitle);"),
    text(1, "attr.menu := loadMenu(HInstance, id_menu);"),
    text(0, "end; { Window init constructor }"),
    empty(),
    text(0, "procedure <base>Window.cmQuit;"),
    text(0, "begin"),
    text(1, "closeWindow;"),
    text(0, "end; {cmQuit window procedure}"),
    empty(),
    empty(),
    text(0, "procedure <base>Window.cmReDraw;"),
    text(0, "begin"),
    text(1, "invalidateRect(HWindow, nil, true);"),
    text(0, "end; {window cmReDraw procedure}"),
    empty(),
    text(0, "procedure <base>Window.cmAbout;"),
    text(0, "var"),
    text(1, "dialog : TDialog;"),
    text(0, "begin"),
    text(1, "dialog.init(@self, 'ORABO');"),
    text(1, "dialog.execute;"),
    text(1, "dialog.done;"),
    text(0, "end; {cmAbout window procedure}"),
    empty(),
    text(0, "procedure <base>Window.getWindowClass;"),
    text(0, "begin"),
    text(1, "TWindow.getWindowClass(AWndClass);"),
    text(1, "AWndClass.HIcon := loadIcon(HInstance, id_icon);"),
    text(1, "AWndClass.HCursor := loadCursor(HInstance, id_cursor);"),
    text(0, "end; { Window getWindowClass procedure }"),
    empty(),
    text(0, "function <base>Window.getClassName;"),
    text(0, "begin"),
    text(1, "getClassName := 'ORKgen';"),
    text(0, "end; { Window getClassName procedure }"),
};

// In the Windows flavour these two blank lines separate the globals from power; the DOS flavour
// has the error procedure there instead.
constexpr TemplateRow kWindowsBeforePower[] = {empty(), empty()};

// Ends inside Paint after the pen is selected, so the body lines are written into Paint.
// kWindowsTail restores the old pen and closes the procedure.
constexpr TemplateRow kWindowsPaintHead[] = {
    boxed("Window Paint Procedure"),
    text(0, "procedure <base>Window.Paint;"),
    text(0, "var"),
    text(1, "myPen, oldPen : HPen;"),
    text(0, "begin"),
    text(1, "maxX := attr.w;"),
    text(1, "maxY := attr.h;"),
    text(1, "myPen := getStockObject(black_Pen);"),
    text(1, "oldPen := selectObject(paintDC, myPen);"),
};

// Closes Paint and then writes the main block that creates, runs and disposes of the application
// object named after the script.
constexpr TemplateRow kWindowsTail[] = {
    text(1, "selectObject(paintDC, oldPen);"),
    text(1, "deleteObject(myPen);"),
    text(0, "end; { Window Paint Procedure }"),
    empty(),
    text(0, "var"),
    text(1, "<base>App : <base>Application;"),
    text(0, "begin"),
    text(1, "<base>App.init('<base>App');"),
    text(1, "<base>App.run;"),
    text(1, "<base>App.done;"),
    text(0, "end."),
};
// clang-format on

std::string withBaseName(std::string_view line, std::string_view base)
{
    std::string out;
    std::size_t from = 0;
    // Each search starts past the last placeholder replaced, so a base that itself holds "<base>"
    // is not replaced again. For example, "P<base>Window" with base "DEMO" gives "PDEMOWindow".
    for (std::size_t at = line.find(kBasePlaceholder); at != std::string_view::npos;
         at = line.find(kBasePlaceholder, from)) {
        out.append(line.substr(from, at - from));
        out.append(base);
        from = at + kBasePlaceholder.size();
    }
    // The text after the last placeholder, or the whole line when there is none.
    out.append(line.substr(from));
    return out;
}

void writeRows(std::ostream& out, std::span<const TemplateRow> rows, std::string_view base)
{
    for (const TemplateRow& row : rows) {
        if (row.kind == RowKind::BoxedTitle) {
            writeFrameLine(out);
            writeBoxLine(out, row.text);
            writeFrameLine(out);
        } else {
            // Both a row's tabs and its text go through writeLine, so every row ends with
            // kLineEnd.
            writeLine(out, std::string(static_cast<std::size_t>(row.tabs), '\t') + withBaseName(row.text, base));
        }
    }
}

bool isIdentifierCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The base name stands inside identifiers and string literals. A character
// that can end an identifier and begin other Pascal text (";", a comment
// bracket, an apostrophe, a blank, a line end) would let a script's file name
// write code into the program, so each such character becomes "_". The colon
// of a drive name stays: it can open neither a comment, a string nor a
// statement, and "C:DEMO" keeps its documented program line.
std::string programNamePart(std::string_view base)
{
    std::string name(base);
    for (char& c : name) {
        // Every character other than a letter, digit, "_" or ":" becomes "_". For example, "my
        // demo;x" becomes "my_demo_x", while "C:DEMO" is kept as it is.
        if (!isIdentifierCharacter(c) && c != ':') c = '_';
    }
    return name;
}

// A box line is a "(* *)" comment. A "*)" in its text would end the comment
// and turn the rest of the text into code, and a "(*" opens a nested comment
// where comments nest; a blank inside the pair makes both plain text.
std::string commentText(std::string_view text)
{
    std::string safe;
    for (std::size_t i = 0; i < text.size(); ++i) {
        safe += text[i];
        // For example, "a*)b" becomes "a* )b" and "(*x" becomes "( *x". The text is only
        // lengthened, never shortened.
        const bool closes = text[i] == '*' && i + 1 < text.size() && text[i + 1] == ')';
        const bool opens = text[i] == '(' && i + 1 < text.size() && text[i + 1] == '*';
        if (closes || opens) safe += ' ';
    }
    return safe;
}

void writeHeader(const GeneratorState& state, std::ostream& out, std::string_view base)
{
    writeFrameLine(out);
    // The output name and date texts pass through writeBoxLine, so any comment brackets in them
    // are broken apart as well.
    writeBoxLine(out, "ORVEX Macro Program " + state.outputName);
    writeBoxLine(out, "Generated on the " + state.dateText + ", " + state.dateText2);
    writeBoxLine(out, kCredit);
    writeFrameLine(out);
    writeLine(out, "");
    // The base is only appended to "macro", so a base that begins with a digit still gives the
    // program statement a valid name.
    writeLine(out, "program macro" + std::string(base) + ";");
    writeLine(out, "");
}

}  // namespace

void writeLine(std::ostream& out, std::string_view text) { out << text << kLineEnd; }

// 67 stars between the brackets make a frame of 69 characters, the same width as a box line whose
// text fits in 63.
void writeFrameLine(std::ostream& out) { writeLine(out, "(" + std::string(67, '*') + ")"); }

void writeBoxLine(std::ostream& out, std::string_view text)
{
    constexpr std::size_t kWidth = 63;
    const std::string safe = commentText(text);
    // Text of 63 characters or more gets no padding, and its line runs past the frame.
    const std::size_t padding = safe.size() < kWidth ? kWidth - safe.size() : 0;
    writeLine(out, "(* " + safe + std::string(padding, ' ') + " *)");
}

std::string baseName(std::string_view inputName)
{
    // The path ends at the last backslash or slash; a drive colon is no separator. For example,
    // "C:\SCRIPTS\DEMO.M3D" gives "DEMO" and "C:DEMO.M3D" gives "C:DEMO".
    const std::size_t separator = inputName.find_last_of("\\/");
    std::string_view name = separator == std::string_view::npos ? inputName : inputName.substr(separator + 1);
    // Cut at the first dot, so "DEMO.OLD.M3D" gives "DEMO", and a name that begins with a dot
    // gives an empty base.
    return std::string(name.substr(0, name.find('.')));
}

void writeProgramHead(const GeneratorState& state, std::ostream& out)
{
    // Computed once and used for every row, so each type and variable name in the head is spelled
    // the same way.
    const std::string base = programNamePart(baseName(state.inputName));
    writeHeader(state, out, base);
    // The DOS head writes the uses clause, the globals, error, power and finally "begin" of the
    // main block. The Windows head writes its declarations and methods, the globals, power and
    // finally the opening of Paint. The body is written between the head and the tail.
    if (state.flavour == Flavour::Dos) {
        writeRows(out, kDosUses, base);
        writeRows(out, kGlobals, base);
        writeRows(out, kDosError, base);
        writeRows(out, kPower, base);
        writeRows(out, kDosMain, base);
    } else {
        writeRows(out, kWindowsDeclarations, base);
        writeRows(out, kGlobals, base);
        writeRows(out, kWindowsBeforePower, base);
        writeRows(out, kPower, base);
        writeRows(out, kWindowsPaintHead, base);
    }
}

void writeProgramTail(const GeneratorState& state, std::ostream& out)
{
    if (state.flavour == Flavour::Dos) {
        // Written at the body's current indentation, so these lines line up with the last body
        // statements before the main block closes.
        writeLine(out, state.indent + "ch := readKey;");
        writeLine(out, state.indent + "closeGraph;");
        writeLine(out, "end.");
    } else {
        // The base is derived again exactly as in writeProgramHead, so the application type and
        // variable named here match the ones declared in the head.
        writeRows(out, kWindowsTail, programNamePart(baseName(state.inputName)));
    }
}

}  // namespace orvex::translator
