// The pictures of the documents and the desktop: a script in the Windows
// look, the axes and turning directions in both projections, and the IDE's
// icon at the sizes desktops ask for.
#pragma once

#include "pictures.h"

#include <string>
#include <vector>

namespace orvex::pictures {

/// The script drawn as the IDE's animation window draws it: a white
/// surface, W with the black pen, B with the white one, # with the pens of
/// the Windows colour table, line end points left out. Object files are read
/// from the current folder, as the script names them.
gdi::RgbImage drawWindowLook(const std::vector<std::string>& scriptLines, int width, int height);

/// look-windows (from the script), axes-oblique, axes-perspective and
/// ormi-N for each icon size. Empty with error set when a model fails.
std::vector<Picture> drawDocumentPictures(const std::string& modelFolder,
                                          const std::vector<std::string>& looksScript, std::string& error);

/// The edge lengths of the desktop icon, in pixels.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace orvex::pictures
