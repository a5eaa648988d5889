"""The five match games' folders: backgrounds, figures, decor, celebration pictures, score
markers and boards, question images, catch items and sprite sheets."""

import math
import random

import core
import draw as d
import style as s
from draw import Canvas

W, H = 1024, 684
LETTERS = [chr(c) for c in range(ord("a"), ord("z") + 1)]
COLOURS = ["black", "blue", "green", "orange", "pink", "red", "white", "yellow"]
SHAPES = ["circle", "diamond", "hexagon", "oval", "rectangle", "square", "star", "triangle"]
RAINBOW = [s.RED, s.ORANGE, s.hexc("f4b400"), s.GREEN, s.TEAL, s.BLUE, s.PURPLE, s.PINK]
d.EMOJI.update({"pearl": "1f9aa", "seaweed": "1fab8", "coral": "1fab8", "bubbles": "1fae7",
                "party_popper": "1f389", "ribbon": "1f380", "chestnut": "1f330", "acorn": "1f330"})


def add(name, outputs, fn, **params):
    core.add(name, outputs, fn, **params)


# ---------------------------------------------------------------- figures

def kid(ctx, cx, top, head, shirt, legs_color, size=1.0, arms_up=False, skirt=False, hat=None,
        hold=None, shoes=s.hexc("c1272d"), skin=s.SKIN, scarf=None):
    """A standing child, `size` 1 is about 120 x 250: an emoji head over a flat body."""
    ctx.save()
    ctx.translate(cx, top)
    ctx.scale(size, size)
    hs = 104  # head size
    neck = hs * 0.86
    # legs
    for side in (-1, 1):
        ctx.move_to(side * 14, neck + 80)
        ctx.line_to(side * 16, neck + 150)
        d.rgba(ctx, skin if skirt else legs_color)
        ctx.set_line_width(20)
        ctx.stroke()
        d.ellipse(ctx, side * 20, neck + 156, 17, 10)
        d.rgba(ctx, shoes)
        ctx.fill()
    if not skirt:
        ctx.move_to(-30, neck + 70)
        ctx.line_to(30, neck + 70)
        ctx.line_to(28, neck + 100)
        ctx.line_to(-28, neck + 100)
        ctx.close_path()
        d.rgba(ctx, legs_color)
        ctx.fill()
    # arms
    for side in (-1, 1):
        ctx.move_to(side * 28, neck + 14)
        if arms_up:
            ctx.curve_to(side * 48, neck, side * 58, neck - 30, side * 60, neck - 54)
            end = (side * 60, neck - 58)
        elif hold == "front":
            ctx.curve_to(side * 44, neck + 30, side * 40, neck + 60, side * 22, neck + 70)
            end = (side * 20, neck + 72)
        elif hold == "side" and side > 0:
            ctx.curve_to(side * 50, neck + 20, side * 64, neck + 30, side * 76, neck + 26)
            end = (side * 80, neck + 26)
        else:
            ctx.curve_to(side * 44, neck + 30, side * 46, neck + 60, side * 44, neck + 80)
            end = (side * 44, neck + 84)
        d.rgba(ctx, shirt)
        ctx.set_line_width(18)
        ctx.stroke()
        d.circle(ctx, end[0], end[1], 9)
        d.rgba(ctx, skin)
        ctx.fill()
    # body
    ctx.move_to(-28, neck + 4)
    if skirt:
        ctx.curve_to(-34, neck + 40, -48, neck + 80, -50, neck + 96)
        ctx.line_to(50, neck + 96)
        ctx.curve_to(48, neck + 80, 34, neck + 40, 28, neck + 4)
    else:
        ctx.line_to(-32, neck + 76)
        ctx.line_to(32, neck + 76)
        ctx.line_to(28, neck + 4)
    ctx.close_path()
    ctx.set_source(d.vgrad(neck, neck + 96, d.lighter(shirt, 0.2), shirt))
    ctx.fill()
    if scarf:
        d.rrect(ctx, -30, neck - 2, 60, 16, 8)
        d.rgba(ctx, scarf)
        ctx.fill()
        d.rrect(ctx, 10, neck + 6, 14, 38, 6)
        ctx.fill()
    d.emoji(ctx, head, 0, hs / 2, hs)
    if hat:
        ctx.move_to(-44, hs * 0.3)
        ctx.curve_to(-44, -hs * 0.15, 44, -hs * 0.15, 44, hs * 0.3)
        ctx.close_path()
        d.rgba(ctx, hat)
        ctx.fill()
        d.rrect(ctx, -48, hs * 0.22, 96, 16, 8)
        d.rgba(ctx, s.WHITE)
        ctx.fill()
        d.circle(ctx, 0, -hs * 0.1, 11)
        ctx.fill()
    ctx.restore()


def figure(w, h, draw_fn, shadow=True):
    c = Canvas(w, h)
    body = c.layer()
    draw_fn(body.ctx)
    if shadow:
        c.paint_with_shadow(body, dy=3, radius=4, opacity=0.3)
    else:
        c.paint(body)
    return c


# ---------------------------------------------------------------- shared pieces

def well_done(w, h, color, frame, icon=None):
    """A 'Well done!' sign with stars around it; frame 1 and 2 differ so a swap twinkles."""
    c = Canvas(w, h)
    body = c.layer()
    ctx = body.ctx
    bx, by, bw, bh = 24, h * 0.22, w - 48, h * 0.56
    d.rrect(ctx, bx, by, bw, bh, bh * 0.45)
    ctx.set_source(d.vgrad(by, by + bh, d.lighter(color, 0.35), color))
    ctx.fill_preserve()
    d.rgba(ctx, s.WHITE)
    ctx.set_line_width(6)
    ctx.stroke()
    d.gloss(ctx, bx, by, bw, bh, bh * 0.45, 0.3)
    size = d.fit_size(ctx, "Well done!", bh * 0.62, bw * 0.8)
    d.text(ctx, "Well done!", size, w / 2, by + bh / 2, s.WHITE, outline=d.darker(color, 0.5), outline_w=size * 0.08)
    rnd = random.Random(4)
    spots = [(rnd.uniform(20, w - 20), rnd.choice([rnd.uniform(8, by - 4), rnd.uniform(by + bh + 4, h - 8)]))
             for _ in range(10)]
    for i, (x, y) in enumerate(spots):
        big = (i + frame) % 2 == 0
        col = RAINBOW[(i + frame * 3) % len(RAINBOW)]
        d.rounded_star(ctx, x, y, 16 if big else 9, 7 if big else 4, rot=-math.pi / 2 + frame * 0.3)
        d.fill_stroke(ctx, col, s.WHITE, 2)
    if icon:
        d.emoji(ctx, icon, bx + 8, by + bh * 0.2, bh * 0.7, rot=-15)
    c.paint_with_shadow(body, dy=4, radius=6, opacity=0.35)
    return c


def board(w, h, slots, color, marker_fn, label=None):
    """A score board: a rounded plank with faint places where the markers will sit.
    slots are marker centres relative to the board's centre."""
    c = Canvas(w, h)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 6, 4, w - 12, h - 12, min(24, h / 3))
    ctx.set_source(d.vgrad(4, h - 8, d.lighter(color, 0.3), color, d.darker(color, 0.15)))
    ctx.fill_preserve()
    d.rgba(ctx, s.WHITE)
    ctx.set_line_width(4)
    ctx.stroke()
    for sx, sy in slots:
        marker_fn(ctx, w / 2 + sx, h / 2 + sy)
    if label:
        d.text(ctx, label, 18, w / 2, h - 22, s.WHITE, outline=d.darker(color, 0.5), outline_w=2)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.35)
    return c


def faint_star(r):
    def f(ctx, x, y):
        d.rounded_star(ctx, x, y, r, r * 0.45)
        d.rgba(ctx, (1, 1, 1, 0.35))
        ctx.fill_preserve()
        d.rgba(ctx, (1, 1, 1, 0.7))
        ctx.set_line_width(1.5)
        ctx.stroke()
    return f


def faint_dot(r):
    def f(ctx, x, y):
        d.circle(ctx, x, y, r)
        d.rgba(ctx, (0, 0, 0, 0.18))
        ctx.fill_preserve()
        d.rgba(ctx, (1, 1, 1, 0.7))
        ctx.set_line_width(1.5)
        ctx.stroke()
    return f


def star_marker(size, color=s.YELLOW):
    c = Canvas(size, size)
    body = c.layer()
    ctx = body.ctx
    r = size / 2 - 3
    d.rounded_star(ctx, size / 2, size / 2 + 1, r, r * 0.46)
    d.fill_stroke(ctx, d.rgrad(size * 0.4, size * 0.35, r * 1.2, d.lighter(color, 0.5), color),
                  d.darker(color, 0.35), max(1.2, size / 24))
    c.paint_with_shadow(body, dy=1, radius=2, opacity=0.3)
    return c


def burst_frames(kind, n, seed):
    """Frames of a burst, 200 x 200 each: a bubble that pops into drops, or confetti."""
    frames = []
    rnd = random.Random(seed)
    parts = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.6, 1.0), rnd.choice(RAINBOW), rnd.uniform(5, 9))
             for _ in range(18)]
    for i in range(n):
        t = i / (n - 1)
        f = Canvas(200, 200)
        ctx = f.ctx
        if kind == "bubble":
            if i == 0:
                d.circle(ctx, 100, 100, 56)
                ctx.set_source(d.rgrad(82, 80, 70, (1, 1, 1, 0.05), (0.6, 0.85, 1, 0.35), (0.5, 0.8, 1, 0.6)))
                ctx.fill_preserve()
                d.rgba(ctx, (1, 1, 1, 0.9))
                ctx.set_line_width(4)
                ctx.stroke()
            else:
                # a broken ring and drops flying out
                r = 56 + 34 * t
                alpha = 1 - t * 0.85
                for k in range(10):
                    a0 = k * 2 * math.pi / 10 + 0.2
                    ctx.arc(100, 100, r, a0, a0 + 0.35 * (1 - t))
                    d.rgba(ctx, (1, 1, 1, alpha))
                    ctx.set_line_width(5 * (1 - t) + 1)
                    ctx.stroke()
                for a, sp, col, sz in parts[:12]:
                    rr = 40 + 60 * t * sp
                    d.circle(ctx, 100 + math.cos(a) * rr, 100 + math.sin(a) * rr, sz * (1 - t * 0.6))
                    d.rgba(ctx, (0.55, 0.85, 1, alpha))
                    ctx.fill()
        else:
            # balloon pop: a star flash and confetti
            if i < 2:
                d.rounded_star(ctx, 100, 100, 50 + 30 * i, 24 + 12 * i, points=8)
                d.rgba(ctx, (1, 0.9, 0.3, 0.95 - 0.3 * i))
                ctx.fill()
            for a, sp, col, sz in parts:
                rr = 20 + 78 * t * sp
                x, y = 100 + math.cos(a) * rr, 100 + math.sin(a) * rr + 20 * t * t
                ctx.save()
                ctx.translate(x, y)
                ctx.rotate(a + t * 3)
                ctx.rectangle(-sz, -sz / 2, sz * 2, sz)
                d.rgba(ctx, col[:3] + (1 - t * 0.8,))
                ctx.fill()
                ctx.restore()
        frames.append(f)
    return frames


def burst_sheet(paths, kind, n, seed):
    d.sheet(burst_frames(kind, n, seed)).save(paths[0])


def letter_tile(paths, ch, i):
    """A letter on a rounded block; 76 x 76 so the spelling rows fit 55 units apart at 0.7."""
    col = RAINBOW[i % len(RAINBOW)]
    c = Canvas(76, 76)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 4, 3, 68, 68, 14)
    d.fill_stroke(ctx, d.vgrad(3, 71, d.lighter(col, 0.3), col, d.darker(col, 0.15)), s.WHITE, 3)
    d.gloss(ctx, 4, 3, 68, 68, 14, 0.25)
    size = 56 if ch.isupper() else 58
    d.text(ctx, ch, size, 38, 38 if ch.isupper() else 36, s.WHITE, outline=d.darker(col, 0.55), outline_w=3)
    c.paint_with_shadow(body, dy=2, radius=2, opacity=0.35)
    c.save(paths[0])


def letter_bubble(paths, ch, i):
    """A soap bubble of 80 x 80 with a letter inside."""
    col = RAINBOW[i % len(RAINBOW)]
    c = Canvas(80, 80)
    ctx = c.ctx
    d.circle(ctx, 40, 40, 37)
    ctx.set_source(d.rgrad(30, 28, 46, (1, 1, 1, 0.55), (0.75, 0.9, 1, 0.45), (0.45, 0.75, 1, 0.75)))
    ctx.fill_preserve()
    d.rgba(ctx, (1, 1, 1, 0.95))
    ctx.set_line_width(3)
    ctx.stroke()
    size = 46 if ch.isupper() else 50
    d.text(ctx, ch, size, 40, 41 if ch.isupper() else 38, col, outline=s.WHITE, outline_w=3)
    d.ellipse(ctx, 26, 20, 10, 6)
    d.rgba(ctx, (1, 1, 1, 0.85))
    ctx.fill()
    c.save(paths[0])


def scenery(ctx, top, bottom, ground, ground_y, seed=1, hills=None):
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(d.vgrad(0, H, top, bottom))
    ctx.fill()
    rnd = random.Random(seed)
    for i, col in enumerate(hills or []):
        base = ground_y - 40 + i * 30
        ctx.move_to(0, H)
        ctx.line_to(0, base)
        x = 0
        while x < W:
            st = rnd.uniform(200, 340)
            ctx.curve_to(x + st * 0.3, base - rnd.uniform(30, 70), x + st * 0.7, base - rnd.uniform(20, 60), x + st, base)
            x += st
        ctx.line_to(W, H)
        ctx.close_path()
        d.rgba(ctx, col)
        ctx.fill()
    ctx.rectangle(0, ground_y, W, H - ground_y)
    ctx.set_source(d.vgrad(ground_y, H, d.lighter(ground, 0.15), ground))
    ctx.fill()


def cloud(ctx, cx, cy, k, alpha=0.95):
    d.rgba(ctx, (1, 1, 1, alpha))
    for dx, dy, r in [(-40, 8, 26), (-12, -10, 34), (22, -4, 30), (48, 10, 22), (0, 14, 30)]:
        d.circle(ctx, cx + dx * k, cy + dy * k, r * k)
        ctx.fill()


def save_figure(paths, w, h, fn):
    figure(w, h, fn).save(paths[0])


# ================================================================ LearnAlphabetBig: a park

def big_bg(paths):
    c = Canvas(W, H)
    ctx = c.ctx
    scenery(ctx, s.hexc("6ec6ff"), s.hexc("dff4ff"), s.hexc("6cc644"), 560, seed=2,
            hills=[s.hexc("a7e388"), s.hexc("8fd96b")])
    cloud(ctx, 420, 90, 1.0)
    cloud(ctx, 700, 60, 0.7)
    cloud(ctx, 180, 150, 0.6, 0.8)
    d.circle(ctx, 940, 70, 44)
    ctx.set_source(d.rgrad(930, 60, 50, d.lighter(s.SUN, 0.4), s.SUN))
    ctx.fill()
    rnd = random.Random(3)
    for _ in range(30):
        x, y = rnd.uniform(0, W), rnd.uniform(575, 680)
        d.emoji(ctx, rnd.choice(["blossom", "tulip", "herb"]), x, y, rnd.uniform(18, 28))
    c.save(paths[0])


def big_tree(paths):
    def f(ctx):
        # the emoji tree on a taller trunk of its own colour
        ctx.rectangle(126, 240, 48, 200)
        d.rgba(ctx, s.hexc("662113"))
        ctx.fill()
        d.emoji(ctx, "tree", 150, 150, 300)
    figure(300, 440, f).save(paths[0])


def big_boy(paths):
    figure(170, 280, lambda ctx: kid(ctx, 80, 10, "boy", s.BLUE, s.hexc("33415c"), hold="side")).save(paths[0])


def big_girl(paths):
    def f(ctx):
        ctx.save()
        ctx.translate(170, 0)
        ctx.scale(-1, 1)  # she holds her wand to her right, towards the boy
        kid(ctx, 80, 10, "girl", s.PINK, s.PINK, skirt=True, hold="side")
        ctx.restore()
    figure(170, 280, f).save(paths[0])


def squirrels(paths):
    for path, pose in zip(paths, (1, 2)):
        def f(ctx, pose=pose):
            if pose == 1:
                d.emoji(ctx, "chipmunk", 60, 58, 96, rot=-6)
            else:
                d.emoji(ctx, "chipmunk", 60, 60, 96, rot=6, flip=True)
                d.emoji(ctx, "chestnut", 30, 78, 34)
        figure(120, 120, f).save(path)


def bubble_sprite(paths):
    """Six frames of 116 x 179: a bubble grows on a wand's ring, lets go and floats up."""
    frames = []
    steps = [(0.25, 0), (0.5, 0), (0.8, 0), (1.0, 18), (1.0, 60), (0.35, 0)]
    for i, (k, rise) in enumerate(steps):
        f = Canvas(116, 179)
        ctx = f.ctx
        ring_y = 150
        # wand
        ctx.move_to(58, ring_y + 14)
        ctx.line_to(58, 179)
        d.rgba(ctx, s.PURPLE)
        ctx.set_line_width(6)
        ctx.stroke()
        ctx.new_path()
        d.ellipse(ctx, 58, ring_y, 20, 12)
        d.rgba(ctx, s.PINK)
        ctx.set_line_width(5)
        ctx.stroke()
        if i == 5:
            # the next bubble starts as the last one leaves the top
            d.circle(ctx, 58, 30, 26)
            ctx.set_source(d.rgrad(50, 22, 32, (1, 1, 1, 0.3), (0.6, 0.85, 1, 0.5)))
            ctx.fill()
        r = 12 + 28 * k
        cy = ring_y - r + 4 - rise * 1.3
        d.circle(ctx, 58, cy, r)
        ctx.set_source(d.rgrad(58 - r * 0.3, cy - r * 0.3, r * 1.2, (1, 1, 1, 0.4), (0.65, 0.88, 1, 0.45), (0.45, 0.75, 1, 0.7)))
        ctx.fill_preserve()
        d.rgba(ctx, (1, 1, 1, 0.9))
        ctx.set_line_width(2.5)
        ctx.stroke()
        d.ellipse(ctx, 58 - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.15)
        d.rgba(ctx, (1, 1, 1, 0.85))
        ctx.fill()
        frames.append(f)
    d.sheet(frames).save(paths[0])


BIG_SLOTS = [(786 - 864, 547 - 574), (816 - 864, -27), (851 - 864, -27), (881 - 864, -27),
             (911 - 864, -27), (941 - 864, -27)]


def big_scoreboard(paths):
    board(230, 110, BIG_SLOTS, s.hexc("3a86ff"), faint_star(13), label="Score").save(paths[0])


def score_star(paths, size=28, color=s.YELLOW):
    star_marker(size, color).save(paths[0])


add("big_bg", "LearnAlphabetBig/bg.png", big_bg)
add("big_tree", "LearnAlphabetBig/tree.png", big_tree)
add("big_boy", "LearnAlphabetBig/boy.png", big_boy)
add("big_girl", "LearnAlphabetBig/girl.png", big_girl)
add("big_squirrels", ["LearnAlphabetBig/squiral1.png", "LearnAlphabetBig/squiral2.png"], squirrels)
add("big_bubble_sprite", "LearnAlphabetBig/bubble_sprite.png", bubble_sprite)
add("big_bubbleburst", "LearnAlphabetBig/bubbleburst.png", burst_sheet, kind="bubble", n=6, seed=1)
add("big_scoreboard", "LearnAlphabetBig/scoreboard.png", big_scoreboard)
add("big_score", "LearnAlphabetBig/score.png", score_star)


def welldone_pair(paths, color, icon):
    for k, path in enumerate(paths):
        well_done(440, 190, color, k + 1, icon=icon).save(path)


add("big_welldone", ["LearnAlphabetBig/welldone1.png", "LearnAlphabetBig/welldone2.png"], welldone_pair,
    color=s.ORANGE, icon="bird")
for i, ch in enumerate(LETTERS):
    add("big_cave_" + ch, "LearnAlphabetBig/alphabet_cave/%s.png" % ch, letter_tile, ch=ch.upper(), i=i)
    add("big_bubble_" + ch, "LearnAlphabetBig/alphabet_bubble/%s.png" % ch, letter_bubble, ch=ch.upper(), i=i)


# ================================================================ LearnAlphabetSmall: under the sea

def small_bg(paths):
    c = Canvas(W, H)
    ctx = c.ctx
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(d.vgrad(0, H, s.hexc("4fc3f7"), s.hexc("1976d2"), s.hexc("0d47a1")))
    ctx.fill()
    # light rays from the surface
    for i, x in enumerate((120, 360, 620, 880)):
        ctx.move_to(x - 40, 0)
        ctx.line_to(x + 40, 0)
        ctx.line_to(x + 160, H * 0.8)
        ctx.line_to(x + 20, H * 0.8)
        ctx.close_path()
        ctx.set_source(d.vgrad(0, H * 0.8, (1, 1, 1, 0.16), (1, 1, 1, 0)))
        ctx.fill()
    # sand
    ctx.move_to(0, H)
    ctx.line_to(0, 600)
    ctx.curve_to(250, 570, 500, 620, 760, 585)
    ctx.curve_to(880, 570, 960, 590, W, 580)
    ctx.line_to(W, H)
    ctx.close_path()
    ctx.set_source(d.vgrad(570, H, s.hexc("ffe29a"), s.hexc("f2c46d")))
    ctx.fill()
    rnd = random.Random(6)
    for x in (30, 90, 300, 560, 700, 990):
        d.emoji(ctx, "seaweed", x, 560 + rnd.uniform(-10, 20), rnd.uniform(90, 130))
    for _ in range(22):
        x, y, r = rnd.uniform(0, W), rnd.uniform(40, 520), rnd.uniform(4, 11)
        d.circle(ctx, x, y, r)
        d.rgba(ctx, (1, 1, 1, 0.35))
        ctx.set_line_width(2)
        ctx.stroke()
    d.emoji(ctx, "tropical_fish", 160, 200, 60, flip=True)
    d.emoji(ctx, "fish", 700, 140, 46)
    d.emoji(ctx, "shell", 420, 640, 40)
    d.emoji(ctx, "crab", 860, 640, 50)
    c.save(paths[0])


def small_boy(paths):
    """A boy swimming with a snorkel mask; he bobs up and down in the water."""
    def f(ctx):
        kid(ctx, 85, 12, "boy", s.hexc("ff7043"), s.hexc("ff7043"), arms_up=True)
        # mask and snorkel over the emoji face
        d.rrect(ctx, 52, 50, 66, 26, 12)
        d.rgba(ctx, (0.55, 0.85, 1, 0.55))
        ctx.fill_preserve()
        d.rgba(ctx, s.hexc("ffb300"))
        ctx.set_line_width(5)
        ctx.stroke()
        ctx.move_to(126, 80)
        ctx.line_to(134, 22)
        d.rgba(ctx, s.hexc("ffb300"))
        ctx.set_line_width(8)
        ctx.stroke()
        # a swim ring around the waist
        d.ellipse(ctx, 85, 180, 62, 18)
        d.rgba(ctx, s.RED)
        ctx.set_line_width(16)
        ctx.stroke()
    figure(170, 290, f).save(paths[0])


def oyster(ctx, open_):
    cx, cy = 70, 70
    shell_col = s.hexc("c9b6e4")
    # bottom shell
    ctx.move_to(cx - 60, cy + 8)
    ctx.curve_to(cx - 50, cy + 46, cx + 50, cy + 46, cx + 60, cy + 8)
    ctx.close_path()
    d.fill_stroke(ctx, d.vgrad(cy, cy + 46, shell_col, d.darker(shell_col, 0.2)), d.darker(shell_col, 0.45), 3)
    if open_:
        d.circle(ctx, cx, cy + 10, 16)
        ctx.set_source(d.rgrad(cx - 5, cy + 4, 20, s.WHITE, s.hexc("e8e0f0")))
        ctx.fill()
        ctx.save()
        ctx.translate(cx, cy + 4)
        ctx.rotate(math.radians(-28))
        ctx.translate(-cx, -cy - 4)
        ctx.move_to(cx - 60, cy + 4)
        ctx.curve_to(cx - 50, cy - 40, cx + 50, cy - 40, cx + 60, cy + 4)
        ctx.close_path()
        d.fill_stroke(ctx, d.vgrad(cy - 40, cy, d.lighter(shell_col, 0.3), shell_col), d.darker(shell_col, 0.45), 3)
        ctx.restore()
    else:
        ctx.move_to(cx - 60, cy + 8)
        ctx.curve_to(cx - 50, cy - 30, cx + 50, cy - 30, cx + 60, cy + 8)
        ctx.close_path()
        d.fill_stroke(ctx, d.vgrad(cy - 30, cy + 8, d.lighter(shell_col, 0.3), shell_col), d.darker(shell_col, 0.45), 3)
        for k in (-30, 0, 30):
            ctx.move_to(cx, cy + 6)
            ctx.line_to(cx + k, cy - 14)
            d.rgba(ctx, d.darker(shell_col, 0.3))
            ctx.set_line_width(2)
            ctx.stroke()


def chest(ctx, open_):
    x, y, w, h = 15, 70, 130, 70
    wood = s.hexc("a0673a")
    gold = s.hexc("ffc83d")
    if open_:
        # lid tipped back, treasure showing
        ctx.move_to(x + 4, y - 2)
        ctx.line_to(x + w - 4, y - 2)
        ctx.line_to(x + w - 14, y - 50)
        ctx.line_to(x + 14, y - 50)
        ctx.close_path()
        d.fill_stroke(ctx, d.darker(wood, 0.2), d.darker(wood, 0.5), 3)
        for k, (gx, gy) in enumerate([(40, 64), (70, 58), (100, 64), (55, 70), (85, 70)]):
            d.circle(ctx, gx, gy, 12)
            d.fill_stroke(ctx, gold, d.darker(gold, 0.35), 2)
        d.emoji(ctx, "gem", 70, 50, 30)
    else:
        ctx.move_to(x, y)
        ctx.curve_to(x, y - 46, x + w, y - 46, x + w, y)
        ctx.close_path()
        d.fill_stroke(ctx, d.vgrad(y - 40, y, d.lighter(wood, 0.2), wood), d.darker(wood, 0.5), 3)
        ctx.rectangle(x + w / 2 - 9, y - 34, 18, 34)
        d.fill_stroke(ctx, gold, d.darker(gold, 0.4), 2)
    d.rrect(ctx, x, y, w, h, 6)
    d.fill_stroke(ctx, d.vgrad(y, y + h, wood, d.darker(wood, 0.2)), d.darker(wood, 0.5), 3)
    for bx in (x + 18, x + w - 30):
        ctx.rectangle(bx, y, 12, h)
        d.fill_stroke(ctx, gold, d.darker(gold, 0.4), 2)
    d.rrect(ctx, x + w / 2 - 10, y + 8, 20, 24, 4)
    d.fill_stroke(ctx, gold, d.darker(gold, 0.4), 2)


def small_decor(paths):
    makers = [(oyster, False), (oyster, True), (chest, False), (chest, True)]
    for path, (fn, op) in zip(paths, makers):
        figure(160, 150, lambda ctx, fn=fn, op=op: fn(ctx, op)).save(path)


SMALL_SLOTS = [(788 - 864, 557 - 560), (819 - 864, -3), (850 - 864, -3), (881 - 864, -3), (913 - 864, -3),
               (944 - 864, -3)]


def small_scoreboard(paths):
    board(230, 66, SMALL_SLOTS, s.hexc("00897b"), faint_dot(12)).save(paths[0])


def pearl_marker(paths):
    c = Canvas(28, 28)
    ctx = c.ctx
    d.circle(ctx, 14, 14, 12)
    d.fill_stroke(ctx, d.rgrad(10, 9, 16, s.WHITE, s.hexc("f3d9ff"), s.hexc("c7a4e0")), s.hexc("8e6bb0"), 1.5)
    c.save(paths[0])


add("small_bg", "LearnAlphabetSmall/bg.png", small_bg)
add("small_boy", "LearnAlphabetSmall/boy.png", small_boy)
add("small_decor", ["LearnAlphabetSmall/oyster_close.png", "LearnAlphabetSmall/oyster_open.png",
                    "LearnAlphabetSmall/treasurebox_close.png", "LearnAlphabetSmall/treasurebox_open.png"], small_decor)
add("small_bubbleburst", "LearnAlphabetSmall/bubbleburst.png", burst_sheet, kind="bubble", n=5, seed=2)
add("small_scoreboard", "LearnAlphabetSmall/scoreboard.png", small_scoreboard)
add("small_score", "LearnAlphabetSmall/score.png", pearl_marker)
add("small_welldone", ["LearnAlphabetSmall/welldone1.png", "LearnAlphabetSmall/welldone2.png"], welldone_pair,
    color=s.TEAL, icon="tropical_fish")
for i, ch in enumerate(LETTERS):
    add("small_cave_" + ch, "LearnAlphabetSmall/alphabet_cave/%s.png" % ch, letter_tile, ch=ch, i=i)
    add("small_bubble_" + ch, "LearnAlphabetSmall/alphabet_bubble/%s.png" % ch, letter_bubble, ch=ch, i=i)


# ================================================================ LearnColors: lanterns at dusk

def colors_bg(paths):
    c = Canvas(W, H)
    ctx = c.ctx
    scenery(ctx, s.hexc("3b2a7a"), s.hexc("f7a26b"), s.hexc("2e4a3a"), 620, seed=5,
            hills=[s.hexc("5b4a8a"), s.hexc("3e5a4a")])
    rnd = random.Random(8)
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 330)
        d.rounded_star(ctx, x, y, rnd.uniform(2, 5), 1.3, points=4)
        d.rgba(ctx, (1, 1, 0.85, rnd.uniform(0.5, 0.95)))
        ctx.fill()
    d.circle(ctx, 860, 90, 40)
    ctx.set_source(d.rgrad(850, 80, 46, s.hexc("fffbe6"), s.hexc("ffe8a3")))
    ctx.fill()
    d.circle(ctx, 878, 78, 36)
    d.rgba(ctx, s.hexc("4a3a88"))
    ctx.fill()
    c.save(paths[0])


# The score markers' row on the tower picture (the scene stands it on the bottom at x 873):
# markers 30 across at y 506 from x 791.5 to 954.5, so x 53 to 247 and y 142 here.
TOWER_MARKERS = (53, 247, 142)


def colors_tower(paths):
    """The castle with a plain banner hung across its roof line for the score markers."""
    def f(ctx):
        d.emoji(ctx, "castle", 150, 168, 300)
        x0, x1, my = TOWER_MARKERS
        x0, x1, top, h = x0 - 12, x1 + 12, my - 21, 42
        for side, x in ((-1, x0), (1, x1)):
            ctx.move_to(x + side * 2, top + 8)
            ctx.line_to(x + side * 16, top + h / 2)
            ctx.line_to(x + side * 2, top + h - 6)
            ctx.close_path()
            d.fill_stroke(ctx, s.hexc("c9a66b"), s.hexc("7a5a2e"), 2)
        d.rrect(ctx, x0, top, x1 - x0, h, 10)
        d.fill_stroke(ctx, d.vgrad(top, top + h, s.hexc("fff8e6"), s.hexc("f1e2bf")), s.hexc("7a5a2e"), 3)
    figure(300, 320, f).save(paths[0])


def paint_blob(paths, colour, size=110):
    col = s.NAMED[colour]
    c = Canvas(size, size)
    body = c.layer()
    ctx = body.ctx
    cx = cy = size / 2
    r = size * 0.4
    rnd = random.Random(COLOURS.index(colour))
    n = 10
    pts = [(cx + r * rnd.uniform(0.86, 1.08) * math.cos(k * 2 * math.pi / n),
            cy + r * rnd.uniform(0.86, 1.08) * math.sin(k * 2 * math.pi / n)) for k in range(n)]
    ctx.move_to((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2)
    for k in range(n):
        p, q = pts[k], pts[(k + 1) % n]
        ctx.curve_to(p[0], p[1], p[0], p[1], (p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
    ctx.close_path()
    edge = s.hexc("9a9a9a") if colour == "white" else d.darker(col, 0.4)
    if colour == "black":
        edge = s.hexc("777777")
    d.fill_stroke(ctx, d.rgrad(cx - r * 0.3, cy - r * 0.35, r * 1.4, d.lighter(col, 0.35), col), edge, max(2, size / 30))
    d.ellipse(ctx, cx - r * 0.38, cy - r * 0.4, r * 0.22, r * 0.13)
    d.rgba(ctx, (1, 1, 1, 0.75))
    ctx.fill()
    c.paint_with_shadow(body, dy=2, radius=3, opacity=0.35)
    c.save(paths[0])


def lamp(paths, colour):
    """A glowing paper lantern of the colour, 90 x 124, with a soft halo."""
    col = s.NAMED[colour]
    c = Canvas(90, 124)
    ctx = c.ctx
    cx, cy = 45, 66
    glow = (1, 0.92, 0.6) if colour in ("black", "blue") else col[:3]
    ctx.set_source(d.rgrad(cx, cy, 46, glow + (0.55,), glow + (0.0,)))
    ctx.paint()
    d.ellipse(ctx, cx, cy, 30, 36)
    edge = s.hexc("888888") if colour == "white" else d.darker(col, 0.45)
    inner = d.lighter(col, 0.6) if colour != "black" else s.hexc("5a5a5a")
    d.fill_stroke(ctx, d.rgrad(cx - 6, cy - 8, 38, (1, 1, 0.9, 1), inner, col), edge, 2.5)
    for k in (-18, 0, 18):
        ctx.move_to(cx + k * 0.9, cy - 35)
        ctx.curve_to(cx + k * 1.6, cy - 10, cx + k * 1.6, cy + 10, cx + k * 0.9, cy + 35)
        d.rgba(ctx, edge[:3] + (0.5,))
        ctx.set_line_width(1.5)
        ctx.stroke()
    for y0 in (cy - 38, cy + 32):
        d.rrect(ctx, cx - 14, y0, 28, 7, 3)
        d.fill_stroke(ctx, s.hexc("c0392b"), s.hexc("7b241c"), 1.5)
    ctx.move_to(cx, cy - 38)
    ctx.line_to(cx, 6)
    d.rgba(ctx, s.hexc("7b241c"))
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.move_to(cx, cy + 39)
    ctx.line_to(cx, cy + 52)
    d.rgba(ctx, s.hexc("f4d03f"))
    ctx.set_line_width(4)
    ctx.stroke()
    c.save(paths[0])


def colors_welldone(paths):
    well_done(420, 200, s.PURPLE, 1, icon="sparkles").save(paths[0])


add("colors_bg", "LearnColors/bg.png", colors_bg)
add("colors_tower", "LearnColors/tower.png", colors_tower)
add("colors_squirrels", ["LearnColors/squiral1.png", "LearnColors/squiral2.png"], squirrels)
add("colors_welldone", "LearnColors/welldone.png", colors_welldone)
for col in COLOURS:
    add("colors_que_" + col, "LearnColors/color/%s.png" % col, paint_blob, colour=col, size=110)
    add("colors_lamp_" + col, "LearnColors/lamp/%s.png" % col, lamp, colour=col)
    add("colors_marker_" + col, "LearnColors/%s.png" % col, paint_blob, colour=col, size=30)


# ================================================================ LearnNumbers: a birthday party

def numbers_bg(paths):
    c = Canvas(W, H)
    ctx = c.ctx
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(d.vgrad(0, H, s.hexc("fff3c4"), s.hexc("ffe0a3")))
    ctx.fill()
    # wallpaper dots and a floor
    rnd = random.Random(2)
    for yy in range(30, 520, 60):
        for xx in range(30 + (yy // 60 % 2) * 30, W, 60):
            d.circle(ctx, xx, yy, 5)
            d.rgba(ctx, (1, 0.6, 0.4, 0.18))
            ctx.fill()
    ctx.rectangle(0, 520, W, H - 520)
    ctx.set_source(d.vgrad(520, H, s.hexc("f0b37e"), s.hexc("c98a55")))
    ctx.fill()
    # bunting
    ctx.move_to(0, 40)
    ctx.curve_to(300, 110, 700, 110, W, 40)
    d.rgba(ctx, s.hexc("8d5a3b"))
    ctx.set_line_width(3)
    ctx.stroke()
    for i in range(14):
        t = (i + 0.5) / 14
        x = t * W
        y = 40 + 4 * 70 * t * (1 - t) * 0.9 + 2
        ctx.move_to(x - 22, y)
        ctx.line_to(x + 22, y)
        ctx.line_to(x, y + 40)
        ctx.close_path()
        d.rgba(ctx, RAINBOW[i % len(RAINBOW)])
        ctx.fill()
    # the big gift box the balloons come out of (its lid is a separate picture)
    bx, by, bw, bh = 202, 430, 620, 260
    ctx.rectangle(bx, by, bw, bh)
    ctx.set_source(d.vgrad(by, by + bh, s.hexc("ff6f91"), s.hexc("e0446e")))
    ctx.fill()
    ctx.rectangle(bx + bw / 2 - 30, by, 60, bh)
    d.rgba(ctx, s.hexc("ffd23f"))
    ctx.fill()
    ctx.rectangle(bx, by, bw, 18)
    d.rgba(ctx, (0, 0, 0, 0.25))
    ctx.fill()
    for _ in range(20):
        x, y = rnd.uniform(bx + 20, bx + bw - 20), rnd.uniform(by + 40, by + bh - 10)
        if abs(x - (bx + bw / 2)) > 50:
            d.circle(ctx, x, y, 7)
            d.rgba(ctx, (1, 1, 1, 0.5))
            ctx.fill()
    d.emoji(ctx, "balloon", 90, 300, 140, rot=-8)
    d.emoji(ctx, "balloon", 940, 470, 110, rot=8)
    d.emoji(ctx, "party_popper", 110, 470, 80)
    c.save(paths[0])


def gift_cap(paths):
    def f(ctx):
        d.rrect(ctx, 10, 40, 660, 56, 10)
        ctx.set_source(d.vgrad(40, 96, s.hexc("ff8fab"), s.hexc("e0446e")))
        ctx.fill()
        ctx.rectangle(340 - 32, 40, 64, 56)
        d.rgba(ctx, s.hexc("ffd23f"))
        ctx.fill()
        # bow
        for side in (-1, 1):
            ctx.move_to(340, 40)
            ctx.curve_to(340 + side * 30, -6, 340 + side * 90, 0, 340 + side * 70, 34)
            ctx.close_path()
            d.fill_stroke(ctx, s.hexc("ffd23f"), s.hexc("c99700"), 3)
        d.circle(ctx, 340, 36, 14)
        d.fill_stroke(ctx, s.hexc("ffc400"), s.hexc("c99700"), 3)
    figure(680, 110, f).save(paths[0])


KID_HEADS = ["girl", "boy", "child"]
KID_SHIRTS = [s.PURPLE, s.GREEN, s.ORANGE]
# Small enough to stand between the score board and the right edge: 268 x 192 in all,
# raised hands just inside the outer edges.
KIDS_W, KIDS_H = 268, 192
KID_SIZE = 0.7
KID_TOP = 5
KID_X = [52, 134, 216]


def kids(paths, cheer):
    """Three children side by side, standing right of the score board."""
    def f(ctx):
        for i, (head, shirt, x) in enumerate(zip(KID_HEADS, KID_SHIRTS, KID_X)):
            kid(ctx, x, KID_TOP, head, shirt, s.hexc("33415c"), size=KID_SIZE, arms_up=cheer,
                skirt=(head == "girl"))
    figure(KIDS_W, KIDS_H, f).save(paths[0])


# Where each head's open eyes are in its emoji artwork (36 units across): the eyes' x either
# side of the middle, the middle of their height, and their half height.
KID_EYES = {"girl": (6, 18, 2), "boy": (6, 20, 2), "child": (4, 21.5, 1.5)}


def kids_eyeblink(paths):
    """Closed eyelids over the three faces' open eyes, at the same place and size as the children."""
    c = Canvas(KIDS_W, KIDS_H)
    ctx = c.ctx
    u = 104 / 36  # kid() draws the 36-unit head 104 units wide, its top at the kid's top
    for head, x in zip(KID_HEADS, KID_X):
        ex, ey, half = KID_EYES[head]
        ctx.save()
        ctx.translate(x, KID_TOP)
        ctx.scale(KID_SIZE, KID_SIZE)
        for side in (-1, 1):
            cx, cy = side * ex * u, ey * u
            d.ellipse(ctx, cx, cy, 1.9 * u, (half + 0.7) * u)
            d.rgba(ctx, s.SKIN)
            ctx.fill()
            ctx.new_path()
            ctx.arc(cx, cy - 0.8 * u, 1.6 * u, math.radians(25), math.radians(155))
            d.rgba(ctx, s.hexc("662113"))
            ctx.set_line_width(0.9 * u)
            ctx.stroke()
        ctx.restore()
    c.save(paths[0])


def cake(paths):
    """A wide, low cake whose candles stand below and beside the question disc, which the
    scene puts over the cake's upper middle (the disc's lowest point is at y 136 here)."""
    def f(ctx):
        cx = 150
        # plate
        d.ellipse(ctx, cx, 276, 140, 19)
        d.fill_stroke(ctx, s.hexc("d5dde4"), s.hexc("9aa6b0"), 3)
        # body: a side wall between the top and bottom ellipses
        top, bottom, rx, ry = 202, 260, 118, 22
        ctx.new_path()
        ctx.save()
        ctx.translate(cx, bottom)
        ctx.scale(1, ry / rx)
        ctx.arc(0, 0, rx, 0, math.pi)
        ctx.restore()
        ctx.line_to(cx - rx, top)
        ctx.line_to(cx + rx, top)
        ctx.close_path()
        d.fill_stroke(ctx, d.vgrad(top, bottom + ry, s.hexc("f7a8c0"), s.hexc("e0628a")), s.hexc("b03a62"), 3)
        # a cream band round the middle
        ctx.save()
        ctx.rectangle(cx - rx, top, 2 * rx, bottom + ry - top)
        ctx.clip()
        ctx.new_path()
        ctx.save()
        ctx.translate(cx, 236)
        ctx.scale(1, ry / rx)
        ctx.arc(0, 0, rx, 0, math.pi)
        ctx.restore()
        d.rgba(ctx, s.hexc("fff4e0"))
        ctx.set_line_width(9)
        ctx.stroke()
        ctx.restore()
        # top with icing drips over the front edge
        d.ellipse(ctx, cx, top, rx, ry)
        d.fill_stroke(ctx, s.hexc("fff7fb"), s.hexc("d98aa6"), 3)
        for k in range(9):
            t = (k + 0.5) / 9
            ang = math.pi * (1 - t)
            px, py = cx + rx * math.cos(ang) * 0.96, top + ry * math.sin(ang) * 0.96
            d.ellipse(ctx, px, py + 6, 8, 10 + 4 * (k % 2))
            d.rgba(ctx, s.hexc("fff7fb"))
            ctx.fill()
        # candles round the front of the top, each flame clear of the disc
        for k, col in enumerate(RAINBOW[:6]):
            t = (k + 0.5) / 6
            ang = math.pi * (1 - t)
            px, py = cx + rx * 0.78 * math.cos(ang), top + ry * 0.55 * math.sin(ang) + 2
            d.rrect(ctx, px - 5, py - 30, 10, 32, 3)
            d.fill_stroke(ctx, col, d.darker(col, 0.35), 1.5)
            ctx.move_to(px, py - 30)
            ctx.line_to(px, py - 35)
            d.rgba(ctx, s.hexc("5a4636"))
            ctx.set_line_width(1.5)
            ctx.stroke()
            ctx.move_to(px, py - 52)
            ctx.curve_to(px + 8, py - 42, px + 6, py - 34, px, py - 34)
            ctx.curve_to(px - 6, py - 34, px - 8, py - 42, px, py - 52)
            ctx.close_path()
            ctx.set_source(d.rgrad(px, py - 39, 10, s.hexc("fff6b0"), s.hexc("ff9f1c")))
            ctx.fill()
    figure(300, 300, f).save(paths[0])


def digit_card(paths, digit):
    col = RAINBOW[int(digit) % len(RAINBOW)]
    c = Canvas(130, 130)
    body = c.layer()
    ctx = body.ctx
    d.circle(ctx, 65, 63, 58)
    d.fill_stroke(ctx, d.rgrad(50, 45, 70, d.lighter(col, 0.4), col), s.WHITE, 5)
    d.text(ctx, digit, 86, 65, 64, s.WHITE, outline=d.darker(col, 0.5), outline_w=4)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.35)
    c.save(paths[0])


BALLOON_COLOURS = [s.hexc("ff4d5e"), s.hexc("3a86ff"), s.hexc("2fbf4a")]


def balloon(paths, digit, k):
    col = BALLOON_COLOURS[k - 1]
    c = Canvas(96, 156)
    ctx = c.ctx
    cx, cy = 48, 54
    ctx.move_to(cx, cy + 50)
    ctx.curve_to(cx - 12, cy + 70, cx + 12, cy + 86, cx - 2, cy + 100)
    d.rgba(ctx, s.hexc("8a8a8a"))
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.move_to(cx, cy + 50)
    ctx.curve_to(cx - 50, cy + 30, cx - 48, cy - 50, cx, cy - 50)
    ctx.curve_to(cx + 48, cy - 50, cx + 50, cy + 30, cx, cy + 50)
    ctx.close_path()
    d.fill_stroke(ctx, d.rgrad(cx - 14, cy - 20, 60, d.lighter(col, 0.45), col, d.darker(col, 0.2)), d.darker(col, 0.35), 2)
    ctx.move_to(cx - 7, cy + 57)
    ctx.line_to(cx + 7, cy + 57)
    ctx.line_to(cx, cy + 48)
    ctx.close_path()
    d.rgba(ctx, d.darker(col, 0.2))
    ctx.fill()
    d.ellipse(ctx, cx - 18, cy - 24, 8, 13)
    d.rgba(ctx, (1, 1, 1, 0.55))
    ctx.fill()
    d.text(ctx, digit, 62, cx, cy - 2, s.WHITE, outline=d.darker(col, 0.5), outline_w=3)
    c.save(paths[0])


NUM_SLOTS = [(x - 512, 597 - 594) for x in (324, 393, 471, 550, 628, 702)]


def pointer_board(paths):
    board(480, 84, NUM_SLOTS, s.hexc("8e5cf7"), faint_star(26)).save(paths[0])


add("numbers_bg", "LearnNumbers/bg.png", numbers_bg)
add("numbers_gift_cap", "LearnNumbers/gift_cap.png", gift_cap)
add("numbers_kids_idle", "LearnNumbers/kids_idle.png", kids, cheer=False)
add("numbers_kids_correct", "LearnNumbers/kids_correct.png", kids, cheer=True)
add("numbers_kids_eyeblink", "LearnNumbers/kids_eyeblink.png", kids_eyeblink)
add("numbers_cake", "LearnNumbers/cake.png", cake)
add("numbers_blast", "LearnNumbers/blast_sprite.png", burst_sheet, kind="confetti", n=5, seed=3)
add("numbers_star", "LearnNumbers/star.png", score_star, size=56)
add("numbers_pointer_board", "LearnNumbers/pointer_board.png", pointer_board)
for n in range(10):
    add("numbers_card_%d" % n, "LearnNumbers/%d.png" % n, digit_card, digit=str(n))
    for k in (1, 2, 3):
        add("numbers_balloon_%d_%d" % (n, k), "LearnNumbers/balloons/%d_%d.png" % (n, k), balloon, digit=str(n), k=k)


# ================================================================ LearnShapes: a snowy day

def shapes_bg(paths):
    c = Canvas(W, H)
    ctx = c.ctx
    scenery(ctx, s.hexc("8ecdf5"), s.hexc("e8f6ff"), s.hexc("f4fbff"), 560, seed=7,
            hills=[s.hexc("dbeef9"), s.hexc("eaf6fd")])
    rnd = random.Random(12)
    for x in (560, 640, 980):
        d.emoji(ctx, "pine", x, 520 + rnd.uniform(-10, 10), rnd.uniform(110, 150))
    for _ in range(70):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(2, 5)
        d.circle(ctx, x, y, r)
        d.rgba(ctx, (1, 1, 1, 0.85))
        ctx.fill()
    c.save(paths[0])


def house(paths, k):
    def f(ctx):
        d.emoji(ctx, "house" if k == 1 else "house_garden", 130, 136, 260)
        # snow on the roof
        ctx.move_to(22, 92)
        ctx.curve_to(60, 30, 110, 20, 130, 18)
        ctx.curve_to(160, 22, 210, 40, 238, 92)
        ctx.curve_to(200, 80, 160, 96, 130, 70)
        ctx.curve_to(100, 96, 60, 80, 22, 92)
        ctx.close_path()
        d.rgba(ctx, s.WHITE)
        ctx.fill()
    figure(260, 260, f).save(paths[0])


def winter_kid(paths, k):
    head, coat, hat = [("girl", s.RED, s.BLUE), ("boy", s.BLUE, s.RED)][k - 1]
    figure(140, 250, lambda ctx: kid(ctx, 70, 8, head, coat, s.hexc("33415c"), size=0.88, hat=hat,
                                     scarf=s.YELLOW, hold="front")).save(paths[0])


def snowman(paths):
    figure(200, 210, lambda ctx: d.emoji(ctx, "snowman", 100, 104, 200)).save(paths[0])


SHAPE_COLOURS = dict(zip(SHAPES, [s.RED, s.BLUE, s.GREEN, s.ORANGE, s.PURPLE, s.TEAL, s.hexc("f4b400"), s.PINK]))


def shape_path(ctx, name, cx, cy, r):
    if name == "circle":
        d.circle(ctx, cx, cy, r)
    elif name == "diamond":
        ctx.move_to(cx, cy - r * 1.1)
        ctx.line_to(cx + r * 0.75, cy)
        ctx.line_to(cx, cy + r * 1.1)
        ctx.line_to(cx - r * 0.75, cy)
        ctx.close_path()
    elif name == "hexagon":
        d.polygon(ctx, cx, cy, r * 1.02, 6, rot=0)
    elif name == "oval":
        d.ellipse(ctx, cx, cy, r * 1.1, r * 0.7)
    elif name == "rectangle":
        d.rrect(ctx, cx - r * 1.15, cy - r * 0.65, r * 2.3, r * 1.3, r * 0.08)
    elif name == "square":
        d.rrect(ctx, cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7, r * 0.08)
    elif name == "star":
        d.star_path(ctx, cx, cy + r * 0.08, r * 1.1, r * 0.46)
    elif name == "triangle":
        d.polygon(ctx, cx, cy + r * 0.18, r * 1.15, 3)


def shape_que(paths, shape):
    col = SHAPE_COLOURS[shape]
    c = Canvas(90, 90)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 5, 4, 80, 80, 16)
    d.fill_stroke(ctx, s.WHITE, col, 4)
    shape_path(ctx, shape, 45, 44, 28)
    d.fill_stroke(ctx, d.vgrad(14, 74, d.lighter(col, 0.3), col), d.darker(col, 0.35), 2.5)
    c.paint_with_shadow(body, dy=2, radius=3, opacity=0.35)
    c.save(paths[0])


def shape_gift(paths, shape):
    """A wrapped present, 120 x 130, with the shape on its front."""
    col = SHAPE_COLOURS[shape]
    paper = d.lighter(col, 0.55)
    c = Canvas(120, 130)
    body = c.layer()
    ctx = body.ctx
    ctx.rectangle(14, 44, 92, 78)
    d.fill_stroke(ctx, d.vgrad(44, 122, paper, d.darker(paper, 0.08)), d.darker(col, 0.3), 2.5)
    d.rrect(ctx, 8, 30, 104, 20, 4)
    d.fill_stroke(ctx, paper, d.darker(col, 0.3), 2.5)
    for side in (-1, 1):
        ctx.move_to(60, 30)
        ctx.curve_to(60 + side * 22, 2, 60 + side * 46, 10, 60 + side * 30, 30)
        ctx.close_path()
        d.fill_stroke(ctx, col, d.darker(col, 0.35), 2.5)
    ctx.rectangle(54, 30, 12, 92)
    d.rgba(ctx, col)
    ctx.fill()
    d.circle(ctx, 60, 84, 30)
    d.fill_stroke(ctx, s.WHITE, col, 3)
    shape_path(ctx, shape, 60, 84, 19)
    d.fill_stroke(ctx, col, d.darker(col, 0.35), 2)
    c.paint_with_shadow(body, dy=3, radius=3, opacity=0.35)
    c.save(paths[0])


SHAPE_SLOTS = [(x - 859, 595 - 584) for x in (769, 804, 840, 876, 911, 948)]


def point_board(paths):
    board(240, 80, SHAPE_SLOTS, s.hexc("3a86ff"), faint_dot(13), label=None).save(paths[0])


def snowflake_marker(paths):
    """A white snowflake with a dark rim, so it shows on the blue board."""
    c = Canvas(30, 30)
    ctx = c.ctx
    for pass_, (col, wdt) in enumerate(((s.hexc("1f4fa8"), 6), (s.WHITE, 3))):
        for k in range(3):
            ctx.save()
            ctx.translate(15, 15)
            ctx.rotate(k * math.pi / 3)
            ctx.move_to(0, -12)
            ctx.line_to(0, 12)
            for sy in (-1, 1):
                ctx.move_to(-4, sy * 8)
                ctx.line_to(0, sy * 5)
                ctx.line_to(4, sy * 8)
            ctx.restore()
        d.rgba(ctx, col)
        ctx.set_line_width(wdt)
        ctx.stroke()
    c.save(paths[0])


def shapes_welldone(paths):
    well_done(420, 200, s.BLUE, 1, icon="snowman").save(paths[0])


add("shapes_bg", "LearnShapes/bg.png", shapes_bg)
add("shapes_welldone", "LearnShapes/welldone.png", shapes_welldone)
add("shapes_house1", "LearnShapes/house1.png", house, k=1)
add("shapes_house2", "LearnShapes/house2.png", house, k=2)
add("shapes_kid1", "LearnShapes/1_idle.png", winter_kid, k=1)
add("shapes_kid2", "LearnShapes/2_idle.png", winter_kid, k=2)
add("shapes_snowman", "LearnShapes/snowman.png", snowman)
add("shapes_blast", "LearnShapes/blast_sprite.png", burst_sheet, kind="confetti", n=5, seed=4)
add("shapes_point", "LearnShapes/point.png", snowflake_marker)
add("shapes_point_board", "LearnShapes/point_board.png", point_board)
for sh in SHAPES:
    add("shapes_que_" + sh, "LearnShapes/%s_que.png" % sh, shape_que, shape=sh)
    add("shapes_gift_" + sh, "LearnShapes/%s_gift.png" % sh, shape_gift, shape=sh)
