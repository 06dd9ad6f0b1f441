"""screenshot_bars.py <ppm> <x> <y> <x2> <y2> <x3> <y3>: the eight bars of the
probe, 44 pixels wide at 1:1 in the window at (x, y) and in the child window
at (x3, y3) and stretched to 88 pixels in the 704 x 576 window at (x2, y2),
hold exactly the RGB values that the colour conversion's reference vectors
give."""
import sys

# (Y, U, V) -> (R, G, B) reference vectors of the GDI render's conversion.
WHITE, BLACK, RED, GREEN, BLUE = (255, 255, 255), (0, 0, 0), (254, 0, 0), (0, 255, 0), (0, 0, 255)
EXPECTED = [WHITE, BLACK, RED, GREEN, BLUE, RED, GREEN, WHITE]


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


def check_window(width, pixels, left, top, scale):
    """Pixels inside each bar, away from the edges a stretch may blend."""
    bad = 0
    for bar, colour in enumerate(EXPECTED):
        for dx, dy in ((4, 4), (22, 144), (39, 283)):
            x, y = left + (bar * 44 + dx) * scale, top + dy * scale
            at = (y * width + x) * 3
            got = tuple(pixels[at:at + 3])
            if got != colour:
                print(f"scale {scale}, bar {bar} at ({x},{y}): {got}, expected {colour}")
                bad += 1
    return bad


def main():
    width, pixels = read_ppm(sys.argv[1])
    origins = [int(v) for v in sys.argv[2:8]]
    bad = check_window(width, pixels, origins[0], origins[1], 1)
    bad += check_window(width, pixels, origins[2], origins[3], 2)
    bad += check_window(width, pixels, origins[4], origins[5], 1)
    print("bars: ok" if not bad else f"bars: {bad} pixels differ")
    return 1 if bad else 0


sys.exit(main())
