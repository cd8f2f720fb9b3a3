// The PC's 80x25 screen as a view onto the host's larger screen: where the
// view goes (pure code: the host's size and cursor in, the view's top left
// cell out, all 0-based).
//
// The view holds the host's cursor and the word it stands on: reach is the
// last column of the text from the cursor on up to the next blank (the
// cursor's own column on a blank), so that a word that crosses the 80th
// column is looked up, and replaced, whole. Placed afresh the view takes
// the 25 rows that end at the cursor's row, or the first 25 while the
// cursor is among them, and the first 80 columns, or the 80 that end at
// reach once reach is beyond them (never leaving the cursor out). A view
// that is held (the system keeps positions on it) moves only as far as it
// must to keep the cursor and reach inside. A host no larger than the view
// has it at its top left.
#pragma once

struct ViewPlace {
    int top = 0, left = 0;
    bool operator==(const ViewPlace& o) const { return top == o.top && left == o.left; }
    bool operator!=(const ViewPlace& o) const { return !(*this == o); }
};

ViewPlace PlaceView(int cursorRow, int cursorColumn, int reach, int hostRows, int hostColumns);
ViewPlace FollowCursor(ViewPlace held, int cursorRow, int cursorColumn, int reach, int hostRows, int hostColumns);
