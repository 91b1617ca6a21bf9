// What one generation of a Pascal program from a script keeps: the flavour,
// the names, the date texts and the body's running indentation and counters.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::translator {

/// Which kind of Pascal program is generated.
enum class Flavour {
    Dos,      ///< draws on the graphics screen from the main block
    Windows,  ///< repaints the animation in its window's Paint method
};

/// A calendar date with its day of the week, 0 = Sunday .. 6 = Saturday.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfWeek = 0;
};

/// Today's date from the system clock, in local time.
CalendarDate systemDate();

/// State of one generation. Built afresh for each; nothing survives it.
struct GeneratorState {
    Flavour flavour = Flavour::Dos;
    /// The script's name; only its base name reaches the program.
    std::string inputName;
    /// The name of the file written, as the caller completed it.
    std::string outputName;
    /// "15-12-1993 Wednesday" and "1993:12:15" for the generation's date.
    std::string dateText;
    std::string dateText2;
    /// Tabs that start every body line; at most 255 of them are kept.
    std::string indent;
    /// Open loops; 16 bits, wrapping, and free to go negative on a stray "<".
    std::int16_t loopDepth = 0;
    /// The object number every object statement addresses.
    std::int16_t currentElement = 0;
};

/// A state for the given flavour and names with the date texts of date.
GeneratorState makeGeneratorState(Flavour flavour, std::string inputName, std::string outputName,
                                  const CalendarDate& date);

/// Sets dateText and dateText2 from date.
void setDateTexts(GeneratorState& state, const CalendarDate& date);

}  // namespace orvex::translator
