// A window's outer size across the frame a window manager adds.
#include "platform/owl/outer_size.h"

#include <gtest/gtest.h>

using namespace orvex::owl;

namespace {

// A caption of 20 pixels, borders of 1 and a bottom handle of 5.
const QMargins kFrame(1, 20, 1, 5);

}  // namespace

TEST(OuterSize, UnderAWindowManagerTheFrameCounts)
{
    OuterSize size(QSize(150, 150));
    // Made with the inside at the outer size, before the frame is known.
    size.resized(QSize(150, 150), QMargins(), WindowShape::Normal);
    EXPECT_EQ(size.outer(), QSize(150, 150));
    // The window manager's first word comes before the fit and is not taken.
    size.resized(QSize(150, 150), kFrame, WindowShape::Normal);
    EXPECT_EQ(size.outer(), QSize(150, 150));

    const std::optional<QSize> inside = size.fit(kFrame, WindowShape::Normal);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(*inside, QSize(150 - 1 - 1, 150 - 20 - 5));
    EXPECT_FALSE(size.fit(kFrame, WindowShape::Normal).has_value()) << "fitted once only";
    size.resized(*inside, kFrame, WindowShape::Normal);
    EXPECT_EQ(size.outer(), QSize(150, 150));

    // One pixel wider inside is one pixel wider outside.
    size.resized(QSize(149, 125), kFrame, WindowShape::Normal);
    EXPECT_EQ(size.outer(), QSize(151, 150));
    // Maximised and minimised shapes leave the normal size as it was.
    size.resized(QSize(1278, 875), kFrame, WindowShape::NotNormal);
    EXPECT_EQ(size.outer(), QSize(151, 150));
}

TEST(OuterSize, WithoutAWindowManagerTheInsideIsTheOuterSize)
{
    OuterSize size(QSize(300, 300));
    EXPECT_FALSE(size.fit(QMargins(), WindowShape::Normal).has_value());
    size.resized(QSize(301, 300), QMargins(), WindowShape::Normal);
    EXPECT_EQ(size.outer(), QSize(301, 300));
}

TEST(OuterSize, AResizeBeforeTheFitStands)
{
    OuterSize size(QSize(300, 300));
    size.resized(QSize(220, 140), kFrame, WindowShape::Normal);
    EXPECT_EQ(size.outer(), QSize(220 + 2, 140 + 25));
    EXPECT_FALSE(size.fit(kFrame, WindowShape::Normal).has_value()) << "the resize took the frame into account";
}

TEST(OuterSize, AWindowShownMaximisedIsNotShrunk)
{
    OuterSize size(QSize(150, 150));
    EXPECT_FALSE(size.fit(kFrame, WindowShape::NotNormal).has_value());
    EXPECT_TRUE(size.fitted());
    size.resized(QSize(148, 125), kFrame, WindowShape::Normal);  // restored later
    EXPECT_EQ(size.outer(), QSize(150, 150));
}
