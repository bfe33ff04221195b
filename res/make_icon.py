#!/usr/bin/env python3
"""Draws the program's icon, a red pocket knife with its blades opened out,
and writes it as quorvex.ico: a 32 x 32 colour icon at 4 bits per pixel in
the 2.x bitmap format (two BITMAPFILEHEADER2 records of type "CI").

    python3 make_icon.py [--out quorvex.ico] [--preview knife.png]

The picture is made of polygons rasterised here, so it can be redrawn by
changing the shapes below. Standard library only.
"""

import argparse
import math
import os
import struct
import zlib

SIZE = 32
HOTSPOT = (16, 16)

# The 16-entry palette in the platform's standard order (red, green, blue).
PALETTE = [
    (0, 0, 0),        # 0 black
    (128, 0, 0),      # 1 dark red
    (0, 128, 0),      # 2 dark green
    (128, 128, 0),    # 3 dark yellow
    (0, 0, 128),      # 4 dark blue
    (128, 0, 128),    # 5 dark magenta
    (0, 128, 128),    # 6 dark cyan
    (192, 192, 192),  # 7 light grey
    (128, 128, 128),  # 8 dark grey
    (255, 0, 0),      # 9 red
    (0, 255, 0),      # 10 green
    (255, 255, 0),    # 11 yellow
    (0, 0, 255),      # 12 blue
    (255, 0, 255),    # 13 magenta
    (0, 255, 255),    # 14 cyan
    (255, 255, 255),  # 15 white
]
BLACK, DARK_RED, LIGHT_GREY, DARK_GREY, RED, WHITE = 0, 1, 7, 8, 9, 15
TRANSPARENT = None

# ---------------------------------------------------------------------------
# Geometry. Drawing coordinates are pixels with y downwards; pixel (x, y)
# covers [x, x+1) x [y, y+1).

PIVOT = (14.0, 18.0)   # where the blades turn, at the handle's upper end
HANDLE_ANGLE = 35.0    # degrees above the horizontal, rising to the right
HANDLE_LENGTH = 13.5
HANDLE_RADIUS = 4.2


def direction(degrees):
    a = math.radians(degrees)
    return (math.cos(a), -math.sin(a))


def along(origin, degrees, points):
    """Maps (t, s) points of a shape lying along `degrees` from `origin`
    (t along the axis, s across it, negative s on the upper side) into
    drawing coordinates."""
    ux, uy = direction(degrees)
    vx, vy = -uy, ux
    ox, oy = origin
    return [(ox + t * ux + s * vx, oy + t * uy + s * vy) for t, s in points]


def capsule(a, b, radius, steps=10):
    """A bar from a to b with round ends."""
    ax, ay = a
    bx, by = b
    angle = math.atan2(by - ay, bx - ax)
    points = []
    for end, start in ((b, angle - math.pi / 2), (a, angle + math.pi / 2)):
        for i in range(steps + 1):
            phi = start + math.pi * i / steps
            points.append((end[0] + radius * math.cos(phi), end[1] + radius * math.sin(phi)))
    return points


def inside(polygon, x, y):
    """Even-odd rule."""
    result = False
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def rasterise(polygon, samples=4):
    """The pixels at least half covered by the polygon."""
    pixels = set()
    for y in range(SIZE):
        for x in range(SIZE):
            hits = sum(
                inside(polygon, x + (i + 0.5) / samples, y + (j + 0.5) / samples)
                for i in range(samples)
                for j in range(samples)
            )
            if hits * 2 >= samples * samples:
                pixels.add((x, y))
    return pixels


NEIGHBOURS = ((1, 0), (-1, 0), (0, 1), (0, -1))


def boundary(pixels):
    """Pixels of the shape with a 4-neighbour outside it."""
    return {(x, y) for x, y in pixels
            if any((x + dx, y + dy) not in pixels for dx, dy in NEIGHBOURS)}


def lit_rim(pixels):
    """Inner pixels just inside the outline on the upper-left, where the light falls."""
    edge = boundary(pixels)
    return {(x, y) for x, y in pixels - edge
            if (x - 1, y) in edge or (x, y - 1) in edge}


# ---------------------------------------------------------------------------
# The knife


def blade_shapes():
    """The opened blades, back to front."""
    # Small pen blade, almost upright.
    pen = along(PIVOT, 87, [(-1, -2.0), (11, -2.1), (15.5, -1.2), (12, 1.6), (-1, 2.0)])
    # Screwdriver and bottle opener, flatter, to the right, with a hook at its end.
    opener = along(PIVOT, 11, [(-1, -1.9), (16, -1.9), (16, 1.9), (13.6, 1.9), (13.6, 0.2),
                              (11.6, 0.2), (11.6, 1.9), (-1, 1.9)])
    # Main blade: a long drop point, a little steeper than the handle.
    main = along(PIVOT, 48, [(-1, -2.9), (13, -3.0), (19.5, -1.8), (15, 1.7), (8, 2.9), (-1, 2.9)])
    return [pen, opener, main]


def handle_shape():
    ux, uy = direction(HANDLE_ANGLE)
    upper = (PIVOT[0] - 0.5 * ux, PIVOT[1] - 0.5 * uy)
    lower = (PIVOT[0] - HANDLE_LENGTH * ux, PIVOT[1] - HANDLE_LENGTH * uy)
    return capsule(lower, upper, HANDLE_RADIUS)


def draw():
    image = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def paint(pixels, colour):
        for x, y in pixels:
            image[y][x] = colour

    for polygon in blade_shapes():
        pixels = rasterise(polygon)
        paint(pixels, LIGHT_GREY)
        paint(lit_rim(pixels), WHITE)
        paint(boundary(pixels), DARK_GREY)

    handle = rasterise(handle_shape())
    paint(handle, RED)
    paint(boundary(handle), DARK_RED)

    # The pivot rivet at the upper end, and a white cross in the middle.
    ux, uy = direction(HANDLE_ANGLE)
    rx, ry = int(PIVOT[0] - 1.5 * ux), int(PIVOT[1] - 1.5 * uy)
    paint({(rx, ry)}, LIGHT_GREY)
    paint({(rx + 1, ry), (rx, ry + 1)}, DARK_GREY)
    x0, y0 = int(PIVOT[0] - 8.5 * ux), int(PIVOT[1] - 8.5 * uy)
    paint({(x0, y0), (x0 - 1, y0), (x0 + 1, y0), (x0, y0 - 1), (x0, y0 + 1)}, WHITE)
    return image


# ---------------------------------------------------------------------------
# The icon file
#
# Layout (996 bytes):
#   0    file header 1 (14) + BITMAPINFOHEADER2 (64): the mask, 1 bpp, 32 x 64
#   78   2 palette entries (black, white)
#   86   file header 2 (14) + BITMAPINFOHEADER2 (64): the colour image, 4 bpp, 32 x 32
#   164  16 palette entries
#   228  mask bits: the AND mask's 32 rows, then the XOR mask's, each bottom-up
#   484  colour bits: 32 rows bottom-up
# AND 1 with XOR 0 is transparent; AND 0 shows the colour image.

FILE_HEADER = 14
INFO_HEADER = 64
MASK_ROW = SIZE // 8
COLOUR_ROW = SIZE // 2


def bitmap_header(cy, bit_count, off_bits):
    file_header = struct.pack("<2sIhhI", b"CI", FILE_HEADER + INFO_HEADER,
                              HOTSPOT[0], HOTSPOT[1], off_bits)
    info = struct.pack("<IIIHH", INFO_HEADER, SIZE, cy, 1, bit_count)
    return file_header + info + bytes(INFO_HEADER - len(info))


def palette_bytes(colours):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)


def encode(image):
    mask_palette = palette_bytes([(0, 0, 0), (255, 255, 255)])
    colour_palette = palette_bytes(PALETTE)
    mask_offset = 2 * (FILE_HEADER + INFO_HEADER) + len(mask_palette) + len(colour_palette)
    colour_offset = mask_offset + 2 * SIZE * MASK_ROW

    and_rows, xor_rows, colour_rows = [], [], []
    for y in reversed(range(SIZE)):
        and_bits = 0
        nibbles = bytearray(COLOUR_ROW)
        for x in range(SIZE):
            colour = image[y][x]
            if colour is TRANSPARENT:
                and_bits |= 1 << (SIZE - 1 - x)
            else:
                nibbles[x // 2] |= colour << (0 if x % 2 else 4)
        and_rows.append(struct.pack(">I", and_bits))
        xor_rows.append(bytes(MASK_ROW))
        colour_rows.append(bytes(nibbles))

    data = (bitmap_header(2 * SIZE, 1, mask_offset) + mask_palette
            + bitmap_header(SIZE, 4, colour_offset) + colour_palette
            + b"".join(and_rows) + b"".join(xor_rows) + b"".join(colour_rows))
    assert len(data) == 996, len(data)
    return data


def write_preview(image, path, scale=8, transparent=False):
    """A PNG of the picture, enlarged: on a checkerboard for looking at, or
    with a transparent background for the desktop."""
    rows = []
    for y in range(SIZE * scale):
        row = bytearray([0])
        for x in range(SIZE * scale):
            colour = image[y // scale][x // scale]
            if colour is TRANSPARENT:
                if transparent:
                    row += bytes((0, 0, 0, 0))
                    continue
                light = ((x // 8) + (y // 8)) % 2
                row += bytes((230, 230, 230) if light else (200, 200, 200))
            else:
                row += bytes(PALETTE[colour]) + (b"\xff" if transparent else b"")
        rows.append(bytes(row))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    side = SIZE * scale
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6 if transparent else 2,
                                        0, 0, 0))
           + chunk(b"IDAT", zlib.compress(b"".join(rows)))
           + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "quorvex.ico"))
    parser.add_argument("--preview", help="also write an enlarged PNG of the picture")
    parser.add_argument("--desktop-png", help="also write the picture as a desktop icon")
    args = parser.parse_args()

    image = draw()
    with open(args.out, "wb") as f:
        f.write(encode(image))
    if args.preview:
        write_preview(image, args.preview)
    if args.desktop_png:
        write_preview(image, args.desktop_png, transparent=True)


if __name__ == "__main__":
    main()
