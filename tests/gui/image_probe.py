#!/usr/bin/env python3
"""Looks at a screenshot for the GUI tests, without image libraries: the
picture is read through ImageMagick as a binary PPM.

  image_probe.py pixel FILE X Y               -> "R G B"
  image_probe.py bbox FILE X0 Y0 X1 Y1 TEST   -> "x0 y0 x1 y1" of the pixels
      of the region [X0,X1) x [Y0,Y1) that pass TEST, or exit status 1
      when none does. TEST is "dark" (each channel below 110), "green"
      (green above red and blue by 25), or "R,G,B,TOL" (each channel
      within TOL).
"""
import subprocess
import sys


def read_region(path, x0, y0, x1, y1):
    geometry = f"{x1 - x0}x{y1 - y0}+{x0}+{y0}"
    data = subprocess.run(["convert", path, "-crop", geometry, "+repage", "ppm:-"],
                          check=True, capture_output=True).stdout
    # P6, width, height, maxval, then the bytes.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:]


def passes(test, r, g, b):
    if test == "dark":
        return r < 110 and g < 110 and b < 110
    if test == "green":
        return g > r + 25 and g > b + 25
    tr, tg, tb, tol = (int(v) for v in test.split(","))
    return abs(r - tr) <= tol and abs(g - tg) <= tol and abs(b - tb) <= tol


def main(argv):
    command, path = argv[1], argv[2]
    if command == "pixel":
        x, y = int(argv[3]), int(argv[4])
        _, _, pixels = read_region(path, x, y, x + 1, y + 1)
        print(pixels[0], pixels[1], pixels[2])
        return 0
    if command == "bbox":
        x0, y0, x1, y1 = (int(v) for v in argv[3:7])
        test = argv[7]
        width, height, pixels = read_region(path, x0, y0, x1, y1)
        found = None
        for y in range(height):
            row = y * width * 3
            for x in range(width):
                i = row + 3 * x
                if passes(test, pixels[i], pixels[i + 1], pixels[i + 2]):
                    if found is None:
                        found = [x, y, x, y]
                    else:
                        found = [min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y)]
        if found is None:
            return 1
        print(found[0] + x0, found[1] + y0, found[2] + x0, found[3] + y0)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
