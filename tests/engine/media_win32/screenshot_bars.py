"""screenshot_bars.py <ppm> <panes>: each window of the probe, one line of
<panes> (client origin on the screen, client size, first bar shown, bars
shown), shows its bars side by side over its whole client area, each bar
holding exactly the RGB values that the colour conversion's reference vectors
give: inside each bar, away from its edges that a scaling blends, and in the
first and last column and line of the window, where an edge of the picture
is shown."""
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


def check_pane(screen_width, pixels, left, top, width, height, first, count):
    bad = 0
    lines = (0, height // 2, height - 1)

    def check(x, y, colour, what):
        nonlocal bad
        at = ((top + y) * screen_width + left + x) * 3
        got = tuple(pixels[at:at + 3])
        if got != colour:
            print(f"{width} x {height} at ({left},{top}), {what} at ({x},{y}): {got}, expected {colour}")
            bad += 1

    for shown in range(count):
        colour = EXPECTED[first + shown]
        for part in (0.25, 0.5, 0.75):
            x = int((shown + part) * width / count)
            for y in lines:
                check(x, y, colour, f"bar {first + shown}")
    for y in lines:
        check(0, y, EXPECTED[first], "first column")
        check(width - 1, y, EXPECTED[first + count - 1], "last column")
    return bad


def main():
    screen_width, pixels = read_ppm(sys.argv[1])
    bad = 0
    for line in open(sys.argv[2]):
        bad += check_pane(screen_width, pixels, *(int(v) for v in line.split()))
    print("bars: ok" if not bad else f"bars: {bad} pixels differ")
    return 1 if bad else 0


sys.exit(main())
