#!/usr/bin/env python3
"""Draws the interface pictures and the small world sprites of Drillhead.

Every picture is drawn from signed distance fields (rounded boxes, circles, polygons), so the
edges are anti-aliased without supersampling, and is written at the size it is shown at: the
renderer samples without mipmaps, and a picture much larger than its rectangle would shimmer.

Two kinds of picture:
  * tintable ones are drawn in shades of white; the game multiplies them by the colour it gives
    the image, so one button picture serves the green, orange and blue buttons and the colours
    stay in data/flow_screens.json;
  * coloured ones (icons, panels, the joystick) are drawn in their own colours and shown with
    a white tint.

Outputs:
  assets/ui/       pictures the interface names by path ("ui/button_large.png")
  assets/sprites/  pictures the scene asks for by bare name ("tap_line", "coin")

Standard library only, deterministic: run it again and the files come out the same.

Usage: python3 tools/make_ui.py [assets_dir]   (default: assets next to tools/)
"""

import math
import os
import struct
import sys
import zlib

# ----------------------------------------------------------------------------------------------
# Colours (components 0..1)


def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[k:k + 2], 16) / 255.0 for k in (0, 2, 4))


def shade(k):
    return (k, k, k)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


# ----------------------------------------------------------------------------------------------
# Shapes: signed distance (negative inside, in pixels) with a bounding box (x0, y0, x1, y1).
# Coordinates: x right, y down, pixel centres at +0.5.


class Shape:
    def __init__(self, sdf, box):
        self.sdf = sdf
        self.box = box

    def __or__(self, other):
        return Shape(lambda x, y: min(self.sdf(x, y), other.sdf(x, y)), union_box(self.box, other.box))

    def __sub__(self, other):
        return Shape(lambda x, y: max(self.sdf(x, y), -other.sdf(x, y)), self.box)

    def __and__(self, other):
        return Shape(lambda x, y: max(self.sdf(x, y), other.sdf(x, y)), self.box)

    def grown(self, k):
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: self.sdf(x, y) - k, (x0 - k, y0 - k, x1 + k, y1 + k))

    def moved(self, dx, dy):
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: self.sdf(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def union_box(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def box(x0, y0, x1, y1, r=0.0):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, hw, hh)

    def sdf(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return Shape(sdf, (x0, y0, x1, y1))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r, width):
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                 (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return Shape(sdf, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(points):
    n = len(points)

    def sdf(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        inside = False
        j = n - 1
        for i in range(n):
            (xi, yi), (xj, yj) = points[i], points[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9)))
            d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / (ey or 1e-9):
                inside = not inside
            j = i
        return -math.sqrt(d) if inside else math.sqrt(d)

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(sdf, (min(xs), min(ys), max(xs), max(ys)))


def star(cx, cy, outer, inner, spikes=5, turn=-90.0):
    points = []
    for k in range(spikes * 2):
        angle = math.radians(turn + k * 180.0 / spikes)
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return polygon(points)


# ----------------------------------------------------------------------------------------------
# Paints: a colour, or a function of the pixel giving one.


def vertical(y0, top, y1, bottom):
    return lambda x, y: mix(top, bottom, (y - y0) / ((y1 - y0) or 1))


def radial(cx, cy, r, centre, edge):
    return lambda x, y: mix(centre, edge, math.hypot(x - cx, y - cy) / r)


# ----------------------------------------------------------------------------------------------
# Pictures: premultiplied RGBA floats, composited back to front.


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [0.0] * (width * height * 4)

    def fill(self, shape, paint, alpha=1.0, soft=1.0):
        """Paints `shape` over the picture; `soft` is the width of the edge ramp in pixels
        (1 for a crisp anti-aliased edge, more for shadows and glows)."""
        x0, y0, x1, y1 = shape.box
        pad = soft + 1
        xa, xb = max(0, int(x0 - pad)), min(self.width, int(math.ceil(x1 + pad)))
        ya, yb = max(0, int(y0 - pad)), min(self.height, int(math.ceil(y1 + pad)))
        constant = paint if isinstance(paint, tuple) else None
        px = self.px
        for y in range(ya, yb):
            fy = y + 0.5
            row = y * self.width
            for x in range(xa, xb):
                fx = x + 0.5
                d = shape.sdf(fx, fy)
                cover = 0.5 - d / soft
                if cover <= 0.0:
                    continue
                a = alpha * (1.0 if cover >= 1.0 else cover * cover * (3 - 2 * cover))
                r, g, b = constant or paint(fx, fy)
                i = (row + x) * 4
                keep = 1.0 - a
                px[i] = r * a + px[i] * keep
                px[i + 1] = g * a + px[i + 1] * keep
                px[i + 2] = b * a + px[i + 2] * keep
                px[i + 3] = a + px[i + 3] * keep

    def rgba_rows(self):
        """8-bit straight-alpha rows. Clear pixels take their neighbours' colour so linear
        filtering does not pull a dark fringe into the edges."""
        w, h, px = self.width, self.height, self.px
        colour = [None] * (w * h)
        for k in range(w * h):
            a = px[k * 4 + 3]
            if a > 1e-4:
                colour[k] = tuple(min(1.0, px[k * 4 + c] / a) for c in range(3))
        for _ in range(3):
            grown = list(colour)
            for y in range(h):
                for x in range(w):
                    if colour[y * w + x] is not None:
                        continue
                    near = [colour[yy * w + xx]
                            for xx, yy in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))
                            if 0 <= xx < w and 0 <= yy < h and colour[yy * w + xx] is not None]
                    if near:
                        grown[y * w + x] = tuple(sum(c[i] for c in near) / len(near) for i in range(3))
            colour = grown
        rows = []
        for y in range(h):
            row = bytearray()
            for x in range(w):
                k = y * w + x
                c = colour[k] or (1.0, 1.0, 1.0)
                a = px[k * 4 + 3]
                row += bytes(max(0, min(255, int(round(v * 255)))) for v in (*c, a))
            rows.append(bytes(row))
        return rows


def write_png(path, picture):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in picture.rgba_rows())
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ----------------------------------------------------------------------------------------------
# Interface pictures

BLACK = (0.0, 0.0, 0.0)
WHITE = (1.0, 1.0, 1.0)


def button(width, height):
    """Tintable: a raised rounded button with a dark rim, a deeper lip at the bottom and a
    gloss on its upper half. The face stays within a few shades of white, so the button reads
    as the colour it is tinted with."""
    p = Picture(width, height)
    r = min(height * 0.34, 30)
    lip = max(4, round(height * 0.07))
    body = box(2, 1, width - 2, height - 5, r)
    p.fill(body.moved(0, 3), BLACK, alpha=0.28, soft=5)
    p.fill(body, shade(0.42))
    inner = box(5, 4, width - 5, height - 8, r - 3)
    p.fill(inner, shade(0.70))
    face = box(5, 4, width - 5, height - 8 - lip, r - 3)
    p.fill(face, vertical(4, shade(0.94), height - 8 - lip, shade(0.87)))
    gloss = box(12, 8, width - 12, 8 + (height - 16 - lip) * 0.42, (r - 3) * 0.7)
    p.fill(gloss, WHITE, alpha=0.8, soft=2)
    return p


def round_button(size):
    """Tintable round button, for the small square controls."""
    p = Picture(size, size)
    c = size / 2
    p.fill(circle(c, c + 2, c - 3), BLACK, alpha=0.28, soft=4)
    p.fill(circle(c, c - 1, c - 3), shade(0.42))
    p.fill(circle(c, c - 1, c - 6), shade(0.70))
    p.fill(circle(c, c - 3, c - 7), vertical(4, shade(1.0), size - 8, shade(0.88)))
    p.fill(box(c - c * 0.45, 9, c + c * 0.45, c * 0.8, c * 0.3), WHITE, alpha=0.5, soft=2)
    return p


def panel(width, height):
    """The cards of the end-of-run screens and side panels: deep blue with a light rim."""
    p = Picture(width, height)
    r = 40
    outer = box(6, 4, width - 6, height - 10, r)
    p.fill(outer.moved(0, 5), BLACK, alpha=0.35, soft=8)
    p.fill(outer, hexc("#1b2450"))
    p.fill(box(12, 10, width - 12, height - 16, r - 6), hexc("#7d9cf0"))
    p.fill(box(15, 13, width - 15, height - 19, r - 9),
           vertical(13, hexc("#4666c4"), height - 19, hexc("#2b3d86")))
    p.fill(box(22, 20, width - 22, 60, 20), WHITE, alpha=0.08, soft=6)
    return p


def glow(width, height):
    """Tintable soft halo behind a button that wants attention."""
    p = Picture(width, height)
    p.fill(box(24, 24, width - 24, height - 24, height / 2 - 24), WHITE, alpha=0.9, soft=36)
    return p


def ribbon(width, height):
    """Tintable title ribbon: a band with folded tails behind its ends."""
    p = Picture(width, height)
    band_top, band_bottom = 6, height - 20
    tail = width * 0.16
    for side in (-1, 1):
        x_out = 2 if side < 0 else width - 2
        x_in = x_out - side * tail * 1.25
        notch = x_out - side * tail * 0.45
        pts = [(x_out, band_top + 16), (x_in, band_top + 16), (x_in, height - 4),
               (x_out, height - 4), (notch, (band_top + 16 + height - 4) / 2)]
        tail_shape = polygon(pts if side > 0 else pts[::-1])
        p.fill(tail_shape.grown(2), shade(0.40))
        p.fill(tail_shape, shade(0.72))
    for side in (-1, 1):
        x_band = tail if side < 0 else width - tail
        x_fold = x_band + side * tail * 0.35
        fold = polygon([(x_band, band_bottom), (x_fold, height - 4), (x_fold, band_bottom)]
                       if side < 0 else [(x_band, band_bottom), (x_fold, band_bottom), (x_fold, height - 4)])
        p.fill(fold, shade(0.45))
    band = box(tail - 2, band_top, width - tail + 2, band_bottom, 10)
    p.fill(band.moved(0, 3), BLACK, alpha=0.25, soft=4)
    p.fill(band, shade(0.45))
    p.fill(box(tail + 1, band_top + 3, width - tail - 1, band_bottom - 3, 8),
           vertical(band_top, shade(1.0), band_bottom, shade(0.86)))
    p.fill(box(tail + 8, band_top + 6, width - tail - 8, band_top + (band_bottom - band_top) * 0.4, 6),
           WHITE, alpha=0.35, soft=2)
    return p


def bar_frame(width, height):
    p = Picture(width, height)
    r = height / 2
    p.fill(box(1, 1, width - 1, height - 1, r), hexc("#141a33"), alpha=0.9)
    p.fill(box(3, 3, width - 3, height - 3, r - 2), hexc("#2a3358"))
    p.fill(box(4, 4, width - 4, height * 0.45, r - 3), hexc("#1c2342"), alpha=0.8, soft=3)
    return p


def bar_fill(width, height):
    """Tintable fill of the progress bar."""
    p = Picture(width, height)
    r = height / 2
    p.fill(box(0.5, 0.5, width - 0.5, height - 0.5, r), shade(0.62))
    p.fill(box(2, 1.5, width - 2, height - 4, r - 2), vertical(1.5, shade(1.0), height - 4, shade(0.86)))
    p.fill(box(r * 0.6, 4, width - r * 0.6, height * 0.38, r * 0.3), WHITE, alpha=0.55, soft=1.5)
    return p


def hud_pill(width, height):
    """The dark translucent backing of the coin and gem counters."""
    p = Picture(width, height)
    r = height / 2
    p.fill(box(1, 1, width - 1, height - 1, r), hexc("#0e1430"), alpha=0.55)
    p.fill(ring_box(width, height, r), WHITE, alpha=0.25)
    return p


def ring_box(width, height, r):
    outer = box(2, 2, width - 2, height - 2, r - 1)
    return outer - box(4, 4, width - 4, height - 4, r - 3)


def gauge_frame(width, height):
    p = Picture(width, height)
    r = width / 2
    p.fill(box(1, 1, width - 1, height - 1, r), hexc("#141a33"), alpha=0.85)
    p.fill(box(3, 3, width - 3, height - 3, r - 2), hexc("#2a3358"))
    return p


def gauge_fill(width, height):
    """Tintable fuel column: rounded, lit from the left."""
    p = Picture(width, height)
    r = width / 2
    p.fill(box(0.5, 0.5, width - 0.5, height - 0.5, r), shade(0.66))
    p.fill(box(2, 2, width - 2, height - 2, r - 2),
           lambda x, y: shade(1.0 - 0.16 * abs((x - width * 0.35) / width) * 2))
    p.fill(box(width * 0.2, 8, width * 0.42, height - 8, width * 0.11), WHITE, alpha=0.5, soft=1.5)
    return p


# --- Icons (coloured) ---


def coin_icon(size):
    p = Picture(size, size)
    c, r = size / 2, size / 2 - 2
    p.fill(circle(c, c + 1.5, r), hexc("#8a4b00"))
    p.fill(circle(c, c - 0.5, r), hexc("#a85d05"))
    p.fill(circle(c, c - 1.5, r - 2), vertical(0, hexc("#ffd54a"), size, hexc("#f29a12")))
    p.fill(circle(c, c - 1.5, r * 0.72), vertical(0, hexc("#f5a623"), size, hexc("#ffcf40")))
    p.fill(star(c, c - 1.5, r * 0.48, r * 0.21), hexc("#fff3b0"))
    p.fill(circle(c - r * 0.42, c - r * 0.5, r * 0.16), WHITE, alpha=0.7)
    return p


def gem_icon(size):
    p = Picture(size, size)
    s = size / 64.0
    top, girdle, bottom = 12 * s, 26 * s, 58 * s
    outline = polygon([(18 * s, top), (46 * s, top), (60 * s, girdle), (32 * s, bottom), (4 * s, girdle)])
    p.fill(outline.grown(2 * s), hexc("#0b3a7a"))
    p.fill(outline, hexc("#2f9cf5"))
    p.fill(polygon([(18 * s, top), (46 * s, top), (60 * s, girdle), (4 * s, girdle)]), hexc("#7fd3ff"))
    p.fill(polygon([(18 * s, top), (32 * s, top), (24 * s, girdle), (4 * s, girdle)]), hexc("#c8f0ff"))
    p.fill(polygon([(4 * s, girdle), (24 * s, girdle), (32 * s, bottom)]), hexc("#5bb8ff"))
    p.fill(polygon([(40 * s, girdle), (60 * s, girdle), (32 * s, bottom)]), hexc("#1a6fd0"))
    p.fill(polygon([(24 * s, girdle), (40 * s, girdle), (32 * s, bottom)]), hexc("#3aa6f7"))
    p.fill(star(17 * s, 19 * s, 5 * s, 1.6 * s, 4, 0.0), WHITE, alpha=0.9)
    return p


def fuel_icon(size):
    """A red jerrycan with a spout."""
    p = Picture(size, size)
    s = size / 64.0
    body = box(12 * s, 16 * s, 52 * s, 60 * s, 7 * s)
    cut = polygon([(12 * s, 16 * s), (24 * s, 16 * s), (12 * s, 28 * s)])
    can = body - cut
    spout = segment(17 * s, 16 * s, 9 * s, 6 * s, 3.5 * s)
    handle = box(28 * s, 7 * s, 50 * s, 20 * s, 5 * s) - box(33 * s, 11 * s, 45 * s, 16 * s, 2.5 * s)
    shape = can | spout | handle
    p.fill(shape.grown(2.2 * s), hexc("#5a0c0c"))
    p.fill(shape, vertical(6 * s, hexc("#ff5a4a"), 60 * s, hexc("#c8231d")))
    p.fill(box(18 * s, 27 * s, 46 * s, 54 * s, 4 * s), hexc("#b51e19"))
    p.fill(segment(22 * s, 31 * s, 42 * s, 50 * s, 2.4 * s) | segment(42 * s, 31 * s, 22 * s, 50 * s, 2.4 * s),
           hexc("#ff8a7a"))
    p.fill(box(14.5 * s, 30 * s, 17 * s, 56 * s, 1.2 * s), WHITE, alpha=0.45)
    return p


def lightning_icon(size):
    p = Picture(size, size)
    s = size / 64.0
    bolt = polygon([(38 * s, 3 * s), (12 * s, 36 * s), (29 * s, 36 * s), (24 * s, 61 * s),
                    (52 * s, 25 * s), (35 * s, 25 * s)])
    p.fill(bolt.grown(2.5 * s), hexc("#8a3a00"))
    p.fill(bolt, vertical(3 * s, hexc("#fff27a"), 61 * s, hexc("#ffae1a")))
    p.fill(polygon([(36 * s, 9 * s), (18 * s, 33 * s), (24 * s, 33 * s)]), WHITE, alpha=0.55)
    return p


def video_icon(size):
    """The rewarded-video mark: a red badge with a white play triangle."""
    p = Picture(size, size)
    s = size / 64.0
    badge = box(4 * s, 10 * s, 60 * s, 54 * s, 12 * s)
    p.fill(badge.grown(2.5 * s), WHITE)
    p.fill(badge, vertical(10 * s, hexc("#ff5b6e"), 54 * s, hexc("#d8203a")))
    p.fill(polygon([(25 * s, 20 * s), (25 * s, 44 * s), (45 * s, 32 * s)]).grown(1.5 * s), WHITE)
    return p


def tank_icon(size):
    """The permanent tank upgrade: a red fuel drum with its bands and a plus."""
    p = Picture(size, size)
    s = size / 64.0
    drum = box(14 * s, 6 * s, 50 * s, 60 * s, 6 * s)
    p.fill(drum.grown(2.2 * s), hexc("#5a0c0c"))
    p.fill(drum, vertical(6 * s, hexc("#ff5a4a"), 60 * s, hexc("#c8231d")))
    for y in (18, 46):
        p.fill(box(14 * s, (y - 2) * s, 50 * s, (y + 2) * s, 1 * s), hexc("#8f1612"))
    p.fill(box(28 * s, 24 * s, 36 * s, 40 * s, 1.5 * s) | box(24 * s, 28 * s, 40 * s, 36 * s, 1.5 * s), WHITE)
    p.fill(box(18 * s, 10 * s, 21 * s, 56 * s, 1.2 * s), WHITE, alpha=0.4)
    return p


def multiplier_icon(size):
    """The permanent earnings multiplier: a coin with a green up arrow."""
    p = Picture(size, size)
    s = size / 64.0
    c, r = 26 * s, 22 * s
    p.fill(circle(c, 36 * s, r + 2 * s), hexc("#8a4b00"))
    p.fill(circle(c, 36 * s, r), vertical(14 * s, hexc("#ffd54a"), 58 * s, hexc("#f29a12")))
    p.fill(star(c, 36 * s, r * 0.55, r * 0.24), hexc("#fff3b0"))
    arrow = polygon([(50 * s, 4 * s), (62 * s, 20 * s), (55 * s, 20 * s), (55 * s, 40 * s),
                     (45 * s, 40 * s), (45 * s, 20 * s), (38 * s, 20 * s)])
    p.fill(arrow.grown(2 * s), hexc("#0f5a1a"))
    p.fill(arrow, vertical(4 * s, hexc("#7cf07a"), 40 * s, hexc("#26b33a")))
    return p


def treadmill_icon(size):
    """The permanent treadmill: a belt over two rollers carrying a block."""
    p = Picture(size, size)
    s = size / 64.0
    belt = box(6 * s, 34 * s, 58 * s, 50 * s, 8 * s)
    p.fill(belt.grown(2 * s), hexc("#1d1d22"))
    p.fill(belt, hexc("#3b3b44"))
    for x in (14, 50):
        p.fill(circle(x * s, 42 * s, 6 * s), hexc("#b8bcc6"))
        p.fill(circle(x * s, 42 * s, 2.5 * s), hexc("#55585f"))
    for x in (22, 30, 38):
        p.fill(box(x * s, 36 * s, (x + 3) * s, 38 * s, 0.5 * s), hexc("#6e6e7a"))
    p.fill(box(24 * s, 14 * s, 42 * s, 32 * s, 2 * s).grown(1.5 * s), hexc("#5a3a12"))
    p.fill(box(24 * s, 14 * s, 42 * s, 32 * s, 2 * s), vertical(14 * s, hexc("#e0a050"), 32 * s, hexc("#b06a20")))
    return p


def notification_dot(size):
    """The shop tabs' dot: something can be bought."""
    p = Picture(size, size)
    c = size / 2
    p.fill(circle(c, c, c - 1), WHITE)
    p.fill(circle(c, c, c - 4), vertical(0, hexc("#ff6a5a"), size, hexc("#e0202a")))
    return p


def flag_icon(width, height):
    """The checkered finish flag at the end of the progress bar."""
    p = Picture(width, height)
    s = width / 40.0
    p.fill(box(4 * s, 4 * s, 8 * s, height - 2, 2 * s), hexc("#3a2a1a"))
    p.fill(box(5 * s, 5 * s, 7 * s, height - 3, 1 * s), hexc("#c9a47a"))
    cloth = polygon([(8 * s, 6 * s), (37 * s, 9 * s), (35 * s, 32 * s), (8 * s, 30 * s)])
    p.fill(cloth.grown(1.6 * s), hexc("#1a1a1a"))
    p.fill(cloth, WHITE)
    cell = 7.25 * s
    for row in range(4):
        for col in range(4):
            if (row + col) % 2 == 0:
                continue
            x, y = 8 * s + col * cell, 6.5 * s + row * 6 * s + col * 0.75 * s
            p.fill(cloth & box(x, y, x + cell, y + 6 * s), hexc("#1a1a1a"))
    return p


def badge(size):
    """The round marks at the ends of the progress bar: a white disc with a gold star."""
    p = Picture(size, size)
    c, r = size / 2, size / 2 - 3
    p.fill(circle(c, c + 2, r), BLACK, alpha=0.3, soft=3)
    p.fill(circle(c, c, r), hexc("#1b2450"))
    p.fill(circle(c, c, r - 3), vertical(0, WHITE, size, hexc("#d8e2ff")))
    p.fill(star(c, c + 1, r * 0.62, r * 0.27).grown(1.5), hexc("#a85d05"))
    p.fill(star(c, c + 1, r * 0.62, r * 0.27), vertical(0, hexc("#ffe066"), size, hexc("#f5a000")))
    return p


def star_icon(size):
    """A big gold star, for the level-complete screen."""
    p = Picture(size, size)
    c = size / 2
    outer, inner = size * 0.47, size * 0.22
    p.fill(star(c, c + 3, outer, inner).grown(2), BLACK, alpha=0.3, soft=4)
    p.fill(star(c, c + 1, outer, inner).grown(3), hexc("#9a4a00"))
    p.fill(star(c, c + 1, outer, inner), vertical(0, hexc("#fff06a"), size, hexc("#ffa000")))
    p.fill(star(c, c + 1, outer * 0.62, inner * 0.62), hexc("#ffd23a"), alpha=0.8)
    p.fill(circle(c - size * 0.1, c - size * 0.12, size * 0.06), WHITE, alpha=0.8)
    return p


def missile_icon(size):
    """The missile salvo: a white rocket with a red nose and fins, rising to the right."""
    p = Picture(size, size)
    s = size / 64.0
    body = segment(16 * s, 48 * s, 42 * s, 22 * s, 8 * s)
    nose = polygon([(36 * s, 16 * s), (56 * s, 8 * s), (48 * s, 28 * s)])
    fins = polygon([(10 * s, 40 * s), (22 * s, 36 * s), (14 * s, 30 * s)]) | \
        polygon([(24 * s, 54 * s), (28 * s, 42 * s), (34 * s, 50 * s)])
    flame = polygon([(14 * s, 50 * s), (4 * s, 62 * s), (10 * s, 46 * s)]) | circle(12 * s, 52 * s, 4 * s)
    p.fill(flame, vertical(44 * s, hexc("#fff27a"), 62 * s, hexc("#ff7a1a")))
    shape = body | nose | fins
    p.fill(shape.grown(2.2 * s), hexc("#3a1010"))
    p.fill(body, vertical(14 * s, hexc("#ffffff"), 56 * s, hexc("#c9ccd2")))
    p.fill(nose | fins, vertical(8 * s, hexc("#ff5a4a"), 54 * s, hexc("#c8231d")))
    p.fill(circle(31 * s, 33 * s, 3.6 * s), hexc("#2f9cf5"))
    return p


def bonus_chest(size):
    """The bonus level's offer: an open chest spilling coins."""
    p = Picture(size, size)
    s = size / 64.0
    lid = box(10 * s, 14 * s, 54 * s, 28 * s, 6 * s)
    chest = box(10 * s, 30 * s, 54 * s, 58 * s, 4 * s)
    p.fill((lid | chest).grown(2.2 * s), hexc("#3b1d05"))
    p.fill(lid, vertical(14 * s, hexc("#c07a2c"), 28 * s, hexc("#8a4f14")))
    p.fill(chest, vertical(30 * s, hexc("#b06a22"), 58 * s, hexc("#7a420f")))
    p.fill(box(10 * s, 38 * s, 54 * s, 42 * s, 0), hexc("#ffd54a"))
    p.fill(box(28 * s, 34 * s, 36 * s, 46 * s, 1.5 * s), hexc("#ffd54a"))
    for cx, cy, r in ((22, 28, 6), (33, 25, 7), (44, 28, 6), (27, 20, 5), (39, 19, 5)):
        p.fill(circle(cx * s, cy * s, r * s).grown(1.2 * s), hexc("#8a4b00"))
        p.fill(circle(cx * s, cy * s, r * s), vertical((cy - r) * s, hexc("#fff09a"), (cy + r) * s, hexc("#f5a623")))
    p.fill(star(50 * s, 10 * s, 6 * s, 2 * s, 4, 0.0), WHITE, alpha=0.9)
    return p


# --- World sprites (tintable unless said) ---


def world_coin(size):
    """Tintable coin for the coins that pour into the sell point (bronze, silver, gold)."""
    p = Picture(size, size)
    c, r = size / 2, size / 2 - 1.5
    p.fill(circle(c, c, r), shade(0.55))
    p.fill(circle(c, c - 1, r - 2), vertical(0, shade(1.0), size, shade(0.82)))
    p.fill(ring(c, c - 1, r * 0.7, 2.2), shade(0.68))
    p.fill(star(c, c - 1, r * 0.45, r * 0.2), shade(0.74))
    p.fill(circle(c - r * 0.4, c - r * 0.45, r * 0.14), WHITE, alpha=0.8)
    return p


def world_gem(size):
    """Tintable cut gem."""
    p = Picture(size, size)
    s = size / 64.0
    top, girdle, bottom = 12 * s, 26 * s, 58 * s
    outline = polygon([(18 * s, top), (46 * s, top), (60 * s, girdle), (32 * s, bottom), (4 * s, girdle)])
    p.fill(outline.grown(1.5 * s), shade(0.45))
    p.fill(outline, shade(0.8))
    p.fill(polygon([(18 * s, top), (46 * s, top), (60 * s, girdle), (4 * s, girdle)]), shade(0.95))
    p.fill(polygon([(18 * s, top), (32 * s, top), (24 * s, girdle), (4 * s, girdle)]), WHITE)
    p.fill(polygon([(40 * s, girdle), (60 * s, girdle), (32 * s, bottom)]), shade(0.66))
    p.fill(polygon([(24 * s, girdle), (40 * s, girdle), (32 * s, bottom)]), shade(0.86))
    return p


def tap_line(width, height):
    """The guide line from the head to the touched point: a bright core with a soft glow.
    It is stretched along its length, so it has no marks along it."""
    p = Picture(width, height)
    c = width / 2
    p.fill(box(c - width * 0.45, -4, c + width * 0.45, height + 4, 0), WHITE, alpha=0.35, soft=width * 0.25)
    p.fill(box(c - width * 0.2, -4, c + width * 0.2, height + 4, 0), WHITE, soft=1.5)
    return p


def belt(width, height):
    """The treadmill's surface, tiled along the belt: grey rubber with a raised cleat and
    seams at the edges. Its left and right edges meet, so it scrolls without a seam."""
    p = Picture(width, height)
    p.fill(box(-2, -2, width + 2, height + 2, 0), hexc("#8c8c90"))
    p.fill(box(-2, 0, width + 2, height * 0.12, 0), hexc("#5a5a60"))
    p.fill(box(-2, height * 0.88, width + 2, height, 0), hexc("#5a5a60"))
    c = width / 2
    p.fill(box(c - width * 0.12, height * 0.16, c + width * 0.12, height * 0.84, width * 0.05), hexc("#d0d0d4"))
    p.fill(box(c + width * 0.06, height * 0.16, c + width * 0.12, height * 0.84, 0), hexc("#6e6e74"))
    return p


def tap_target(size):
    """Where the finger points: a ring with four ticks and a centre dot."""
    p = Picture(size, size)
    c = size / 2
    p.fill(ring(c, c, size * 0.33, size * 0.12), BLACK, alpha=0.25, soft=3)
    p.fill(ring(c, c, size * 0.33, size * 0.07), WHITE)
    p.fill(circle(c, c, size * 0.09), WHITE)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        p.fill(segment(c + dx * size * 0.38, c + dy * size * 0.38, c + dx * size * 0.47,
                       c + dy * size * 0.47, size * 0.035), WHITE)
    return p


def tap_hint(size):
    """The first-run hint where to touch: a dot inside two fading ripples."""
    p = Picture(size, size)
    c = size / 2
    p.fill(ring(c, c, size * 0.42, size * 0.035), WHITE, alpha=0.35)
    p.fill(ring(c, c, size * 0.30, size * 0.045), WHITE, alpha=0.65)
    p.fill(circle(c, c, size * 0.16), WHITE, alpha=0.35, soft=size * 0.06)
    p.fill(circle(c, c, size * 0.12), WHITE)
    return p


def joystick_background(size):
    """Coloured: a dark translucent disc with a light rim and four direction marks."""
    p = Picture(size, size)
    c = size / 2
    p.fill(circle(c, c, c - 2), hexc("#0e1430"), alpha=0.35)
    p.fill(ring(c, c, c - 5, 4), WHITE, alpha=0.55)
    for angle in (0, 90, 180, 270):
        a = math.radians(angle)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        tip = (c + ux * (c - 16), c + uy * (c - 16))
        base = (c + ux * (c - 34), c + uy * (c - 34))
        p.fill(polygon([tip, (base[0] + vx * 13, base[1] + vy * 13), (base[0] - vx * 13, base[1] - vy * 13)]),
               WHITE, alpha=0.6)
    return p


def joystick_handle(size):
    """Coloured: a glossy light knob."""
    p = Picture(size, size)
    c = size / 2
    p.fill(circle(c, c + 3, c - 4), BLACK, alpha=0.35, soft=5)
    p.fill(circle(c, c, c - 4), hexc("#9aa6c8"))
    p.fill(circle(c, c - 1, c - 8), radial(c * 0.8, c * 0.7, c, WHITE, hexc("#c9d3ef")))
    p.fill(box(c - c * 0.4, c * 0.3, c + c * 0.4, c * 0.75, c * 0.2), WHITE, alpha=0.6, soft=2)
    return p


# ----------------------------------------------------------------------------------------------

# --- Side panels and red envelopes (coloured) ---


def gear_icon(size):
    """The settings button's gear: a white cog with a dark hub."""
    p = Picture(size, size)
    c = size / 2
    cog = circle(c, c, size * 0.30)
    for k in range(8):
        a = math.radians(k * 45)
        cog = cog | segment(c, c, c + math.cos(a) * size * 0.40, c + math.sin(a) * size * 0.40, size * 0.085)
    shape = cog - circle(c, c, size * 0.13)
    p.fill(shape.grown(2.5), hexc("#1b2450"))
    p.fill(shape, vertical(0, WHITE, size, hexc("#cdd6f0")))
    return p


def envelope(width, height, seal):
    """A red envelope: red card, a darker flap over its top and a gold seal on the flap's
    edge. `seal` is the seal's radius as a share of the width."""
    p = Picture(width, height)
    body = box(3, 3, width - 3, height - 3, width * 0.08)
    p.fill(body.moved(0, 3), BLACK, alpha=0.3, soft=5)
    p.fill(body, vertical(0, hexc("#f04a3a"), height, hexc("#c71d1d")))
    flap_bottom = height * 0.36
    flap = box(3, 3, width - 3, flap_bottom, width * 0.08) | polygon(
        [(3, flap_bottom * 0.6), (width - 3, flap_bottom * 0.6), (width / 2, flap_bottom * 1.25)])
    p.fill(flap.moved(0, 2), BLACK, alpha=0.22, soft=3)
    p.fill(flap, vertical(0, hexc("#d62b25"), flap_bottom, hexc("#b3161a")))
    r = width * seal
    cx, cy = width / 2, flap_bottom * 1.05
    p.fill(circle(cx, cy, r).grown(2), hexc("#8a4b00"))
    p.fill(circle(cx, cy, r), vertical(cy - r, hexc("#ffe27a"), cy + r, hexc("#f2a516")))
    p.fill(star(cx, cy, r * 0.55, r * 0.24), hexc("#c7410f"))
    return p


def finger_icon(size):
    """A pointing hand: the index finger up, its tip at the top middle."""
    p = Picture(size, size)
    s = size / 96.0
    finger = segment(40 * s, 12 * s, 40 * s, 56 * s, 9 * s)
    fist = box(30 * s, 46 * s, 76 * s, 88 * s, 14 * s)
    knuckles = circle(54 * s, 50 * s, 9 * s) | circle(68 * s, 54 * s, 8 * s)
    thumb = segment(32 * s, 64 * s, 20 * s, 54 * s, 8 * s)
    hand = finger | fist | knuckles | thumb
    p.fill(hand.grown(3 * s), hexc("#3a2a1a"))
    p.fill(hand, vertical(8 * s, hexc("#ffe3c4"), 88 * s, hexc("#f2b98a")))
    p.fill(segment(37 * s, 16 * s, 37 * s, 40 * s, 2.5 * s), WHITE, alpha=0.6)
    return p


def switch(width, height, on):
    """A slide switch: a rounded track, green when on and grey when off, with its white
    knob at the right or the left end."""
    p = Picture(width, height)
    r = height / 2 - 3
    track = box(3, 3, width - 3, height - 3, r)
    p.fill(track.moved(0, 2), BLACK, alpha=0.25, soft=3)
    p.fill(track, hexc("#2f9e45") if on else hexc("#8a8f99"))
    p.fill(box(6, 6, width - 6, height / 2, r - 3), WHITE, alpha=0.18)
    cx = width - 3 - r if on else 3 + r
    p.fill(circle(cx, height / 2 + 1.5, r - 3), BLACK, alpha=0.3, soft=3)
    p.fill(circle(cx, height / 2, r - 4), vertical(0, WHITE, height, hexc("#dfe4ee")))
    return p


UI = {
    "button_large": lambda: button(380, 130),
    "button_medium": lambda: button(260, 90),
    "button_small": lambda: button(180, 90),
    "button_round": lambda: round_button(80),
    "panel": lambda: panel(620, 600),
    "ribbon": lambda: ribbon(480, 110),
    "glow": lambda: glow(320, 140),
    "bar_frame": lambda: bar_frame(480, 40),
    "bar_fill": lambda: bar_fill(472, 32),
    "hud_pill": lambda: hud_pill(220, 56),
    "gauge_frame": lambda: gauge_frame(44, 300),
    "gauge_fill": lambda: gauge_fill(36, 292),
    "icon_coin": lambda: coin_icon(64),
    "icon_gem": lambda: gem_icon(64),
    "icon_fuel": lambda: fuel_icon(64),
    "icon_lightning": lambda: lightning_icon(64),
    "icon_coin_large": lambda: coin_icon(128),
    "icon_gem_large": lambda: gem_icon(128),
    "icon_fuel_large": lambda: fuel_icon(128),
    "icon_video": lambda: video_icon(48),
    "flag": lambda: flag_icon(40, 60),
    "badge": lambda: badge(64),
    "star": lambda: star_icon(112),
    "icon_gear": lambda: gear_icon(64),
    "icon_hongbao": lambda: envelope(56, 72, 0.2),
    "hongbao_card": lambda: envelope(360, 460, 0.16),
    "finger": lambda: finger_icon(96),
    "switch_on": lambda: switch(120, 60, True),
    "switch_off": lambda: switch(120, 60, False),
    "dot": lambda: notification_dot(32),
    "icon_missile": lambda: missile_icon(64),
    "bonus_chest": lambda: bonus_chest(160),
}

SPRITES = {
    "coin": lambda: world_coin(48),
    "gem": lambda: world_gem(48),
    "tap_line": lambda: tap_line(24, 128),
    "belt": lambda: belt(32, 32),
    "tap_target": lambda: tap_target(64),
    "tap_hint": lambda: tap_hint(192),
    "joystick_background": lambda: joystick_background(240),
    "joystick_handle": lambda: joystick_handle(110),
    "upgrade_tank": lambda: tank_icon(128),
    "upgrade_multiplier": lambda: multiplier_icon(128),
    "upgrade_treadmill": lambda: treadmill_icon(128),
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for folder, pictures in (("ui", UI), ("sprites", SPRITES)):
        out = os.path.join(root, folder)
        os.makedirs(out, exist_ok=True)
        for name, draw in pictures.items():
            picture = draw()
            write_png(os.path.join(out, name + ".png"), picture)
            print(f"{folder}/{name}.png {picture.width}x{picture.height}")


if __name__ == "__main__":
    main()
