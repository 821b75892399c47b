#!/usr/bin/env python3
"""Makes a book of Chinese prose with tables drawn in box characters among it,
for measuring the whole-book count on such text: paragraphs woven from the
lines of the corpus's poems (tang300.txt, song100.txt), and after every few
paragraphs a table of verses whose rules are rows of "─" joined by "┼├┤",
each row a line of a <pre> block, as books drawn in a plain-text tool carry
them. With --ideographs, every character from U+2000 to U+2BFF is one
ideograph instead, the same book without the box drawing. The same corpus
always gives the same book.

  bench/make-table-book.py [--ideographs] CORPUS_FOLDER OUTPUT.epub
"""

import sys
import zipfile
from pathlib import Path

CHAPTERS = 40
CHARACTERS = 880_000


def verses(corpus):
    out = []
    for name in ("tang300.txt", "song100.txt"):
        entry_start, header = True, 0
        for line in (Path(corpus) / name).read_text(encoding="utf-8").splitlines():
            line = line.strip()
            if line == "%":
                entry_start = True
                continue
            if entry_start:
                entry_start, header = False, 2
            if header and line:
                header -= 1
                continue
            if len(line) >= 5:
                out.append(line)
    return out


class Random:
    """A fixed generator: the book must not depend on Python's."""

    def __init__(self):
        self.state = 0x5EED_2020_0880_0042

    def below(self, bound):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % bound


def table(rows, widths):
    def rule(left, middle, right):
        return left + middle.join("─" * w for w in widths) + right

    lines = [rule("┌", "┬", "┐")]
    for i, row in enumerate(rows):
        cells = [cell[:w].ljust(w, "　") for cell, w in zip(row, widths)]
        lines.append("│" + "│".join(cells) + "│")
        lines.append(rule("├", "┼", "┤") if i + 1 < len(rows) else rule("└", "┴", "┘"))
    return "<pre>" + "\n".join(lines) + "</pre>"


def chapters(lines):
    random = Random()
    verse = random.below(len(lines))

    def next_verse():
        nonlocal verse
        verse = random.below(len(lines)) if random.below(8) == 0 else (verse + 1) % len(lines)
        return lines[verse]

    out = []
    for index in range(CHAPTERS):
        budget = CHARACTERS // CHAPTERS
        body = [f"<h1>第{index + 1}章</h1>"]
        paragraphs = 0
        while budget > 0:
            target = min(budget, 20 + random.below(200))
            text = ""
            while len(text) < target:
                text += next_verse()
            text = text[:target]
            budget -= len(text)
            body.append(f"<p>{text}</p>")
            paragraphs += 1
            if paragraphs % 6 == 0:
                columns = 2 + random.below(4)
                widths = [4 + random.below(30) for _ in range(columns)]
                rows = [[next_verse() for _ in range(columns)] for _ in range(2 + random.below(5))]
                drawn = table(rows, widths)
                budget -= len(drawn) - 11
                body.append(drawn)
        out.append("".join(body))
    return out


def epub(path, bodies):
    def xhtml(body):
        return ('<?xml version="1.0" encoding="utf-8"?>\n'
                '<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="zh-CN">'
                f"<head><title>表</title></head><body>{body}</body></html>")

    names = [f"chapter{i + 1:02}.xhtml" for i in range(len(bodies))]
    manifest = "".join(f'<item id="c{i}" href="{n}" media-type="application/xhtml+xml"/>'
                       for i, n in enumerate(names))
    spine = "".join(f'<itemref idref="c{i}"/>' for i in range(len(names)))
    nav_points = "".join(
        f'<navPoint id="n{i}" playOrder="{i + 1}"><navLabel><text>第{i + 1}章</text></navLabel>'
        f'<content src="{n}"/></navPoint>' for i, n in enumerate(names))
    opf = ('<?xml version="1.0" encoding="utf-8"?>'
           '<package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="id">'
           '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">'
           '<dc:identifier id="id">urn:zt-bench:table-book</dc:identifier>'
           '<dc:title>表格诗话</dc:title><dc:creator>佚名</dc:creator><dc:language>zh-CN</dc:language>'
           '</metadata><manifest>'
           '<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>'
           f"{manifest}</manifest><spine toc=\"ncx\">{spine}</spine></package>")
    ncx = ('<?xml version="1.0" encoding="utf-8"?>'
           '<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">'
           '<head><meta name="dtb:uid" content="urn:zt-bench:table-book"/></head>'
           f"<docTitle><text>表格诗话</text></docTitle><navMap>{nav_points}</navMap></ncx>")
    container = ('<?xml version="1.0"?><container version="1.0" '
                 'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
                 '<rootfile full-path="OEBPS/content.opf" '
                 'media-type="application/oebps-package+xml"/></rootfiles></container>')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
        z.writestr("META-INF/container.xml", container, zipfile.ZIP_DEFLATED)
        z.writestr("OEBPS/content.opf", opf, zipfile.ZIP_DEFLATED)
        z.writestr("OEBPS/toc.ncx", ncx, zipfile.ZIP_DEFLATED)
        for name, body in zip(names, bodies):
            z.writestr("OEBPS/" + name, xhtml(body), zipfile.ZIP_DEFLATED)


def main(argv):
    ideographs = "--ideographs" in argv
    args = [a for a in argv if a != "--ideographs"]
    if len(args) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    bodies = chapters(verses(args[0]))
    if ideographs:
        bodies = ["".join("一" if 0x2000 <= ord(c) <= 0x2BFF else c for c in b) for b in bodies]
    epub(args[1], bodies)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
