#!/usr/bin/env python3
"""Writes packaging/balloon-flight.png, the desktop icon (256x256): three balloons on a sky tile.

The output is committed; the build does not run Python.
"""
import math
import os
import struct
import zlib

SIZE = 256
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "balloon-flight.png")


def blend(dst, src, a):
    return tuple(round(d + (s - d) * a) for d, s in zip(dst, src))


def main():
    px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    r = 44  # tile corner radius
    balloons = [((92, 100), (255, 59, 78)), ((164, 84), (255, 210, 31)), ((130, 128), (47, 134, 255))]
    for y in range(SIZE):
        for x in range(SIZE):
            # rounded tile, antialiased edge
            cx, cy = min(max(x, r), SIZE - 1 - r), min(max(y, r), SIZE - 1 - r)
            d = math.hypot(x - cx, y - cy)
            a = max(0.0, min(1.0, r - d + 0.5)) if d > r - 1 else 1.0
            if a <= 0:
                continue
            t = y / (SIZE - 1)
            c = blend((79, 149, 234), (207, 232, 255), t)
            # strings, then balloons with a shine
            for (bx, by), _ in balloons:
                sx = bx + (128 - bx) * (y - by - 48) / 150.0
                if by + 46 < y < 230 and abs(x - sx) < 1.6:
                    c = blend(c, (245, 245, 245), 0.9)
            for (bx, by), col in balloons:
                e = ((x - bx) / 40.0) ** 2 + ((y - by) / 48.0) ** 2
                if e < 1.0:
                    k = min(1.0, (1.0 - e) * 40.0)
                    c = blend(c, col, k)
                    s = ((x - bx + 14) / 9.0) ** 2 + ((y - by + 18) / 15.0) ** 2
                    if s < 1.0:
                        c = blend(c, (255, 255, 255), 0.55 * (1.0 - s))
            px[y][x] = c + (round(255 * a),)
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in px)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(OUT, "wb") as f:
        f.write(png)
    print("wrote", OUT)


if __name__ == "__main__":
    main()
