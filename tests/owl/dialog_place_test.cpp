// Where dialogs open relative to their owners and the screen.
#include "platform/owl/dialog_place.h"

#include <gtest/gtest.h>

using namespace orvex::owl;

TEST(DialogPlace, KeptWholeOnTheScreen)
{
    const QRect screen(0, 24, 1280, 876);  // a panel along the top
    const struct {
        const char* name;
        QPoint wanted;
        QSize outer;
        QPoint place;
    } kCases[] = {
        {"inside stays where asked", {100, 200}, {300, 200}, {100, 200}},
        {"past the right edge comes back", {1100, 200}, {300, 200}, {1280 - 300, 200}},
        {"past the bottom comes back", {100, 800}, {300, 200}, {100, 24 + 876 - 200}},
        {"under the panel comes down", {-50, 0}, {300, 200}, {0, 24}},
        {"too large keeps its caption on the screen", {500, 500}, {1400, 1000}, {0, 24}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptOnScreen(c.wanted, c.outer, screen), c.place);
    }
}

TEST(DialogPlace, CentredOverTheOwnersOuterRectangle)
{
    const QRect screen(0, 0, 1280, 900);
    // The owner's outer rectangle, frame included: 962 x 700 at (159, 100).
    EXPECT_EQ(centredOver(QRect(159, 100, 962, 700), QSize(510, 212), screen),
              QPoint(159 + (962 - 510) / 2, 100 + (700 - 212) / 2));
    // An owner in a corner: the dialog stays whole on the screen.
    EXPECT_EQ(centredOver(QRect(1200, 850, 300, 200), QSize(510, 212), screen), QPoint(1280 - 510, 900 - 212));
}
