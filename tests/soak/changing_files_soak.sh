#!/usr/bin/env bash
# A soak, run by hand (not part of ctest): lexivant in tmux around a host
# that pours random and hostile bytes on its screen, Alt+S and Alt+E
# lookups one after another, and the dictionary files replaced every few
# seconds (by a sound copy, a truncated one, one overwritten in place, or
# none). At the end: how many lookups opened a window or the file prompt,
# lexivant's resident memory at the start and the end, and any sanitizer
# report (for a build with LEX_SANITIZE=ON).
# Usage: changing_files_soak.sh BIN_DIR [SECONDS]   (default 600)
set -u
source "$(dirname "$0")/../e2e/harness.sh"
SECONDS_TO_RUN=${2:-600}

PROG="$WORK/prog"
mkdir -p "$PROG"
for f in LEXIVANT.EXE ENGSPAN.DIC SPANENG.DIC LEXIVANT.HLP; do
    [ -f "$BIN/$f" ] && cp "$BIN/$f" "$PROG/"
done
for f in ENGSPAN.DIC SPANENG.DIC; do cp "$PROG/$f" "$WORK/$f.good"; done

# The host: random bytes, escape sequences cut short, resets, some text.
cat > "$WORK/host.sh" <<'HOST'
while :; do
    head -c 3000 /dev/urandom
    printf '\033[%d;%dH\033[3%dm casa perro gato \033[0m\033[' $((RANDOM % 30)) $((RANDOM % 90)) $((RANDOM % 8))
    printf '\033]0;title\007\033[?1049h\033[2J\033[?1049l\033c'
    sleep 0.02
done
HOST

T new-session -d -s lex -x 100 -y 30 \
    "cd $WORK && exec env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 \
     ASAN_OPTIONS=log_path=$WORK/asan:detect_leaks=1 UBSAN_OPTIONS=log_path=$WORK/ubsan:print_stacktrace=1 \
     $PROG/LEXIVANT.EXE -- bash $WORK/host.sh"
pid=$(T display -p -t lex '#{pane_pid}')
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null; }
sleep 2
rss_start=$(rss)

replace_files() {
    local f
    for f in ENGSPAN.DIC SPANENG.DIC; do
        case $((RANDOM % 4)) in
            0) cp "$WORK/$f.good" "$PROG/$f.new" && mv "$PROG/$f.new" "$PROG/$f" ;;
            1) cp "$WORK/$f.good" "$PROG/$f" && truncate -s $((RANDOM * 20)) "$PROG/$f" ;;
            2) cp "$WORK/$f.good" "$PROG/$f" &&
               head -c 100000 /dev/urandom | dd of="$PROG/$f" bs=1 seek=$((RANDOM * 10)) conv=notrunc status=none ;;
            3) rm -f "$PROG/$f" ;;
        esac
    done
}

lookups=0 windows=0 prompts=0 stuck=0 rss_warm= rss_mid=
end=$((SECONDS + SECONDS_TO_RUN))
next_change=$SECONDS
while [ $SECONDS -lt $end ] && [ -d "/proc/$pid" ]; do
    if [ $SECONDS -ge $next_change ]; then
        replace_files
        next_change=$((SECONDS + 3))
    fi
    [ -z "$rss_warm" ] && [ $lookups -ge 20 ] && rss_warm=$(rss)
    [ -z "$rss_mid" ] && [ $SECONDS -ge $((end - SECONDS_TO_RUN / 2)) ] && rss_mid=$(rss)
    key=M-s
    [ $((lookups % 2)) -eq 1 ] && key=M-e
    T send-keys -t lex $key
    lookups=$((lookups + 1))
    # No word under the host's cursor: the word prompt comes first.
    if wait_for 'Dictionary\|word: \|is missing or damaged' && screen | grep -q 'word: '; then
        word=casa
        [ $key = M-e ] && word=house
        T send-keys -t lex "$word" Enter
    fi
    if wait_for 'Dictionary \|is missing or damaged\|Use it?'; then
        # A spelling guess for a captured word asks first; no is the answer.
        if screen | grep -q 'Use it?'; then
            T send-keys -t lex n
            wait_for 'Dictionary \|is missing or damaged' || true
        fi
        screen | grep -q 'is missing or damaged' && prompts=$((prompts + 1)) || windows=$((windows + 1))
    else
        stuck=$((stuck + 1))
        if [ $stuck -le 2 ]; then echo "--- no answer to lookup $lookups ($key):"; screen; echo "---"; fi
    fi
    T send-keys -t lex Escape
    wait_gone 'Dictionary \|word: \|is missing or damaged' || T send-keys -t lex Escape Escape
done
alive=no
[ -d "/proc/$pid" ] && alive=yes
rss_end=$(rss)
T send-keys -t lex C-c
T kill-server 2>/dev/null
sleep 1

echo "seconds: $SECONDS_TO_RUN  lookups: $lookups  windows: $windows  file prompts: $prompts  no answer: $stuck"
echo "lexivant alive at the end: $alive  RSS kB: start $rss_start, after 20 lookups $rss_warm, half-way $rss_mid, end ${rss_end:-gone}"
reports=$(cat "$WORK"/asan* "$WORK"/ubsan* 2>/dev/null)
if [ -n "$reports" ]; then
    echo "sanitizer reports:"
    echo "$reports" | head -60
    exit 1
fi
echo "sanitizer reports: none"
[ "$alive" = yes ] && [ "$stuck" -eq 0 ]
