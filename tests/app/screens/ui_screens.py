"""ui_screens.py <skins.table> <work-dir> <scene> <phases>: checks each phase's
screenshot (<scene>-<n>.ppm) against its probes (<scene>-<n>.probes):
  skin LABEL X Y ID top|bottom   the colour of that half of the skin bitmap
  colour LABEL X Y RRGGBB        exactly that colour
  near LABEL X Y RRGGBB TOL      each channel within TOL of that colour
  varied LABEL X Y W H MIN       at least MIN different colours in the rectangle
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from skin_table import read_table  # noqa: E402


def skin_colours(path):
    """The two halves' colours of every skin bitmap, as RRGGBB."""
    return {row["id"]: {half: "%02X%02X%02X" % row[half] for half in ("top", "bottom")}
            for row in read_table(path)}


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    return int(fields[1]), data[pos + 1:]


def pixel(image, x, y):
    width, pixels = image
    at = (y * width + x) * 3
    return "%02X%02X%02X" % tuple(pixels[at:at + 3])


def check(probe, image, skins):
    kind, label = probe[0], probe[1]
    if kind in ("skin", "colour"):
        x, y = int(probe[2]), int(probe[3])
        expected = skins[int(probe[4])][probe[5]] if kind == "skin" else probe[4].upper()
        got = pixel(image, x, y)
        return None if got == expected else f"{label} at ({x},{y}): {got}, expected {expected}"
    if kind == "near":
        x, y, tolerance = int(probe[2]), int(probe[3]), int(probe[5])
        got = pixel(image, x, y)
        close = all(abs(int(got[i:i + 2], 16) - int(probe[4][i:i + 2], 16)) <= tolerance for i in (0, 2, 4))
        return None if close else f"{label} at ({x},{y}): {got}, expected {probe[4].upper()} within {tolerance}"
    if kind == "varied":
        x, y, w, h, least = (int(v) for v in probe[2:7])
        colours = {pixel(image, x + i, y + j) for i in range(w) for j in range(h)}
        return None if len(colours) >= least else f"{label}: {len(colours)} colours, expected at least {least}"
    return f"unknown probe {kind}"


def main():
    skins = skin_colours(sys.argv[1])
    work, scene, phases = sys.argv[2], sys.argv[3], int(sys.argv[4])
    bad = 0
    probes_seen = 0
    for n in range(phases):
        base = os.path.join(work, f"{scene}-{n}")
        image = read_ppm(base + ".ppm")
        for line in open(base + ".probes"):
            if not line.split():
                continue
            probes_seen += 1
            problem = check(line.split(), image, skins)
            if problem:
                print(f"{scene} phase {n}: {problem}")
                bad += 1
    if probes_seen == 0:
        print(f"{scene}: no probes")
        return 1
    print(f"{scene}: {probes_seen} probes in {phases} screenshots, {bad} differ")
    return 1 if bad else 0


sys.exit(main())
