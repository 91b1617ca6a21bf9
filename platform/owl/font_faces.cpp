// Picking a family's face by weight and slant.
#include "platform/owl/font_faces.h"

#include <cstdlib>
#include <limits>

namespace orvex::owl {

QString closestFace(std::span<const FontFace> faces, int weight, bool italic)
{
    // A slant that differs weighs more than any difference of weight.
    constexpr int kSlantCost = 10000;
    const FontFace* best = nullptr;
    int bestCost = std::numeric_limits<int>::max();
    for (const FontFace& face : faces) {
        const int cost = (face.italic != italic ? kSlantCost : 0) + std::abs(face.weight - weight);
        if (cost < bestCost) {
            best = &face;
            bestCost = cost;
        }
    }
    return best != nullptr ? best->style : QString();
}

}  // namespace orvex::owl
