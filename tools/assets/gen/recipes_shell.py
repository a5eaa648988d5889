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


# ---------------------------------------------------------------- shared round buttons

def _arrow(ctx, cx, cy, r, direction):
    k = -1 if direction == "left" else 1
    ctx.move_to(cx - k * r * 0.42, cy - r * 0.16)
    ctx.line_to(cx + k * r * 0.05, cy - r * 0.16)
    ctx.line_to(cx + k * r * 0.05, cy - r * 0.46)
    ctx.line_to(cx + k * r * 0.52, cy)
    ctx.line_to(cx + k * r * 0.05, cy + r * 0.46)
    ctx.line_to(cx + k * r * 0.05, cy + r * 0.16)
    ctx.line_to(cx - k * r * 0.42, cy + r * 0.16)
    ctx.close_path()
    d.fill_stroke(ctx, s.WHITE, d.darker(s.GREEN, 0.35), 3)


def arrow_button(paths, direction):
    d.round_icon_button(112, s.GREEN, lambda ctx, cx, cy, r: _arrow(ctx, cx, cy, r, direction)).save(paths[0])


core.add("next", "next.png", arrow_button, direction="right")
core.add("prev", "prev.png", arrow_button, direction="left")


def _cross(ctx, cx, cy, r, color):
    for a in (45, -45):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(a))
        d.rrect(ctx, -r * 0.55, -r * 0.14, r * 1.1, r * 0.28, r * 0.12)
        ctx.restore()
    d.fill_stroke(ctx, s.WHITE)


def close_button(paths, size):
    d.round_icon_button(size, s.RED, lambda ctx, cx, cy, r: _cross(ctx, cx, cy, r, s.RED)).save(paths[0])


core.add("close", "close.png", close_button, size=84)


def _house(ctx, cx, cy, r):
    ctx.move_to(cx, cy - r * 0.55)
    ctx.line_to(cx + r * 0.58, cy - r * 0.02)
    ctx.line_to(cx + r * 0.42, cy - r * 0.02)
    ctx.line_to(cx + r * 0.42, cy + r * 0.5)
    ctx.line_to(cx - r * 0.42, cy + r * 0.5)
    ctx.line_to(cx - r * 0.42, cy - r * 0.02)
    ctx.line_to(cx - r * 0.58, cy - r * 0.02)
    ctx.close_path()
    d.fill_stroke(ctx, s.WHITE, d.darker(s.ORANGE, 0.4), 3)
    d.rrect(ctx, cx - r * 0.13, cy + r * 0.14, r * 0.26, r * 0.36, r * 0.06)
    d.rgba(ctx, s.ORANGE)
    ctx.fill()


def home(paths):
    d.round_icon_button(100, s.ORANGE, _house).save(paths[0])


core.add("home", "home.png", home)


def _back_arrow(ctx, cx, cy, r):
    ctx.new_path()
    ctx.arc(cx + r * 0.05, cy + r * 0.08, r * 0.38, math.radians(-90), math.radians(90))
    ctx.set_line_width(r * 0.22)
    ctx.set_line_cap(1)
    d.rgba(ctx, s.WHITE)
    ctx.stroke()
    ctx.move_to(cx - r * 0.55, cy - r * 0.3)
    ctx.line_to(cx - r * 0.05, cy - r * 0.62)
    ctx.line_to(cx - r * 0.05, cy + 0.02 * r)
    ctx.close_path()
    ctx.fill()
    ctx.move_to(cx + r * 0.05, cy + r * 0.46)
    ctx.line_to(cx - r * 0.35, cy + r * 0.46)
    ctx.stroke()


def back(paths):
    d.round_icon_button(100, s.BLUE, _back_arrow).save(paths[0])


core.add("back", "back.png", back)


def loading(paths):
    c = Canvas(300, 80)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 8, 6, 284, 64, 32)
    d.fill_stroke(ctx, d.vgrad(6, 70, d.lighter(s.PURPLE, 0.3), s.PURPLE), s.WHITE, 4)
    d.text(ctx, "Loading...", 36, 150, 38, s.WHITE, outline=d.darker(s.PURPLE, 0.5), outline_w=3)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.4)
    c.save(paths[0])


core.add("loading", "loading.png", loading)


def menu_sw(paths):
    """The games' menu button: a round button with a grid of tiles on it."""

    def grid(ctx, cx, cy, r):
        k = r * 0.26
        for i in (-1, 0, 1):
            for j in (-1, 0, 1):
                d.rrect(ctx, cx + i * k * 1.15 - k / 2, cy + j * k * 1.15 - k / 2, k, k, k * 0.25)
        d.rgba(ctx, s.WHITE)
        ctx.fill()

    d.round_icon_button(96, s.PURPLE, grid).save(paths[0])


core.add("menu_sw", "menu_sw.png", menu_sw)


STAR_COLOURS = [s.YELLOW, s.PINK, s.TEAL, s.ORANGE]


def star(paths, k):
    col = STAR_COLOURS[k - 1]
    size = [72, 60, 66, 54][k - 1]
    c = Canvas(size + 12, size + 12)
    body = c.layer()
    ctx = body.ctx
    cx = cy = (size + 12) / 2
    d.rounded_star(ctx, cx, cy + 2, size / 2, size / 4.2)
    d.fill_stroke(ctx, d.rgrad(cx - size * 0.15, cy - size * 0.2, size * 0.6, d.lighter(col, 0.55), col),
                  s.WHITE, 3)
    d.ellipse(ctx, cx - size * 0.1, cy - size * 0.08, size * 0.1, size * 0.06)
    d.rgba(ctx, (1, 1, 1, 0.7))
    ctx.fill()
    c.paint_with_shadow(body, dy=2, radius=3, opacity=0.3)
    c.save(paths[0])


for k in range(1, 5):
    core.add("star%d" % k, "star%d.png" % k, star, k=k)


# ---------------------------------------------------------------- help pages (for grown-ups)

HELP_1 = [
    ("pencil", "Trace", "draw over letters, numbers, shapes and patterns with a finger"),
    ("magnifier", "Identify", "find letters, numbers, colours and shapes; count balloons"),
    ("abc", "Spell", "build words from letter bubbles: learn, practise, test"),
    ("memo", "Write", "trace capital letters, small letters and numbers"),
    ("books", "Words", "trace short words along the stars"),
    ("magic_wand", "Magic", "rub to bring back a hidden colour picture"),
    ("puzzle", "Puzzle", "put a four-piece picture together"),
    ("palette", "Paint", "colour in line drawings from a palette"),
]

HELP_2 = [
    ("speaker", "Sound", "A voice says each task. Music plays in the menus and stops in the games, so the voice is clear."),
    ("microphone", "Recordings", "In Trace your child can record a voice for each item; the Trace menu's delete button removes them."),
    ("back", "Back key", "In a game the back key asks whether to leave; in the menus it offers to rate the app."),
    ("heart", "Together", "Sit with your child, praise every try and let them choose. A little play each day works best."),
]
d.EMOJI.update({"back": "1f519", "heart": "2764"})


# Each row's place on a page: first row's centre below the panel's top, row pitch, icon size,
# name and description centres from the panel's left, description box width.
HELP_ROWS = {1: dict(top=104, pitch=51, icon=38, name_x=135, line_x=200, line_w=530),
             2: dict(top=130, pitch=98, icon=46, name_x=150, line_x=225, line_w=500)}


def help_layout(ctx, rows, page, x=0, y=0):
    """Where each row's description goes: (centre y, font size, box width, ink height).

    Page 1's rows are too close for a wrapped line, so its descriptions share the largest size
    up to 20 at which each fits on one line; page 2 has room to wrap."""
    g = HELP_ROWS[page]
    def lines(line, size):
        return d.layout(ctx, line, size, "Regular", width=g["line_w"]).get_line_count()

    size = 20
    while page == 1 and size > 12 and any(lines(line, size) > 1 for _, _, line in rows):
        size -= 1
    out = []
    for i, (_, _, line) in enumerate(rows):
        _, ink_h = d.text_size(ctx, line, size, weight="Regular", width=g["line_w"])
        out.append((y + g["top"] + i * g["pitch"], size, g["line_w"], ink_h))
    return out


def _help_page(path, title, rows, page):
    c, (x, y, w, h) = d.panel(760, 540, s.hexc("fffaf0"), rim=s.SECTION["help"], radius=34)
    ctx = c.ctx
    d.text(ctx, title, 38, 380, y + 46, s.SECTION["help"], outline=s.WHITE, outline_w=3)
    d.text(ctx, "%d / 2" % page, 20, x + w - 80, y + h - 24, s.SECTION["help"], weight="Regular")
    g = HELP_ROWS[page]
    for (icon, name, line), (ry, size, line_w, _) in zip(rows, help_layout(ctx, rows, page, x, y)):
        d.emoji(ctx, icon, x + 52, ry, g["icon"])
        colour = s.SECTION[_key(name)] if page == 1 else s.SECTION["help"]
        d.text(ctx, name, 24, x + g["name_x"], ry, d.darker(colour, 0.25 if page == 1 else 0.2))
        d.text(ctx, line, size, x + g["line_x"] + line_w / 2, ry, s.INK, weight="Regular",
               width=line_w, align="left")
    c.save(path)


def _key(name):
    return {"Words": "word"}.get(name, name.lower())


def help_pages(paths):
    _help_page(paths[0], "For grown-ups: what is inside", HELP_1, 1)
    _help_page(paths[1], "For grown-ups: good to know", HELP_2, 2)


core.add("help_pages", ["help_page.png", "help_page2.png"], help_pages)


# ---------------------------------------------------------------- rate page

def exit_panel(paths):
    c, (x, y, w, h) = d.panel(600, 400, s.hexc("fffaf0"), rim=s.ORANGE, radius=36)
    ctx = c.ctx
    d.emoji(ctx, "fox", 300, y + 70, 84)
    d.text(ctx, "Do you like Fennick?", 36, 300, y + 150, s.ORANGE, outline=s.WHITE, outline_w=2)
    d.text(ctx, "Please rate us, or tap Exit to leave.", 24, 300, y + 196, s.INK, weight="Regular")
    for i in range(5):
        d.rounded_star(ctx, 196 + i * 52, y + 244, 20, 9)
        d.fill_stroke(ctx, s.YELLOW, d.darker(s.YELLOW, 0.3), 2)
    c.save(paths[0])


core.add("exit_panel", "exit.png", exit_panel)


def rate_button(paths):
    d.button(150, 70, s.GREEN, "Rate", icon="star", label_size=30).save(paths[0])


def app_exit_button(paths):
    d.button(150, 70, s.RED, "Exit", label_size=32).save(paths[0])


core.add("rate_button", "rate_button.png", rate_button)
core.add("app_exit_btn", "app_exit_btn.png", app_exit_button)


# ---------------------------------------------------------------- titles

TITLES = [
    ("identify_title.png", "Identify", "identify"),
    ("trace_title.png", "Trace", "trace"),
    ("title_magic.png", "Magic Paint", "magic"),
    ("title_puzzle.png", "Puzzle", "puzzle"),
    ("title_paint.png", "Paint", "paint"),
    ("write.png", "Write", "write"),
    ("write_words.png", "Write Words", "word"),
    ("spell_title.png", "Spell", "spell"),
    ("learn.png", "Learn", "spell"),
    ("practice.png", "Practice", "spell"),
    ("test.png", "Test", "spell"),
]


def title(paths, label, key):
    d.banner(500, 110, s.SECTION[key], label).save(paths[0])


for fname, label, key in TITLES:
    core.add("title_" + fname[:-4], fname, title, label=label, key=key)


# ---------------------------------------------------------------- tiles

def tile(w, h, color, label, content, ground=None):
    """A picture card: coloured rim, a picture area drawn by content(ctx, x, y, w, h) and a
    caption band with the tile's words."""
    c = Canvas(w, h)
    body = c.layer()
    ctx = body.ctx
    m = 10
    x, y, tw, th = m, m - 3, w - 2 * m, h - 2 * m
    r = 26
    cap = th * 0.24
    rrect = d.rrect
    rrect(ctx, x, y, tw, th, r)
    d.fill_stroke(ctx, color)
    # picture area
    px, py, pw, ph = x + 8, y + 8, tw - 16, th - cap - 12
    ctx.save()
    rrect(ctx, px, py, pw, ph, r - 8)
    ctx.clip()
    ctx.rectangle(px, py, pw, ph)
    ctx.set_source(ground or d.vgrad(py, py + ph, s.WHITE, d.lighter(color, 0.82)))
    ctx.fill()
    content(ctx, px, py, pw, ph)
    ctx.restore()
    size = d.fit_size(ctx, label, cap * 0.72, tw - 40, cap * 0.8)
    d.text(ctx, label, size, w / 2, y + th - cap / 2 - 3, s.WHITE, outline=d.darker(color, 0.45),
           outline_w=max(2, size * 0.07))
    rrect(ctx, x, y, tw, th, r)
    d.rgba(ctx, s.WHITE)
    ctx.set_line_width(6)
    ctx.stroke()
    c.paint_with_shadow(body, dy=5, radius=7, opacity=0.4)
    return c


def letters_art(word, colors=RAINBOW, dotted=False, size_k=0.62, weight="Bold"):
    def art(ctx, x, y, w, h):
        n = len(word)
        size = min(h * size_k * 1.3, w / (n * 0.62))
        step = w / (n + 0.4)
        for i, ch in enumerate(word):
            cx = x + step * (i + 0.7)
            cy = y + h / 2 + (6 if i % 2 else -6)
            col = colors[(i * 2) % len(colors)]
            if dotted:
                lay = d.layout(ctx, ch, size, weight)
                ink, _ = lay.get_pixel_extents()
                ctx.save()
                ctx.move_to(cx - ink.x - ink.width / 2, cy - ink.y - ink.height / 2)
                d.PangoCairo.layout_path(ctx, lay)
                d.rgba(ctx, d.lighter(col, 0.75))
                ctx.fill_preserve()
                ctx.set_dash([2, 9])
                ctx.set_line_width(5)
                d.rgba(ctx, col)
                ctx.stroke()
                ctx.restore()
            else:
                d.text(ctx, ch, size, cx, cy, col, weight=weight, outline=s.WHITE, outline_w=5,
                       shadow=(0, 0, 0, 0.15))
    return art


def with_emoji(art, items):
    def f(ctx, x, y, w, h):
        art(ctx, x, y, w, h)
        for name, fx, fy, fs, *rest in items:
            d.emoji(ctx, name, x + w * fx, y + h * fy, h * fs, rot=rest[0] if rest else 0)
    return f


def emoji_art(items, sky=None):
    """items: (name, fx, fy, size as a fraction of the picture height[, rotation])."""
    def f(ctx, x, y, w, h):
        if sky:
            sky(ctx, x, y, w, h)
        for name, fx, fy, fs, *rest in items:
            d.emoji(ctx, name, x + w * fx, y + h * fy, h * fs, rot=rest[0] if rest else 0)
    return f


def shapes_art(dotted=False):
    def f(ctx, x, y, w, h):
        cy = y + h / 2
        items = [
            (lambda: d.circle(ctx, x + w * 0.17, cy - 10, h * 0.26), s.RED),
            (lambda: d.rrect(ctx, x + w * 0.33, cy - h * 0.24 + 12, h * 0.48, h * 0.48, 6), s.BLUE),
            (lambda: d.polygon(ctx, x + w * 0.64, cy + 2, h * 0.32, 3), s.GREEN),
            (lambda: d.rounded_star(ctx, x + w * 0.86, cy - 6, h * 0.28, h * 0.13), s.YELLOW),
        ]
        for path, col in items:
            path()
            if dotted:
                d.rgba(ctx, d.lighter(col, 0.75))
                ctx.fill_preserve()
                ctx.set_dash([2, 10])
                ctx.set_line_width(5)
                d.rgba(ctx, col)
                ctx.stroke()
                ctx.set_dash([])
            else:
                d.fill_stroke(ctx, d.vgrad(cy - h / 3, cy + h / 3, d.lighter(col, 0.35), col), d.darker(col, 0.3), 3)
    return f


def counting_art(ctx, x, y, w, h):
    for i in range(3):
        d.emoji(ctx, "balloon", x + w * (0.2 + i * 0.3), y + h * 0.42, h * 0.55, rot=(-10, 0, 10)[i])
        d.text(ctx, str(i + 1), h * 0.22, x + w * (0.2 + i * 0.3), y + h * 0.86, RAINBOW[i * 2],
               outline=s.WHITE, outline_w=4)


def colours_art(ctx, x, y, w, h):
    cols = [s.NAMED[k] for k in ("red", "yellow", "blue", "green", "orange", "pink")]
    for i, col in enumerate(cols):
        cx = x + w * (0.17 + (i % 3) * 0.33)
        cy = y + h * (0.3 + (i // 3) * 0.42)
        _blob(ctx, cx, cy, h * 0.19, col, seed=i)


def _blob(ctx, cx, cy, r, col, seed=0):
    rnd = random.Random(seed)
    n = 9
    pts = []
    for k in range(n):
        a = k * 2 * math.pi / n
        rr = r * rnd.uniform(0.85, 1.12)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    ctx.move_to((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2)
    for k in range(n):
        p, q = pts[k], pts[(k + 1) % n]
        ctx.curve_to(p[0], p[1], p[0], p[1], (p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
    ctx.close_path()
    d.fill_stroke(ctx, d.rgrad(cx - r * 0.3, cy - r * 0.3, r * 1.3, d.lighter(col, 0.4), col), d.darker(col, 0.35), 3)
    d.ellipse(ctx, cx - r * 0.35, cy - r * 0.35, r * 0.22, r * 0.13)
    d.rgba(ctx, (1, 1, 1, 0.6))
    ctx.fill()


def patterns_art(ctx, x, y, w, h):
    cols = [s.RED, s.BLUE, s.GREEN]
    for row, col in enumerate(cols):
        yy = y + h * (0.24 + row * 0.27)
        ctx.move_to(x + 24, yy)
        steps = 8
        for k in range(1, steps + 1):
            xx = x + 24 + k * (w - 48) / steps
            if row == 0:
                ctx.line_to(xx, yy + (-18 if k % 2 else 18) * 0.7)
            elif row == 1:
                ctx.curve_to(xx - (w - 48) / steps * 0.6, yy - 22, xx - (w - 48) / steps * 0.4, yy + 22, xx, yy)
            else:
                ctx.line_to(xx - (w - 48) / steps / 2, yy - (18 if k % 2 else 0))
                ctx.line_to(xx, yy - (18 if k % 2 else 0))
        ctx.set_dash([2, 10])
        ctx.set_line_width(6)
        d.rgba(ctx, col)
        ctx.stroke()
        ctx.set_dash([])
    d.emoji(ctx, "pencil", x + w * 0.88, y + h * 0.78, h * 0.32, rot=10)


def tile_recipe(paths, w, h, key, label, art):
    tile(w, h, s.SECTION[key], label, ART[art]).save(paths[0])


def scene_sky(top, bottom, ground=None, ground_y=0.72):
    def f(ctx, x, y, w, h):
        ctx.rectangle(x, y, w, h)
        ctx.set_source(d.vgrad(y, y + h, top, bottom))
        ctx.fill()
        if ground:
            ctx.move_to(x, y + h)
            ctx.line_to(x, y + h * ground_y)
            ctx.curve_to(x + w * 0.3, y + h * (ground_y - 0.08), x + w * 0.7, y + h * (ground_y + 0.06), x + w, y + h * (ground_y - 0.04))
            ctx.line_to(x + w, y + h)
            ctx.close_path()
            d.rgba(ctx, ground)
            ctx.fill()
    return f


SKY = scene_sky(s.hexc("7fd0ff"), s.hexc("e6f7ff"), s.GRASS)
SEA = scene_sky(s.hexc("4fb7ff"), s.hexc("1f5fbf"), s.hexc("f4d58d"), 0.84)
NIGHT = scene_sky(s.hexc("6a4fcf"), s.hexc("f6a6d8"), s.hexc("a8e6a1"))
SAVANNA = scene_sky(s.hexc("ffd98a"), s.hexc("fff2cf"), s.hexc("c9d86a"))
TOWN = scene_sky(s.hexc("9ad8ff"), s.hexc("e9f7ff"), s.hexc("b8b8c8"), 0.8)

ART = {
    "abc_big": letters_art("ABC"),
    "abc_small": letters_art("abc"),
    "digits": letters_art("123"),
    "shapes": shapes_art(),
    "counting": counting_art,
    "colours": colours_art,
    "patterns": patterns_art,
    "trace_digits": with_emoji(letters_art("123", dotted=True), [("pencil", 0.9, 0.78, 0.32, 10)]),
    "trace_abc_big": with_emoji(letters_art("ABC", dotted=True), [("pencil", 0.9, 0.78, 0.32, 10)]),
    "trace_abc_small": with_emoji(letters_art("abc", dotted=True), [("pencil", 0.9, 0.78, 0.32, 10)]),
    "trace_shapes": with_emoji(shapes_art(dotted=True), [("pencil", 0.92, 0.8, 0.3, 10)]),
    "trace_objects": emoji_art([("apple", 0.2, 0.5, 0.5), ("ball", 0.5, 0.5, 0.5), ("car", 0.8, 0.5, 0.5),
                                ("pencil", 0.92, 0.82, 0.3, 10)]),
    "write_abc_big": with_emoji(letters_art("ABC", dotted=True), [("memo", 0.9, 0.8, 0.3)]),
    "write_abc_small": with_emoji(letters_art("abc", dotted=True), [("memo", 0.9, 0.8, 0.3)]),
    "write_digits": with_emoji(letters_art("123", dotted=True), [("memo", 0.9, 0.8, 0.3)]),
    # scene themes (Magic Paint and Puzzle)
    "wild_life": emoji_art([("palm", 0.15, 0.45, 0.7), ("giraffe", 0.42, 0.45, 0.72), ("lion", 0.62, 0.66, 0.5),
                            ("elephant", 0.84, 0.62, 0.58)], SAVANNA),
    "sea_life": emoji_art([("whale", 0.24, 0.3, 0.45), ("tropical_fish", 0.7, 0.3, 0.36), ("octopus", 0.5, 0.66, 0.42),
                           ("crab", 0.18, 0.82, 0.3), ("fish", 0.85, 0.68, 0.32)], SEA),
    "farm": emoji_art([("barn", 0.22, 0.46, 0.62), ("tractor", 0.78, 0.38, 0.42), ("cow", 0.55, 0.72, 0.45),
                       ("pig", 0.86, 0.8, 0.32), ("hen", 0.14, 0.82, 0.3)], SKY),
    "fairyland": emoji_art([("castle", 0.28, 0.44, 0.72), ("rainbow", 0.78, 0.28, 0.42), ("unicorn", 0.7, 0.7, 0.48),
                            ("sparkles", 0.12, 0.2, 0.24), ("fairy", 0.5, 0.22, 0.3)], NIGHT),
    "countryside": emoji_art([("sun", 0.12, 0.18, 0.28), ("house_garden", 0.34, 0.58, 0.6), ("tree", 0.66, 0.52, 0.62),
                              ("sheep", 0.86, 0.8, 0.3), ("tulip", 0.12, 0.86, 0.22)], SKY),
    "city": emoji_art([("office", 0.18, 0.42, 0.6), ("hospital", 0.5, 0.38, 0.55), ("school", 0.82, 0.42, 0.55),
                       ("bus", 0.3, 0.82, 0.34), ("taxi", 0.72, 0.84, 0.3)], TOWN),
    # paint themes
    "pets": emoji_art([("dog", 0.28, 0.55, 0.6), ("cat", 0.72, 0.58, 0.55), ("paintbrush", 0.9, 0.2, 0.26, 20)]),
    "characters": emoji_art([("princess", 0.22, 0.5, 0.5), ("robot", 0.5, 0.5, 0.5), ("clown", 0.78, 0.5, 0.5),
                             ("paintbrush", 0.9, 0.18, 0.24, 20)]),
    "animals": emoji_art([("elephant", 0.28, 0.55, 0.62), ("bear", 0.72, 0.52, 0.55), ("paintbrush", 0.9, 0.18, 0.24, 20)]),
    "plants": emoji_art([("sunflower", 0.2, 0.55, 0.55), ("tulip", 0.5, 0.5, 0.55), ("cactus", 0.8, 0.55, 0.55),
                         ("paintbrush", 0.92, 0.16, 0.24, 20)]),
    "objects": emoji_art([("teddy", 0.22, 0.52, 0.55), ("car", 0.52, 0.58, 0.5), ("kite", 0.8, 0.42, 0.5),
                          ("paintbrush", 0.92, 0.16, 0.24, 20)]),
    "landscape": emoji_art([("mountain", 0.3, 0.5, 0.7), ("sun", 0.78, 0.28, 0.36), ("pine", 0.72, 0.68, 0.46),
                            ("paintbrush", 0.92, 0.16, 0.24, 20)], SKY),
}

TILES = [
    # Identify menu
    ("identify/alphabets_big.png", "identify", "Capital letters", "abc_big"),
    ("identify/alphabets_small.png", "identify", "Small letters", "abc_small"),
    ("identify/number.png", "identify", "Numbers", "digits"),
    ("identify/shapes.png", "identify", "Shapes", "shapes"),
    ("identify/counting.png", "identify", "Counting", "counting"),
    ("identify/colors.png", "identify", "Colours", "colours"),
    # Trace menu
    ("menu/patterns_button.png", "trace", "Patterns", "patterns"),
    ("menu/numbers_button.png", "trace", "Numbers", "trace_digits"),
    ("menu/alphabet_big_button.png", "trace", "Capital letters", "trace_abc_big"),
    ("menu/shapes_button.png", "trace", "Shapes", "trace_shapes"),
    ("menu/object_button.png", "trace", "Objects", "trace_objects"),
    ("menu/alphabet_small_button.png", "trace", "Small letters", "trace_abc_small"),
    # Magic Paint and Puzzle menus
    ("magic/wild_life.png", "magic", "Wild life", "wild_life"),
    ("magic/sea_life.png", "magic", "Sea life", "sea_life"),
    ("magic/farm.png", "magic", "Farm", "farm"),
    ("magic/fairyland.png", "magic", "Fairyland", "fairyland"),
    ("magic/countyside.png", "magic", "Countryside", "countryside"),
    ("magic/city.png", "magic", "City", "city"),
    # Paint menu
    ("paint/pets.png", "paint", "Pets", "pets"),
    ("paint/characters.png", "paint", "Characters", "characters"),
    ("paint/animals.png", "paint", "Animals", "animals"),
    ("paint/plants.png", "paint", "Plants", "plants"),
    ("paint/objects.png", "paint", "Objects", "objects"),
    ("paint/landscape.png", "paint", "Landscape", "landscape"),
]

for fname, key, label, art in TILES:
    core.add("tile_" + fname[:-4].replace("/", "_"), fname, tile_recipe, w=400, h=280, key=key, label=label, art=art)

# Write menu tiles are shown at 0.7, so they are a little smaller.
for fname, label, art in [("learn_trace/alphabet_capital.png", "Capital letters", "write_abc_big"),
                          ("learn_trace/alphabet_small.png", "Small letters", "write_abc_small"),
                          ("learn_trace/number.png", "Numbers", "write_digits")]:
    core.add("tile_" + fname[:-4].replace("/", "_"), fname, tile_recipe, w=340, h=260, key="write", label=label, art=art)


# ---------------------------------------------------------------- Spell menus

def family_art(ending, words, picture):
    def f(ctx, x, y, w, h):
        d.emoji(ctx, picture, x + w * 0.2, y + h * 0.5, h * 0.62)
        d.text(ctx, "-" + ending, h * 0.42, x + w * 0.64, y + h * 0.38, s.SECTION["spell"], outline=s.WHITE,
               outline_w=5, shadow=(0, 0, 0, 0.15))
        d.text(ctx, "  ".join(words), h * 0.17, x + w * 0.64, y + h * 0.8, s.INK, weight="Bold")
    return f


FAMILIES = [
    ("spell/ad_words.png", "ad", ["sad", "mad", "pad"], "sad_face", "ad words"),
    ("spell/am words.png", "am", ["jam", "ham", "yam"], "honey", "am words"),
    ("spell/ed_words.png", "ed", ["bed", "red", "fed"], "bed", "ed words"),
    ("spell/id_words.png", "id", ["kid", "lid", "bid"], "child", "id words"),
    ("spell/ob_words.png", "ob", ["cob", "job", "sob"], "corn", "ob words"),
    ("spell/ug_words.png", "ug", ["bug", "mug", "hug"], "bug", "ug words"),
]
d.EMOJI.update({"sad_face": "1f622"})

for fname, ending, words, pic, label in FAMILIES:
    ART["family_" + ending] = family_art(ending, words, pic)
    core.add("tile_" + fname[:-4].replace("/", "_").replace(" ", "_"), fname, tile_recipe, w=400, h=280,
             key="spell", label=label, art="family_" + ending)

ART.update({
    "spell_wild": emoji_art([("lion", 0.2, 0.52, 0.55), ("giraffe", 0.5, 0.5, 0.62), ("zebra", 0.8, 0.55, 0.55)], SAVANNA),
    "spell_domestic": emoji_art([("cow", 0.2, 0.55, 0.52), ("dog", 0.5, 0.55, 0.5), ("hen", 0.8, 0.55, 0.48)], SKY),
    "spell_water": emoji_art([("fish", 0.2, 0.45, 0.45), ("dolphin", 0.5, 0.4, 0.5), ("turtle", 0.8, 0.55, 0.45)], SEA),
    "spell_fruits": emoji_art([("apple", 0.2, 0.5, 0.5), ("banana", 0.5, 0.5, 0.52), ("grapes", 0.8, 0.5, 0.5)]),
    "spell_veggie": emoji_art([("carrot", 0.2, 0.5, 0.5), ("broccoli", 0.5, 0.5, 0.52), ("tomato", 0.8, 0.5, 0.48)]),
    "spell_objects": emoji_art([("ball", 0.2, 0.5, 0.46), ("clock", 0.5, 0.5, 0.5), ("key", 0.8, 0.5, 0.46)]),
})
for fname, label, art in [("spell/wild.png", "Wild animals", "spell_wild"),
                          ("spell/domestic.png", "Farm and pets", "spell_domestic"),
                          ("spell/water.png", "Water animals", "spell_water"),
                          ("spell/fruits.png", "Fruits", "spell_fruits"),
                          ("spell/vegetables.png", "Vegetables", "spell_veggie"),
                          ("spell/objects.png", "Objects", "spell_objects")]:
    core.add("tile_" + fname[:-4].replace("/", "_"), fname, tile_recipe, w=400, h=280, key="spell", label=label, art=art)


def mode_art(icon, word):
    def f(ctx, x, y, w, h):
        d.emoji(ctx, icon, x + w / 2, y + h * 0.42, h * 0.62)
        d.text(ctx, word, h * 0.18, x + w / 2, y + h * 0.88, s.SECTION["spell"], weight="Bold",
               outline=s.WHITE, outline_w=3)
    return f


ART["mode_learn"] = mode_art("books", "c a t")
ART["mode_practice"] = mode_art("pencil", "c _ t")
ART["mode_test"] = mode_art("check", "_ _ _")
for mode, label in [("learn", "Learn"), ("practice", "Practice"), ("test", "Test")]:
    core.add("tile_spell_" + mode, "spell/%s.png" % mode, tile_recipe, w=300, h=300, key="spell", label=label,
             art="mode_" + mode)


# ---------------------------------------------------------------- Trace menu: delete recordings

def delete_recordings(paths):
    d.button(200, 80, s.RED, "Delete\nrecordings", icon="wastebasket", label_size=24, radius=24).save(paths[0])


def delete_page(paths):
    c, (x, y, w, h) = d.panel(420, 300, s.hexc("fffaf0"), rim=s.RED, radius=30)
    ctx = c.ctx
    d.emoji(ctx, "microphone", 170, y + 62, 62)
    d.emoji(ctx, "wastebasket", 250, y + 62, 62)
    d.text(ctx, "Delete all recorded audio?", 26, 210, y + 128, d.darker(s.RED, 0.2), width=360)
    c.save(paths[0])


def yes_no(paths):
    d.button(110, 60, s.GREEN, "Yes", label_size=28).save(paths[0])
    d.button(110, 60, s.RED, "No", label_size=28).save(paths[1])


core.add("delete_recordings", "recording/delete_recordings.png", delete_recordings)
core.add("delete_page", "recording/delete_page.png", delete_page)
core.add("yes_no", ["recording/yes.png", "recording/no.png"], yes_no)
