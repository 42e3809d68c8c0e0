#!/usr/bin/env python3
"""Draws the programs' icons at build time: a 32 x 32 icon of 32-bit pixels, a blue field with a
light mountain range and a yellow sun, written as a .ico file. The game's (resource 101) is the
plain scene; the editor's (resource 103, argument "editor") lays the stage editor's cell grid
over it.
    make_game_icon.py PATH [editor]"""
import struct
import sys

SIZE = 32


def pixel(x, y):
    # y counts from the top here; the icon's rows are stored from the bottom.
    sky = (0x30 + y * 3, 0x60 + y * 2, 0xC0)
    if (x - 22) ** 2 + (y - 9) ** 2 <= 16:
        return (0xF0, 0xD0, 0x30)
    ridge = 20 + abs((x % 16) - 8) // 2
    if y >= ridge:
        return (0xE8, 0xE8, 0xF0) if y < ridge + 2 else (0x40, 0x90, 0x50)
    return sky


def editor_pixel(x, y):
    if x % 8 == 0 or y % 8 == 0:
        return (0xFF, 0xFF, 0xFF)
    return pixel(x, y)


def main(path, kind="game"):
    draw = editor_pixel if kind == "editor" else pixel
    rows = []
    for y in reversed(range(SIZE)):
        row = b"".join(struct.pack("<BBBB", b, g, r, 0xFF) for r, g, b in (draw(x, y) for x in range(SIZE)))
        rows.append(row)
    xor = b"".join(rows)
    mask = bytes(SIZE * 4)  # 32-bit rows of the AND mask, all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + image)


if __name__ == "__main__":
    main(*sys.argv[1:3])
