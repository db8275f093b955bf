// The fill report's measure of a draw: the window-space area its triangles cover inside the draw rectangle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/GLES/FillReportGLES.h"

namespace
{
const double kScreen[4] = {0, 0, 1136, 640};

struct CoverCase
{
    const char* what;
    std::vector<float> window;
    std::vector<uint16_t> indices; // empty: the vertices in order
    bool strip;
    double rectangle[4];
    double pixels;
};

TEST(FillReportCoverage, TrianglesCoverTheirAreaInsideTheRectangle)
{
    const CoverCase cases[] = {
        // A 10 x 20 quad as an indexed list of two triangles.
        {"quad", {100, 100, 110, 100, 110, 120, 100, 120}, {0, 1, 2, 0, 2, 3}, false, {0, 0, 1136, 640}, 200},
        // The same quad drawn twice in one draw: the rasteriser fills it twice.
        {"quad twice", {100, 100, 110, 100, 110, 120, 100, 120}, {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3}, false,
         {0, 0, 1136, 640}, 400},
        // A right triangle of legs 100 cut at x = 50: 5000 less the corner beyond, a triangle of legs 50.
        {"cut by the rectangle", {0, 0, 100, 0, 0, 100}, {}, false, {0, 0, 50, 640}, 5000 - 1250},
        // A 30 x 10 rectangle as a strip of four vertices, half of it above the rectangle's top.
        {"strip", {0, 0, 30, 0, 0, 10, 30, 10}, {}, true, {0, 0, 1136, 5}, 150},
        // Wholly outside the screen.
        {"outside", {-50, -50, -10, -50, -10, -10}, {}, false, {0, 0, 1136, 640}, 0},
        // A full-screen quad reaching past every side covers the screen once.
        {"past the screen", {-200, -100, 1400, -100, 1400, 800, -200, 800}, {0, 1, 2, 0, 2, 3}, false,
         {0, 0, 1136, 640}, 1136.0 * 640.0},
    };
    for (const CoverCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint32_t vertices = uint32_t(c.window.size() / 2);
        const uint32_t count = c.indices.empty() ? vertices : uint32_t(c.indices.size());
        EXPECT_NEAR(CoveredPixelsGLES(c.window.data(), vertices, c.indices.empty() ? nullptr : c.indices.data(), count,
                                      c.strip, c.rectangle),
                    c.pixels, 1e-6 * (1 + c.pixels));
    }
}

TEST(FillReportCoverage, BoundsAreTheCornersUnclippedAndBadIndicesCountNothing)
{
    const float window[] = {-50, 10, 60, 10, 60, 90};
    double bounds[4] = {0, 0, 0, 0};
    const double pixels = CoveredPixelsGLES(window, 3, nullptr, 3, false, kScreen, bounds);
    // Legs 110 and 80, of which the part left of x = 0 (legs 50 and 50 * 80 / 110) is cut.
    EXPECT_NEAR(pixels, 110.0 * 80.0 / 2 - 50.0 * (50.0 * 80.0 / 110.0) / 2, 1e-6);
    EXPECT_EQ(bounds[0], -50);
    EXPECT_EQ(bounds[1], 10);
    EXPECT_EQ(bounds[2], 60);
    EXPECT_EQ(bounds[3], 90);
    // An index past the vertices reads no memory beyond them: its corner is taken at the origin.
    const uint16_t indices[] = {0, 1, 7};
    const float small[] = {0, 0, 10, 0};
    EXPECT_EQ(CoveredPixelsGLES(small, 2, indices, 3, false, kScreen), 0.0);
}
} // namespace
