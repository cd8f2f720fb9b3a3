#!/usr/bin/env python3
"""A terminal screen as tmux captures it with its colours (capture-pane -e -p)
turned into an SVG picture: one cell per character, the xterm palette, bold
and reverse video. Usage: ansi_to_svg.py < screen.ansi > screen.svg"""
import re
import sys
from html import escape

CELL_W, CELL_H, FONT = 9, 18, 15
BASE = ["#000000", "#cd0000", "#00cd00", "#cdcd00", "#0000ee", "#cd00cd", "#00cdcd", "#e5e5e5",
        "#7f7f7f", "#ff0000", "#00ff00", "#ffff00", "#5c5cff", "#ff00ff", "#00ffff", "#ffffff"]
DEFAULT_FG, DEFAULT_BG = "#d0d0d0", "#101010"


def palette(n):
    if n < 16:
        return BASE[n]
    if n < 232:
        n -= 16
        levels = [0, 95, 135, 175, 215, 255]
        return "#%02x%02x%02x" % (levels[n // 36], levels[n // 6 % 6], levels[n % 6])
    v = 8 + 10 * (n - 232)
    return "#%02x%02x%02x" % (v, v, v)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold, self.reverse = None, None, False, False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = BASE[c - 30]
            elif 90 <= c <= 97:
                self.fg = BASE[c - 90 + 8]
            elif c == 39:
                self.fg = None
            elif 40 <= c <= 47:
                self.bg = BASE[c - 40]
            elif 100 <= c <= 107:
                self.bg = BASE[c - 100 + 8]
            elif c == 49:
                self.bg = None
            elif c in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    colour = palette(codes[i + 2])
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    colour = "#%02x%02x%02x" % tuple(codes[i + 2:i + 5])
                    i += 4
                else:
                    colour = None
                if c == 38:
                    self.fg = colour
                else:
                    self.bg = colour
                i += 1
            i += 1

    def colours(self):
        fg, bg = self.fg or DEFAULT_FG, self.bg or DEFAULT_BG
        if self.reverse:
            fg, bg = bg, fg
        return fg, bg


def main():
    rows = sys.stdin.read().split("\n")
    if rows and rows[-1] == "":
        rows.pop()
    pen = Pen()
    cells = []  # per row: (char, fg, bg, bold)
    token = re.compile(r"\x1b\[([0-9;]*)m|\x1b[^a-zA-Z]*[a-zA-Z]|(.)", re.S)
    for line in rows:
        row = []
        for m in token.finditer(line):
            if m.group(2) is not None:
                fg, bg = pen.colours()
                row.append((m.group(2), fg, bg, pen.bold))
            elif m.group(0).endswith("m"):
                pen.apply(m.group(1))
        cells.append(row)
    width = max(80, max((len(r) for r in cells), default=0))
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (width * CELL_W, len(cells) * CELL_H),
           '<rect width="100%%" height="100%%" fill="%s"/>' % DEFAULT_BG,
           '<g font-family="DejaVu Sans Mono, monospace" font-size="%d">' % FONT]
    for y, row in enumerate(cells):
        for x, (ch, fg, bg, bold) in enumerate(row):
            if bg != DEFAULT_BG:
                out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x * CELL_W, y * CELL_H, CELL_W, CELL_H, bg))
        # Text in runs of one colour, each character at its own cell.
        x = 0
        while x < len(row):
            ch, fg, bg, bold = row[x]
            end = x
            while end < len(row) and row[end][1] == fg and row[end][3] == bold:
                end += 1
            text = "".join(c[0] for c in row[x:end])
            if text.strip():
                xs = " ".join(str(i * CELL_W) for i in range(x, end))
                out.append('<text x="%s" y="%d" fill="%s"%s xml:space="preserve">%s</text>' % (
                    xs, y * CELL_H + CELL_H - 5, fg, ' font-weight="bold"' if bold else "", escape(text)))
            x = end
    out.append("</g></svg>")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
