#!/usr/bin/env bash
# End-to-end: an installed copy. `cmake --install` (what `make install` runs)
# into a temporary HOME's ~/.local, the command-line lookup and a tmux session
# from the installed link, a definition added in that session, then the
# uninstall: nothing left under the prefix but the auxiliary file the session
# wrote and the vocabulary log. Usage: install_test.sh BIN_DIR
set -u
source "$(dirname "$0")/harness.sh"
need_dictionaries
BUILD=$(cd "$BIN/.." && pwd)
SRC=$(cd "$(dirname "$0")/../.." && pwd)
PREFIX="$WORK/.local"
LIBDIR="$PREFIX/lib/lexivante"

# ---- install -------------------------------------------------------------------------------------
cmake --install "$BUILD" --prefix "$PREFIX" --strip > "$WORK/install.log" 2>&1 \
    && pass "cmake --install --strip into $PREFIX" || { fail "install failed: $(cat "$WORK/install.log")"; exit 1; }
readelf -S "$LIBDIR/LEXIVANT.EXE" | grep -q -e '\.symtab' -e '\.debug_' \
    && fail "the installed program is not stripped" || pass "the installed program is stripped"
[ "$(stat -c %s "$LIBDIR/LEXIVANT.EXE")" -lt "$(stat -c %s "$BIN/LEXIVANT.EXE")" ] \
    && pass "and smaller than the built one" || fail "the installed program is as large as the built one"
# make install builds only what it installs: the program and its data.
make -n -C "$SRC" install BUILD="$BUILD" PREFIX="$PREFIX" | grep -q -- '--target lexivant_exe dict_data help_data' \
    && make -n -C "$SRC" install BUILD="$BUILD" PREFIX="$PREFIX" | grep -q -- '--strip' \
    && pass "make install builds the program and its data only, and strips it" || fail "make install's steps"
[ -L "$PREFIX/bin/lexivant" ] && [ "$(readlink -f "$PREFIX/bin/lexivant")" = "$LIBDIR/LEXIVANT.EXE" ] \
    && pass "the lexivant link points into the program directory" || fail "the link: $(ls -l "$PREFIX/bin")"
for f in LEXIVANT.EXE ENGSPAN.DIC SPANENG.DIC LEXIVANT.HLP; do
    [ -f "$LIBDIR/$f" ] && pass "$f installed" || fail "$f missing from $LIBDIR"
done
[ -x "$LIBDIR/LEXIVANT.EXE" ] && pass "the program is executable" || fail "LEXIVANT.EXE not executable"
[ -f "$PREFIX/share/man/man1/lexivant.1" ] && pass "the manual page installed" || fail "no manual page"
ls "$LIBDIR" | grep -q '\.AUX$' && fail "an auxiliary file was installed" || pass "no auxiliary file installed"

# ---- the installed copy finds its data through its own directory --------------------------------
out=$(cd / && env -i HOME="$WORK" PATH="$PREFIX/bin:/usr/bin:/bin" lexivant --lookup es casa)
echo "$out" | grep -q house && pass "--lookup from the installed link" || fail "--lookup printed: $out"

# ---- a session from the installed link, which writes an auxiliary definition --------------------
LEX="$PREFIX/bin/lexivant"
start_host_bash
T send-keys -t lex 'echo gatito'
wait_for 'host\$ echo gatito' || fail "the host shows what was typed"
T send-keys -t lex M-s
wait_for 'Spanish to English Dictionary' && pass "Alt+S in the installed copy" || fail "no window"
T send-keys -t lex a
wait_for 'Adding to Auxiliary Dictionary' || fail "no prompt for the definition"
T send-keys -t lex 'kitten' Enter
wait_file "$LIBDIR/SPANENG.AUX" && pass "the session wrote SPANENG.AUX beside the program" \
    || fail "no SPANENG.AUX in $LIBDIR"
wait_gone 'Spanish to English Dictionary' || fail "the window closes after the definition"
T send-keys -t lex Enter
wait_for '^gatito$' || fail "the host ran its line"
T send-keys -t lex 'exit' Enter
wait_for '^rc=0' && pass "the session ends with the host" || fail "the session's end"

# ---- uninstall: exactly what was installed goes ---------------------------------------------------
cmake -DPREFIX="$PREFIX" -P "$SRC/install/uninstall.cmake" > "$WORK/uninstall.log" 2>&1 \
    && pass "uninstall" || fail "uninstall failed: $(cat "$WORK/uninstall.log")"
left=$(cd "$PREFIX" && find . -type f -o -type l | sort)
# The user's own files stay: the definition added and the vocabulary log
# (~/.local/share/lexivante/, the prefix's share/ in a per-user install),
# which has the lookup of gatito.
[ "$left" = "$(printf '%s\n' ./lib/lexivante/SPANENG.AUX ./share/lexivante/vocabulary.tsv)" ] \
    && pass "only the auxiliary file and the vocabulary log are left" || fail "left after uninstall: $left"
grep -q 'gatito' "$LIBDIR/SPANENG.AUX" && pass "the user's definition kept" || fail "the definition lost"

# ---- uninstall with nothing installed says so -----------------------------------------------------
cmake -DPREFIX="$WORK/nothing" -P "$SRC/install/uninstall.cmake" > "$WORK/none.log" 2>&1 \
    && fail "uninstall of nothing succeeded" \
    || { grep -q 'nothing installed' "$WORK/none.log" && pass "uninstall of nothing refused" \
         || fail "message: $(cat "$WORK/none.log")"; }

[ "$FAILS" -eq 0 ] && echo "PASS" || { echo "$FAILS FAILED"; exit 1; }
