#!/usr/bin/env python3
"""Draws the wall pictures of Drillhead and writes them to assets/levels/.

The wall is 80 x 80 blocks. The game samples a picture at the centre of every 10 x 10 pixel
square: a transparent centre leaves the cell empty, an opaque one makes a block of that colour.
Every picture here is therefore drawn on an 80 x 80 grid of cells and written as an
800 x 800 RGBA PNG in which each cell fills its whole square, so the picture also looks right
when opened in a viewer. The game counts rows from the picture's bottom edge and builds the
wall from the bottom up, so a picture that is upright in a viewer stands upright on the wall.

Outputs: level_01..12.png (normal levels, growing in size), house_01..12.png (the house-level
variant), bonus.png (the bonus wall) and levels.json (the pictures in order with their block
counts). Standard library only, deterministic: run it again and the files come out the same.

Usage: python3 tools/make_levels.py [output_dir]   (default: assets/levels next to tools/)
"""

import json
import math
import os
import random
import struct
import sys
import zlib

GRID = 80
CELL = 10
SEED = 8021

# ----------------------------------------------------------------------------------------------
# Colours


def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[k:k + 2], 16) for k in (0, 2, 4))


def clamp8(v):
    return max(0, min(255, int(round(v))))


def scale(color, k):
    return tuple(clamp8(c * k) for c in color)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(clamp8(a[k] + (b[k] - a[k]) * t) for k in range(3))


def darker(color, k=0.58):
    return scale(color, k)


def lighter(color, t=0.45):
    return mix(color, (255, 255, 255), t)


# ----------------------------------------------------------------------------------------------
# Shapes: predicates over continuous grid coordinates (x right, y down, cell centres at +0.5).


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

    return inside


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rrect(x0, y0, x1, y1, rad):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        qx = max(x0 + rad - x, 0, x - (x1 - rad))
        qy = max(y0 + rad - y, 0, y - (y1 - rad))
        return qx * qx + qy * qy <= rad * rad

    return inside


def poly(points):
    pts = list(points)

    def inside(x, y):
        hit = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    return inside


def seg(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    half2 = (width / 2.0) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= half2

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def inter(*shapes):
    return lambda x, y: all(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


def above(y_limit):
    return lambda x, y: y < y_limit


def below(y_limit):
    return lambda x, y: y >= y_limit


def star_points(cx, cy, outer, inner, points=5, rotation=-90.0):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(rotation + 180.0 * k / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star(cx, cy, outer, inner, points=5, rotation=-90.0):
    return poly(star_points(cx, cy, outer, inner, points, rotation))


def heart(cx, cy, size):
    """The classic implicit heart (x^2 + y^2 - 1)^3 <= x^2 y^3, point downwards."""

    def inside(x, y):
        u, v = (x - cx) / size, (cy - y) / size
        return (u * u + v * v - 1.0) ** 3 - u * u * v ** 3 <= 0.0

    return inside


def rotated_rect(cx, cy, length, width, angle, start=0.0):
    """A bar that leaves (cx, cy) at angle degrees, from distance start to start + length."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy * width / 2, ux * width / 2
    p0 = (cx + ux * start, cy + uy * start)
    p1 = (cx + ux * (start + length), cy + uy * (start + length))
    return poly([(p0[0] + nx, p0[1] + ny), (p1[0] + nx, p1[1] + ny),
                 (p1[0] - nx, p1[1] - ny), (p0[0] - nx, p0[1] - ny)])


def wave_below(base, amplitude, period, phase=0.0):
    return lambda x, y: y >= base + amplitude * math.sin(x * 2 * math.pi / period + phase)


# ----------------------------------------------------------------------------------------------
# Colour functions: a colour, or a function (x, y) -> colour.


def at(color, x, y):
    return color(x, y) if callable(color) else color


def lit(base, cx, cy, radius, strength=0.35):
    """Light from the upper left: brighter towards it, darker away from it."""

    def color(x, y):
        t = (-(x - cx) - (y - cy)) / (radius * 1.414)
        return scale(at(base, x, y), 1.0 + strength * max(-1.0, min(1.0, t)))

    return color


def cylinder(base, cx, half_width, strength=0.35):
    """Round in x: a highlight left of the centre, darker at both edges."""

    def color(x, y):
        u = (x - cx) / half_width
        return scale(at(base, x, y), 1.0 + strength * (0.6 - (u + 0.35) ** 2))

    return color


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / float(y1 - y0))


def hbands(colors, height, y0=0.0):
    return lambda x, y: colors[int(math.floor((y - y0) / height)) % len(colors)]


def vbands(colors, width, x0=0.0):
    return lambda x, y: colors[int(math.floor((x - x0) / width)) % len(colors)]


def bricks(base, mortar, width, height, x0=0.0, y0=0.0, alt=None):
    def color(x, y):
        row = math.floor((y - y0) / height)
        offset = (row % 2) * width / 2.0
        if (y - y0) % height < 1.0 or (x - x0 + offset) % width < 1.0:
            return mortar
        if alt is not None and (int(row * 7 + math.floor((x - x0 + offset) / width) * 3) % 5) == 0:
            return alt
        return base

    return color


# ----------------------------------------------------------------------------------------------
# Canvas


class Canvas:
    """An 80 x 80 grid of cells, None for empty, painted shape by shape."""

    def __init__(self, seed):
        self.cells = [[None] * GRID for _ in range(GRID)]
        self.rng = random.Random(seed)

    def mask(self, shape):
        return [[shape(i + 0.5, j + 0.5) for i in range(GRID)] for j in range(GRID)]

    def paint(self, shape, color, outline=None, texture=0.035):
        """Fills a shape; outline=True darkens its border cells, a colour paints them."""
        m = self.mask(shape)
        for j in range(GRID):
            for i in range(GRID):
                if not m[j][i]:
                    continue
                c = at(color, i + 0.5, j + 0.5)
                if outline is not None and _on_border(m, i, j):
                    c = darker(c) if outline is True else outline
                if texture:
                    c = scale(c, 1.0 + self.rng.uniform(-texture, texture))
                self.cells[j][i] = c
        return m

    def erase(self, shape):
        m = self.mask(shape)
        for j in range(GRID):
            for i in range(GRID):
                if m[j][i]:
                    self.cells[j][i] = None

    def sprinkle(self, shape, colors, count):
        """Recolours count random cells inside shape: sprinkles, chips, flowers, stars."""
        m = self.mask(shape)
        spots = [(i, j) for j in range(GRID) for i in range(GRID) if m[j][i]]
        for i, j in self.rng.sample(spots, min(count, len(spots))):
            self.cells[j][i] = self.rng.choice(colors)

    def set(self, i, j, color):
        if 0 <= i < GRID and 0 <= j < GRID:
            self.cells[j][i] = color

    def count(self):
        return sum(1 for row in self.cells for c in row if c is not None)


def _on_border(m, i, j):
    for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        a, b = i + di, j + dj
        if not (0 <= a < GRID and 0 <= b < GRID) or not m[b][a]:
            return True
    return False


# ----------------------------------------------------------------------------------------------
# PNG output


def write_png(path, canvas):
    rows = []
    for row in canvas.cells:
        line = bytearray()
        for c in row:
            pixel = bytes((c[0], c[1], c[2], 255)) if c is not None else b"\0\0\0\0"
            line += pixel * CELL
        rows.append(b"\0" + bytes(line))  # filter type 0 per scanline
    raw = b"".join(r for r in rows for _ in range(CELL))
    size = GRID * CELL

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ----------------------------------------------------------------------------------------------
# Palette

RED = hexc("e8383d")
ORANGE = hexc("f7931e")
YELLOW = hexc("ffd23f")
GOLD = hexc("f2b705")
GREEN = hexc("4caf50")
LEAF = hexc("3c9a3f")
GRASS = hexc("6cc24a")
BLUE = hexc("3a7bd5")
SKY = hexc("8fd3ff")
CYAN = hexc("4dd0e1")
PURPLE = hexc("8e44ad")
PINK = hexc("ff8fb1")
WHITE = hexc("f6f6f2")
CREAM = hexc("fbe9c6")
BROWN = hexc("8b5a2b")
DARK = hexc("2b2b33")
GREY = hexc("9aa1a8")
STONE = hexc("a8a39a")
WATER = hexc("2f80c8")

# ----------------------------------------------------------------------------------------------
# Normal levels


def draw_heart(c):
    c.paint(heart(40, 41, 13.5), lit(RED, 40, 38, 16, 0.4), outline=hexc("8e1b24"))
    c.paint(ellipse(32.5, 34, 3.2, 2.2, -30), hexc("ffc2cc"))
    c.set(36, 33, WHITE)


def draw_diamond(c):
    table_y, girdle_y, tip_y = 21, 34, 67
    girdle = [17, 28.5, 40, 51.5, 63]
    table = [28, 35.3, 44.7, 52]
    light = [hexc("b3f0ff"), hexc("e0fbff")]
    mid = [hexc("6fd6f0"), hexc("8fe3f5")]
    for k in range(4):
        c.paint(poly([(girdle[k], girdle_y), (table[k], table_y), (girdle[k + 1], girdle_y)]),
                light[k % 2])
    for k in range(3):
        c.paint(poly([(table[k], table_y), (table[k + 1], table_y), (girdle[k + 1], girdle_y)]),
                mid[k % 2])
    shades = [hexc("2fa9d4"), hexc("59c6e8"), hexc("1d87b8"), hexc("45b8e0")]
    for k in range(4):
        c.paint(poly([(girdle[k], girdle_y), (girdle[k + 1], girdle_y), (40, tip_y)]), shades[k])
    gem = union(poly([(table[0], table_y), (table[3], table_y), (girdle[4], girdle_y),
                      (girdle[0], girdle_y)]),
                poly([(girdle[0], girdle_y), (girdle[4], girdle_y), (40, tip_y)]))
    _outline_only(c, gem, hexc("155c85"))
    for i, j in ((31, 25), (32, 24), (30, 24), (31, 23), (31, 26), (48, 44), (47, 45), (49, 45),
                 (48, 46)):
        c.set(i, j, WHITE)
    for x, y in ((12, 14), (66, 20), (68, 52), (13, 48)):
        c.paint(star(x, y, 3.5, 1.2, 4, 0), YELLOW, texture=0)


def _outline_only(c, shape, color):
    m = c.mask(shape)
    for j in range(GRID):
        for i in range(GRID):
            if m[j][i] and _on_border(m, i, j):
                c.cells[j][i] = color


def draw_star(c):
    c.paint(star(40, 43, 30, 12.5), lit(YELLOW, 40, 40, 26, 0.3), outline=hexc("d9820b"))
    c.paint(star(40, 43, 23, 9.5), lit(hexc("ffe46b"), 40, 40, 20, 0.25), texture=0.02)
    c.paint(ellipse(35, 40, 1.6, 2.6), DARK, texture=0)
    c.paint(ellipse(45, 40, 1.6, 2.6), DARK, texture=0)
    c.set(34, 38, WHITE)
    c.set(44, 38, WHITE)
    c.paint(inter(ring(40, 44, 4.2, 5.6), below(45.5)), DARK, texture=0)
    c.paint(circle(31, 46, 1.8), PINK, texture=0)
    c.paint(circle(49, 46, 1.8), PINK, texture=0)


def draw_smiley(c):
    c.paint(circle(40, 40, 21), lit(YELLOW, 40, 40, 21, 0.35), outline=hexc("c77700"))
    c.paint(ellipse(32, 33, 2.6, 4.2), DARK, texture=0)
    c.paint(ellipse(48, 33, 2.6, 4.2), DARK, texture=0)
    c.set(31, 31, WHITE)
    c.set(47, 31, WHITE)
    c.paint(inter(ring(40, 40, 11, 13.5), below(43)), hexc("8a3b12"), texture=0)
    c.paint(inter(circle(40, 40, 11), below(45), above(51)), hexc("d94a4a"), texture=0)
    c.paint(ellipse(27, 44, 3, 2), PINK, texture=0)
    c.paint(ellipse(53, 44, 3, 2), PINK, texture=0)
    c.paint(ellipse(31, 26, 4, 2.2, -25), hexc("fff3b0"), texture=0)


def draw_mushroom(c):
    c.paint(rect(10, 64, 70, 68), vgrad(GRASS, LEAF, 64, 68))
    c.sprinkle(rect(10, 64, 70, 66), [hexc("ffe066"), WHITE, PINK], 9)
    stem = union(rrect(30, 36, 50, 66, 5), ellipse(40, 64, 12, 3))
    c.paint(stem, cylinder(CREAM, 40, 11, 0.35), outline=hexc("b08a5a"))
    c.paint(inter(ellipse(40, 38, 12, 4), below(36)), hexc("d9c29a"), texture=0.02)
    cap = union(inter(ellipse(40, 37, 28, 23), above(37)), ellipse(40, 36, 28, 4))
    c.paint(cap, lit(RED, 40, 28, 26, 0.35), outline=hexc("7d1416"))
    for (x, y, r) in ((40, 22, 4.5), (27, 29, 3.5), (53, 29, 3.5), (31, 17, 2.5), (50, 16, 2.5),
                      (19, 35, 2), (61, 35, 2), (40, 33, 2)):
        c.paint(inter(circle(x, y, r), cap), WHITE, texture=0.02)
    _outline_only(c, cap, hexc("7d1416"))
    c.paint(ellipse(35, 56, 1.5, 2.4), DARK, texture=0)
    c.paint(ellipse(45, 56, 1.5, 2.4), DARK, texture=0)
    c.paint(inter(ring(40, 58, 2.5, 3.6), below(59)), DARK, texture=0)


def draw_fish(c):
    for (x, y, r) in ((10, 14, 3), (15, 6, 2.2), (7, 26, 1.8)):
        c.paint(ring(x, y, r - 1.1, r), hexc("9fe3ff"), texture=0)
    orange = hexc("ff7a1a")
    black = hexc("1f1f24")
    tail = poly([(54, 40), (74, 23), (68, 40), (74, 57)])
    c.paint(tail, lit(orange, 64, 40, 12, 0.3), outline=black)
    c.paint(poly([(22, 30), (34, 18), (48, 20), (46, 30)]), orange, outline=black)
    c.paint(poly([(30, 50), (40, 62), (48, 52)]), orange, outline=black)

    def body_color(x, y):
        for bx in (21.0, 36.0, 50.0):
            d = abs(x - bx - 2.5 * ((y - 40) / 16.0) ** 2)
            if d < 2.4:
                return WHITE
            if d < 3.3:
                return black
        return orange

    c.paint(ellipse(36, 40, 26, 16.5), lit(body_color, 36, 40, 24, 0.25), outline=black)
    c.paint(circle(16, 36, 3.4), WHITE, outline=black, texture=0)
    c.paint(circle(15.5, 36.5, 1.6), black, texture=0)
    c.paint(inter(ring(12, 44, 1.8, 2.9), lambda x, y: x >= 12), black, texture=0)
    c.paint(ellipse(40, 46, 6, 2.4, -20), hexc("ff9d4d"), outline=black)


def draw_ice_cream(c):
    def waffle(x, y):
        if (x + y) % 6.0 < 1.0 or (x - y) % 6.0 < 1.0:
            return hexc("b97a35")
        return hexc("e8b36a")

    c.paint(poly([(25, 46), (55, 46), (40, 78)]), lit(waffle, 40, 55, 16, 0.25),
            outline=hexc("7a4a1c"))
    mint = hexc("9ff0c8")
    drips = union(ellipse(40, 41, 18, 10), circle(28, 49, 3), circle(36, 51, 3.2),
                  circle(47, 50, 2.6), circle(53, 48, 2.2), rect(26, 44, 54, 49))
    c.paint(drips, lit(mint, 40, 40, 18, 0.3), outline=hexc("3aa87a"))
    c.sprinkle(inter(ellipse(40, 41, 15, 7)), [hexc("5a3621"), hexc("4a2a17")], 22)
    c.paint(union(ellipse(40, 26, 16, 11), circle(29, 32, 3), circle(51, 32, 3)),
            lit(PINK, 40, 24, 16, 0.3), outline=hexc("c2406e"))
    c.sprinkle(ellipse(40, 25, 13, 8), [YELLOW, BLUE, GREEN, WHITE, PURPLE], 28)
    c.paint(seg(41, 10, 46, 3, 1.4), hexc("4f8a2b"), texture=0)
    c.paint(circle(40, 12, 4.5), lit(RED, 40, 12, 4.5, 0.4), outline=hexc("8e1b24"))
    c.set(38, 10, WHITE)


def draw_cat(c):
    fur = hexc("f29c38")
    edge = hexc("7a4312")
    for side in (-1, 1):
        ear = poly([(40 + side * 28, 36), (40 + side * 26, 6), (40 + side * 6, 24)])
        c.paint(ear, fur, outline=edge)
        c.paint(poly([(40 + side * 24, 30), (40 + side * 24, 13), (40 + side * 12, 25)]), PINK,
                texture=0.02)
    c.paint(ellipse(40, 46, 31, 25), lit(fur, 40, 42, 28, 0.3), outline=edge)
    for x in (35, 40, 45):
        c.paint(seg(x, 23, x, 29 if x == 40 else 27, 1.8), hexc("c4671a"), texture=0)
    c.paint(ellipse(35, 60, 7, 5), CREAM, texture=0.02)
    c.paint(ellipse(45, 60, 7, 5), CREAM, texture=0.02)
    for side in (-1, 1):
        cx = 40 + side * 12
        c.paint(ellipse(cx, 44, 5.2, 6.2), hexc("8bd14a"), outline=hexc("2e5c12"))
        c.paint(ellipse(cx, 44, 1.4, 4.6), DARK, texture=0)
        c.set(int(cx) - 2, 41, WHITE)
        c.paint(ellipse(40 + side * 21, 54, 3.2, 2), PINK, texture=0)
        for dy, tilt in ((-1.5, -3), (1.5, 2)):
            c.paint(seg(40 + side * 10, 58 + dy, 40 + side * 34, 56 + dy + tilt * 2, 1.3), DARK,
                    texture=0)
    c.paint(poly([(36.5, 54), (43.5, 54), (40, 58.5)]), hexc("e8587a"), texture=0)
    c.paint(seg(40, 58, 40, 60.5, 1), DARK, texture=0)
    c.paint(inter(ring(37, 60, 2, 3.1), below(60.5)), DARK, texture=0)
    c.paint(inter(ring(43, 60, 2, 3.1), below(60.5)), DARK, texture=0)


def draw_duck(c):
    yellow = hexc("ffd43b")
    edge = hexc("b07d00")
    body = union(ellipse(44, 54, 29, 16), poly([(60, 46), (77, 32), (73, 56)]))
    c.paint(body, lit(yellow, 44, 50, 28, 0.3), outline=edge)
    c.paint(ellipse(50, 53, 14, 7.5, -12), lit(hexc("f5b800"), 50, 52, 14, 0.3), outline=edge)
    c.paint(circle(31, 28, 16), lit(yellow, 31, 26, 16, 0.3), outline=edge)
    c.paint(ellipse(12, 32, 9, 4, 5), lit(ORANGE, 12, 31, 9, 0.3), outline=hexc("a34f00"))
    c.paint(ellipse(14, 36, 6, 2.2, 5), hexc("e0700f"), texture=0.02)
    c.paint(circle(27, 23, 3), DARK, texture=0)
    c.set(26, 21, WHITE)
    c.paint(ellipse(35, 32, 3, 2), hexc("ffa07a"), texture=0)
    c.paint(ellipse(25, 16, 5, 2, -20), hexc("fff3b0"), texture=0)

    def water(x, y):
        base = vgrad(hexc("4fb3f0"), hexc("1f5fa8"), 64, 80)(x, y)
        if abs(y - 71 - 1.2 * math.sin(x / 2.5)) < 0.6:
            return hexc("b9e6ff")
        return base

    c.paint(wave_below(65, 1.4, 14), water, outline=None, texture=0.03)
    c.paint(inter(wave_below(65, 1.4, 14), lambda x, y: y < 66.6 + 1.4 * math.sin(x * 2 * math.pi / 14)),
            hexc("d6f2ff"), texture=0.02)


def draw_rocket(c):
    # Ringed planet and stars behind the ship.
    c.paint(circle(13, 16, 8), lit(hexc("b084f5"), 13, 16, 8, 0.4), outline=hexc("5a2d99"))
    c.paint(minus(ellipse(13, 16, 13, 3, -20), ellipse(13, 15, 8, 2.2, -20), circle(13, 16, 8)),
            hexc("ffd27f"), texture=0.02)
    for (x, y, r) in ((66, 12, 3.5), (70, 40, 2.5), (8, 44, 2.5), (60, 26, 1.6), (24, 6, 1.6)):
        c.paint(star(x, y, r, r * 0.35, 4, 0), YELLOW, texture=0)
    # Flame and smoke under the ship.
    c.paint(ellipse(40, 68, 9, 12), vgrad(hexc("ffb020"), hexc("ff4d1a"), 58, 80), texture=0.06)
    c.paint(ellipse(40, 66, 5, 8), vgrad(WHITE, YELLOW, 60, 74), texture=0.04)
    for (x, y, r) in ((16, 75, 8), (28, 78, 7), (52, 78, 7), (64, 75, 8), (6, 78, 5), (74, 78, 5)):
        c.paint(circle(x, y, r), lit(hexc("e3e6ea"), x, y, r, 0.2), outline=hexc("a9afb6"))
    red = hexc("e23b3b")
    fin_edge = hexc("7d1414")
    for side in (-1, 1):
        c.paint(poly([(40 + side * 11, 40), (40 + side * 23, 60), (40 + side * 23, 64),
                      (40 + side * 11, 58)]), lit(red, 40 + side * 16, 52, 10, 0.3),
                outline=fin_edge)
    c.paint(poly([(33, 58), (47, 58), (45, 63), (35, 63)]), hexc("6b7077"), outline=DARK)
    hull = union(inter(ellipse(40, 36, 12.5, 31), above(36)), rect(27.5, 36, 52.5, 59))

    def hull_color(x, y):
        if y < 15:
            return red
        if 50 <= y < 53:
            return hexc("2c6fd1")
        return hexc("eef0f3")

    c.paint(hull, cylinder(hull_color, 40, 12.5, 0.35), outline=hexc("5c6670"))
    c.paint(circle(40, 30, 6.5), hexc("8a939c"), texture=0.02)
    c.paint(circle(40, 30, 4.8), lit(hexc("58b8f5"), 40, 30, 4.8, 0.5), texture=0.02)
    c.set(38, 28, WHITE)
    c.paint(circle(40, 42, 4.2), hexc("8a939c"), texture=0.02)
    c.paint(circle(40, 42, 2.8), lit(hexc("58b8f5"), 40, 42, 2.8, 0.5), texture=0.02)
    c.paint(rect(38.5, 54, 41.5, 66), red, outline=fin_edge)


def draw_tree(c):
    c.paint(wave_below(66, 1.5, 26), vgrad(GRASS, hexc("3f8f2f"), 64, 80))
    c.sprinkle(wave_below(69, 1.5, 26), [WHITE, YELLOW, PINK, hexc("ff6b6b")], 40)
    bark = hexc("7b4a24")

    def bark_color(x, y):
        return hexc("5e3519") if (x * 1.0) % 4.0 < 1.0 else bark

    trunk = union(poly([(34, 72), (46, 72), (43.5, 36), (36.5, 36)]),
                  poly([(30, 73), (36, 66), (37, 72)]), poly([(50, 73), (44, 66), (43, 72)]))
    c.paint(trunk, cylinder(bark_color, 40, 6, 0.3), outline=hexc("3c2110"))
    c.paint(seg(41, 46, 52, 38, 3), bark, outline=hexc("3c2110"))
    c.paint(seg(39, 50, 29, 42, 3), bark, outline=hexc("3c2110"))
    blobs = [(40, 27, 20), (22, 36, 14), (58, 36, 14), (27, 16, 12), (53, 16, 12), (40, 9, 9),
             (14, 26, 9), (66, 26, 9), (32, 44, 8), (48, 44, 8)]
    canopy = union(*[circle(x, y, r) for x, y, r in blobs])
    c.paint(canopy, lit(LEAF, 40, 28, 30, 0.35), outline=hexc("1f5a22"))
    for x, y, r in ((30, 22, 7), (50, 24, 6), (20, 34, 5), (60, 36, 5), (40, 14, 5), (42, 36, 6)):
        c.paint(circle(x, y, r), lit(hexc("5cc25f"), x, y, r, 0.3), texture=0.04)
    for x, y in ((24, 28), (36, 20), (54, 30), (46, 12), (62, 24), (18, 40), (32, 38), (58, 42),
                 (44, 28), (28, 10)):
        c.paint(circle(x, y, 2.2), RED, outline=hexc("8e1b24"), texture=0)
        c.set(x - 1, y - 2, WHITE)


def draw_balloon_scene(c):
    c.paint(rect(0, 0, 80, 80), vgrad(hexc("4aa3f0"), hexc("cdeeff"), 0, 56), texture=0.015)
    c.paint(circle(66, 13, 8), lit(hexc("ffe14d"), 66, 13, 8, 0.2), outline=hexc("ffb300"))
    for cx, cy in ((14, 16), (56, 34)):
        cloud = union(circle(cx, cy, 5), circle(cx + 6, cy - 2, 6), circle(cx + 12, cy, 5),
                      rect(cx, cy, cx + 12, cy + 5))
        c.paint(cloud, lit(WHITE, cx + 6, cy, 10, 0.1), outline=hexc("c9dcea"))
    c.paint(wave_below(54, 3, 60, 1.0), vgrad(hexc("8ccf5e"), hexc("5aa83c"), 50, 70))
    c.paint(wave_below(62, 2.5, 40, 3.0), vgrad(hexc("58b043"), hexc("2f7a2a"), 58, 80))
    for x, y in ((12, 66), (24, 70), (60, 68), (70, 74)):
        c.paint(union(circle(x, y - 3, 3), circle(x + 2, y - 4, 2.5)), hexc("2d6e27"),
                outline=hexc("1d4a1a"))
        c.paint(rect(x, y - 1, x + 1, y + 2), BROWN, texture=0)
    for x, y in ((22, 30), (27, 33), (70, 26)):
        c.paint(union(seg(x - 2, y - 1, x, y, 0.9), seg(x, y, x + 2, y - 1, 0.9)), DARK,
                texture=0)
    stripes = [RED, YELLOW, hexc("2f7fd6"), YELLOW]

    def envelope_color(x, y):
        half = 19 if y < 27 else max(1.0, 19 - (y - 27) * 0.62)
        u = (x - 38) / half
        u = max(-1.0, min(1.0, u))
        band = int(math.floor((math.asin(u) / math.pi + 0.5) * 8))
        return stripes[band % len(stripes)]

    envelope = union(circle(38, 26, 19), poly([(19.5, 29), (56.5, 29), (44, 48), (32, 48)]))
    c.paint(seg(32.5, 47, 35, 56, 0.8), hexc("6b4a2b"), texture=0)
    c.paint(seg(43.5, 47, 41, 56, 0.8), hexc("6b4a2b"), texture=0)
    c.paint(envelope, lit(envelope_color, 38, 24, 22, 0.3), outline=hexc("5a2a2a"))
    c.paint(rect(32, 48, 44, 50), hexc("8a5a2b"), texture=0.02)

    def wicker(x, y):
        return hexc("9b6b35") if (math.floor(x) + math.floor(y)) % 2 else hexc("c08a4a")

    c.paint(rect(34, 56, 42, 62), wicker, outline=hexc("5e3b17"))
    c.paint(ellipse(31, 16, 4, 2.5, -35), lighter(RED, 0.55), texture=0.02)


# ----------------------------------------------------------------------------------------------
# House levels


def draw_hut(c):
    c.paint(ellipse(40, 64, 24, 3), vgrad(GRASS, LEAF, 61, 67))
    c.paint(rrect(28, 44, 52, 64, 2), lit(hexc("b07a47"), 40, 52, 14, 0.3), outline=hexc("5e3b17"))
    c.sprinkle(rect(29, 47, 51, 62), [hexc("9a6637"), hexc("c48d58")], 40)
    c.paint(union(rrect(36, 52, 44, 64, 3)), hexc("4a2a14"), texture=0.02)

    def straw(x, y):
        a = math.atan2(x - 40, y - 24)
        return hexc("e8c15a") if int(math.floor(a * 9)) % 2 else hexc("d4a73c")

    c.paint(poly([(20, 48), (40, 24), (60, 48)]), lit(straw, 40, 38, 16, 0.25), outline=hexc("8a6416"))
    c.paint(seg(40, 24, 40, 19, 1.5), hexc("8a6416"), texture=0)


def draw_igloo(c):
    c.paint(ellipse(40, 62, 32, 4), vgrad(WHITE, hexc("cfe4f2"), 58, 66))
    dome = inter(ellipse(40, 60, 23, 22), above(60))
    ice = bricks(hexc("eaf6ff"), hexc("9cc8e8"), 8, 4, 0, 2, alt=hexc("d8ecfa"))
    c.paint(dome, lit(ice, 40, 48, 22, 0.2), outline=hexc("6a9ec6"))
    tunnel = union(inter(ellipse(40, 60, 10, 11), above(60)), rect(30, 58, 50, 60))
    c.paint(tunnel, lit(ice, 40, 54, 10, 0.2), outline=hexc("6a9ec6"))
    c.paint(inter(ellipse(40, 60, 5.5, 7), above(60)), hexc("1d3557"), texture=0.02)
    for x, y in ((12, 14), (66, 10), (20, 30), (62, 32), (40, 10), (8, 44), (72, 46)):
        c.paint(union(seg(x - 2, y, x + 2, y, 0.9), seg(x, y - 2, x, y + 2, 0.9)), hexc("bfe3ff"),
                texture=0)


def draw_cottage(c):
    c.paint(rect(14, 62, 66, 66), vgrad(GRASS, LEAF, 62, 66))
    for x, y, r in ((56, 14, 2.5), (59, 10, 3), (63, 5, 3.5)):
        c.paint(circle(x, y, r), hexc("d5d9de"), outline=hexc("a0a6ad"))
    c.paint(rect(49, 18, 56, 32), bricks(hexc("b5523b"), hexc("e0c9b8"), 4, 3), outline=hexc("5e2418"))
    wall = rect(20, 38, 60, 62)
    c.paint(wall, lit(CREAM, 40, 48, 20, 0.2), outline=hexc("a58a62"))

    def tiles(x, y):
        row = math.floor(y / 3)
        if y % 3 < 1 or (x + (row % 2) * 2) % 4 < 1:
            return hexc("9e2a22")
        return hexc("d9483b")

    c.paint(poly([(14, 40), (40, 17), (66, 40)]), lit(tiles, 40, 30, 20, 0.2), outline=hexc("5e1610"))
    c.paint(rect(35, 48, 45, 62), lit(hexc("3f7fbf"), 40, 54, 6, 0.2), outline=hexc("1e3f66"))
    c.set(43, 55, YELLOW)
    for x0 in (24, 48):
        c.paint(rect(x0, 44, x0 + 8, 52), hexc("9fd8ff"), outline=hexc("5e4630"))
        c.paint(union(rect(x0 + 3.5, 44, x0 + 4.5, 52), rect(x0, 47.5, x0 + 8, 48.5)), hexc("5e4630"),
                texture=0)
        c.paint(rect(x0 - 1, 52, x0 + 9, 54), hexc("7b4a24"), texture=0.02)
        c.sprinkle(rect(x0, 51, x0 + 8, 52), [RED, PINK, YELLOW], 5)
    c.paint(circle(40, 30, 3), hexc("9fd8ff"), outline=hexc("5e4630"))


def draw_log_cabin(c):
    c.paint(rect(6, 64, 74, 68), vgrad(GRASS, LEAF, 64, 68))
    c.paint(rect(52, 14, 60, 30), bricks(STONE, hexc("6f6a62"), 4, 3, alt=hexc("8d887f")),
            outline=hexc("4a463f"))

    def logs(x, y):
        t = (y - 36) % 4.0
        base = hexc("a0632e")
        return scale(base, 0.75 + 0.35 * math.sin(math.pi * t / 4.0))

    c.paint(rect(14, 36, 66, 64), logs, outline=hexc("4a2a12"))
    for y in range(36, 64, 4):
        for x in (13.5, 66.5):
            c.paint(circle(x, y + 2, 2.2), hexc("d9a066"), outline=hexc("6b3c17"))
    roof = poly([(8, 38), (40, 14), (72, 38)])

    def shingles(x, y):
        row = math.floor(y / 3)
        return hexc("2f5d3a") if (x + row * 2) % 5 < 1 or y % 3 < 1 else hexc("3f7d4c")

    c.paint(roof, lit(shingles, 40, 28, 24, 0.2), outline=hexc("1a3620"))
    c.paint(rect(34, 46, 44, 64), hexc("6b3c17"), outline=hexc("3a1e0a"))
    c.paint(union(rect(38.5, 46, 39.5, 64)), hexc("3a1e0a"), texture=0)
    for x0 in (19, 50):
        c.paint(rect(x0, 44, x0 + 10, 53), hexc("ffcf5a"), outline=hexc("4a2a12"))
        c.paint(union(rect(x0 + 4.5, 44, x0 + 5.5, 53), rect(x0, 48, x0 + 10, 49)), hexc("4a2a12"),
                texture=0)
    c.paint(rect(36, 24, 44, 32), hexc("ffcf5a"), outline=hexc("4a2a12"))


def draw_windmill(c):
    c.paint(rect(0, 66, 80, 72), vgrad(GRASS, LEAF, 66, 72))
    c.sprinkle(rect(0, 67, 80, 70), [RED, YELLOW, PINK, hexc("ff5c8a")], 36)
    tower = poly([(29, 68), (51, 68), (46, 30), (34, 30)])
    c.paint(tower, cylinder(hexc("f2ead8"), 40, 11, 0.3), outline=hexc("8a7a5a"))
    c.paint(inter(ellipse(40, 68, 4.5, 9), above(68)), hexc("6b3c17"), outline=hexc("3a1e0a"))
    for y in (40, 52):
        c.paint(rect(38, y, 42, y + 4), hexc("5a8fc0"), outline=hexc("3a1e0a"))
    c.paint(union(inter(ellipse(40, 31, 9, 8), above(31)), rect(31, 30, 49, 32)),
            lit(hexc("a83232"), 40, 27, 8, 0.3), outline=hexc("5e1610"))

    def lattice(angle):
        a = math.radians(angle)
        ux, uy = math.cos(a), math.sin(a)

        def color(x, y):
            along = (x - 40) * ux + (y - 28) * uy
            across = -(x - 40) * uy + (y - 28) * ux
            if along % 4 < 1 or abs(across) < 0.7:
                return hexc("6b4a2b")
            return hexc("f7f3e8")

        return color

    for angle in (-60, 30, 120, 210):
        c.paint(rotated_rect(40, 28, 28, 7, angle, start=3), lattice(angle), outline=hexc("6b4a2b"))
    c.paint(circle(40, 28, 2.5), DARK, texture=0)


def draw_lighthouse(c):
    c.paint(rect(0, 70, 80, 80), lambda x, y: hexc("bfe6ff") if abs(y - 73 - math.sin(x / 2.5)) < 0.6
            else vgrad(hexc("3f93d9"), hexc("1b4f8f"), 70, 80)(x, y), texture=0.03)
    beam = hexc("fff2a8")
    c.paint(poly([(36, 13), (2, 4), (2, 24), (36, 17)]), beam, texture=0.02)
    c.paint(poly([(44, 13), (78, 4), (78, 24), (44, 17)]), beam, texture=0.02)
    c.paint(union(ellipse(24, 72, 12, 5), ellipse(56, 72, 12, 5), ellipse(40, 73, 18, 4)),
            lit(STONE, 40, 70, 18, 0.3), outline=hexc("5a564f"))
    tower = poly([(31, 72), (49, 72), (45.5, 23), (34.5, 23)])
    c.paint(tower, cylinder(hbands([RED, WHITE], 8, 23), 40, 9, 0.35), outline=hexc("5a1a1a"))
    c.paint(inter(ellipse(40, 72, 3.5, 7), above(72)), hexc("3a1e0a"), texture=0.02)
    c.paint(rect(38, 38, 42, 42), hexc("3a5a7a"), outline=DARK)
    c.paint(rect(31, 20, 49, 23), DARK, texture=0.02)
    c.paint(rect(35, 11, 45, 20), lambda x, y: DARK if x % 3.4 < 1 else hexc("ffe066"), texture=0.03)
    c.paint(poly([(33, 11.5), (40, 3), (47, 11.5)]), lit(RED, 40, 8, 6, 0.3), outline=hexc("5a1a1a"))
    c.paint(rect(39.5, 1, 40.5, 4), DARK, texture=0)
    for x, y in ((10, 36), (16, 40), (64, 44), (70, 40)):
        c.paint(union(seg(x - 2, y - 1, x, y, 0.9), seg(x, y, x + 2, y - 1, 0.9)), DARK, texture=0)


def draw_barn(c):
    c.paint(rect(0, 70, 80, 76), vgrad(GRASS, LEAF, 70, 76))
    silo = union(rect(62, 22, 77, 70), inter(ellipse(69.5, 22, 7.5, 7), above(22)))
    c.paint(silo, cylinder(hbands([hexc("b9c0c7"), hexc("9aa3ab")], 6, 22), 69.5, 7.5, 0.35),
            outline=hexc("4d555c"))
    c.paint(inter(ellipse(69.5, 22, 7.5, 7), above(22)), lit(hexc("d14a3b"), 69.5, 19, 6, 0.3),
            outline=hexc("5e1610"))
    front = poly([(10, 70), (10, 34), (20, 20), (36, 12), (52, 20), (62, 34), (62, 70)])

    def planks(x, y):
        return hexc("9e2a22") if x % 3 < 0.9 else hexc("c9372c")

    c.paint(front, lit(planks, 36, 40, 28, 0.2), outline=WHITE)
    c.paint(poly([(8, 35), (20, 18.5), (36, 10), (52, 18.5), (64, 35), (62, 36), (52, 21),
                  (36, 13.5), (20, 21), (10, 36)]), hexc("4a4f55"), texture=0.03)
    door = rect(24, 46, 48, 70)
    c.paint(door, planks, outline=WHITE)
    c.paint(union(seg(24.5, 46.5, 47.5, 69.5, 1.6), seg(47.5, 46.5, 24.5, 69.5, 1.6),
                  rect(35.5, 46, 36.5, 70)), WHITE, texture=0.02)
    c.paint(rect(30, 26, 42, 36), hexc("3a2210"), outline=WHITE)
    c.sprinkle(rect(31, 31, 41, 35), [hexc("f2c94c"), hexc("e0b23a")], 30)
    c.paint(rect(31, 32, 41, 35), hexc("f2c94c"), texture=0.08)
    c.paint(rect(14, 42, 20, 48), hexc("ffe6a0"), outline=WHITE)
    c.paint(rect(52, 42, 58, 48), hexc("ffe6a0"), outline=WHITE)


def draw_pagoda(c):
    c.paint(rect(0, 72, 80, 78), vgrad(GRASS, LEAF, 72, 78))
    c.paint(rect(12, 66, 68, 72), bricks(STONE, hexc("6f6a62"), 6, 3), outline=hexc("4a463f"))
    c.paint(rect(16, 64, 64, 66), hexc("c9c3b8"), texture=0.02)
    teal = hexc("1f7a6e")
    red = hexc("c0392b")

    def wall(x, y):
        return red if x % 8 < 2 else hexc("f3e3c0")

    def lattice(x, y):
        return hexc("7a1d13") if (x % 3 < 1 or y % 3 < 1) else hexc("ffcf7a")

    tiers = [(50, 64, 22, 28), (36, 50, 17, 23), (24, 36, 12, 18)]
    for top, bottom, half, roof_half in tiers:
        c.paint(rect(40 - half, top, 40 + half, bottom), wall, outline=hexc("5e1610"))
        c.paint(rect(34, top + 4, 46, bottom - 2), lattice, outline=hexc("5e1610"))
    for top, bottom, half, roof_half in tiers:
        roof = union(poly([(40 - roof_half, top + 1), (40 + roof_half, top + 1),
                           (40 + roof_half * 0.55, top - 5), (40 - roof_half * 0.55, top - 5)]),
                     poly([(40 - roof_half - 4, top - 2), (40 - roof_half + 3, top + 1),
                           (40 - roof_half, top + 1.5)]),
                     poly([(40 + roof_half + 4, top - 2), (40 + roof_half - 3, top + 1),
                           (40 + roof_half, top + 1.5)]))
        c.paint(roof, lit(hbands([teal, hexc("2a9a8a")], 2, top - 5), 40, top - 3, roof_half, 0.25),
                outline=hexc("0d3b35"))
        c.paint(circle(40 - roof_half - 3.5, top - 2.5, 1), GOLD, texture=0)
        c.paint(circle(40 + roof_half + 3.5, top - 2.5, 1), GOLD, texture=0)
    c.paint(seg(40, 19, 40, 4, 2), GOLD, outline=hexc("8a6400"))
    for y in (8, 12, 16):
        c.paint(rect(37, y, 43, y + 1), hexc("d9a400"), texture=0)
    c.paint(circle(40, 3, 2), GOLD, texture=0)
    for x, y in ((10, 20), (70, 28), (8, 44), (72, 50)):
        c.paint(union(*[circle(x + dx, y + dy, 2.5) for dx, dy in ((0, 0), (3, 2), (-3, 2), (0, 4))]),
                hexc("ffb7d5"), outline=hexc("e07aa5"))


def draw_castle(c):
    c.paint(rect(0, 72, 80, 80), vgrad(GRASS, LEAF, 72, 80))
    c.paint(rect(0, 76, 80, 80), vgrad(hexc("4fa3e0"), WATER, 76, 80), texture=0.03)
    c.paint(rect(32, 72, 48, 80), hexc("8b5a2b"), outline=hexc("4a2a12"))
    stone = bricks(hexc("b8b2a7"), hexc("7d776e"), 6, 3, alt=hexc("a39d92"))
    wall = union(rect(12, 40, 68, 72), *[rect(x, 36, x + 3, 40) for x in range(12, 68, 5)])
    c.paint(wall, lit(stone, 40, 50, 30, 0.15), outline=hexc("5a554d"))
    keep = union(rect(26, 20, 54, 40), *[rect(x, 16, x + 3, 20) for x in range(26, 54, 5)])
    c.paint(keep, lit(stone, 40, 28, 16, 0.2), outline=hexc("5a554d"))
    for x0 in (3, 61):
        tower = union(rect(x0, 26, x0 + 16, 72))
        c.paint(tower, cylinder(stone, x0 + 8, 8, 0.3), outline=hexc("5a554d"))
        c.paint(poly([(x0 - 2, 27), (x0 + 8, 7), (x0 + 18, 27)]),
                lit(hbands([hexc("2f5fb3"), hexc("3f74cc")], 3, 7), x0 + 8, 18, 10, 0.3),
                outline=hexc("1a3466"))
        c.paint(rect(x0 + 7.5, 1, x0 + 8.5, 8), DARK, texture=0)
        c.paint(poly([(x0 + 8.5, 1), (x0 + 14, 2.5), (x0 + 8.5, 4.5)]), RED, texture=0)
        for y in (36, 52):
            c.paint(rect(x0 + 7, y, x0 + 9, y + 6), hexc("2b2b33"), texture=0)
    c.paint(rect(38, 6, 39, 16), DARK, texture=0)
    c.paint(poly([(39, 6), (46, 8), (39, 10.5)]), YELLOW, texture=0)
    for x in (32, 46):
        c.paint(rrect(x, 26, x + 3, 33, 1.5), hexc("2b2b33"), texture=0)
    gate = union(inter(circle(40, 56, 8), above(56)), rect(32, 56, 48, 72))
    c.paint(gate, lambda x, y: hexc("3a3a40") if (x % 3 < 1 or y % 3 < 1) else hexc("17171c"),
            outline=hexc("5a554d"), texture=0.02)
    for x in (20, 56):
        c.paint(rrect(x, 50, x + 4, 58, 2), hexc("ffd86b"), outline=hexc("5a554d"))


def draw_city(c):
    rng = random.Random(SEED + 77)
    buildings = [
        (0, 12, 40, hexc("6c7fa6")), (12, 26, 18, hexc("d98c5f")), (26, 38, 30, hexc("5fa89b")),
        (38, 52, 8, hexc("8f8fb5")), (52, 64, 26, hexc("c96b7a")), (64, 80, 36, hexc("7aa35c")),
    ]
    for x0, x1, top, color in buildings:
        c.paint(rect(x0, top, x1, 76), cylinder(color, (x0 + x1) / 2, (x1 - x0) / 2, 0.2),
                outline=darker(color, 0.5))
        for wy in range(top + 3, 72, 4):
            for wx in range(x0 + 2, x1 - 2, 3):
                lit_window = rng.random() < 0.6
                c.paint(rect(wx, wy, wx + 2, wy + 2), hexc("ffe07a") if lit_window else hexc("36405a"),
                        texture=0.05)
    # The tall tower gets a stepped crown and a spire, the others roof details.
    c.paint(union(rect(41, 4, 49, 8), rect(43, 0, 47, 4)), hexc("a5a5cc"), outline=hexc("4a4a6a"))
    c.paint(rect(44.5, 0, 45.5, 1), RED, texture=0)
    c.paint(union(rect(16, 12, 22, 16), rect(17, 16, 18, 18), rect(20, 16, 21, 18)),
            hexc("8b5a2b"), outline=hexc("4a2a12"))
    c.paint(poly([(52, 26), (58, 20), (64, 26)]), hexc("a3404f"), outline=hexc("5e1a24"))
    c.paint(rect(4, 36, 5, 40), DARK, texture=0)
    c.paint(rect(0, 76, 80, 80), lambda x, y: YELLOW if (y >= 77.5 and y < 78.5 and x % 6 < 3)
            else hexc("3b3f47"), texture=0.03)


def draw_gingerbread(c):
    c.paint(rect(0, 74, 80, 80), vgrad(WHITE, hexc("d5e8f5"), 74, 80))
    ginger = hexc("b8733a")
    c.paint(rect(8, 40, 72, 76), lit(ginger, 40, 56, 32, 0.2), outline=hexc("5e3413"))
    roof = poly([(2, 44), (40, 8), (78, 44)])
    c.paint(roof, lit(hexc("a8652d"), 40, 28, 30, 0.2), outline=hexc("5e3413"))
    icing = minus(poly([(2, 44), (40, 8), (78, 44)]), poly([(10, 44), (40, 16), (70, 44)]))
    c.paint(icing, WHITE, texture=0.02)
    for k in range(11):
        t = k / 10.0
        for side in (-1, 1):
            x = 40 + side * (4 + 32 * t)
            y = 13 + 30 * t
            c.paint(circle(x, y + 3, 1.6), WHITE, texture=0.02)
    c.sprinkle(poly([(14, 42), (40, 19), (66, 42)]), [RED, GREEN, YELLOW, PINK, hexc("6ec6ff")], 60)
    c.paint(rect(8, 44, 72, 46), lambda x, y: RED if x % 4 < 2 else WHITE, texture=0.02)
    c.paint(rect(8, 74, 72, 76), WHITE, texture=0.02)
    door = union(inter(circle(40, 60, 7), above(60)), rect(33, 60, 47, 74))
    c.paint(door, lit(hexc("7b3f1a"), 40, 64, 8, 0.2), outline=WHITE)
    c.paint(circle(44, 66, 1.2), YELLOW, texture=0)
    for x in (30, 50):
        c.paint(seg(x, 74, x, 54, 2.2), lambda px, py: RED if (px + py) % 4 < 2 else WHITE, texture=0)
    for x0 in (13, 55):
        c.paint(rect(x0, 52, x0 + 12, 64), hexc("ffd86b"), outline=WHITE)
        c.paint(union(rect(x0 + 5.5, 52, x0 + 6.5, 64), rect(x0, 57.5, x0 + 12, 58.5)), WHITE,
                texture=0.02)
        c.paint(rect(x0 - 1, 64, x0 + 13, 66), PINK, texture=0.02)
    c.paint(circle(40, 32, 4), hexc("ffd86b"), outline=WHITE)
    for x, y, col in ((10, 78, RED), (22, 78, GREEN), (58, 78, PURPLE), (70, 78, YELLOW)):
        c.paint(inter(ellipse(x, y, 3, 3), above(79)), lit(col, x, y - 2, 3, 0.4), outline=darker(col))


def draw_family_house(c):
    c.paint(rect(0, 0, 80, 80), vgrad(hexc("5fb4f5"), hexc("d7f0ff"), 0, 60), texture=0.015)
    c.paint(circle(10, 10, 6), lit(hexc("ffe14d"), 10, 10, 6, 0.2), outline=hexc("ffb300"))
    cloud = union(circle(56, 10, 4), circle(61, 8, 5), circle(66, 10, 4), rect(56, 10, 66, 14))
    c.paint(cloud, WHITE, outline=hexc("c9dcea"))
    c.paint(rect(0, 60, 80, 80), vgrad(GRASS, hexc("3f8f2f"), 60, 80))
    c.sprinkle(rect(0, 66, 80, 80), [YELLOW, WHITE, PINK], 50)
    # Tree on the right.
    c.paint(rect(68, 40, 72, 66), cylinder(hexc("7b4a24"), 70, 2, 0.3), outline=hexc("3c2110"))
    c.paint(union(circle(70, 32, 9), circle(64, 40, 6), circle(76, 40, 6)),
            lit(LEAF, 70, 34, 12, 0.35), outline=hexc("1f5a22"))
    # The house: two storeys, garage, porch.
    c.paint(rect(46, 46, 64, 64), lit(hexc("d8d2c4"), 55, 54, 10, 0.2), outline=hexc("6b665c"))
    c.paint(rect(48, 50, 62, 64), lambda x, y: hexc("a9a294") if y % 2.5 < 0.8 else hexc("c7c0b2"),
            outline=hexc("6b665c"))
    c.paint(poly([(44, 47), (55, 38), (66, 47)]), hexc("4a5a7a"), outline=hexc("232c3d"))
    c.paint(rect(10, 30, 48, 64), lambda x, y: hexc("f1c27d") if y % 3 >= 1 else hexc("d9a85e"),
            outline=hexc("7a5a2a"))
    c.paint(poly([(6, 32), (29, 12), (52, 32)]), lit(hexc("5a6a8f"), 29, 24, 20, 0.25),
            outline=hexc("232c3d"))
    c.paint(rect(36, 14, 41, 24), bricks(hexc("b5523b"), hexc("e0c9b8"), 3, 2), outline=hexc("5e2418"))
    c.paint(circle(29, 24, 3), hexc("9fd8ff"), outline=WHITE)
    for x0, y0 in ((14, 36), (38, 36), (14, 50)):
        c.paint(rect(x0, y0, x0 + 7, y0 + 7), hexc("9fd8ff"), outline=WHITE)
        c.paint(union(rect(x0 + 3, y0, x0 + 4, y0 + 7), rect(x0, y0 + 3, x0 + 7, y0 + 4)), WHITE,
                texture=0)
        c.paint(rect(x0 - 1.5, y0, x0, y0 + 7), hexc("3f7d4c"), texture=0.02)
        c.paint(rect(x0 + 7, y0, x0 + 8.5, y0 + 7), hexc("3f7d4c"), texture=0.02)
    c.paint(rect(26, 36, 33, 43), hexc("9fd8ff"), outline=WHITE)
    c.paint(rect(25, 48, 35, 50), hexc("a83232"), outline=hexc("5e1610"))
    c.paint(rect(27, 50, 33, 64), hexc("a83232"), outline=hexc("5e1610"))
    c.paint(circle(31.5, 57, 0.8), YELLOW, texture=0)
    c.paint(rect(25, 50, 26, 64), WHITE, texture=0.02)
    c.paint(rect(34, 50, 35, 64), WHITE, texture=0.02)
    c.paint(poly([(27, 64), (33, 64), (38, 80), (22, 80)]), hexc("cbbfa8"), texture=0.04)
    # Picket fence along the front.
    for x in range(0, 80, 3):
        if 22 <= x <= 36:
            continue
        c.paint(union(rect(x, 64, x + 2, 72), poly([(x, 64), (x + 1, 62.5), (x + 2, 64)])), WHITE,
                outline=hexc("b9b4a8"))
    c.paint(minus(rect(0, 67, 80, 68), rect(22, 60, 38, 80)), hexc("e8e4da"), texture=0.02)


# ----------------------------------------------------------------------------------------------
# Bonus wall


def draw_gold_coin(c):
    gold = hexc("f5c21b")
    c.paint(circle(40, 40, 35), lit(hexc("e0a50f"), 40, 40, 35, 0.35), outline=hexc("7a5200"))

    def reeded(x, y):
        a = math.atan2(y - 40, x - 40)
        return hexc("c98f0a") if int(math.floor(a * 30 / math.pi)) % 2 else hexc("f0b52a")

    c.paint(ring(40, 40, 31.5, 34), lit(reeded, 40, 40, 34, 0.3), texture=0.02)
    c.paint(circle(40, 40, 29), lit(gold, 40, 40, 29, 0.35), outline=hexc("a87400"))
    c.paint(ring(40, 40, 24, 25.5), hexc("d99e0c"), texture=0.02)
    c.paint(star(40, 41, 19, 8), lit(hexc("ffe27a"), 40, 38, 18, 0.3), outline=hexc("a87400"))
    c.paint(star(40, 41, 12, 5), lit(hexc("fff0b0"), 40, 38, 12, 0.2), texture=0.02)
    shine = inter(ring(40, 40, 20, 28), lambda x, y: abs((x - 40) + (y - 40) + 28) < 1.8)
    c.paint(shine, hexc("fff6cf"), texture=0.02)
    for x, y, r in ((6, 7, 5), (73, 9, 4), (74, 70, 5), (7, 72, 4), (66, 22, 2.5), (14, 58, 2.5)):
        c.paint(star(x, y, r, r * 0.3, 4, 0), hexc("fff3a0"), outline=hexc("ffc400"), texture=0)


# ----------------------------------------------------------------------------------------------

# The share of the wall a picture may take, in cells from the wall's bottom-left corner
# (left, bottom, right, top, inclusive): right of the excavator, between the menu's play button
# and the home screen's native ad, and left of the screen's right edge at rest, so the whole
# picture is in view in the menu at 720 x 1280 and its first blocks are within the shortest
# arm's reach.
PICTURE_BOX = (6, 19, 55, 45)

# Normal levels, each with the number of blocks it is drawn at. A level is complete when all
# but ten of its blocks break in one run, and each level starts again from the lowest upgrades:
# a run breaks about 180 blocks at the lowest upgrades and grows with every power and fuel
# level, and the whole picture is in reach from arm length 3. The first six are the compact
# shapes, their counts rising gently as the permanent upgrades the player keeps grow
# (docs/balance.md); shapes with scattered parts (the diamond's sparkles, the star's points)
# come later, where their stragglers matter less. The last one fills the whole wall (None: drawn
# as it is, not fitted into the box).
LEVELS = [
    ("level_01.png", "heart", draw_heart, 425),
    ("level_02.png", "smiley", draw_smiley, 460),
    ("level_03.png", "mushroom", draw_mushroom, 430),
    ("level_04.png", "cat", draw_cat, 470),
    ("level_05.png", "duck", draw_duck, 470),
    ("level_06.png", "tree", draw_tree, 460),
    ("level_07.png", "fish", draw_fish, 380),
    ("level_08.png", "rocket", draw_rocket, 330),
    ("level_09.png", "diamond", draw_diamond, 300),
    ("level_10.png", "star", draw_star, 285),
    ("level_11.png", "ice cream", draw_ice_cream, 305),
    ("level_12.png", "hot-air balloon", draw_balloon_scene, None),
]

HOUSES = [  # house-level variant, smallest wall first, sized as the normal levels
    ("house_01.png", "straw hut", draw_hut, 275),
    ("house_02.png", "igloo", draw_igloo, 280),
    ("house_03.png", "windmill", draw_windmill, 285),
    ("house_04.png", "cottage", draw_cottage, 290),
    ("house_05.png", "lighthouse", draw_lighthouse, 295),
    ("house_06.png", "log cabin", draw_log_cabin, 300),
    ("house_07.png", "pagoda", draw_pagoda, 305),
    ("house_08.png", "gingerbread house", draw_gingerbread, 310),
    ("house_09.png", "barn", draw_barn, 315),
    ("house_10.png", "city towers", draw_city, 320),
    ("house_11.png", "castle", draw_castle, 325),
    ("house_12.png", "family house", draw_family_house, None),
]

BONUS = ("bonus.png", "gold coin", draw_gold_coin, None)


def fitted(canvas, blocks, box):
    """The drawn picture resampled into box at the scale that gives about `blocks` blocks (at
    most the box's size), standing on the box's bottom edge and centred across it."""
    drawn = [(i, j) for j in range(GRID) for i in range(GRID) if canvas.cells[j][i] is not None]
    i0, i1 = min(i for i, _ in drawn), max(i for i, _ in drawn)
    j0, j1 = min(j for _, j in drawn), max(j for _, j in drawn)
    left, bottom, right, top = box
    most = min((right - left + 1) / (i1 - i0 + 1), (top - bottom + 1) / (j1 - j0 + 1))

    def resample(k):
        out = Canvas(0)
        width, height = (i1 - i0 + 1) * k, (j1 - j0 + 1) * k
        x0 = left + ((right - left + 1) - width) / 2.0
        row0 = GRID - 1 - bottom  # the box's bottom row, counted from the picture's top
        for j in range(GRID):
            for i in range(GRID):
                u = i0 + (i + 0.5 - x0) / k  # the drawn cell under this cell's centre
                v = j1 + 1 - (row0 + 1 - (j + 0.5)) / k
                if i0 <= u < i1 + 1 and j0 <= v < j1 + 1:
                    out.cells[j][i] = canvas.cells[int(v)][int(u)]
        return out

    low, high = 0.05, most  # the scale, found by halving: the count grows with it
    for _ in range(30):
        middle = (low + high) / 2.0
        if resample(middle).count() > blocks:
            high = middle
        else:
            low = middle
    return resample(low)


def render(out_dir, index, entry):
    file_name, title, draw, blocks = entry
    canvas = Canvas(SEED + index)
    draw(canvas)
    if blocks is not None:
        canvas = fitted(canvas, blocks, PICTURE_BOX)
    write_png(os.path.join(out_dir, file_name), canvas)
    blocks = canvas.count()
    print("%-14s %-18s %5d blocks" % (file_name, title, blocks))
    return {"file": file_name, "name": title, "blocks": blocks}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "levels")
    os.makedirs(out_dir, exist_ok=True)
    levels = [render(out_dir, k, e) for k, e in enumerate(LEVELS)]
    houses = [render(out_dir, 100 + k, e) for k, e in enumerate(HOUSES)]
    bonus = render(out_dir, 200, BONUS)
    index = {
        "grid": {"columns": GRID, "rows": GRID, "cellPixels": CELL},
        "levels": levels,
        "houseLevels": houses,
        "bonus": bonus,
    }
    with open(os.path.join(out_dir, "levels.json"), "w") as f:
        json.dump(index, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
