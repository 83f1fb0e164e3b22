#!/usr/bin/python3
"""Draw the pictures the countdown program ships with.

Run it as:  /usr/bin/python3 assets/make_assets.py

Every picture is drawn from code, with a fixed random seed and no
timestamps, so running the script again gives byte-identical files.
Only Pillow is needed. Files are written next to this script:

    starfield.gif    364 x 214  sky behind the countdown text (GIF87a)
    logo_small.jpg    50 x 70   author's emblem shown in the main window
    logo_large.jpg   142 x 200  the same emblem for the about window
    banner.jpg       150 x 113  picture at the top of the about window
    countdown.ico     32 x 32   application icon (8-bit, with AND mask)
    countdown.png     32 x 32   the same icon for Linux desktops
"""

import math
import os
import random
import struct

from PIL import Image, ImageDraw, ImageFilter, ImageOps

OUT_DIR = os.path.dirname(os.path.abspath(__file__))

# Shapes are drawn this many times larger and scaled down afterwards,
# which gives smooth antialiased edges without any extra library.
SUPERSAMPLE = 6

JPEG_QUALITY = 88
STAR_SEED = 20240517


def out_path(name):
    return os.path.join(OUT_DIR, name)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Blend two RGB tuples; t=0 gives c1, t=1 gives c2."""
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))


def vertical_gradient(size, top, bottom):
    """RGB image fading from `top` to `bottom`, built as one column then stretched."""
    w, h = size
    column = Image.new("RGB", (1, h))
    for y in range(h):
        column.putpixel((0, y), mix(top, bottom, y / max(1, h - 1)))
    return column.resize((w, h), Image.Resampling.NEAREST)


def downscale(img, size):
    return img.resize(size, Image.Resampling.LANCZOS)


# ---------------------------------------------------------------------------
# starfield.gif
# ---------------------------------------------------------------------------
# The GIF is written by hand: Pillow writes GIF89a and trims the colour
# table, while the program's loader expects a plain GIF87a file with a
# full 256-entry global colour table.

STARFIELD_SIZE = (364, 214)
GREY_STEPS = 160          # palette 0..159: neutral grey ramp, 0 is black
BLUE_STEPS = 256 - GREY_STEPS   # palette 160..255: cool blue-white ramp


def starfield_palette():
    """256 RGB entries: a grey ramp followed by a slightly blue ramp."""
    palette = []
    for i in range(GREY_STEPS):
        v = int(round(i * 255 / (GREY_STEPS - 1)))
        palette.append((v, v, v))
    for i in range(BLUE_STEPS):
        v = (i + 1) * 255 / BLUE_STEPS
        palette.append((int(round(v * 0.78)), int(round(v * 0.86)), int(round(v))))
    return palette


def level_to_index(level, blue):
    """Palette index for a star pixel of brightness `level` (0..255)."""
    if level <= 0:
        return 0
    if blue:
        return GREY_STEPS + max(0, int(round(level * BLUE_STEPS / 255)) - 1)
    return int(round(level * (GREY_STEPS - 1) / 255))


class Sky:
    """Brightness + tint per pixel; where stars overlap the brighter one wins."""

    def __init__(self, size):
        self.w, self.h = size
        self.level = [0] * (self.w * self.h)
        self.blue = [False] * (self.w * self.h)

    def plot(self, x, y, level, blue):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = y * self.w + x
        if level > self.level[i]:
            self.level[i] = level
            self.blue[i] = blue

    def indices(self):
        return bytes(level_to_index(l, b) for l, b in zip(self.level, self.blue))


def rand_int(rng, n):
    # Only rng.random() is used so the sequence does not depend on how a
    # given Python version implements randrange().
    return int(rng.random() * n)


def scatter_stars(sky, rng):
    """Mostly faint single pixels, a few brighter 2-3 pixel stars.

    The faint stars are skewed towards low brightness so the sky stays
    dark enough for the countdown text drawn over it.
    """
    for _ in range(380):
        x, y = rand_int(rng, sky.w), rand_int(rng, sky.h)
        level = int(45 + 170 * rng.random() ** 2.6)
        sky.plot(x, y, level, rng.random() < 0.3)

    # Medium stars: a bright pixel with one dimmer neighbour.
    for _ in range(22):
        x, y = rand_int(rng, sky.w), rand_int(rng, sky.h)
        blue = rng.random() < 0.35
        sky.plot(x, y, 200 + rand_int(rng, 40), blue)
        dx, dy = [(1, 0), (0, 1), (-1, 0), (0, -1)][rand_int(rng, 4)]
        sky.plot(x + dx, y + dy, 90 + rand_int(rng, 30), blue)

    # Bright stars: white core with a small dim cross around it.
    for _ in range(7):
        x = 4 + rand_int(rng, sky.w - 8)
        y = 4 + rand_int(rng, sky.h - 8)
        blue = rng.random() < 0.4
        sky.plot(x, y, 255, blue)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            sky.plot(x + dx, y + dy, 120, blue)
        for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            sky.plot(x + dx, y + dy, 35, blue)


class BitWriter:
    """Packs variable-width codes least-significant-bit first, as GIF wants."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.nbits = 0

    def write(self, code, width):
        self.acc |= code << self.nbits
        self.nbits += width
        while self.nbits >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.nbits -= 8

    def finish(self):
        if self.nbits:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def lzw_compress(pixels, min_code_size):
    """GIF-flavoured LZW: starts at min_code_size+1 bits, grows to 12.

    A decoder adds each table entry one code later than the encoder, so
    the encoder widens its codes right after it has assigned code
    2**width; that keeps both sides switching width at the same point.
    When the table is full a clear code is sent and everything restarts.
    """
    clear = 1 << min_code_size
    end = clear + 1
    writer = BitWriter()

    def reset():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, width = reset()
    writer.write(clear, width)
    current = b""
    for value in pixels:
        candidate = current + bytes([value])
        if candidate in table:
            current = candidate
            continue
        writer.write(table[current], width)
        if next_code < 4096:
            table[candidate] = next_code
            if next_code == (1 << width) and width < 12:
                width += 1
            next_code += 1
        else:
            writer.write(clear, width)
            table, next_code, width = reset()
        current = bytes([value])
    if current:
        writer.write(table[current], width)
    writer.write(end, width)
    return writer.finish()


def gif_sub_blocks(data):
    """Split image data into length-prefixed blocks of at most 255 bytes."""
    out = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)   # block terminator
    return bytes(out)


def encode_gif87a(size, palette, pixels):
    w, h = size
    assert len(palette) == 256 and len(pixels) == w * h
    out = bytearray(b"GIF87a")
    # Logical screen: global table present, 8-bit colour resolution,
    # unsorted, table size 2**(7+1) = 256; background index 0; no aspect.
    out += struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    for r, g, b in palette:
        out += bytes((r, g, b))
    # One image covering the whole screen, no local table, not interlaced.
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0x00)
    min_code_size = 8
    out.append(min_code_size)
    out += gif_sub_blocks(lzw_compress(pixels, min_code_size))
    out.append(0x3B)   # trailer
    return bytes(out)


def make_starfield():
    rng = random.Random(STAR_SEED)
    sky = Sky(STARFIELD_SIZE)
    scatter_stars(sky, rng)
    data = encode_gif87a(STARFIELD_SIZE, starfield_palette(), sky.indices())
    with open(out_path("starfield.gif"), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# JPEG pictures
# ---------------------------------------------------------------------------

def save_jpeg(img, name):
    # Baseline (not progressive) JFIF, no EXIF/ICC/comment: Pillow adds
    # none of those unless asked, and the output is stable run to run.
    img.convert("RGB").save(out_path(name), "JPEG", quality=JPEG_QUALITY,
                            optimize=False, progressive=False)


# --- the author's emblem --------------------------------------------------
# A gold ring holding a four-pointed star, a small flourish underneath and
# a thin gold frame, on a deep indigo background. Drawn from proportions of
# the target size so both logos keep the same look.

LOGO_TOP = (38, 30, 86)
LOGO_BOTTOM = (10, 16, 38)
GOLD = (226, 182, 84)
PALE_GOLD = (255, 236, 176)


def star_polygon(cx, cy, rx, ry, inner):
    """Four-pointed star: long tips at N/S (ry), shorter at E/W (rx)."""
    points = []
    for k in range(8):
        angle = -math.pi / 2 + k * math.pi / 4
        if k % 2 == 0:
            r_x, r_y = rx, ry
        else:
            r_x = r_y = inner
        points.append((cx + r_x * math.cos(angle), cy + r_y * math.sin(angle)))
    return points


def draw_logo(size):
    s = SUPERSAMPLE
    w, h = size[0] * s, size[1] * s
    img = vertical_gradient((w, h), LOGO_TOP, LOGO_BOTTOM)

    # A soft glow behind the ring lifts it off the dark background.
    glow = Image.new("L", (w, h), 0)
    cx, cy, r = w * 0.5, h * 0.42, w * 0.33
    ImageDraw.Draw(glow).ellipse((cx - r, cy - r, cx + r, cy + r), fill=90)
    glow = glow.filter(ImageFilter.GaussianBlur(w * 0.08))
    img = Image.composite(Image.new("RGB", (w, h), (92, 70, 150)), img, glow)

    d = ImageDraw.Draw(img)
    frame_inset, frame_w = w * 0.07, max(1, int(w * 0.025))
    d.rectangle((frame_inset, frame_inset, w - frame_inset, h - frame_inset),
                outline=GOLD, width=frame_w)

    ring_w = int(w * 0.055)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=GOLD, width=ring_w)
    d.polygon(star_polygon(cx, cy, r * 0.52, r * 0.78, r * 0.14), fill=PALE_GOLD)

    # Flourish: a bar with a diamond in its middle, like a signature line.
    fy, half, dm = h * 0.78, w * 0.24, w * 0.06
    d.rectangle((cx - half, fy - w * 0.012, cx + half, fy + w * 0.012), fill=GOLD)
    d.polygon([(cx, fy - dm), (cx + dm, fy), (cx, fy + dm), (cx - dm, fy)],
              fill=PALE_GOLD)
    return downscale(img, size)


# --- banner: a small cinema ------------------------------------------------
# Glowing screen between red curtains, a gold valance above and rows of
# seats in silhouette below.

BANNER_SIZE = (150, 113)
THEATRE_DARK = (34, 8, 10)
CURTAIN_DARK = (70, 8, 14)
CURTAIN_LIGHT = (200, 40, 44)
SEAT_COLOUR = (16, 4, 5)


def screen_glow(size):
    """Warm radial light: pale cream in the middle, amber at the edges."""
    radial = Image.radial_gradient("L").resize(size, Image.Resampling.BILINEAR)
    return ImageOps.colorize(radial, black=(255, 238, 190), white=(214, 118, 40),
                             mid=(246, 190, 100))


def curtain_folds(size, folds):
    """Red cloth shading: a cosine per fold across, stretched downwards."""
    w, h = size
    row = Image.new("L", (w, 1))
    for x in range(w):
        shade = 0.5 + 0.5 * math.cos(2 * math.pi * folds * x / w)
        row.putpixel((x, 0), int(255 * shade ** 1.4))
    shading = row.resize((w, h), Image.Resampling.NEAREST)
    return ImageOps.colorize(shading, black=CURTAIN_DARK, white=CURTAIN_LIGHT)


def curtain_mask(size, left):
    """Curtain outline tied back near the middle, flaring out at the floor."""
    w, h = size
    points = []
    for i in range(41):
        t = i / 40
        # Distance of the inner edge from the wall: wide at the top,
        # pulled in at the tie-back (t ~ 0.55), wider again at the floor.
        edge = w * (0.25 - 0.11 * math.sin(math.pi * min(1.0, t / 0.55)) ** 2
                    + (0.05 * (t - 0.55) / 0.45 if t > 0.55 else 0))
        points.append((edge, t * h))
    if not left:
        points = [(w - x, y) for x, y in points]
    wall = 0 if left else w
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).polygon([(wall, 0)] + points + [(wall, h)], fill=255)
    return mask


def draw_seats(d, w, h, s):
    """Two staggered rows of seat backs as rounded dark shapes."""
    for top, count, offset in ((0.80, 9, 0.0), (0.88, 8, 0.5)):
        seat_w = w / count
        for i in range(count + 1):
            x0 = (i - offset) * seat_w + seat_w * 0.08
            x1 = x0 + seat_w * 0.84
            y0 = h * top
            d.rounded_rectangle((x0, y0, x1, h + s), radius=seat_w * 0.3,
                                fill=SEAT_COLOUR)


def light_floor(img, top):
    """Screen light falling on the floor, so the seats read as silhouettes."""
    w, h = img.size
    floor = vertical_gradient((w, h - top), (120, 52, 24), (52, 16, 10))
    mask = Image.new("L", (w, h - top), 0)
    ImageDraw.Draw(mask).ellipse((-w * 0.1, -(h - top), w * 1.1, h - top), fill=200)
    mask = mask.filter(ImageFilter.GaussianBlur(w * 0.03))
    img.paste(floor, (0, top), mask)


def draw_banner():
    s = SUPERSAMPLE
    w, h = BANNER_SIZE[0] * s, BANNER_SIZE[1] * s
    img = vertical_gradient((w, h), THEATRE_DARK, (12, 3, 4))

    # Screen with a soft halo spilling onto the back wall.
    sx0, sy0, sx1, sy1 = int(w * 0.2), int(h * 0.2), int(w * 0.8), int(h * 0.66)
    halo = Image.new("L", (w, h), 0)
    ImageDraw.Draw(halo).rectangle((sx0, sy0, sx1, sy1), fill=150)
    halo = halo.filter(ImageFilter.GaussianBlur(w * 0.04))
    img = Image.composite(Image.new("RGB", (w, h), (190, 100, 40)), img, halo)
    img.paste(screen_glow((sx1 - sx0, sy1 - sy0)), (sx0, sy0))
    light_floor(img, sy1)

    # Curtains on both sides.
    cloth = curtain_folds((w, h), folds=11)
    img = Image.composite(cloth, img, curtain_mask((w, h), left=True))
    img = Image.composite(cloth, img, curtain_mask((w, h), left=False))

    d = ImageDraw.Draw(img)
    # Valance: a band of darker red with a gold trim and scalloped hem.
    band = h * 0.11
    d.rectangle((0, 0, w, band), fill=(120, 16, 22))
    scallops = 10
    for i in range(scallops):
        x0 = i * w / scallops
        d.pieslice((x0, band - h * 0.06, x0 + w / scallops, band + h * 0.06),
                   0, 180, fill=(120, 16, 22))
    d.rectangle((0, band - h * 0.018, w, band), fill=GOLD)

    draw_seats(d, w, h, s)
    return downscale(img, BANNER_SIZE)


# ---------------------------------------------------------------------------
# countdown.ico
# ---------------------------------------------------------------------------
# A countdown dial: a dark rounded tile with a gold ring, an amber sweep for
# the time already gone, and a white star in the middle. Written by hand as
# a single 32x32 8-bit image so the exact layout is under our control.

ICON_SIZE = 32
ICON_RADIUS = 6          # corner radius in icon pixels; corners are transparent
ICON_TOP = (36, 44, 96)
ICON_BOTTOM = (12, 14, 40)


def icon_shape_mask():
    """1 where the tile is opaque: rounded square, coverage >= 50%."""
    s = SUPERSAMPLE
    big = Image.new("L", (ICON_SIZE * s, ICON_SIZE * s), 0)
    ImageDraw.Draw(big).rounded_rectangle(
        (0, 0, ICON_SIZE * s - 1, ICON_SIZE * s - 1), radius=ICON_RADIUS * s, fill=255)
    small = big.resize((ICON_SIZE, ICON_SIZE), Image.Resampling.BOX)
    return [v >= 128 for v in small.getdata()]


def draw_icon_picture():
    """The icon drawn edge to edge; corners are cut away later by the mask."""
    s = SUPERSAMPLE
    n = ICON_SIZE * s
    img = vertical_gradient((n, n), ICON_TOP, ICON_BOTTOM)
    d = ImageDraw.Draw(img)
    c, r = n / 2, n * 0.36
    box = (c - r, c - r, c + r, c + r)
    d.ellipse(box, fill=(24, 24, 58))
    # Time already gone: the sweep from twelve o'clock, clockwise.
    d.pieslice(box, -90, 150, fill=(214, 120, 36))
    d.ellipse(box, outline=GOLD, width=int(n * 0.06))
    # A thin dark outline keeps the white star apart from the amber sweep.
    d.polygon(star_polygon(c, c, r * 0.62, r * 0.62, r * 0.2),
              fill=(255, 255, 255), outline=(30, 22, 40))
    return downscale(img, (ICON_SIZE, ICON_SIZE))


def icon_palette_and_indices(img, opaque):
    """Map the icon to <=256 colours, index 0 being black for masked pixels.

    If the visible pixels already use 255 colours or fewer they are kept
    exactly (sorted so the order never changes); otherwise median cut is
    used, which is deterministic, without dithering.
    """
    pixels = list(img.getdata())
    visible = sorted({p for p, o in zip(pixels, opaque) if o})
    if len(visible) <= 255:
        colours = visible
        lookup = {c: i + 1 for i, c in enumerate(colours)}
        indices = [lookup[p] if o else 0 for p, o in zip(pixels, opaque)]
    else:
        q = img.quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                         dither=Image.Dither.NONE)
        flat = q.getpalette()[:255 * 3]
        colours = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
        indices = [v + 1 if o else 0 for v, o in zip(q.getdata(), opaque)]
    palette = [(0, 0, 0)] + colours
    palette += [(0, 0, 0)] * (256 - len(palette))
    return palette, indices


def encode_ico(palette, indices, opaque):
    n = ICON_SIZE
    header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 8, 0, 0, 0, 0, 0, 0)
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)

    # Both bitmaps are stored bottom row first.
    xor_rows, and_rows = [], []
    for y in range(n - 1, -1, -1):
        row = indices[y * n:(y + 1) * n]
        xor_rows.append(bytes(row) + b"\0" * (-len(row) % 4))
        bits = 0
        for x in range(n):
            bits = (bits << 1) | (0 if opaque[y * n + x] else 1)   # 1 = see-through
        mask = bits.to_bytes(n // 8, "big")
        and_rows.append(mask + b"\0" * (-len(mask) % 4))
    image = header + colour_table + b"".join(xor_rows) + b"".join(and_rows)

    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", n, n, 0, 0, 1, 8, len(image), 6 + 16)
    return icondir + entry + image


def make_icon():
    opaque = icon_shape_mask()
    palette, indices = icon_palette_and_indices(draw_icon_picture(), opaque)
    data = encode_ico(palette, indices, opaque)
    assert len(data) == 2238, len(data)
    with open(out_path("countdown.ico"), "wb") as f:
        f.write(data)
    save_icon_png(palette, indices, opaque)


def save_icon_png(palette, indices, opaque):
    """The icon's very pixels as a PNG with alpha, for desktops that take no ICO."""
    img = Image.new("RGBA", (ICON_SIZE, ICON_SIZE))
    img.putdata([palette[i] + ((255,) if o else (0,)) for i, o in zip(indices, opaque)])
    img.save(out_path("countdown.png"), optimize=False)


def main():
    make_starfield()
    save_jpeg(draw_logo((50, 70)), "logo_small.jpg")
    save_jpeg(draw_logo((142, 200)), "logo_large.jpg")
    save_jpeg(draw_banner(), "banner.jpg")
    make_icon()


if __name__ == "__main__":
    main()
