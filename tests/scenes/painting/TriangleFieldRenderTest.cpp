#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "tests/support/PackageRenderFixture.h"

using namespace ambient;

namespace {

constexpr int WIDTH = 640, HEIGHT = 360;

double Luma(const test::Image& img, int x, int y) {
    const auto p = img.At(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Pixels of the lines through a region that are darker, by more than 6 %, than the brightest pixel
// within `reach` on each side of them: where a line crosses a darkened tile edge. Scanning along
// rows crosses only the slanted edges; scanning down columns crosses the rows' edges as well.
int EdgeDips(const test::Image& img, bool alongRows, int x0, int x1, int y0, int y1, int reach = 4) {
    int dips = 0;
    const int lines = alongRows ? y1 - y0 : x1 - x0, length = alongRows ? x1 - x0 : y1 - y0;
    for (int line = 0; line < lines; line += 3) {
        auto at = [&](int i) {
            return alongRows ? Luma(img, x0 + i, y0 + line) : Luma(img, x0 + line, y0 + i);
        };
        for (int i = reach; i < length - reach; ++i) {
            double before = 0, after = 0;
            for (int k = 1; k <= reach; ++k) {
                before = std::max(before, at(i - k));
                after = std::max(after, at(i + k));
            }
            dips += at(i) < 0.94 * std::min(before, after);
        }
    }
    return dips;
}

// The built triangle field at 640 × 360 two seconds in, the lifted tiles away from the camera's
// side of the field.
class TriangleFieldRenderTest : public test::PackageRenderFixture {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        Open("triangles", WIDTH, HEIGHT);
    }
};

// Every tile edge darkens alike. A rim on the tiles' bases alone lined up along the rows into thin
// dark seams across the whole field: scans across the rows found their dips, scans along the rows
// found almost none (about one in eight).
TEST_F(TriangleFieldRenderTest, EdgesDarkenAlikeInEveryDirectionSoTheRowsShowNoSeams) {
    RunTo(60, 1.0 / 30.0);
    const test::Image frame = ReadOutput();
    const int x0 = WIDTH * 3 / 10, x1 = WIDTH * 7 / 10, y0 = HEIGHT * 72 / 100, y1 = HEIGHT - 2;
    const int acrossRows = EdgeDips(frame, false, x0, x1, y0, y1);
    const int alongRows = EdgeDips(frame, true, x0, x1, y0, y1);
    EXPECT_GT(acrossRows, 200) << "the tiles' edges show";
    EXPECT_GT(alongRows, acrossRows / 2)
        << "rows' edges darker than the slanted ones: " << alongRows << " of " << acrossRows;
    // Looked at full size: soft even grout round every tile, no seams, the tiles near the point
    // lifted with the paper showing between them. AMBIENT_UPDATE_REFERENCES=1 rewrites it after a look
    // at <build>/render-frames/.
    EXPECT_TRUE(MatchesSceneReference(frame, "triangles_2s", "tests/scenes/painting/reference"));
    EXPECT_FALSE(log.Contains("rror"));
}

}  // namespace
