// Choosing a family's face by weight and slant.
#include "platform/owl/font_faces.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvex::owl;

// closestFace takes the face nearest in weight among those with the asked slant. When no face has
// that slant, it goes by weight alone. On a tie the earlier face wins, so 500 finds Light (200
// away) before Bold (also 200 away), and 800 finds Bold before Black. An empty list gives an empty
// name.
TEST(FontFaces, ClosestFaceGoesByLookNotByName)
{
    // Listed as the font database lists them: the slanted face first.
    const std::vector<FontFace> book = {
        {"Oblique", 400, true}, {"Book", 400, false}, {"Bold Oblique", 700, true}, {"Bold", 700, false}};
    const std::vector<FontFace> regular = {
        {"Bold Italic", 700, true}, {"Bold", 700, false}, {"Regular", 400, false}, {"Italic", 400, true}};
    const std::vector<FontFace> light = {{"Light", 300, false}, {"Bold", 700, false}, {"Black", 900, false}};
    const struct {
        const char* name;
        // Each case holds a reference to one of the vectors above, which outlive the loop.
        const std::vector<FontFace>& faces;
        int weight;
        bool italic;
        const char* face;
    } kCases[] = {
        {"upright text weight finds Book, not the first face", book, 400, false, "Book"},
        {"bold upright", book, 700, false, "Bold"},
        {"slanted takes Oblique where there is no Italic", book, 400, true, "Oblique"},
        {"bold slanted", book, 700, true, "Bold Oblique"},
        {"upright text weight finds Regular", regular, 400, false, "Regular"},
        {"slanted takes Italic", regular, 400, true, "Italic"},
        {"a medium weight goes to the nearer bold", regular, 600, false, "Bold"},
        {"no slanted face: the weight still counts", light, 800, true, "Bold"},
        {"a tie keeps the earlier face", light, 500, false, "Light"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(closestFace(c.faces, c.weight, c.italic).toStdString(), c.face);
    }
    // An empty face list gives an empty name.
    EXPECT_TRUE(closestFace({}, 400, false).isEmpty());
}
