"""The skin table (app/resources/skins.table): one row per skin bitmap with
its size and the colours of its two halves, "cell" lines that paint a
rectangle of a listed image, "glyph" lines that draw a glyph inside one.
Read by the bitmap writer and by the screenshot checks."""
import sys


def parse_colour(text):
    return int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16)


def read_table(path):
    rows = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        fields = line.split("#", 1)[0].split()
        if not fields:
            continue
        if fields[0] == "cell":
            if len(fields) != 8 or not any(r["id"] == int(fields[1]) for r in rows):
                sys.exit(f"{path}:{number}: expected cell id left top right bottom top bottom of a listed id")
            row = next(r for r in rows if r["id"] == int(fields[1]))
            row["cells"].append({"box": tuple(int(v) for v in fields[2:6]),
                                 "top": parse_colour(fields[6]), "bottom": parse_colour(fields[7])})
            continue
        if fields[0] == "glyph":
            if len(fields) != 8 or not any(r["id"] == int(fields[1]) for r in rows):
                sys.exit(f"{path}:{number}: expected glyph id left top right bottom name ink of a listed id")
            row = next(r for r in rows if r["id"] == int(fields[1]))
            row["glyphs"].append({"box": tuple(int(v) for v in fields[2:6]), "name": fields[6],
                                  "ink": parse_colour(fields[7])})
            continue
        if len(fields) not in (5, 7):
            sys.exit(f"{path}:{number}: expected id width height top bottom [glyph ink]")
        row = {"id": int(fields[0]), "width": int(fields[1]), "height": int(fields[2]),
               "top": parse_colour(fields[3]), "bottom": parse_colour(fields[4]), "glyph": None,
               "cells": [], "glyphs": []}
        if len(fields) == 7:
            row["glyph"], row["ink"] = fields[5], parse_colour(fields[6])
        rows.append(row)
    return rows
