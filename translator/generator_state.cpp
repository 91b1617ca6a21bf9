// Generator state set-up and the date texts of the generated header.
#include "generator_state.h"

#include <array>
#include <ctime>

namespace orvex::translator {
namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

}  // namespace

CalendarDate systemDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

void setDateTexts(GeneratorState& state, const CalendarDate& date)
{
    // A day of the week out of range comes only from a broken caller; it
    // names no day rather than reading beyond the table.
    const bool knownDay = date.dayOfWeek >= 0 && date.dayOfWeek < static_cast<int>(kDayNames.size());
    const std::string dayName = knownDay ? kDayNames[static_cast<std::size_t>(date.dayOfWeek)] : "";
    const std::string year = std::to_string(date.year);
    const std::string month = std::to_string(date.month);
    const std::string day = std::to_string(date.day);
    state.dateText = day + "-" + month + "-" + year + " " + dayName;
    state.dateText2 = year + ":" + month + ":" + day;
}

GeneratorState makeGeneratorState(Flavour flavour, std::string inputName, std::string outputName,
                                  const CalendarDate& date)
{
    GeneratorState state;
    state.flavour = flavour;
    state.inputName = std::move(inputName);
    state.outputName = std::move(outputName);
    setDateTexts(state, date);
    return state;
}

}  // namespace orvex::translator
