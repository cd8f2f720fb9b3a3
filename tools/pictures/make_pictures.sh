#!/usr/bin/env bash
# The README's pictures, made from the real program: lexivant around vim with
# a Spanish text in tmux, each screen captured with its colours, turned into
# SVG by ansi_to_svg.py and into PNG by rsvg-convert (librsvg2-bin).
# Usage: make_pictures.sh BIN_DIR OUT_DIR        (`make pictures` runs it)
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$(mkdir -p "${2:?usage: $0 BIN_DIR OUT_DIR}" && cd "$2" && pwd)
source "$HERE/../../tests/e2e/harness.sh" "$1"
need_dictionaries

# Captures the 80x25 screen as the user sees it and renders it as NAME.png.
shoot() {
    T capture-pane -e -p -t lex | head -25 > "$WORK/$1.ansi"
    python3 "$HERE/ansi_to_svg.py" < "$WORK/$1.ansi" > "$WORK/$1.svg"
    rsvg-convert -o "$OUT/$1.png" "$WORK/$1.svg" && echo "wrote $OUT/$1.png"
}

cat > "$WORK/carta.txt" <<'TEXT'
Querida Ana:

Ayer llegamos a la casa de mis abuelos, en un pueblo pequeño
cerca de la costa. Hace mucho calor, pero por la tarde
caminamos hasta la playa y vemos el mar desde las rocas.

Mañana quiero visitar el mercado. Si puedes, escríbeme pronto.

Un abrazo,
Luis
TEXT

T new-session -d -s lex -x 80 -y 25 \
    "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 $LEX -- vim -u NONE -N -c 'syntax off' $WORK/carta.txt"
wait_for 'Querida Ana' || fail "vim did not show the letter"
# The cursor on "casa" (line 3, the word after "la"), then the Spanish key.
T send-keys -t lex '3G' '0' 'fc'
sleep 0.3
T send-keys -t lex M-s
if wait_for 'Spanish to English Dictionary'; then shoot lookup_window; else fail "no lookup window"; fi
T send-keys -t lex Escape
wait_gone 'Spanish to English Dictionary'

# The verb screen on "caminamos" (line 5), where the build has one.
T send-keys -t lex '5G' '0'
sleep 0.3
T send-keys -t lex M-v
if wait_for 'Present'; then shoot verb_screen; T send-keys -t lex Escape; else echo "no verb screen in this build"; fi
[ "$FAILS" -eq 0 ]
