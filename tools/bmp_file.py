"""A 24-bit BMP file from rows of (r, g, b) pixels, top row first."""
import struct


def write_bmp(path, image):
    height, width = len(image), len(image[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for line in reversed(image):  # bottom-up
        for r, g, b in line:
            body += bytes((b, g, r))
        body += bytes(stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)
