// Every picture and icon the IDE shows, by the name it has among the
// program's resources. A picture that is missing gives an empty pixmap, and
// whatever shows it draws nothing in its place.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string_view>
#include <vector>

namespace orvex::ide::images {

inline constexpr std::string_view kBackground = "DUDADUV1";  // 513 x 334, behind the editors
inline constexpr std::string_view kWelcome = "WELCOME";      // 220 x 170, while the IDE starts
inline constexpr std::string_view kFrameIcon = "ORKICO";
inline constexpr std::string_view kEditorIcon = "FILEICON";
inline constexpr std::string_view kAnimationIcon = "ANIMICO";
inline constexpr std::string_view kAboutNormal = "1111";   // the About box's bitmap button, id 111:
inline constexpr std::string_view kAboutPressed = "3111";  // id + 1000, + 3000 and + 5000
inline constexpr std::string_view kAboutFocused = "5111";

/// Where a picture lives among the resources: ":/pictures/NAME.png".
QString resourcePath(std::string_view name);
QPixmap load(std::string_view name);
QIcon icon(std::string_view name);
/// A toolbar or palette bitmap by number ("501") or name ("TB_TOOL1").
QPixmap bitmap(int number);

}  // namespace orvex::ide::images
