// Where the PC screen's view goes. See screen_view.h.
#include "platform/term/screen_view.h"

#include <algorithm>

#include "platform/machine.h"

namespace {

// A top (or left) that keeps the view inside a host of size cells.
int Inside(int at, int size, int view) { return std::max(0, std::min(at, size - view)); }


// The left column that keeps reach inside, the cursor too.
int LeftFor(int cursorColumn, int reach) { return std::min(cursorColumn, reach - (kScreenColumns - 1)); }

}  // namespace

ViewPlace PlaceView(int cursorRow, int cursorColumn, int reach, int hostRows, int hostColumns) {
    reach = std::max(reach, cursorColumn);
    ViewPlace v;
    v.top = cursorRow < kScreenRows ? 0 : Inside(cursorRow - (kScreenRows - 1), hostRows, kScreenRows);
    v.left = reach < kScreenColumns ? 0 : Inside(LeftFor(cursorColumn, reach), hostColumns, kScreenColumns);
    return v;
}

ViewPlace FollowCursor(ViewPlace held, int cursorRow, int cursorColumn, int reach, int hostRows, int hostColumns) {
    reach = std::max(reach, cursorColumn);
    ViewPlace v = held;
    if (cursorRow < v.top) v.top = cursorRow;
    else if (cursorRow >= v.top + kScreenRows) v.top = cursorRow - (kScreenRows - 1);
    if (cursorColumn < v.left) v.left = cursorColumn;
    else if (reach >= v.left + kScreenColumns) v.left = LeftFor(cursorColumn, reach);
    v.top = Inside(v.top, hostRows, kScreenRows);
    v.left = Inside(v.left, hostColumns, kScreenColumns);
    return v;
}
