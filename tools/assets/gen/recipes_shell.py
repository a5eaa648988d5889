"""The shell's pictures: backgrounds, logo, home-menu buttons and decor, help pages, shared
buttons, the rate page, section-menu titles and tiles, the Spell menus and the game menu button."""

import math
import random

import core
import draw as d
import style as s
from draw import Canvas

W, H = 1024, 684


# ---------------------------------------------------------------- backgrounds

def _sky(ctx, w, h, top=s.SKY_TOP, bottom=s.SKY_BOTTOM):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(d.vgrad(0, h, top, bottom))
    ctx.fill()


def _cloud(ctx, cx, cy, k, alpha=0.95):
    d.rgba(ctx, (1, 1, 1, alpha))
    for dx, dy, r in [(-40, 8, 26), (-12, -10, 34), (22, -4, 30), (48, 10, 22), (0, 14, 30)]:
        d.circle(ctx, cx + dx * k, cy + dy * k, r * k)
        ctx.fill()


def _hills(ctx, w, h, y, colors, seed=0):
    rnd = random.Random(seed)
    for i, c in enumerate(colors):
        base = y + i * 55
        ctx.move_to(0, h)
        ctx.line_to(0, base)
        x = 0
        while x < w:
            step = rnd.uniform(180, 320)
            ctx.curve_to(x + step * 0.3, base - rnd.uniform(20, 60), x + step * 0.7, base - rnd.uniform(10, 55),
                         x + step, base + rnd.uniform(-10, 10))
            x += step
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source(d.vgrad(base - 60, h, d.lighter(c, 0.15), c))
        ctx.fill()


def _flowers(ctx, seed, n, y0, y1, w=W):
    rnd = random.Random(seed)
    cols = [s.RED, s.YELLOW, s.PINK, s.PURPLE, s.WHITE, s.ORANGE]
    for _ in range(n):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(y0, y1)
        r = rnd.uniform(5, 9)
        c = rnd.choice(cols)
        d.rgba(ctx, c)
        for k in range(5):
            a = k * 2 * math.pi / 5
            d.circle(ctx, x + math.cos(a) * r, y + math.sin(a) * r, r * 0.7)
            ctx.fill()
        d.rgba(ctx, s.YELLOW if c != s.YELLOW else s.ORANGE)
        d.circle(ctx, x, y, r * 0.55)
        ctx.fill()


def start_bg(paths):
    c = Canvas(W, H)
    ctx = c.ctx
    _sky(ctx, W, H)
    # sun with soft rays
    ctx.set_source(d.rgrad(120, 95, 140, (1, 0.95, 0.6, 0.7), (1, 0.95, 0.6, 0.0)))
    ctx.paint()
    d.circle(ctx, 120, 95, 55)
    ctx.set_source(d.rgrad(110, 85, 60, d.lighter(s.SUN, 0.4), s.SUN))
    ctx.fill()
    _cloud(ctx, 330, 80, 1.1)
    _cloud(ctx, 610, 130, 0.8)
    _cloud(ctx, 470, 40, 0.6, 0.8)
    _hills(ctx, W, H, 430, [s.hexc("9be07a"), s.hexc("7bd34f"), s.hexc("5fc13d")], seed=3)
    _flowers(ctx, 11, 40, 560, 675)
    # the tree at the right: trunk, the branch the swing hangs from, and a big crown
    ctx.move_to(940, H)
    ctx.curve_to(955, 520, 945, 380, 965, 250)
    ctx.line_to(1024, 240)
    ctx.line_to(1024, H)
    ctx.close_path()
    ctx.set_source(d.hgrad(930, 1024, s.hexc("9c6b3f"), s.hexc("7a4f2a")))
    ctx.fill()
    ctx.move_to(975, 270)
    ctx.curve_to(930, 262, 880, 270, 800, 292)
    ctx.curve_to(860, 295, 930, 292, 980, 300)
    ctx.close_path()
    d.rgba(ctx, s.hexc("8a5a32"))
    ctx.fill()
    rnd = random.Random(5)
    for i in range(26):
        x = rnd.uniform(770, 1040)
        y = rnd.uniform(40, 250) if x > 840 else rnd.uniform(160, 260)
        r = rnd.uniform(45, 75)
        d.circle(ctx, x, y, r)
        ctx.set_source(d.rgrad(x - r * 0.3, y - r * 0.3, r * 1.2, s.hexc("7ed957"), s.hexc("3f9e35")))
        ctx.fill()
    c.save(paths[0])


def background(paths):
    """The menus' backdrop: a soft sky with floating bubbles and a grass band below."""
    c = Canvas(W, H)
    ctx = c.ctx
    _sky(ctx, W, H, s.hexc("8fd3ff"), s.hexc("f0fbff"))
    rnd = random.Random(9)
    cols = [s.PINK, s.YELLOW, s.TEAL, s.PURPLE, s.ORANGE, s.GREEN, s.BLUE]
    for _ in range(34):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, 560), rnd.uniform(10, 38)
        col = rnd.choice(cols)
        d.circle(ctx, x, y, r)
        d.rgba(ctx, col[:3] + (0.16,))
        ctx.fill()
    _cloud(ctx, 240, 620, 0.9, 0.5)
    _hills(ctx, W, H, 600, [s.hexc("a6e58a"), s.hexc("7bd34f")], seed=8)
    _flowers(ctx, 4, 16, 650, 678)
    c.save(paths[0])


core.add("start_bg", "start_bg.png", start_bg)
core.add("background", "background.png", background)


# ---------------------------------------------------------------- logo

RAINBOW = [s.RED, s.ORANGE, s.YELLOW, s.GREEN, s.TEAL, s.BLUE, s.PURPLE]


def logo(paths):
    c = Canvas(250, 140)
    body = c.layer()
    ctx = body.ctx
    d.emoji(ctx, "fox", 44, 56, 70, rot=-8)
    word = "Fennick"
    size = 46
    widths = [d.layout(ctx, ch, size).get_pixel_extents()[1].width - 1 for ch in word]
    x = 84 + (160 - sum(widths)) / 2
    for i, (ch, wd) in enumerate(zip(word, widths)):
        col = RAINBOW[i % len(RAINBOW)]
        cy = 58 + (5 if i % 2 else -3)
        d.text(ctx, ch, size, x + wd / 2, cy, col, outline=s.WHITE, outline_w=5)
        x += wd
    d.text(ctx, "learn and play", 22, 140, 112, s.WHITE, outline=s.BLUE, outline_w=4)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.4)
    c.save(paths[0])


core.add("logo", "logo.png", logo)


# ---------------------------------------------------------------- home menu buttons

SECTION_BUTTONS = [
    ("trace_button.png", "Trace", "trace", "pencil"),
    ("Identify_button.png", "Identify", "identify", "magnifier"),
    ("spell_button.png", "Spell", "spell", "abc"),
    ("write_button.png", "Write", "write", "memo"),
    ("word.png", "Words", "word", "books"),
    ("magic.png", "Magic", "magic", "magic_wand"),
    ("puzzle.png", "Puzzle", "puzzle", "puzzle"),
    ("paint.png", "Paint", "paint", "palette"),
]
d.EMOJI.update({"magnifier": "1f50d", "abc": "1f524", "question": "2753", "info": "2139"})


def section_button(paths, label, key, icon):
    d.button(170, 70, s.SECTION[key], label, icon=icon, label_size=30).save(paths[0])


for fname, label, key, icon in SECTION_BUTTONS:
    core.add("button_" + key, fname, section_button, label=label, key=key, icon=icon)


def help_button(paths):
    d.button(150, 62, s.SECTION["help"], "Help", icon="question", label_size=28).save(paths[0])


core.add("help_button", "help_button.png", help_button)


# ---------------------------------------------------------------- decor: birds, swing, leaf

def _bird(ctx, wings_up, body=s.hexc("ffb703"), wing=s.hexc("fb8500")):
    # faces left; the menu mirrors it to fly right
    ctx.save()
    ctx.translate(75, 64)
    d.ellipse(ctx, 0, 8, 42, 30)
    d.fill_stroke(ctx, d.vgrad(-22, 38, d.lighter(body, 0.3), body), d.darker(body, 0.35), 3)
    # tail
    ctx.move_to(36, 0)
    ctx.line_to(66, -16)
    ctx.line_to(62, 8)
    ctx.line_to(68, 24)
    ctx.line_to(36, 18)
    ctx.close_path()
    d.fill_stroke(ctx, wing, d.darker(body, 0.35), 3)
    d.circle(ctx, -30, -12, 24)
    d.fill_stroke(ctx, body, d.darker(body, 0.35), 3)
    # beak and eye
    ctx.move_to(-50, -16)
    ctx.line_to(-70, -8)
    ctx.line_to(-50, -2)
    ctx.close_path()
    d.fill_stroke(ctx, s.hexc("ff5400"), d.darker(body, 0.35), 2)
    d.circle(ctx, -34, -17, 5.5)
    d.rgba(ctx, s.INK)
    ctx.fill()
    d.circle(ctx, -32.5, -18.5, 1.8)
    d.rgba(ctx, s.WHITE)
    ctx.fill()
    d.circle(ctx, -24, -4, 5)
    d.rgba(ctx, (1, 0.45, 0.45, 0.5))
    ctx.fill()
    # wing
    ctx.save()
    ctx.translate(4, 2)
    ctx.rotate(math.radians(-38 if wings_up else 32))
    ctx.move_to(0, 0)
    ctx.curve_to(-10, -52, 24, -62, 30, -56)
    ctx.curve_to(30, -30, 20, -8, 14, 4)
    ctx.close_path()
    d.fill_stroke(ctx, d.vgrad(-60, 0, d.lighter(wing, 0.25), wing), d.darker(body, 0.35), 3)
    ctx.restore()
    ctx.restore()


def birds(paths):
    for path, up in zip(paths, (True, False)):
        c = Canvas(150, 120)
        body = c.layer()
        _bird(body.ctx, up)
        c.paint_with_shadow(body, dy=3, radius=3, opacity=0.25)
        c.save(path)


core.add("birds", ["bird_1.png", "bird_2.png"], birds)


def _kid_body(ctx, x, y, dress, sit=False, arms_up=False, skin=s.SKIN, legs=s.hexc("ffcc4d"),
              shoes=s.hexc("c1272d"), pants=None, scale=1.0):
    """A simple flat body under an emoji head at (x, y) = neck point."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    # arms
    for side in (-1, 1):
        ctx.save()
        ctx.move_to(side * 16, 10)
        if arms_up:
            ctx.curve_to(side * 30, 0, side * 38, -22, side * 40, -40)
        elif sit:
            ctx.curve_to(side * 26, 4, side * 26, -24, side * 20, -44)
        else:
            ctx.curve_to(side * 28, 20, side * 30, 40, side * 30, 58)
        d.rgba(ctx, skin)
        ctx.set_line_width(11)
        ctx.stroke()
        ctx.restore()
    # body / dress
    ctx.move_to(-16, 2)
    ctx.curve_to(-20, 30, -30 if pants is None else -22, 60, -32 if pants is None else -22, 70)
    ctx.line_to(32 if pants is None else 22, 70)
    ctx.curve_to(30 if pants is None else 22, 60, 20, 30, 16, 2)
    ctx.close_path()
    ctx.set_source(d.vgrad(0, 70, d.lighter(dress, 0.25), dress))
    ctx.fill()
    if pants is not None:
        for side in (-1, 1):
            ctx.rectangle(side * 12 - 9, 66, 18, 40)
            d.rgba(ctx, pants)
            ctx.fill()
    # legs
    for side in (-1, 1):
        if sit:
            ctx.move_to(side * 12, 68)
            ctx.line_to(side * 12 - 36, 74)
            ctx.line_to(side * 12 - 40, 110)
        else:
            ctx.move_to(side * 12, 68)
            ctx.line_to(side * 12, 118 if pants is None else 118)
        d.rgba(ctx, legs if pants is None else skin)
        ctx.set_line_width(10)
        ctx.stroke()
        fx, fy = (side * 12 - 40, 112) if sit else (side * 12, 120)
        d.ellipse(ctx, fx - 4, fy, 11, 7)
        d.rgba(ctx, shoes)
        ctx.fill()
    ctx.restore()


def girl_swing(paths):
    """220 x 330; the ropes meet at (31 %, 1 %) of the picture, the point it swings about."""
    w, h = 220, 330
    c = Canvas(w, h)
    ctx = c.ctx
    px, py = 0.31 * w, 0.01 * h + 1
    seat_y = 262
    left, right = 22, 168
    rope = s.hexc("8a5a32")
    for sx in (left + 8, right - 8):
        ctx.move_to(px, py)
        ctx.line_to(sx, seat_y)
        d.rgba(ctx, rope)
        ctx.set_line_width(5)
        ctx.stroke()
    body = c.layer()
    b = body.ctx
    # girl sitting on the seat, holding the ropes
    _kid_body(b, 96, 186, s.hexc("ff5fa2"), sit=True, scale=1.0)
    d.emoji(b, "girl", 96, 150, 82)
    d.rrect(b, left, seat_y - 4, right - left, 16, 7)
    d.fill_stroke(b, d.vgrad(seat_y - 4, seat_y + 12, s.hexc("e07a3f"), s.hexc("b5582a")), s.hexc("7a3a1a"), 2)
    c.paint_with_shadow(body, dy=3, radius=3, opacity=0.3)
    c.save(paths[0])


core.add("girl_swing", "girl_swing.png", girl_swing)


def leaf(paths):
    """A cluster of leaves that hides where the ropes meet the branch."""
    c = Canvas(150, 90)
    body = c.layer()
    ctx = body.ctx
    rnd = random.Random(2)
    for i in range(9):
        x, y = rnd.uniform(30, 120), rnd.uniform(28, 62)
        a = rnd.uniform(-1.2, 1.2)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        ctx.move_to(-30, 0)
        ctx.curve_to(-12, -22, 14, -22, 30, 0)
        ctx.curve_to(14, 22, -12, 22, -30, 0)
        ctx.close_path()
        col = s.hexc("5cc23a") if i % 2 else s.hexc("3f9e35")
        d.fill_stroke(ctx, col, d.darker(col, 0.35), 2)
        ctx.move_to(-26, 0)
        ctx.line_to(26, 0)
        d.rgba(ctx, d.darker(col, 0.3))
        ctx.set_line_width(1.5)
        ctx.stroke()
        ctx.restore()
    c.paint_with_shadow(body, dy=3, radius=3, opacity=0.3)
    c.save(paths[0])


core.add("leaf", "leaf.png", leaf)
