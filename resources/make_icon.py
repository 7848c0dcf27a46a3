#!/usr/bin/env python3
"""Draws the program's icon (a page of text turning into a grid of cells) at 16, 32 and 48 pixels and
writes it as tarvisk.ico: 32-bit images with alpha, each with its all-clear AND mask."""
import struct
import sys

BACKGROUND = (36, 84, 170, 255)
PAGE = (250, 250, 250, 255)
LINE = (70, 70, 70, 255)
CELL = (255, 214, 64, 255)
CLEAR = (0, 0, 0, 0)


def colour_at(u, v):
    """The colour at (u, v), both in 0..1 from the top-left corner."""
    corner = 0.16
    du = max(corner - u, u - (1 - corner), 0)
    dv = max(corner - v, v - (1 - corner), 0)
    if du * du + dv * dv > corner * corner:
        return CLEAR
    if 0.16 <= u <= 0.84 and 0.12 <= v <= 0.58:
        for top in (0.20, 0.32, 0.44):
            if top <= v <= top + 0.06 and u <= 0.76:
                return LINE
        return PAGE
    for column in range(3):
        left = 0.16 + column * 0.24
        if left <= u <= left + 0.18 and 0.66 <= v <= 0.86:
            return CELL
    return BACKGROUND


def image(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        row = b""
        for x in range(size):
            r, g, b, a = colour_at((x + 0.5) / size, (y + 0.5) / size)
            row += bytes((b, g, r, a))
        rows.append(row)
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + bytes(mask_row * size)


def icon(sizes):
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "tarvisk.ico"
    with open(target, "wb") as f:
        f.write(icon([16, 32, 48]))
