"""The pictures of the play bar's and the title bar's buttons and of the
picture pop-up's row icons, as sets of pixels centred in an image of a given
size."""


def triangle(cx, cy, length, pointing):
    """A filled triangle of `length` columns whose tip points left or right."""
    points = set()
    left = cx - length // 2
    for i in range(length):
        half = (length - 1 - i) * 3 // 4
        x = left + i if pointing == "right" else left + length - 1 - i
        points.update((x, y) for y in range(cy - half, cy + half + 1))
    return points


def box(left, top, right, bottom):
    return {(x, y) for x in range(left, right + 1) for y in range(top, bottom + 1)}


def ring(cx, cy, radius, filled=False):
    points = set()
    for y in range(cy - radius - 1, cy + radius + 2):
        for x in range(cx - radius - 1, cx + radius + 2):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= radius + 0.5 and (filled or d >= radius - 0.9):
                points.add((x, y))
    return points


def line(x0, y0, x1, y1):
    steps = max(abs(x1 - x0), abs(y1 - y0))
    return {(round(x0 + (x1 - x0) * t / steps), round(y0 + (y1 - y0) * t / steps)) for t in range(steps + 1)}


def play(w, h):
    return triangle(w // 2 + 1, h // 2, 10, "right")


def pause(w, h):
    cx, cy = w // 2, h // 2
    return box(cx - 5, cy - 6, cx - 2, cy + 6) | box(cx + 2, cy - 6, cx + 5, cy + 6)


def stop(w, h):
    cx, cy = w // 2, h // 2
    return box(cx - 5, cy - 5, cx + 5, cy + 5)


def frame_back(w, h):
    cx, cy = w // 2, h // 2
    return box(cx - 6, cy - 6, cx - 5, cy + 6) | triangle(cx + 2, cy, 8, "left")


def frame_go(w, h):
    cx, cy = w // 2, h // 2
    return triangle(cx - 2, cy, 8, "right") | box(cx + 5, cy - 6, cx + 6, cy + 6)


def fast(w, h):
    cx, cy = w // 2, h // 2
    return triangle(cx - 3, cy, 7, "right") | triangle(cx + 4, cy, 7, "right")


def fast_back(w, h):
    cx, cy = w // 2, h // 2
    return triangle(cx - 3, cy, 7, "left") | triangle(cx + 4, cy, 7, "left")


def previous_section(w, h):
    cx, cy = w // 2, h // 2
    return box(cx - 8, cy - 5, cx - 7, cy + 5) | triangle(cx - 2, cy, 6, "left") | triangle(cx + 4, cy, 6, "left")


def next_section(w, h):
    cx, cy = w // 2, h // 2
    return triangle(cx - 4, cy, 6, "right") | triangle(cx + 2, cy, 6, "right") | box(cx + 7, cy - 5, cx + 8, cy + 5)


def slow(w, h):
    cx, cy = w // 2, h // 2
    return triangle(cx - 3, cy, 7, "right") | box(cx + 3, cy + 3, cx + 4, cy + 4) | box(cx + 7, cy + 3, cx + 8, cy + 4)


def normal_rate(w, h):
    """"1x": a one and a cross."""
    cx, cy = w // 2, h // 2
    one = box(cx - 5, cy - 5, cx - 4, cy + 5) | {(cx - 6, cy - 4), (cx - 7, cy - 3)} | box(cx - 7, cy + 5, cx - 2, cy + 5)
    cross = line(cx + 1, cy - 1, cx + 7, cy + 5) | line(cx + 7, cy - 1, cx + 1, cy + 5)
    return one | cross | {(x + 1, y) for x, y in cross}


def video_adjust(w, h):
    """A ring, its left half filled: the picture's tones."""
    cx, cy = w // 2, h // 2
    return ring(cx, cy, 7) | {(x, y) for x, y in ring(cx, cy, 7, True) if x <= cx}


def camera(w, h):
    cx, cy = w // 2, h // 2
    body = box(cx - 8, cy - 4, cx + 8, cy + 6) - ring(cx, cy + 1, 3, True)
    return body | ring(cx, cy + 1, 1, True) | box(cx - 3, cy - 6, cx + 2, cy - 5)


def water_mark(w, h):
    """A drop: a point above a round belly."""
    cx, cy = w // 2, h // 2
    points = ring(cx, cy + 3, 5, True)
    for i in range(7):
        points.update((x, cy - 6 + i) for x in range(cx - i * 5 // 7, cx + i * 5 // 7 + 1))
    return points


def speaker(w, h):
    cx, cy = w // 2, h // 2
    points = box(cx - 7, cy - 3, cx - 4, cy + 3)
    for i in range(5):
        points.update((cx - 3 + i, y) for y in range(cy - 3 - i, cy + 4 + i))
    for radius in (4, 7):
        points.update((x, y) for x, y in ring(cx + 1, cy, radius) if x >= cx + 4)
    return points


def scissors(w, h):
    cx, cy = w // 2, h // 2
    blades = line(cx - 6, cy - 8, cx + 4, cy + 3) | line(cx + 6, cy - 8, cx - 4, cy + 3)
    blades |= {(x + 1, y) for x, y in blades}
    return blades | ring(cx - 5, cy + 6, 3) | ring(cx + 5, cy + 6, 3)


def sun(w, h):
    cx, cy = w // 2, h // 2
    points = ring(cx, cy, 4, True)
    for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)):
        points |= line(cx + 6 * dx, cy + 6 * dy, cx + 8 * dx, cy + 8 * dy)
    return points


def contrast(w, h):
    return video_adjust(w, h)


def hue(w, h):
    """Three overlapping rings."""
    cx, cy = w // 2, h // 2
    return ring(cx, cy - 3, 4) | ring(cx - 4, cy + 3, 4) | ring(cx + 4, cy + 3, 4)


def clock(w, h):
    """A dial with its hands at ten past: quick locate."""
    cx, cy = w // 2, h // 2
    return ring(cx, cy, 10) | ring(cx, cy, 9) | box(cx - 1, cy - 7, cx, cy) | line(cx, cy, cx + 5, cy - 3)


def magnifier(w, h):
    cx, cy = w // 2, h // 2
    handle = line(cx + 3, cy + 3, cx + 9, cy + 9)
    return ring(cx - 3, cy - 3, 7) | ring(cx - 3, cy - 3, 6) | handle | {(x + 1, y) for x, y in handle}


def map_pin(w, h):
    """A pin over a folded map's lower edge."""
    cx, cy = w // 2, h // 2
    head = ring(cx, cy - 5, 5, True) - ring(cx, cy - 5, 1, True)
    point = set()
    for i in range(7):
        point.update((x, cy + i) for x in range(cx - (6 - i) * 3 // 6, cx + (6 - i) * 3 // 6 + 1))
    fold = line(cx - 11, cy + 9, cx - 4, cy + 6) | line(cx - 4, cy + 6, cx + 4, cy + 9) | line(cx + 4, cy + 9, cx + 11, cy + 6)
    return head | point | fold


def log_page(w, h):
    """A page with lines of text: the device log."""
    cx, cy = w // 2, h // 2
    page = box(cx - 8, cy - 10, cx + 8, cy + 10) - box(cx - 7, cy - 9, cx + 7, cy + 9)
    lines = set()
    for y in range(cy - 6, cy + 7, 3):
        lines |= box(cx - 5, y, cx + (5 if y < cy + 6 else 1), y)
    return page | lines


def hard_disk(w, h):
    """A drive's case with its platter and a light: format."""
    cx, cy = w // 2, h // 2
    case = box(cx - 11, cy - 8, cx + 11, cy + 8) - box(cx - 10, cy - 7, cx + 10, cy + 7)
    return case | ring(cx - 2, cy - 1, 5) | ring(cx - 2, cy - 1, 1, True) | box(cx + 7, cy + 4, cx + 8, cy + 5)


def gear(w, h):
    """A wheel with eight teeth: settings."""
    cx, cy = w // 2, h // 2
    points = ring(cx, cy, 7, True) - ring(cx, cy, 3, True)
    for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1)):
        points |= box(min(cx + 7 * dx, cx + 10 * dx) - (dy != 0), min(cy + 7 * dy, cy + 10 * dy) - (dx != 0),
                      max(cx + 7 * dx, cx + 10 * dx) + (dy != 0), max(cy + 7 * dy, cy + 10 * dy) + (dx != 0))
    for dx, dy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        points |= box(min(cx + 5 * dx, cx + 7 * dx), min(cy + 5 * dy, cy + 7 * dy), max(cx + 5 * dx, cx + 7 * dx),
                      max(cy + 5 * dy, cy + 7 * dy))
    return points


def update_arrow(w, h):
    """An arrow down into a tray: fetch the new version."""
    cx, cy = w // 2, h // 2
    shaft = box(cx - 1, cy - 10, cx + 1, cy + 1)
    head = set()
    for i in range(6):
        head.update((x, cy + 2 + i) for x in range(cx - 5 + i, cx + 6 - i))
    tray = box(cx - 10, cy + 5, cx - 9, cy + 10) | box(cx + 9, cy + 5, cx + 10, cy + 10) | box(cx - 10, cy + 9, cx + 10, cy + 10)
    return shaft | head | tray


GLYPHS = {
    "play": play, "pause": pause, "stop": stop, "frameback": frame_back, "framego": frame_go,
    "fast": fast, "fastback": fast_back, "presection": previous_section, "nextsection": next_section,
    "slow": slow, "normalrate": normal_rate, "videoadjust": video_adjust, "camera": camera,
    "watermark": water_mark, "speaker": speaker, "scissors": scissors, "sun": sun, "contrast": contrast,
    "hue": hue, "drop": water_mark, "clock": clock, "magnifier": magnifier, "mappin": map_pin, "logpage": log_page,
    "harddisk": hard_disk, "gear": gear, "update": update_arrow,
}
