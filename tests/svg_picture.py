#!/usr/bin/env python3
"""Checks the SVG pictures nonattack-show draws with an XML parser, and
renders them to PNG where rsvg-convert is installed.

    svg_picture.py BIN-FOLDER
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"

# piece, board, pieces, nonattack-show's options, diagrams expected, squares on a board
CASES = [
    ("queen", "8x8", 8, ["--piece", "queen", "--unique", "--columns", "4"], 12, 64),
    ("knight", "5x5", 5, ["--piece", "knight", "--pick", "1-3"], 3, 25),
    ("queen", "10x10", 10, ["--pick", "1-2"], 2, 100),  # a neutral mark for each piece
    ("king", "3x7", 7, ["--piece", "king", "--unique"], 8, 21),  # classes of four symmetries
    ("queen", "32x32", 1, ["--piece", "queen", "--pick", "1-3"], 3, 1024),  # files past z
]


def check(bin_folder, folder, piece, board, pieces, options, diagrams, squares):
    subprocess.run([os.path.join(bin_folder, "nonattack"), "--board", board, "--piece", piece,
                    "--list", str(pieces)], cwd=folder, check=True, stdout=subprocess.DEVNULL)
    picture = os.path.join(folder, "picture.svg")
    subprocess.run([os.path.join(bin_folder, "nonattack-show"), *options, "--svg", picture],
                   cwd=folder, check=True, stdout=subprocess.DEVNULL)
    root = ElementTree.parse(picture).getroot()
    problems = []
    if root.tag != SVG + "svg":
        problems.append(f"the root is {root.tag}")
    placed = [g for g in root.findall(SVG + "g") if g.get("transform", "").startswith("translate(")]
    if len(placed) != diagrams:
        problems.append(f"{len(placed)} diagrams, not {diagrams}")
    board = root.find(f"{SVG}defs/{SVG}g[@id='board']")
    if board is None or len(board.findall(SVG + "rect")) != squares:
        problems.append(f"the board has not {squares} squares")
    for diagram in placed:
        uses = [use.get(XLINK + "href") for use in diagram.findall(SVG + "use")]
        if uses.count("#board") != 1 or uses.count("#piece") != pieces:
            problems.append(f"a diagram holds {uses}")
            break
    renderer = shutil.which("rsvg-convert")
    if renderer:
        png = os.path.join(folder, "picture.png")
        subprocess.run([renderer, "-o", png, picture], check=True)
        with open(png, "rb") as f:
            header = f.read(24)
        width = int.from_bytes(header[16:20], "big")
        if not header.startswith(b"\x89PNG") or width != int(root.get("width")):
            problems.append("rsvg-convert did not render it at its width")
    return problems


def main():
    bin_folder = os.path.abspath(sys.argv[1])
    failures = 0
    for piece, board, pieces, options, diagrams, squares in CASES:
        with tempfile.TemporaryDirectory(prefix="nonattack-svg-") as folder:
            problems = check(bin_folder, folder, piece, board, pieces, options, diagrams, squares)
        name = f"{pieces} {piece}s on {board}"
        print(f"{name}: {'; '.join(problems) if problems else 'as expected'}")
        failures += bool(problems)
    if not shutil.which("rsvg-convert"):
        print("rsvg-convert is not installed: the pictures were parsed, not rendered")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
