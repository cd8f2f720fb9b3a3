#!/usr/bin/env bash
# End-to-end: a new hot key chosen in the configuration menu and saved into
# the executable. A copy of the program folder is used, so the built
# executable stays as it was. Inside lexivant around bash: Alt+M, Configure,
# the main-menu item, Alt+Q pressed in the capture box; the menu shows
# Alt-Q and the key is live at once. Save configuration says "Configuration
# data saved...", the file keeps its mode; out of the menus, Alt+Q opens the
# menu and Alt+M reaches the host. Then the program is started again from
# the saved file: it answers to Alt+Q from the start, and Alt+M is the
# host's. Driven in tmux on a private socket; every check reads the
# user-side screen.
# Usage: config_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"

# Alt+M and a letter typed into cat -v in the host: the host reads ^[m and
# the letter when Alt+M is no hot key.
alt_m_reaches_host() {
    T send-keys -t lex 'cat -v' Enter
    wait_for '^host\$ cat -v$' || fail "cat started ($2)"
    T send-keys -t lex M-m "$1" Enter
    wait_for "^\\^\\[m$1\$" && pass "Alt+M reaches the host ($2)" || fail "Alt+M did not reach the host ($2)"
    screen | grep -q 'Configure  Unload' && fail "Alt+M opened the menu ($2)"
    T send-keys -t lex C-d
    wait_for '^host\$ *$' || fail "cat ended ($2)"
}

need_dictionaries
mkdir "$WORK/bin"
cp -a "$BIN"/. "$WORK/bin/"
LEX="$WORK/bin/lexivant"
EXE="$WORK/bin/LEXIVANT.EXE"
mode_before=$(stat -c %a "$EXE")
start_host_bash

# ---- The capture ---------------------------------------------------------------------------------
T send-keys -t lex M-m
wait_for 'Configure  Unload' || fail "no menu after Alt+M"
T send-keys -t lex c
if wait_for 'Configuration Menu'; then
    pass "Configure opens the configuration menu"
    wait_for 'Main menu             Alt-M' && pass "the main menu's key shown as Alt-M" \
        || fail "the main-menu item's value"
else
    fail "no configuration menu"
fi
T send-keys -t lex Enter
wait_for 'Press new hot key or <ESC> to cancel' && pass "Enter on item 1 asks for the new key" \
    || fail "no capture box"
wait_for ' New hot key for Main menu ' || fail "the capture box's title"
# A letter alone is passed over; Alt+Q is taken.
T send-keys -t lex q M-q
wait_for 'Main menu             Alt-Q' && pass "Alt+Q taken; the menu shows Alt-Q" \
    || fail "the new key is not shown"
screen | grep -q 'Press new hot key' && fail "the capture box stays" || pass "the capture box is gone"

# ---- Saving --------------------------------------------------------------------------------------
T send-keys -t lex Up Up Up Enter
wait_for 'Configuration data saved\.\.\.' 3 && pass "Save configuration reports the save" \
    || fail "no saved message"
wait_gone 'Configuration data saved' 3 || fail "the saved message stays"
[ "$(stat -c %a "$EXE")" = "$mode_before" ] && [ -x "$EXE" ] && pass "the executable keeps its mode" \
    || fail "the executable's mode changed"
ls "$WORK/bin" | grep -q 'new~' && fail "a copy is left beside the executable" || pass "no copy left behind"
leave_menus "after the save"

# ---- Live at once: Alt+Q opens the menu, Alt+M is the host's ------------------------------------
alt_m_reaches_host z "the first run"
T send-keys -t lex M-q
wait_for 'Configure  Unload' && pass "Alt+Q opens the main menu at once" || fail "Alt+Q does not open the menu"
T send-keys -t lex Escape
wait_gone 'Configure  Unload' || fail "the menu closes"
T send-keys -t lex 'exit 0' Enter
wait_for 'rc=0' && pass "lexivant ends with its host" || fail "the first run's exit"

# ---- Started again from the saved file -----------------------------------------------------------
T send-keys -t lex "clear; cd $WORK && PS1='host\$ ' $LEX -- bash --norc --noprofile; echo rc2=\$?" Enter
wait_for '^host\$' || fail "the second run's host prompt"
T send-keys -t lex 'clear' Enter
wait_for '^host\$ *$' || fail "the second run's screen cleared"
T send-keys -t lex M-q
wait_for 'Configure  Unload' && pass "restarted, the program answers to Alt+Q" \
    || fail "the saved key is not the main menu's"
T send-keys -t lex c
wait_for 'Main menu             Alt-Q' && pass "the menu shows the saved key" || fail "the saved key's name"
leave_menus "after the restart"
alt_m_reaches_host y "after the restart"
T send-keys -t lex 'exit 0' Enter
wait_for 'rc2=0' && pass "the second run ends" || fail "the second run's exit"

report
