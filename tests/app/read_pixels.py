#!/usr/bin/env python3
"""Counts, in a binary PPM (a window taken by `import`), the pixels of the
reading panel's dark backing and of the mark around a word: prints
"backing=N mark=N box=X0,Y0,X1,Y1" (the box of the backing, top row 0)."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]


width, height, pixels = read_ppm(sys.argv[1])
backing = mark = 0
box = [width, height, -1, -1]
for i in range(width * height):
    r, g, b = pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]
    if r < 45 and g < 45 and b < 50:
        backing += 1
        x, y = i % width, i // width
        box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    elif r > 150 and g < 70 and b < 60:
        mark += 1
print("backing=%d mark=%d box=%d,%d,%d,%d" % (backing, mark, *box))
