#!/usr/bin/python3
"""Draws every image of the installer's skin into a folder.

Usage: make_skin.py OUTPUT_FOLDER

Each picture is drawn natively at 100 %, 150 % and 200 % (shapes four times
oversampled, then box-filtered down) so that no scale is a stretched copy of
another. The output is byte-for-byte the same on every run: fixed parameters
only, and PNGs written without any metadata.
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
OVERSAMPLE = 4
SCALES = (("", 1.0), ("@150", 1.5), ("@200", 2.0))

# The "hawk" palette: a deep blue that turns teal, on cool near-white.
ACCENT_DEEP = (8, 74, 128)
ACCENT = (14, 112, 170)
TEAL = (24, 168, 176)
INK = (26, 36, 62)
MUTED = (112, 124, 142)
SOFT_BG = (236, 245, 251)
WHITE = (255, 255, 255)


def px(value, scale):
    return int(round(value * scale))


def font(size):
    return ImageFont.truetype(FONT_FILE, max(1, int(round(size))), index=0)


def gradient(size, start, end, horizontal=False):
    """A linear gradient from start to end colour (RGBA tuples)."""
    w, h = size
    ramp = Image.linear_gradient("L")
    if horizontal:
        ramp = ramp.rotate(90, expand=True)
    mask = ramp.resize((w, h), Image.Resampling.BILINEAR)
    a = Image.new("RGBA", (w, h), start)
    b = Image.new("RGBA", (w, h), end)
    return Image.composite(b, a, mask)


def diagonal_gradient(size, start, end):
    """Top-left start colour to bottom-right end colour."""
    w, h = size
    n = 256
    ramp = Image.new("L", (n, n))
    ramp.putdata([min(255, (x + y) * 255 // (2 * n - 2)) for y in range(n) for x in range(n)])
    mask = ramp.resize((w, h), Image.Resampling.BILINEAR)
    return Image.composite(Image.new("RGBA", (w, h), end), Image.new("RGBA", (w, h), start), mask)


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


class Layer:
    """An oversampled transparent canvas addressed in 100 % units."""

    def __init__(self, width, height, scale, origin=(0, 0)):
        self.scale = scale
        self.k = scale * OVERSAMPLE
        self.origin = origin  # a part of a larger picture: drawing keeps that picture's units
        self.size = (px(width, scale), px(height, scale))
        self.image = Image.new("RGBA", (self.size[0] * OVERSAMPLE, self.size[1] * OVERSAMPLE), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def box(self, b):
        ox, oy = self.origin
        return [(b[0] - ox) * self.k, (b[1] - oy) * self.k, (b[2] - ox) * self.k - 1, (b[3] - oy) * self.k - 1]

    def pts(self, points):
        ox, oy = self.origin
        return [((x - ox) * self.k, (y - oy) * self.k) for x, y in points]

    def at(self):
        """Where the result goes in the larger picture."""
        return (px(self.origin[0], self.scale), px(self.origin[1], self.scale))

    def blank(self):
        """An empty layer over the same area, for masks."""
        return Layer(self.size[0] / self.scale, self.size[1] / self.scale, self.scale, self.origin)

    def fill_gradient(self, mask, start, end, direction="vertical"):
        """Paints a gradient through the shapes drawn on mask (a blank() of this layer)."""
        size = self.image.size
        if direction == "diagonal":
            fill = diagonal_gradient(size, start, end)
        else:
            fill = gradient(size, start, end, horizontal=direction == "horizontal")
        self.image.alpha_composite(Image.composite(fill, Image.new("RGBA", size, (0, 0, 0, 0)),
                                                   mask.image.getchannel("A")))

    def rrect(self, b, radius, fill=None, outline=None, width=1.0):
        self.draw.rounded_rectangle(self.box(b), radius * self.k, fill=fill, outline=outline,
                                    width=max(1, int(round(width * self.k))))

    def ellipse(self, b, fill=None, outline=None, width=1.0):
        self.draw.ellipse(self.box(b), fill=fill, outline=outline, width=max(1, int(round(width * self.k))))

    def polygon(self, points, fill):
        self.draw.polygon(self.pts(points), fill=fill)

    def line(self, points, fill, width, round_caps=True):
        w = max(1, int(round(width * self.k)))
        p = self.pts(points)
        self.draw.line(p, fill=fill, width=w, joint="curve")
        if round_caps:
            r = w / 2
            for x, y in (p[0], p[-1]):
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def arc(self, b, start, end, fill, width):
        self.draw.arc(self.box(b), start, end, fill=fill, width=max(1, int(round(width * self.k))))

    def text(self, xy, text, size, fill, anchor="la", stroke=0.0):
        (x, y), = self.pts([xy])
        self.draw.text((x, y), text, font=font(size * self.k), fill=fill,
                       anchor=anchor, stroke_width=int(round(stroke * self.k)), stroke_fill=fill)

    def result(self):
        return self.image.resize(self.size, Image.Resampling.BOX)


def over(base, top, at=(0, 0)):
    base.alpha_composite(top, at)
    return base


def soft_blob(size, scale, centre, radius, colour, alpha, blur):
    """A large blurred disc, drawn at final resolution (it has no edges to alias)."""
    img = Image.new("RGBA", size, rgba(colour, 0))
    d = ImageDraw.Draw(img)
    cx, cy, r = centre[0] * scale, centre[1] * scale, radius * scale
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rgba(colour, alpha))
    return img.filter(ImageFilter.GaussianBlur(blur * scale))


# ---------------------------------------------------------------- emblems

# A falcon seen from below, wings raised; right half, in a -1..1 box.
FALCON_HALF = [
    (0.0, -0.56), (0.09, -0.50), (0.13, -0.38), (0.17, -0.27),
    (0.46, -0.47), (0.84, -0.66), (0.72, -0.46), (0.60, -0.40),
    (0.66, -0.30), (0.46, -0.22), (0.52, -0.12), (0.32, -0.06),
    (0.36, 0.04), (0.18, 0.06), (0.14, 0.26), (0.24, 0.50),
    (0.08, 0.44), (0.0, 0.52),
]

FALCON_BEAK = [(0.04, -0.56), (0.15, -0.54), (0.21, -0.48), (0.20, -0.42), (0.16, -0.45), (0.11, -0.43)]


def falcon_points(cx, cy, half):
    right = [(cx + x * half, cy + y * half) for x, y in FALCON_HALF]
    left = [(cx - x * half, cy + y * half) for x, y in reversed(FALCON_HALF[1:-1])]
    return right + left


def emblem(size, scale, shadow=True):
    """The product badge: a rounded square in the accent gradient, a white falcon."""
    pad = size * 0.25 if shadow else 0
    total = size + 2 * pad
    out = Image.new("RGBA", (px(total, scale), px(total, scale)), (0, 0, 0, 0))
    if shadow:
        sh = Layer(total, total, scale)
        sh.rrect((pad + size * 0.08, pad + size * 0.16, pad + size * 0.92, pad + size * 1.04), size * 0.26,
                 fill=rgba(ACCENT_DEEP, 90))
        out = over(out, sh.result().filter(ImageFilter.GaussianBlur(size * 0.08 * scale)))
    shape = Layer(total, total, scale)
    shape.rrect((pad, pad, pad + size, pad + size), size * 0.26, fill=(255, 255, 255, 255))
    body = shape.blank()
    body.fill_gradient(shape, rgba(TEAL), rgba(ACCENT_DEEP), "diagonal")
    # A soft sheen over the upper half.
    sheen = Layer(total, total, scale)
    sheen.ellipse((pad - size * 0.4, pad - size * 0.9, pad + size * 1.2, pad + size * 0.45),
                  fill=(255, 255, 255, 26))
    sheen_clip = Layer(total, total, scale)
    sheen_clip.image = ImageChops.multiply(sheen.image, shape.image)
    body.image.alpha_composite(sheen_clip.image)
    c = pad + size / 2
    half, cy = size * 0.44, c + size * 0.04
    body.polygon(falcon_points(c, cy, half), fill=(255, 255, 255, 255))
    # The head turns right: a hooked beak and an eye.
    body.polygon([(c + x * half, cy + y * half) for x, y in FALCON_BEAK], fill=(255, 255, 255, 255))
    e = 0.036 * half
    ex, ey = c + 0.03 * half, cy - 0.49 * half
    body.ellipse((ex - e, ey - e, ex + e, ey + e), fill=rgba(ACCENT_DEEP))
    return over(out, body.result())


def tile(cells, width, height, cell_w, cell_h, scale, draw_cell):
    """Calls draw_cell(layer, column, row, x, y) for every cell of a sheet."""
    layer = Layer(width, height, scale)
    for row in range(cells[1]):
        for col in range(cells[0]):
            draw_cell(layer, col, row, col * cell_w, row * cell_h)
    return layer.result()


# ---------------------------------------------------------------- backgrounds

def base_background(scale, width=640, height=400):
    size = (px(width, scale), px(height, scale))
    img = gradient(size, rgba(SOFT_BG), rgba(WHITE))
    img = over(img, soft_blob(size, scale, (610, -30), 210, TEAL, 46, 70))
    img = over(img, soft_blob(size, scale, (20, 430), 190, ACCENT, 26, 70))
    return img


def title_mark(img, scale):
    """Small badge and product name in the top-left corner."""
    img.alpha_composite(emblem(18, scale, shadow=False), (px(18, scale), px(12, scale)))
    t = Layer(200, 40, scale)
    t.text((44, 21), "鹰隼助理", 13, rgba(INK, 230), anchor="lm")
    return over(img, t.result())


def rings(img, scale, centre, radii, alpha):
    r = Layer(img.size[0] / scale, img.size[1] / scale, scale)
    for radius in radii:
        r.ellipse((centre[0] - radius, centre[1] - radius, centre[0] + radius, centre[1] + radius),
                  outline=rgba(ACCENT, alpha), width=1.0)
    return over(img, r.result())


def bg_main(scale):
    img = base_background(scale)
    img = rings(img, scale, (320, 148), (70, 104, 142), 16)
    img = title_mark(img, scale)
    e = emblem(84, scale)
    return over(img, e, (px(320 - 42 - 21, scale), px(148 - 42 - 21, scale)))


ORANGE = (255, 138, 76)
VIOLET = (112, 102, 240)
PINK = (244, 96, 130)
GREEN = (32, 178, 120)
AMBER = (250, 180, 40)

# Each banner repeats the product's three promises (the texts the window would
# otherwise show below the picture), over an illustration of that promise.
BANNERS = (
    ("验机报告", "全新的验机报告，更全面更直观"),
    ("备份与刷机", "专业的数据备份恢复和更智能的刷机"),
    ("海量资源", "丰富的应用、壁纸、铃声资源，免费下载"),
)

ART_ORIGIN = (150, 130)
ART_SIZE = (340, 180)


def shadow_of(scale, shapes, blur=6.0, alpha=60):
    """A blurred drop shadow of the shapes drawn by shapes(layer, colour) over the art area."""
    layer = Layer(*ART_SIZE, scale, ART_ORIGIN)
    shapes(layer, rgba(ACCENT_DEEP, alpha))
    return layer.result().filter(ImageFilter.GaussianBlur(blur * scale)), layer.at()


def card(art, box, radius=10):
    art.rrect(box, radius, fill=rgba(WHITE), outline=rgba((214, 226, 236)), width=0.8)


def text_lines(art, x, y, widths, step=9, colour=(214, 222, 232)):
    for i, w in enumerate(widths):
        art.rrect((x, y + i * step, x + w, y + i * step + 4), 2, fill=rgba(colour))


def phone(art, box):
    """A phone: dark body, light screen; returns the screen rectangle."""
    x0, y0, x1, y1 = box
    art.rrect(box, 13, fill=rgba((34, 44, 66)))
    screen = (x0 + 4, y0 + 4, x1 - 4, y1 - 4)
    art.rrect(screen, 10, fill=rgba((248, 251, 253)))
    art.rrect(((x0 + x1) / 2 - 10, y0 + 7, (x0 + x1) / 2 + 10, y0 + 10), 1.5, fill=rgba((34, 44, 66)))
    return screen


def header_band(art, screen, height, start, end):
    band = art.blank()
    band.rrect((screen[0], screen[1], screen[2], screen[1] + height), 10, fill=(255, 255, 255, 255))
    band.rrect((screen[0], screen[1] + 10, screen[2], screen[1] + height), 0, fill=(255, 255, 255, 255))
    art.fill_gradient(band, rgba(start), rgba(end), "diagonal")


def report_art(art):
    screen = phone(art, (284, 140, 356, 292))
    header_band(art, screen, 62, TEAL, ACCENT)
    cx, cy = 320, 178
    art.ellipse((cx - 19, cy - 19, cx + 19, cy + 19), outline=rgba(WHITE, 70), width=4)
    art.arc((cx - 19, cy - 19, cx + 19, cy + 19), -90, 190, rgba(WHITE), 4)
    art.text((cx, cy + 1), "98", 14, rgba(WHITE), anchor="mm", stroke=0.3)
    for i in range(4):
        y = 218 + i * 17
        art.ellipse((292, y, 302, y + 10), fill=rgba(GREEN if i != 2 else TEAL))
        art.line([(294.6, y + 5.2), (296.6, y + 7.2), (299.6, y + 3.4)], rgba(WHITE), 1.2)
        art.rrect((307, y + 3, 346 - (i % 2) * 10, y + 7), 2, fill=rgba((214, 222, 232)))
    # Floating results: a passed check and a battery reading.
    card(art, (190, 168, 268, 208))
    art.ellipse((200, 178, 220, 198), fill=rgba(GREEN))
    art.line([(205, 188.5), (209, 192.5), (215.5, 184)], rgba(WHITE), 2)
    text_lines(art, 228, 180, (30, 20))
    card(art, (372, 214, 456, 254))
    art.rrect((382, 226, 404, 242), 3, outline=rgba(ACCENT), width=1.6)
    art.rrect((404, 231, 407, 237), 1, fill=rgba(ACCENT))
    art.rrect((385, 229, 398, 239), 1.5, fill=rgba(TEAL))
    text_lines(art, 414, 226, (32, 22))


def backup_art(art):
    screen = phone(art, (232, 140, 304, 292))
    header_band(art, screen, 40, ACCENT, TEAL)
    art.text((268, 164), "备份中", 10, rgba(WHITE), anchor="mm")
    for i, (colour, done) in enumerate(((ORANGE, 1.0), (VIOLET, 0.8), (PINK, 0.45), (GREEN, 0.2))):
        y = 196 + i * 22
        art.rrect((242, y, 256, y + 14), 4, fill=rgba(colour))
        art.rrect((262, y + 5, 294, y + 9), 2, fill=rgba((224, 230, 238)))
        art.rrect((262, y + 5, 262 + 32 * done, y + 9), 2, fill=rgba(ACCENT))
    # The cloud the data goes to, joined by a dotted path.
    for i in range(7):
        t = i / 6
        x = 318 + t * 58
        y = 214 - math.sin(t * math.pi) * 26
        art.ellipse((x - 2, y - 2, x + 2, y + 2), fill=rgba(ACCENT, 90 + 20 * i))
    cloud = art.blank()
    for b in ((380, 196, 420, 236), (400, 176, 452, 228), (432, 194, 470, 232)):
        cloud.ellipse(b, fill=(255, 255, 255, 255))
    cloud.rrect((386, 208, 464, 236), 14, fill=(255, 255, 255, 255))
    art.fill_gradient(cloud, rgba(TEAL), rgba(ACCENT_DEEP), "diagonal")
    art.line([(426, 226), (426, 200)], rgba(WHITE), 3.2)
    art.line([(416, 209), (426, 199), (436, 209)], rgba(WHITE), 3.2)
    # A flashing badge: a chip with a lightning bolt.
    card(art, (176, 236, 222, 282), 10)
    art.polygon([(202, 244), (190, 261), (198, 261), (194, 275), (208, 256), (200, 256), (205, 244)],
                fill=rgba(AMBER))


def resources_art(art):
    screen = phone(art, (284, 140, 356, 292))
    colours = (ACCENT, TEAL, ORANGE, VIOLET, PINK, GREEN, AMBER, ACCENT_DEEP, TEAL, ORANGE, VIOLET, GREEN)
    for i, colour in enumerate(colours):
        col, row = i % 3, i // 3
        x, y = screen[0] + 6 + col * 19, screen[1] + 16 + row * 19
        art.rrect((x, y, x + 14, y + 14), 4, fill=rgba(colour))
    text_lines(art, screen[0] + 6, screen[1] + 98, (52, 38, 46), step=10)
    # A wallpaper on the left, a ringtone on the right.
    card(art, (178, 176, 262, 240), 10)
    pic = art.blank()
    pic.rrect((184, 182, 256, 234), 6, fill=(255, 255, 255, 255))
    art.fill_gradient(pic, rgba((170, 218, 240)), rgba((226, 244, 250)))
    art.ellipse((234, 188, 246, 200), fill=rgba(AMBER))
    art.polygon([(184, 234), (206, 204), (222, 224), (232, 212), (256, 234)], fill=rgba(TEAL))
    art.polygon([(184, 234), (206, 204), (218, 234)], fill=rgba(ACCENT))
    bubble = art.blank()
    bubble.ellipse((382, 196, 434, 248), fill=(255, 255, 255, 255))
    art.fill_gradient(bubble, rgba(VIOLET), rgba(PINK), "diagonal")
    art.line([(404, 235), (404, 210), (418, 206)], rgba(WHITE), 2.4, round_caps=False)
    art.ellipse((397, 230, 406, 239), fill=rgba(WHITE))
    art.ellipse((423, 180, 447, 204), fill=rgba(GREEN))
    art.line([(435, 186), (435, 197)], rgba(WHITE), 2)
    art.line([(430.5, 193), (435, 197.5), (439.5, 193)], rgba(WHITE), 2)


BANNER_ART = (report_art, backup_art, resources_art)


def caption(img, scale, tag, text):
    t = Layer(640, 130, scale)
    width = 14 * len(tag) + 24
    pill = t.blank()
    pill.rrect((320 - width / 2, 50, 320 + width / 2, 72), 11, fill=(255, 255, 255, 255))
    t.fill_gradient(pill, rgba(ACCENT), rgba(TEAL), "horizontal")
    t.text((320, 61.5), tag, 12, rgba(WHITE), anchor="mm")
    t.text((320, 100), text, 22, rgba(INK), anchor="mm", stroke=0.3)
    return over(img, t.result())


def bg_banner(index, scale):
    img = title_mark(base_background(scale), scale)
    img = caption(img, scale, *BANNERS[index])
    art = Layer(*ART_SIZE, scale, ART_ORIGIN)
    BANNER_ART[index](art)
    # The shadow follows everything the art holds, tinted and blurred.
    shade = Image.new("RGBA", art.size, rgba(ACCENT_DEEP, 0))
    shade.putalpha(art.result().getchannel("A").point(lambda a: a * 45 // 255))
    shade = shade.filter(ImageFilter.GaussianBlur(5 * scale))
    img.alpha_composite(shade, (art.at()[0], art.at()[1] + px(4, scale)))
    img.alpha_composite(art.result(), art.at())
    return img


def bg_finished(scale):
    img = base_background(scale)
    img = rings(img, scale, (320, 160), (64, 96, 132), 16)
    img = title_mark(img, scale)
    sh = Layer(640, 400, scale)
    sh.ellipse((284, 134, 356, 206), fill=rgba((14, 150, 110), 90))
    img = over(img, sh.result().filter(ImageFilter.GaussianBlur(7 * scale)))
    art = Layer(640, 400, scale)
    disc = art.blank()
    disc.ellipse((282, 122, 358, 198), fill=(255, 255, 255, 255))
    art.fill_gradient(disc, rgba((60, 208, 152)), rgba((14, 150, 120)), "diagonal")
    art.line([(303, 161), (316, 174), (338, 148)], rgba(WHITE), 6)
    # A little confetti around the badge.
    for x, y, r, colour, shape in ((246, 120, 4, TEAL, 0), (396, 128, 3.5, AMBER, 1), (258, 186, 3, ACCENT, 1),
                                   (384, 192, 4, PINK, 0), (228, 156, 2.5, VIOLET, 0), (412, 162, 3, GREEN, 1),
                                   (300, 98, 2.5, ORANGE, 0), (348, 96, 3, ACCENT, 0)):
        if shape:
            art.polygon([(x, y - r * 1.2), (x + r, y + r * 0.8), (x - r, y + r * 0.8)], fill=rgba(colour, 200))
        else:
            art.ellipse((x - r, y - r, x + r, y + r), fill=rgba(colour, 200))
    art.text((320, 232), "安装完成", 20, rgba(INK), anchor="mm", stroke=0.3)
    return over(img, art.result())


def bg_more(scale):
    size = (px(640, scale), px(88, scale))
    img = gradient(size, rgba((246, 249, 252)), rgba((241, 245, 249)))
    line = Layer(640, 88, scale)
    line.rrect((0, 0, 640, 1), 0, fill=rgba((222, 229, 236)))
    return over(img, line.result())


def bg_dialog(_scale):
    size = (480, 480)
    top = gradient((480, 120), rgba((234, 243, 249)), rgba(WHITE))
    img = Image.new("RGBA", size, rgba(WHITE))
    img.paste(top, (0, 0))
    return img


def appname(scale):
    mask = Layer(96, 24, scale)
    mask.text((48, 12.5), "鹰隼助理", 22, (255, 255, 255, 255), anchor="mm", stroke=0.3)
    out = mask.blank()
    out.fill_gradient(mask, rgba(ACCENT_DEEP), rgba(TEAL), "horizontal")
    return out.result()


# ---------------------------------------------------------------- controls

PRIMARY = (
    ((20, 128, 186), (22, 162, 176)),  # normal
    ((38, 146, 200), (40, 180, 190)),  # hot
    ((10, 96, 150), (14, 132, 146)),  # pushed
    ((160, 198, 220), (162, 212, 216)),  # disabled
)
SECONDARY = (
    ((255, 255, 255), (210, 219, 229)),
    ((243, 249, 252), (120, 170, 205)),
    ((230, 240, 246), (96, 150, 190)),
    ((246, 247, 249), (226, 230, 235)),
)


def btn_bg(scale):
    out = Image.new("RGBA", (px(180, scale), px(136, scale)), (0, 0, 0, 0))
    for row in range(4):
        shape = Layer(90, 34, scale)
        shape.rrect((0, 0, 90, 34), 6, fill=(255, 255, 255, 255))
        cell = shape.blank()
        cell.fill_gradient(shape, rgba(PRIMARY[row][0]), rgba(PRIMARY[row][1]), "horizontal")
        if row != 3:
            cell.rrect((0, 0, 90, 34), 6, outline=(255, 255, 255, 36), width=1)
        out.alpha_composite(cell.result(), (0, px(34 * row, scale)))
        sec = Layer(90, 34, scale)
        fill, border = SECONDARY[row]
        sec.rrect((0, 0, 90, 34), 6, fill=rgba(fill), outline=rgba(border), width=1)
        out.alpha_composite(sec.result(), (px(90, scale), px(34 * row, scale)))
    return out


def btn_bg_shadow(scale):
    layer = Layer(94, 38, scale)
    layer.rrect((6, 8, 88, 33), 6, fill=rgba((20, 80, 130), 80))
    return layer.result().filter(ImageFilter.GaussianBlur(2.2 * scale))


def btn_close(scale):
    def cell(layer, _col, row, x, y):
        if row == 1:
            layer.ellipse((x + 1, y + 1, x + 21, y + 21), fill=(26, 36, 62, 16))
        elif row == 2:
            layer.ellipse((x + 1, y + 1, x + 21, y + 21), fill=(26, 36, 62, 30))
        colour = rgba(MUTED) if row == 0 else rgba(INK)
        a, b = 6.5, 15.5
        layer.line([(x + a, y + a), (x + b, y + b)], colour, 1.5)
        layer.line([(x + b, y + a), (x + a, y + b)], colour, 1.5)
    return tile((1, 3), 22, 66, 22, 22, scale, cell)


def btn_check(scale):
    def cell(layer, col, row, x, y):
        disabled = row >= 2
        ring = (200, 207, 215) if disabled else ((172, 182, 194) if row == 0 else ACCENT)
        circle = (x + 1.5, y + 1.5, x + 16.5, y + 16.5)
        if col in (0, 1):
            layer.ellipse(circle, fill=rgba((246, 247, 249) if disabled else WHITE), outline=rgba(ring), width=1.1)
        elif col == 2:
            colour = (176, 204, 222) if disabled else (ACCENT if row == 0 else (34, 138, 194))
            layer.ellipse(circle, fill=rgba(colour))
            layer.line([(x + 5.4, y + 9.2), (x + 7.9, y + 11.7), (x + 12.6, y + 6.6)], rgba(WHITE), 1.6)
        else:
            colour = (176, 204, 222) if disabled else (ACCENT if row == 0 else (34, 138, 194))
            layer.ellipse(circle, fill=rgba(WHITE), outline=rgba(colour), width=1.3)
            layer.ellipse((x + 5.5, y + 5.5, x + 12.5, y + 12.5), fill=rgba(colour))
    return tile((4, 4), 72, 72, 18, 18, scale, cell)


def btn_up_down(scale):
    colours = (MUTED, ACCENT, ACCENT_DEEP)

    def cell(layer, col, row, x, y):
        if row:
            layer.ellipse((x + 1, y + 1, x + 17, y + 17), fill=rgba(ACCENT, 18 if row == 1 else 32))
        c = rgba(colours[row])
        if col == 0:
            layer.line([(x + 5.5, y + 7.5), (x + 9, y + 11), (x + 12.5, y + 7.5)], c, 1.4)
        else:
            layer.line([(x + 5.5, y + 10.5), (x + 9, y + 7), (x + 12.5, y + 10.5)], c, 1.4)
    return tile((2, 3), 36, 54, 18, 18, scale, cell)


def progress_fore(_scale):
    return gradient((400, 4), rgba(ACCENT), rgba(TEAL), horizontal=True)


def loading(scale):
    def cell(layer, col, _row, x, y):
        b = (x + 3, y + 3, x + 17, y + 17)
        layer.ellipse(b, outline=rgba(ACCENT, 40), width=2.2)
        start = -90 + 36 * col
        steps = 12
        for i in range(steps):  # the arc fades in along its length
            a0 = start + i * 110 / steps
            layer.arc(b, a0, a0 + 110 / steps + 1.5, rgba(ACCENT, 60 + 195 * (i + 1) // steps), 2.2)
    return tile((10, 1), 200, 20, 20, 20, scale, cell)


def messagebox_icons(scale):
    colours = ((236, 80, 80), ACCENT, (32, 178, 120), (245, 166, 35))

    def cell(layer, _col, row, x, y):
        layer.ellipse((x + 0.5, y + 0.5, x + 15.5, y + 15.5), fill=rgba(colours[row]))
        w = rgba(WHITE)
        if row == 0:
            layer.line([(x + 5.4, y + 5.4), (x + 10.6, y + 10.6)], w, 1.6)
            layer.line([(x + 10.6, y + 5.4), (x + 5.4, y + 10.6)], w, 1.6)
        elif row == 1:
            layer.arc((x + 5.2, y + 3.4, x + 10.8, y + 9.0), 190, 400, w, 1.5)
            layer.line([(x + 8.0, y + 9.0), (x + 8.0, y + 10.0)], w, 1.5)
            layer.ellipse((x + 7.1, y + 11.4, x + 8.9, y + 13.2), fill=w)
        elif row == 2:
            layer.line([(x + 4.6, y + 8.2), (x + 7.1, y + 10.7), (x + 11.5, y + 5.8)], w, 1.6)
        else:
            layer.line([(x + 8, y + 4.2), (x + 8, y + 9.2)], w, 1.7)
            layer.ellipse((x + 7.1, y + 10.8, x + 8.9, y + 12.6), fill=w)
    return tile((1, 4), 16, 64, 16, 16, scale, cell)


def window_shadow(_scale):
    """Alpha eases out (smoothstep) over 12 pixels outside a 600 x 400 frame."""
    w, h, edge, peak = 624, 424, 12, 48
    alpha = Image.new("L", (w, h), 0)
    data = []
    for y in range(h):
        dy = max(edge - y - 0.5, y + 0.5 - (h - edge), 0)
        for x in range(w):
            dx = max(edge - x - 0.5, x + 0.5 - (w - edge), 0)
            if dx == 0 and dy == 0:
                data.append(0)
                continue
            d = math.hypot(dx, dy) / edge
            data.append(int(round(peak * (1 - d * d * (3 - 2 * d)))) if d < 1 else 0)
    alpha.putdata(data)
    img = Image.new("RGBA", (w, h), (16, 24, 40, 0))
    img.putalpha(alpha)
    return img


def scrollbar(vertical):
    def draw(_scale):
        layer = Layer(102, 36, 1)
        for row, alpha in enumerate((70, 110, 150)):
            layer.rrect((1, row * 12 + 3, 101, row * 12 + 9), 3, fill=(26, 36, 62, alpha))
        img = layer.result()
        return img.transpose(Image.Transpose.TRANSPOSE) if vertical else img
    return draw


# name, 100 % size, drawing function, drawn at the three scales (else 100 % only),
# same picture at every scale
IMAGES = (
    ("Window_shadow.png", (624, 424), window_shadow, False, False),
    ("bg_main.png", (640, 400), bg_main, True, False),
    ("bg_banner1.png", (640, 400), lambda s: bg_banner(0, s), True, False),
    ("bg_banner2.png", (640, 400), lambda s: bg_banner(1, s), True, False),
    ("bg_banner3.png", (640, 400), lambda s: bg_banner(2, s), True, False),
    ("bg_finished.png", (640, 400), bg_finished, True, False),
    ("bg_more.png", (640, 88), bg_more, True, False),
    ("bg_dialog.png", (480, 480), bg_dialog, True, True),
    ("appname.png", (96, 24), appname, True, False),
    ("btn_bg.png", (180, 136), btn_bg, True, False),
    ("btn_bg_shadow.png", (94, 38), btn_bg_shadow, True, False),
    ("btn_close.png", (22, 66), btn_close, True, False),
    ("btn_check.png", (72, 72), btn_check, True, False),
    ("btn_up_down.png", (36, 54), btn_up_down, True, False),
    ("progress_fore.png", (400, 4), progress_fore, True, True),
    ("loading.png", (200, 20), loading, True, False),
    ("messagebox_icon_16x16.png", (16, 64), messagebox_icons, True, False),
    ("hscrollbar.png", (102, 36), scrollbar(False), False, False),
    ("vscrollbar.png", (36, 102), scrollbar(True), False, False),
)


def scaled_name(name, suffix):
    stem, ext = os.path.splitext(name)
    return stem + suffix + ext


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_skin.py OUTPUT_FOLDER\n")
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for entry in os.listdir(out_dir):  # nothing stale may reach the package
        if entry.endswith(".png"):
            os.remove(os.path.join(out_dir, entry))
    for name, (w, h), draw, scaled, same in IMAGES:
        for suffix, scale in SCALES if scaled else SCALES[:1]:
            img = draw(scale)
            want = (w, h) if same else (px(w, scale), px(h, scale))
            if img.size != want:
                raise SystemExit(f"{name}{suffix}: drew {img.size}, want {want}")
            img.save(os.path.join(out_dir, scaled_name(name, suffix)), "PNG", optimize=False, compress_level=9)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
