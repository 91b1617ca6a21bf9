// Choosing among the faces of a font family by what they look like rather
// than by their names: families name their upright face "Regular", "Book",
// "Roman" or "Normal" and their slanted one "Italic" or "Oblique".
#pragma once

#include <QString>

#include <span>

namespace orvex::owl {

/// One face of a family as the font database describes it.
struct FontFace {
    QString style;  ///< the face's name within its family, such as "Bold Oblique"
    int weight;     ///< 100 (thin) to 900 (black); 400 is the upright text weight
    bool italic;    ///< slanted, whether called italic or oblique
};

/// The face of `faces` closest to the weight and slant asked for: the slant
/// first, then the nearest weight, the earlier face on a tie. An empty list
/// gives an empty name.
QString closestFace(std::span<const FontFace> faces, int weight, bool italic);

}  // namespace orvex::owl
