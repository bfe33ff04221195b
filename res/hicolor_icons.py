#!/usr/bin/env python3
"""Writes the program's icon as PNG pictures for the desktop's hicolor icon
theme, one per size, from the same drawing as the program's own icon:

    python3 hicolor_icons.py OUT-DIR [SIZE...]

makes OUT-DIR/<n>x<n>/apps/quorvex.png for each size. The 32-pixel picture
is resampled by area: whole multiples keep its pixels sharp, smaller sizes
average them. Standard library only.
"""

import os
import struct
import sys
import zlib

import make_icon

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def rgba(image):
    """The picture as rows of (r, g, b, a) with alpha 0 or 255."""
    return [[(0, 0, 0, 0) if c is make_icon.TRANSPARENT else make_icon.PALETTE[c] + (255,)
             for c in row] for row in image]


def overlaps(n, size):
    """For each of the n output pixels along one axis: the source pixels it
    covers, with the length of each overlap in source pixels."""
    step = size / n
    result = []
    for i in range(n):
        lo, hi = i * step, (i + 1) * step
        parts = []
        for s in range(int(lo), min(size, int(hi) + 1)):
            part = min(hi, s + 1) - max(lo, s)
            if part > 1e-9:
                parts.append((s, part))
        result.append(parts)
    return result


def resample(pixels, n):
    """Area-weighted resampling with premultiplied alpha, so that the
    transparent background does not darken the edges."""
    size = len(pixels)
    spans = overlaps(n, size)
    out = []
    for ys in spans:
        row = []
        for xs in spans:
            r = g = b = a = weight = 0.0
            for y, wy in ys:
                for x, wx in xs:
                    w = wx * wy
                    pr, pg, pb, pa = pixels[y][x]
                    f = w * pa / 255.0
                    r += pr * f
                    g += pg * f
                    b += pb * f
                    a += pa * w
                    weight += w
            alpha = a / weight
            if alpha <= 0:
                row.append((0, 0, 0, 0))
                continue
            cover = a / 255.0
            row.append(tuple(min(255, round(v / cover)) for v in (r, g, b)) + (round(alpha),))
        out.append(row)
    return out


def png(pixels):
    side = len(pixels)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    sizes = [int(s) for s in sys.argv[2:]] or SIZES
    picture = rgba(make_icon.draw())
    for n in sizes:
        folder = os.path.join(out_dir, "%dx%d" % (n, n), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "quorvex.png"), "wb") as f:
            f.write(png(resample(picture, n)))


if __name__ == "__main__":
    main()
