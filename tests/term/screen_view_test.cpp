// Where the PC screen's 80x25 view goes on the host's screen.
#include <gtest/gtest.h>

#include "platform/term/screen_view.h"

namespace {

TEST(TermScreenView, PlacedByTheCursor) {
    struct Case { const char* what; int row, col, rows, cols, top, left; } cases[] = {
        {"an 80x25 host", 24, 79, 25, 80, 0, 0},
        {"a smaller host", 10, 50, 20, 60, 0, 0},
        {"the cursor among the first 25 rows", 24, 0, 60, 200, 0, 0},
        {"the cursor below them: its row the view's last", 25, 0, 60, 200, 1, 0},
        {"row 50, column 150", 49, 149, 60, 200, 25, 70},
        {"the last row", 59, 10, 60, 200, 35, 0},
        {"the cursor in column 80", 5, 79, 60, 200, 0, 0},
        {"the cursor in column 81: one column right", 5, 80, 60, 200, 0, 1},
        {"the last column", 5, 199, 60, 200, 0, 120},
        {"a host 25 rows high, 100 wide", 24, 99, 25, 100, 0, 20},
    };
    for (const Case& c : cases) {
        const ViewPlace v = PlaceView(c.row, c.col, c.col, c.rows, c.cols);
        EXPECT_EQ(v.top, c.top) << c.what;
        EXPECT_EQ(v.left, c.left) << c.what;
    }
}

TEST(TermScreenView, AHeldViewMovesOnlyToKeepTheCursor) {
    struct Case { const char* what; ViewPlace held; int row, col; ViewPlace expected; } cases[] = {
        {"the cursor inside: it stays", {25, 70}, 30, 100, {25, 70}},
        {"the cursor at the top of a view placed at its bottom", {25, 0}, 25, 0, {25, 0}},
        {"one row below", {25, 0}, 50, 0, {26, 0}},
        {"one column right, as an insertion types on", {25, 70}, 49, 150, {25, 71}},
        {"above", {25, 70}, 3, 100, {3, 70}},
        {"left", {25, 70}, 30, 5, {25, 5}},
        {"never beyond the host's edge", {35, 120}, 59, 199, {35, 120}},
    };
    for (const Case& c : cases) EXPECT_EQ(FollowCursor(c.held, c.row, c.col, c.col, 60, 200), c.expected) << c.what;
}

// The word the cursor stands on is held whole: a word from column 77 to 88
// moves the view right until its end is the view's last column, never so
// far that the cursor leaves it.
TEST(TermScreenView, TheWordAtTheCursorIsHeldWhole) {
    struct Case { const char* what; int col, reach; ViewPlace placed, followed; } cases[] = {
        {"inside the first 80 columns: no move", 70, 75, {0, 0}, {0, 0}},
        {"ending in column 80", 76, 79, {0, 0}, {0, 0}},
        {"crossing column 80", 76, 87, {0, 8}, {0, 8}},
        {"at the cursor's column beyond 80", 100, 100, {0, 21}, {0, 21}},
        {"a word longer than the view: the cursor stays", 10, 150, {0, 10}, {0, 10}},
        {"at the host's edge", 190, 199, {0, 120}, {0, 120}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceView(5, c.col, c.reach, 60, 200), c.placed) << c.what;
        EXPECT_EQ(FollowCursor({0, 0}, 5, c.col, c.reach, 60, 200), c.followed) << c.what;
    }
    EXPECT_EQ(PlaceView(5, 76, 87, 25, 80), (ViewPlace{0, 0})) << "a host 80 wide has nowhere to move";
}

}  // namespace
