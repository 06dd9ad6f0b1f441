"""painted_parts.py <png> <parts>: whether the screenshot shows painted
every part of the window that the parts file names. Its first line is the
shot's place on the screen (the test's request); each further line is
"x y width height name" of a part, in the shot. A part the program has not
painted comes out black under Xvfb, so a part with more than a tenth of its
pixels black, or all of one colour, is reported by name and the answer is 1."""
import subprocess
import sys

BLACK = b"\0\0\0"
MOST_BLACK = 0.1


def read_picture(png):
    """(width, RGB bytes) of the PNG, through ImageMagick's PPM."""
    data = subprocess.run(["convert", png, "-strip", "ppm:-"], check=True, capture_output=True).stdout
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", fields[:4]
    return int(fields[1]), fields[4]


def read_parts(path):
    parts = []
    for line in open(path).read().splitlines()[1:]:
        x, y, w, h, name = line.split(maxsplit=4)
        parts.append((name, int(x), int(y), int(w), int(h)))
    return parts


def fault(width, pixels, x, y, w, h):
    """Why the part does not look painted, or None."""
    black, colours = 0, set()
    for row in range(y, y + h):
        start = (row * width + x) * 3
        line = pixels[start:start + w * 3]
        for at in range(0, len(line), 3):
            colour = line[at:at + 3]
            colours.add(colour)
            black += colour == BLACK
    if black > MOST_BLACK * w * h:
        return f"{100 * black // (w * h)}% black"
    if len(colours) == 1:
        return "all of one colour"
    return None


def main():
    width, pixels = read_picture(sys.argv[1])
    parts = read_parts(sys.argv[2])
    unpainted = 0
    for name, x, y, w, h in parts:
        why = fault(width, pixels, x, y, w, h)
        if why:
            print(f"unpainted: the {name} at ({x},{y}) {w}x{h} is {why}")
            unpainted += 1
    print(f"painted parts: {len(parts) - unpainted} of {len(parts)}")
    return 1 if unpainted or not parts else 0


sys.exit(main())
