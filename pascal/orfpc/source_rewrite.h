// The rewrite orfpc makes of a program's source, in its scratch folder, so
// that Free Pascal accepts what the 16-bit Windows compiler accepted:
//
// - a numbered dynamic method, "virtual cm_first + cm_quit;", becomes a
//   plain virtual method (the number is blanked out), and its object type
//   gets an orvDispatch method that calls it by that number (the units call
//   orvDispatch with cm_First + the menu command);
// - the resource directive for ORVEX.RES becomes a comment: the units serve
//   its menu, dialog, icon and cursor by name;
// - the object slots of a program ork wrote, "obj : array [ 1 .. 9 ] of
//   baseObjectPtr;", become the unit rtSlots' orvObjectSlots (indexed and
//   assigned as the array), and rtSlots joins rtObj in the uses clause, so
//   that an empty slot used stops the program with the slot's number; a
//   program that uses a slot other than through its object or in an
//   assignment (a comparison with nil) keeps the array.
//
// Lines keep their numbers, and every line but those that receive the
// dispatch method or rtSlots keeps its columns, so that the compiler's
// messages point into the file the user has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex::pascal {

struct SourceRewrite {
    std::string text;
    /// The program uses the window units (oWindows, oDialogs, winProcs or winTypes).
    bool windowsFlavour = false;
    /// Object types that were given an orvDispatch method.
    std::vector<std::string> dispatchers;
    /// The program's object slots became orvObjectSlots.
    bool namedSlots = false;
    /// Why the source cannot be rewritten; empty when it was.
    std::string error;
};

SourceRewrite rewritePascalSource(std::string_view source);

}  // namespace orvex::pascal
