#!/usr/bin/env bash
# End-to-end: vttest, the VT100/VT102 conformance program, inside lexivant
# and directly in tmux, side by side in two 80x25 panes. The same keys go
# to both; after each key the screen vttest drew in lexivant (its text, and
# each cell's colours and attributes) must become the one tmux shows. The
# menus run: 1 (cursor movements), 2 (screen features), 8 (VT102 insert and
# delete), and of 11 the xterm and ISO 6429 tests that apply to an 80x25
# screen: 11.5 (cursor movements), 11.6 (colours, with BCE, the menus 1, 2
# and 8 again in colour), 11.7 (protected areas, REP, SD, SL, SR, SU) and
# 11.8.7 (the alternate screen). vttest is told the screen is 25x80 and no
# wider (25x80.80): it then runs no 132-column passes, which an 80-column
# screen cannot show.
#
# Where tmux is wrong, the screen follows the reference instead (REFERENCE
# below says which and why): GNU screen, run beside them in a third pane,
# or what vttest itself says the screen must show.
#
# With VTTEST_SURVEY=1 every screen that differs is shown and the script
# goes on.
# Usage: vttest_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

command -v vttest >/dev/null || { echo "FAIL: vttest is not installed (Debian package vttest)"; exit 1; }
command -v screen >/dev/null || { echo "FAIL: GNU screen is not installed (Debian package screen)"; exit 1; }
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed"; exit 1; }

SURVEY=${VTTEST_SURVEY:-0}
GEOMETRY=25x80.80
ENV="env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8"
printf 'startup_message off\nvbell off\nautodetach off\n' > "$WORK/screenrc"
T new-session -d -s lex -x 80 -y 25 "$ENV $LEX -- vttest $GEOMETRY"
T new-session -d -s ref -x 80 -y 25 "$ENV vttest $GEOMETRY"
T new-session -d -s scr -x 80 -y 25 "$ENV screen -c $WORK/screenrc vttest $GEOMETRY"

# A pane's screen in a canonical form: its text row by row (trailing blanks
# that carry nothing dropped) and, under each row that has any, the runs of
# cells whose colours or attributes are not the default, so that two panes
# compare cell for cell whatever escape sequences drew them. A blank's
# colours are left out (tmux's capture does not show them where an erase
# coloured it) unless keep is 1.
cat > "$WORK/cells.awk" <<'AWK'
# Run with LC_ALL=C: a cell is a byte and the UTF-8 continuation bytes after it.
function sgr(params,    n, p, k, v, kind) {
    n = split(params, p, /[;:]/)
    if (n == 0) { n = 1; p[1] = 0 }
    for (k = 1; k <= n; k++) {
        v = p[k] + 0
        if (v == 0) { delete pen }
        else if (v == 1 || v == 2 || v == 3 || v == 4 || v == 5 || v == 7 || v == 8 || v == 9) pen[v] = 1
        else if (v == 22) { delete pen[1]; delete pen[2] }
        else if (v >= 23 && v <= 29) delete pen[v - 20]
        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) pen["fg"] = v
        else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) pen["bg"] = v
        else if (v == 39) delete pen["fg"]
        else if (v == 49) delete pen["bg"]
        else if ((v == 38 || v == 48) && k < n) {
            kind = p[k + 1] + 0
            pen[v == 38 ? "fg" : "bg"] = v ":" kind ":" p[k + 2] (kind == 2 ? ":" p[k + 3] ":" p[k + 4] : "")
            k += kind == 2 ? 4 : 2
        }
    }
}
function penText(blank,    s, k) {
    s = ""
    for (k = 1; k <= 9; k++) if (k in pen) s = s " " k "=1"
    if (!blank || keep) {
        if ("bg" in pen) s = s " bg=" pen["bg"]
        if ("fg" in pen) s = s " fg=" pen["fg"]
    }
    return substr(s, 2)
}
NR <= 25 {
    line = $0; n = length(line); i = 1; count = 0
    while (i <= n) {
        c = substr(line, i, 1)
        if (c == "\033" && substr(line, i + 1, 1) == "[") {
            j = i + 2
            while (j <= n && substr(line, j, 1) ~ /[0-9;:]/) j++
            if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
            i = j + 1
            continue
        }
        j = i + 1
        while (j <= n && substr(line, j, 1) >= "\200" && substr(line, j, 1) <= "\277") j++
        ch[++count] = substr(line, i, j - i)
        at[count] = penText(ch[count] == " ")
        i = j
    }
    while (count > 0 && ch[count] == " " && at[count] == "") count--
    text = ""
    for (k = 1; k <= count; k++) text = text ch[k]
    print text
    runs = ""; start = 1
    for (k = 2; k <= count + 1; k++)
        if (k > count || at[k] != at[start]) {
            if (at[start] != "") runs = runs (runs == "" ? "" : "; ") start "-" (k - 1) " " at[start]
            start = k
        }
    if (runs != "") print "    [" runs "]"
}
AWK
cells() { T capture-pane -p -e -N -t "$1" | LC_ALL=C awk -v keep="${2:-0}" -f "$WORK/cells.awk"; }
text() { T capture-pane -p -t "$1"; }

# ---- Waits ----------------------------------------------------------------------------------------
# Whether vttest waits for a key in a pane: its cursor stands right after
# the prompt of a screen ("Push <RETURN>") or of a menu ("Enter choice
# number (0 - N): "). (A screen that merely stands still may be vttest
# waiting a moment for more of a report's answer.)
prompting() {
    local at x y line
    at=$(T display-message -p -t "$1" '#{cursor_x} #{cursor_y}')
    x=${at% *}
    y=${at#* }
    line=$(T capture-pane -p -t "$1" | sed -n "$((y + 1))p")
    line=${line:0:$x}
    line=${line%"${line##*[! ]}"}  # (capture-pane leaves out trailing blanks)
    [[ "$line" == *'Push <RETURN>' || "$line" == *'):' || "$line" == *'again:' ]]
}
# Waits until a pane's screen stays the same for two looks 40 ms apart with
# vttest at a prompt (a screen without one: for ten), up to 5 s.
settled() {
    local last now same=0 i
    last=$(T capture-pane -p -e -t "$1")
    for i in $(seq 1 125); do
        sleep 0.04
        now=$(T capture-pane -p -e -t "$1")
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            if [ $same -ge 10 ] || { [ $same -ge 2 ] && prompting "$1"; }; then
                return 0
            fi
        else
            same=0
            last=$now
        fi
    done
    return 1
}
# COMPARE is cells, or text where only the text is known (the letters in order).
lex_is() { [ "$($COMPARE lex)" = "$EXPECTED" ]; }

# ---- The references -------------------------------------------------------------------------------
# What lexivant's screen must be for the screen tmux shows now, in the form
# cells() gives. Where tmux is wrong:
#  - the autowrap test: a letter written in the last column, then BS, moves
#    the cursor to the column before it (the VT100's last-column flag, as
#    xterm keeps it); tmux (and GNU screen with it) hold the cursor beyond
#    the last column, so the BS leaves it in the last one and the next
#    letter wraps. vttest's own words: "The left/right margins should have
#    letters in order".
#  - the origin mode test: the line belongs at the bottom of the screen;
#    tmux puts it on row 2. GNU screen is right.
#  - save and restore cursor: DECRC restores the character sets DECSC
#    saved ("ten characters of each flavour"); tmux restores none. GNU
#    screen is right.
#  - CHT (cursor forward tabulation): tmux lacks it; "the lines with *'s
#    above should look the same" as the normal tabs below them.
#  - HPR and VPR: tmux and GNU screen lack them; the box they draw is the
#    one the other cursor-movement tests draw.
#  - the alternate screen of mode 1049: leaving it restores the cursor it
#    saved as DECSC saves it, so that a DECRC after it finds the same place
#    (xterm; vttest checks it and says "cursor save/restore ok"); tmux and
#    GNU screen keep that cursor apart and report "failed". (With modes 47
#    and 1047 lexivant and tmux fail vttest's check alike: xterm keeps a
#    saved cursor for each screen, and neither does.)
REFERENCE=
reference() {
    local ref=$REF_TEXT
    REFERENCE=tmux
    COMPARE=cells
    if grep -q '^Test of autowrap, mixing control and print characters' <<<"$ref"; then
        REFERENCE="vttest's own words"
        COMPARE=text
        EXPECTED=$(autowrap_screen)
    elif { grep -q 'Origin mode test' <<<"$ref" && settled scr &&
           text scr | grep -v '^ *$' | tail -1 | grep -q '^Origin mode test'; } ||
         { grep -q '^Test of the SAVE/RESTORE CURSOR' <<<"$ref" && settled scr; }; then
        REFERENCE="GNU screen"
        EXPECTED=$(cells scr)
    elif grep -q '^CHT with param == 1' <<<"$ref"; then
        REFERENCE="vttest's own words"
        EXPECTED=$(cells ref | python3 -c '
import sys
rows = sys.stdin.read().split("\n")
at = {}
k = 0
for i, r in enumerate(rows):
    if not r.startswith("    ["):
        k += 1
        at[k] = i
def row(n):  # row n with its attribute line, if any
    i = at[n]
    return rows[i:i + 2] if i + 1 < len(rows) and rows[i + 1].startswith("    [") else rows[i:i + 1]
out = []
for n in sorted(at):
    if n in (2, 3): out += row(n + 6)
    elif n == 5: out += [row(8)[0].replace("*", "+")] + row(8)[1:]
    else: out += row(n)
print("\n".join(out))')
    elif grep -q '^Better alternate screen (XFree86 xterm mode 1049)' <<<"$ref" &&
        grep -q '^cursor save/restore failed' <<<"$ref"; then
        REFERENCE="vttest's own words"
        COMPARE=text
        EXPECTED=$(sed 's|^cursor save/restore failed.*|cursor save/restore ok|' <<<"$ref")
    elif grep -q '^Test Horizontal-Position-Relative (HPR)\|^Test Vertical-Position-Relative (VPR)' <<<"$ref"; then
        REFERENCE="vttest's own words"
        EXPECTED=$(cells ref | box_screen)
    else
        EXPECTED=$(cells ref)
    fi
}
autowrap_screen() {
    local c
    echo 'Test of autowrap, mixing control and print characters.'
    echo 'The left/right margins should have letters in order:'
    for c in H I J K L M N O P Q R S T U V W X Y Z; do
        printf '%s%78s%s\n' "$c" '' "$(tr A-Z a-z <<<"$c")"
    done
    printf '\nPush <RETURN>\n\n\n'
}
# Rows 6 to 18 of the screen on standard input replaced by the box of *'s.
box_screen() {
    python3 -c '
import sys
rows = [r for r in sys.stdin.read().split("\n")]
text = [i for i, r in enumerate(rows) if not r.startswith("    [")]
box = [" " * 19 + "*" * 40] + [" " * 19 + "*" + " " * 38 + "*"] * 11 + [" " * 19 + "*" * 40]
out = []
for n, i in enumerate(text, 1):
    if 6 <= n <= 18:
        out.append(box[n - 6])
    else:
        out.append(rows[i])
        if i + 1 < len(rows) and rows[i + 1].startswith("    ["): out.append(rows[i + 1])
print("\n".join(out))'
}

# ---- Steps ----------------------------------------------------------------------------------------
SCREENS=0
WHERE=
REF_TEXT=
# Sends keys to the three panes and compares the screens vttest draws (GNU
# screen's is looked at only where it is the reference).
step() {
    local pane
    for pane in lex ref scr; do T send-keys -t "$pane" "$@"; done
    settled ref || fail "$WHERE: vttest in tmux did not settle"
    compare
}
compare() {
    REF_TEXT=$(text ref)
    reference
    SCREENS=$((SCREENS + 1))
    local heading
    heading=$(grep -v '^ *$' <<<"$REF_TEXT" | head -1 | sed 's/^ *//' | cut -c1-60)
    if wait_until 5 lex_is; then
        pass "$WHERE: '$heading' as $REFERENCE shows it"
    elif [ "$SURVEY" = 1 ]; then
        echo "DIFFERS: $WHERE: '$heading' (reference: $REFERENCE)"
        diff <(echo "$EXPECTED") <($COMPARE lex) | head -40
    else
        fail "$WHERE: '$heading' differs from $REFERENCE"
        diff <(echo "$EXPECTED") <($COMPARE lex) | head -40
    fi
}
at_menu() { grep -q "$1" <<<"$REF_TEXT" && grep -q 'Enter choice number' <<<"$REF_TEXT"; }
# item MENU KEY: at the menu whose title MENU matches, chooses KEY and
# compares every screen of it, Enter after each, until the menu is back.
item() {
    local menu=$1 key=$2 n=0
    WHERE="$3"
    step "$key" Enter
    while ! at_menu "$menu"; do
        n=$((n + 1))
        [ $n -gt 40 ] && { fail "$WHERE: the menu '$menu' never came back"; return; }
        step Enter
    done
}
# enter MENU KEY TITLE: from the menu MENU, into the submenu KEY whose title is TITLE.
enter() {
    WHERE="$3"
    step "$2" Enter
    at_menu "$3" || fail "no menu '$3' after $2 in '$1'"
}

MAIN='Choose test type'
settled ref || fail "vttest did not start"
WHERE="the main menu"
compare
item "$MAIN" 1 "menu 1"
item "$MAIN" 2 "menu 2"
item "$MAIN" 8 "menu 8"
enter "$MAIN" 11 "Menu 11:"
  enter "Menu 11:" 5 "Menu 11.5:"
    for i in 1 2 3 4 5 6 7 8 9; do item "Menu 11.5:" $i "menu 11.5.$i"; done
  enter "Menu 11.5:" 0 "Menu 11:"
  enter "Menu 11:" 6 "Menu 11.6:"
    for i in 2 3 4 5; do item "Menu 11.6:" $i "menu 11.6.$i"; done
    enter "Menu 11.6:" 6 "Menu 11.6.6:"
      for i in 1 2 3; do item "Menu 11.6.6:" $i "menu 11.6.6.$i"; done
    enter "Menu 11.6.6:" 0 "Menu 11.6:"
    enter "Menu 11.6:" 7 "Menu 11.6.7:"
      for i in 2 3 4 5 6; do item "Menu 11.6.7:" $i "menu 11.6.7.$i"; done
    enter "Menu 11.6.7:" 0 "Menu 11.6:"
    for i in 8 9; do item "Menu 11.6:" $i "menu 11.6.$i"; done
  enter "Menu 11.6:" 0 "Menu 11:"
  enter "Menu 11:" 7 "Menu 11.7:"
    enter "Menu 11.7:" 1 "Menu 11.7.1:"
      item "Menu 11.7.1:" 2 "menu 11.7.1.2"
    enter "Menu 11.7.1:" 0 "Menu 11.7:"
    for i in 2 3 4 5 6; do item "Menu 11.7:" $i "menu 11.7.$i"; done
  enter "Menu 11.7:" 0 "Menu 11:"
  enter "Menu 11:" 8 "Menu 11.8:"
    enter "Menu 11.8:" 7 "Menu 11.8.7:"
      for i in 3 4 5; do item "Menu 11.8.7:" $i "menu 11.8.7.$i"; done
    enter "Menu 11.8.7:" 0 "Menu 11.8:"
  enter "Menu 11.8:" 0 "Menu 11:"
enter "Menu 11:" 0 "$MAIN"
echo "$SCREENS screens compared"

# vttest ends; lexivant ends with it.
for pane in lex ref scr; do T send-keys -t "$pane" 0 Enter; done
session_gone() { ! T has-session -t "$1" 2>/dev/null; }
wait_until 5 session_gone lex && pass "vttest's exit ends lexivant" || fail "lexivant still runs after vttest"
report
