"""Drawing helpers on cairo and Pango: canvases, shapes, text, emoji art and soft shadows."""

import math
import os

import cairo
import gi
import numpy as np

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
gi.require_version("Rsvg", "2.0")
from gi.repository import Pango, PangoCairo, Rsvg  # noqa: E402

import core  # noqa: E402
import style  # noqa: E402

EMOJI_DIR = os.path.join(core.TOOLS, "node_modules", "@twemoji", "svg")


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surf)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def layer(self):
        return Canvas(self.w, self.h)

    def paint(self, other, alpha=1.0, dx=0, dy=0):
        self.ctx.save()
        self.ctx.set_source_surface(other.surf, dx, dy)
        self.ctx.paint_with_alpha(alpha)
        self.ctx.restore()

    def paint_with_shadow(self, other, dx=0, dy=5, radius=6, opacity=0.35):
        self.paint(shadow_of(other, radius, opacity), dx=dx, dy=dy)
        self.paint(other)

    def save(self, path):
        self.surf.flush()
        self.surf.write_to_png(path)


def shadow_of(layer, radius, opacity, color=(0, 0, 0)):
    """A blurred, tinted copy of the layer's alpha (three box blurs approximate a gaussian)."""
    layer.surf.flush()
    h, w = layer.h, layer.w
    stride = layer.surf.get_stride()
    buf = np.frombuffer(layer.surf.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)[:, :w, :]
    a = buf[:, :, 3].astype(np.float32)
    r = max(1, int(radius / 1.7))
    for _ in range(3):
        a = _box(a, r, 0)
        a = _box(a, r, 1)
    a = np.clip(a * opacity, 0, 255)
    out = Canvas(w, h)
    ostride = out.surf.get_stride()
    obuf = np.ndarray((h, ostride // 4, 4), dtype=np.uint8, buffer=out.surf.get_data())
    obuf[:, :w, 3] = a.astype(np.uint8)
    for i, c in enumerate((color[2], color[1], color[0])):  # BGRA, premultiplied
        obuf[:, :w, i] = (a * c).astype(np.uint8)
    out.surf.mark_dirty()
    return out


def _box(a, r, axis):
    pad = [(0, 0), (0, 0)]
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="constant")
    c = np.cumsum(p, axis=axis)
    if axis == 0:
        return (c[2 * r + 1:, :] - c[:-2 * r - 1, :]) / (2 * r + 1)
    return (c[:, 2 * r + 1:] - c[:, :-2 * r - 1]) / (2 * r + 1)


# ---- paths and fills ----

def rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def rounded_star(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2, round_=0.18):
    """A star with softened tips, drawn through quadratic-like curves at each vertex."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * round_, p1[1] + (p0[1] - p1[1]) * round_)
        b = (p1[0] + (p2[0] - p1[0]) * round_, p1[1] + (p2[1] - p1[1]) * round_)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    ctx.close_path()


def polygon(ctx, cx, cy, r, sides, rot=-math.pi / 2):
    for i in range(sides):
        a = rot + i * 2 * math.pi / sides
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        ctx.move_to(x, y) if i == 0 else ctx.line_to(x, y)
    ctx.close_path()


def heart(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.4, cy - s * 0.1, cx - s * 0.8, cy - s * 1.2, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.8, cy - s * 1.2, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.9)
    ctx.close_path()


def rgba(ctx, c):
    ctx.set_source_rgba(*c) if len(c) == 4 else ctx.set_source_rgb(*c)


def lighter(c, k=0.35):
    return tuple(min(1.0, v + (1 - v) * k) for v in c[:3]) + (c[3] if len(c) == 4 else 1.0,)


def darker(c, k=0.3):
    return tuple(v * (1 - k) for v in c[:3]) + (c[3] if len(c) == 4 else 1.0,)


def vgrad(y0, y1, *stops):
    """A vertical linear gradient; stops are colours spread evenly, or (offset, colour) pairs."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    _stops(g, stops)
    return g


def hgrad(x0, x1, *stops):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    _stops(g, stops)
    return g


def rgrad(cx, cy, r, *stops, r0=0):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r)
    _stops(g, stops)
    return g


def _stops(g, stops):
    n = len(stops)
    for i, s in enumerate(stops):
        if isinstance(s[0], (int, float)) and len(s) == 2:
            off, c = s
        else:
            off, c = (i / (n - 1) if n > 1 else 0), s
        c = tuple(c) + ((1.0,) if len(c) == 3 else ())
        g.add_color_stop_rgba(off, *c)


def fill_stroke(ctx, fill, stroke=None, width=0):
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        rgba(ctx, fill)
    if stroke is not None and width > 0:
        ctx.fill_preserve()
        rgba(ctx, stroke)
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.fill()


def gloss(ctx, x, y, w, h, r, alpha=0.35):
    """The soft highlight on the upper half of a button or tile."""
    ctx.save()
    rrect(ctx, x + w * 0.06, y + h * 0.08, w * 0.88, h * 0.42, r * 0.8)
    ctx.set_source(vgrad(y, y + h * 0.5, (1, 1, 1, alpha), (1, 1, 1, 0.02)))
    ctx.fill()
    ctx.restore()


# ---- text ----

def layout(ctx, text, size, weight="Bold", family=style.FONT, width=None, align="center", spacing=0):
    lay = PangoCairo.create_layout(ctx)
    fd = Pango.FontDescription.from_string("%s %s %dpx" % (family, weight, size))
    fd.set_absolute_size(size * Pango.SCALE)
    lay.set_font_description(fd)
    if width:
        lay.set_width(int(width * Pango.SCALE))
        lay.set_wrap(Pango.WrapMode.WORD)
    lay.set_alignment({"center": Pango.Alignment.CENTER, "left": Pango.Alignment.LEFT,
                       "right": Pango.Alignment.RIGHT}[align])
    if spacing:
        lay.set_spacing(int(spacing * Pango.SCALE))
    lay.set_text(text, -1)
    return lay


def text_size(ctx, text, size, weight="Bold", width=None):
    lay = layout(ctx, text, size, weight, width=width)
    ink, logical = lay.get_pixel_extents()
    return ink.width, ink.height


def fit_size(ctx, text, size, max_w, max_h=None, weight="Bold"):
    """The largest font size up to `size` at which the text's ink fits the box."""
    while size > 6:
        w, h = text_size(ctx, text, size, weight)
        if w <= max_w and (max_h is None or h <= max_h):
            return size
        size -= 1
    return size


def text(ctx, s, size, cx, cy, color=style.WHITE, weight="Bold", outline=None, outline_w=0,
         width=None, align="center", shadow=None, valign="ink", spacing=0):
    """Draws text centred on (cx, cy) by its ink box; an outline goes behind the fill."""
    lay = layout(ctx, s, size, weight, width=width, align=align, spacing=spacing)
    ink, logical = lay.get_pixel_extents()
    if valign == "ink":
        x = cx - ink.x - ink.width / 2
        y = cy - ink.y - ink.height / 2
    else:
        x = cx - logical.x - logical.width / 2
        y = cy - logical.y - logical.height / 2
    if width:
        x = cx - width / 2  # the layout box is `width` wide; Pango aligns inside it
    passes = []
    if shadow:
        passes.append(("shadow", shadow))
    if outline is not None and outline_w > 0:
        passes.append(("outline", outline))
    passes.append(("fill", color))
    for kind, c in passes:
        ctx.save()
        if kind == "shadow":
            ctx.translate(0, max(2, size * 0.06))
        ctx.move_to(x, y)
        PangoCairo.layout_path(ctx, lay)
        rgba(ctx, c)
        if kind == "fill":
            ctx.fill()
        else:
            ctx.set_line_width(outline_w * 2)
            ctx.stroke_preserve()
            ctx.fill()
        ctx.restore()
    return ink.width, ink.height


# ---- emoji artwork ----

EMOJI = {
    # animals
    "lion": "1f981", "tiger": "1f405", "elephant": "1f418", "giraffe": "1f992", "zebra": "1f993",
    "monkey": "1f412", "bear": "1f43b", "fox": "1f98a", "cow": "1f404", "pig": "1f416",
    "pig_face": "1f437", "sheep": "1f411", "horse": "1f40e", "hen": "1f414", "chick": "1f424",
    "duck": "1f986", "dog": "1f415", "dog_face": "1f436", "cat": "1f408", "cat_face": "1f431",
    "rabbit": "1f407", "rabbit_face": "1f430", "fish": "1f41f", "tropical_fish": "1f420",
    "blowfish": "1f421", "octopus": "1f419", "whale": "1f433", "dolphin": "1f42c", "crab": "1f980",
    "turtle": "1f422", "shark": "1f988", "shell": "1f41a", "bird": "1f426", "parrot": "1f99c",
    "chipmunk": "1f43f", "unicorn": "1f984", "butterfly": "1f98b", "ladybug": "1f41e", "bug": "1f41b",
    "snail": "1f40c", "bee": "1f41d", "frog": "1f438", "hamster": "1f439", "goat": "1f410",
    "kangaroo": "1f998", "hippo": "1f99b", "rhino": "1f98f", "owl": "1f989", "penguin": "1f427",
    # plants and nature
    "tree": "1f333", "pine": "1f332", "palm": "1f334", "tulip": "1f337", "sunflower": "1f33b",
    "rose": "1f339", "blossom": "1f33c", "hibiscus": "1f33a", "cactus": "1f335", "seedling": "1f331",
    "herb": "1f33f", "clover": "1f340", "maple": "1f341", "leaves": "1f343", "mushroom": "1f344",
    "sun": "2600", "sun_face": "1f31e", "cloud": "2601", "rainbow": "1f308", "star": "2b50",
    "glowing_star": "1f31f", "sparkles": "2728", "moon": "1f319", "mountain": "26f0", "snowflake": "2744",
    "snowman": "26c4", "snowman_snow": "2603", "volcano": "1f30b", "wave": "1f30a", "herb2": "1fab4",
    # food
    "apple": "1f34e", "green_apple": "1f34f", "banana": "1f34c", "grapes": "1f347", "orange": "1f34a",
    "pear": "1f350", "cherries": "1f352", "strawberry": "1f353", "watermelon": "1f349", "lemon": "1f34b",
    "pineapple": "1f34d", "peach": "1f351", "mango": "1f96d", "kiwi": "1f95d", "carrot": "1f955",
    "corn": "1f33d", "broccoli": "1f966", "tomato": "1f345", "eggplant": "1f346", "potato": "1f954",
    "cucumber": "1f952", "pepper": "1fad1", "onion": "1f9c5", "garlic": "1f9c4", "peas": "1fadb",
    "cake": "1f382", "honey": "1f36f", "ham": "1f356", "bread": "1f35e", "egg": "1f95a",
    # objects
    "ball": "26bd", "basketball": "1f3c0", "car": "1f697", "bus": "1f68c", "taxi": "1f695",
    "train": "1f682", "bicycle": "1f6b2", "airplane": "2708", "rocket": "1f680", "boat": "26f5",
    "ship": "1f6a2", "house": "1f3e0", "house_garden": "1f3e1", "castle": "1f3f0", "office": "1f3e2",
    "hospital": "1f3e5", "school": "1f3eb", "city": "1f3d9", "barn": "1f6d6", "tent": "26fa",
    "gift": "1f381", "balloon": "1f388", "teddy": "1f9f8", "kite": "1fa81", "book": "1f4d5",
    "books": "1f4da", "pencil": "270f", "crayon": "1f58d", "paintbrush": "1f58c", "palette": "1f3a8",
    "puzzle": "1f9e9", "scissors": "2702", "key": "1f511", "clock": "23f0", "lamp": "1fa94",
    "bed": "1f6cf", "chair": "1fa91", "cup": "2615", "mug": "2615", "drum": "1f941", "guitar": "1f3b8",
    "magic_wand": "1fa84", "crown": "1f451", "gem": "1f48e", "coin": "1fa99", "memo": "1f4dd",
    "check": "2705", "cross": "274c", "trophy": "1f3c6", "medal": "1f3c5", "microphone": "1f3a4",
    "wastebasket": "1f5d1", "speaker": "1f50a", "mute": "1f507", "lock": "1f512", "phone": "1f4f1",
    "sock": "1f9e6", "shoe": "1f45f", "hat": "1f3a9", "umbrella": "2602", "spoon": "1f944",
    "tractor": "1f69c", "fence": "1f6a7", "thumbs_up": "1f44d", "clap": "1f44f", "party": "1f389",
    "confetti": "1f38a", "robot": "1f916", "ghost": "1f47b", "alien": "1f47d", "princess": "1f478",
    "prince": "1f934", "fairy": "1f9da", "mermaid": "1f9dc", "genie": "1f9de", "superhero": "1f9b8",
    "clown": "1f921", "ice_cream": "1f366", "lollipop": "1f36d", "pin": "1f4cc",
    # faces
    "boy": "1f466", "girl": "1f467", "child": "1f9d2", "baby": "1f476", "smile": "1f60a",
    "grin": "1f600", "star_eyes": "1f929", "tongue": "1f61b",
}


def emoji_file(name):
    code = EMOJI.get(name, name)
    path = os.path.join(EMOJI_DIR, code + ".svg")
    if not os.path.exists(path):
        raise FileNotFoundError("no emoji artwork for %s (%s)" % (name, code))
    return path


def emoji(ctx, name, cx, cy, size, rot=0.0, alpha=1.0, flip=False):
    """Draws an emoji picture centred on (cx, cy), `size` units across, as vectors."""
    handle = Rsvg.Handle.new_from_file(emoji_file(name))
    vp = Rsvg.Rectangle()
    vp.x, vp.y, vp.width, vp.height = 0, 0, size, size
    ctx.save()
    ctx.translate(cx, cy)
    if rot:
        ctx.rotate(math.radians(rot))
    if flip:
        ctx.scale(-1, 1)
    ctx.translate(-size / 2, -size / 2)
    if alpha < 1:
        ctx.push_group()
        handle.render_document(ctx, vp)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(alpha)
    else:
        handle.render_document(ctx, vp)
    ctx.restore()


def emoji_layer(w, h, items):
    """A canvas with several emoji: items are (name, cx, cy, size[, rot[, flip]])."""
    c = Canvas(w, h)
    for it in items:
        name, cx, cy, size = it[:4]
        rot = it[4] if len(it) > 4 else 0
        flip = it[5] if len(it) > 5 else False
        emoji(c.ctx, name, cx, cy, size, rot=rot, flip=flip)
    return c


# ---- common pieces of the look ----

def button(w, h, color, label=None, icon=None, radius=None, label_size=None, icon_size=None,
           icon_left=True, border=4, margin=8):
    """A glossy rounded button with a white rim and a soft shadow, inside a w x h image."""
    c = Canvas(w, h)
    bx, by, bw, bh = margin, margin - 2, w - 2 * margin, h - 2 * margin
    r = radius if radius is not None else bh / 2
    body = c.layer()
    ctx = body.ctx
    rrect(ctx, bx, by, bw, bh, r)
    ctx.set_source(vgrad(by, by + bh, lighter(color, 0.25), color, darker(color, 0.18)))
    ctx.fill_preserve()
    rgba(ctx, style.WHITE)
    ctx.set_line_width(border)
    ctx.stroke()
    gloss(ctx, bx, by, bw, bh, r, 0.3)
    inner_w = bw - 2 * border - bh * 0.3
    x_text = bx + bw / 2
    if icon:
        isz = icon_size or bh * 0.62
        if label:
            ix = bx + border + bh * 0.18 + isz / 2 if icon_left else bx + bw - border - bh * 0.18 - isz / 2
            inner_w -= isz + 6
            x_text = (bx + border + isz + bh * 0.25 + bx + bw) / 2 if icon_left else (bx + bx + bw - isz - bh * 0.25) / 2
        else:
            ix = bx + bw / 2
        emoji(ctx, icon, ix, by + bh / 2, isz)
    if label:
        size = fit_size(ctx, label, label_size or bh * 0.52, inner_w, bh * 0.62)
        text(ctx, label, size, x_text, by + bh / 2, style.WHITE, outline=darker(color, 0.45),
             outline_w=max(1.5, size * 0.07))
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.4)
    return c


def panel(w, h, color=style.WHITE, rim=None, radius=28, margin=10, rim_w=6):
    """A card with a coloured rim and a drop shadow; returns the canvas and the inner box."""
    c = Canvas(w, h)
    body = c.layer()
    ctx = body.ctx
    x, y, pw, ph = margin, margin - 3, w - 2 * margin, h - 2 * margin
    rrect(ctx, x, y, pw, ph, radius)
    if isinstance(color, cairo.Pattern):
        ctx.set_source(color)
    else:
        ctx.set_source(vgrad(y, y + ph, lighter(color, 0.3), color))
    ctx.fill_preserve()
    rgba(ctx, rim or style.SECTION["identify"])
    ctx.set_line_width(rim_w)
    ctx.stroke()
    c.paint_with_shadow(body, dy=4, radius=7, opacity=0.35)
    return c, (x, y, pw, ph)


def banner(w, h, color, label, size=None, margin=10):
    """A title ribbon: a rounded banner with folded ends and big outlined words."""
    c = Canvas(w, h)
    body = c.layer()
    ctx = body.ctx
    tail = h * 0.2
    mid_y = h / 2
    bh = h - 2 * margin - 6
    top = mid_y - bh / 2
    # ribbon ends, behind the main band
    for side in (-1, 1):
        x_out = margin if side < 0 else w - margin
        x_in = margin + tail * 1.6 if side < 0 else w - margin - tail * 1.6
        ctx.move_to(x_in, top + bh * 0.25)
        ctx.line_to(x_out, top + bh * 0.25)
        ctx.line_to(x_out + side * -tail * 0.6, top + bh * 0.62 + 6)
        ctx.line_to(x_out, top + bh + 10)
        ctx.line_to(x_in, top + bh + 10)
        ctx.close_path()
        fill_stroke(ctx, darker(color, 0.25), style.WHITE, 3)
    x0, x1 = margin + tail, w - margin - tail
    rrect(ctx, x0, top, x1 - x0, bh, bh * 0.3)
    ctx.set_source(vgrad(top, top + bh, lighter(color, 0.3), color, darker(color, 0.1)))
    ctx.fill_preserve()
    rgba(ctx, style.WHITE)
    ctx.set_line_width(5)
    ctx.stroke()
    gloss(ctx, x0, top, x1 - x0, bh, bh * 0.3, 0.28)
    s = fit_size(ctx, label, size or bh * 0.62, (x1 - x0) * 0.86, bh * 0.75)
    text(ctx, label, s, w / 2, top + bh / 2, style.WHITE, outline=darker(color, 0.5), outline_w=s * 0.08)
    c.paint_with_shadow(body, dy=4, radius=6, opacity=0.35)
    return c


def round_icon_button(size, color, draw_icon, margin=6):
    """A round glossy button; draw_icon(ctx, cx, cy, r) draws the white symbol."""
    c = Canvas(size, size)
    body = c.layer()
    ctx = body.ctx
    cx = cy = size / 2
    r = size / 2 - margin
    cy -= 2
    circle(ctx, cx, cy, r)
    ctx.set_source(vgrad(cy - r, cy + r, lighter(color, 0.3), color, darker(color, 0.2)))
    ctx.fill_preserve()
    rgba(ctx, style.WHITE)
    ctx.set_line_width(max(3, size * 0.045))
    ctx.stroke()
    ctx.save()
    ellipse(ctx, cx, cy - r * 0.45, r * 0.62, r * 0.34)
    ctx.set_source(vgrad(cy - r, cy, (1, 1, 1, 0.4), (1, 1, 1, 0.05)))
    ctx.fill()
    ctx.restore()
    draw_icon(ctx, cx, cy, r)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.4)
    return c


def trim_box(canvas, pad=0):
    """The bounding box of the non-transparent pixels."""
    canvas.surf.flush()
    h, w = canvas.h, canvas.w
    stride = canvas.surf.get_stride()
    a = np.frombuffer(canvas.surf.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)[:, :w, 3]
    ys, xs = np.nonzero(a > 8)
    if len(xs) == 0:
        return 0, 0, w, h
    return (max(0, xs.min() - pad), max(0, ys.min() - pad), min(w, xs.max() + 1 + pad), min(h, ys.max() + 1 + pad))


def crop(canvas, x0, y0, x1, y1):
    out = Canvas(x1 - x0, y1 - y0)
    out.paint(canvas, dx=-x0, dy=-y0)
    return out


def sheet(frames):
    """Puts equal-sized frames side by side into one sprite sheet."""
    fw, fh = frames[0].w, frames[0].h
    out = Canvas(fw * len(frames), fh)
    for i, f in enumerate(frames):
        out.paint(f, dx=i * fw)
    return out
