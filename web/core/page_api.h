// The functions the page calls, with plain C types so that JavaScript can
// call them: running a script into the drawing log, compiling object sources,
// translating a script into a Pascal program, and the player that turns the
// log into pictures. Results come back as JSON text, valid until the next call.
#pragma once

#include <cstdint>

extern "C" {

/// Runs the script file of the current folder; look 0 is DOS, 1 Windows.
/// The log goes to the page's orvexLogPiece piece by piece.
const char* orvex_run(const char* scriptFile, int look);
/// Compiles an object source into object files in the current folder: the
/// exit code and the compiler's report.
const char* orvex_compile(const char* sourceFile);
/// Translates a script into a program file (flavour 0 DOS, 1 Windows):
/// the exit code and the translator's report.
const char* orvex_translate(const char* scriptFile, const char* programFile, int flavour);

/// Starts a picture afresh for a look: black for DOS, white for Windows.
void orvex_player_reset(int look);
/// Draws whole operations of a log piece; returns how many words it took.
int orvex_player_apply(const std::int16_t* words, int count);
/// The picture: 640 x 480 colour numbers, row by row.
const std::uint8_t* orvex_player_pixels();
/// The picture as a canvas takes it: 640 x 480 pixels of red, green, blue
/// and opacity bytes, the colour numbers looked up in 16 0xRRGGBB colours.
const std::uint8_t* orvex_player_rgba(const std::uint32_t* palette);
}
