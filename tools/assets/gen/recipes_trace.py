"""The trace scene's pictures and sounds (guides, item pictures and names, slate, buttons,
recording controls and beep) and the two colour choosers' pictures."""

import math
import os
import random
import tempfile

import numpy as np

import audio
import core
import draw as d
import style as s
from draw import Canvas


# ---------------------------------------------------------------- colour choosers

def palette_board(paths):
    """A wooden painter's palette carrying the swatches (x 182-747, y 134-434) and the
    preview at (699, 469); drawn at its place on the 1024 x 684 screen, then cropped."""
    x0, y0, w, h = 112, 72, 800, 540
    c = Canvas(w, h)
    body = c.layer()
    ctx = body.ctx
    ctx.save()
    ctx.translate(-x0, -y0)
    ctx.move_to(150, 300)
    ctx.curve_to(150, 130, 360, 85, 520, 88)
    ctx.curve_to(720, 90, 880, 150, 880, 310)
    ctx.curve_to(880, 430, 820, 560, 640, 560)
    ctx.curve_to(560, 560, 520, 520, 470, 525)
    ctx.curve_to(400, 532, 380, 585, 290, 575)
    ctx.curve_to(180, 562, 150, 450, 150, 300)
    ctx.close_path()
    d.fill_stroke(ctx, d.vgrad(88, 580, s.hexc("f2cf95"), s.hexc("d9a55d")), s.hexc("9a6a2f"), 6)
    # the thumb hole
    d.ellipse(ctx, 300, 500, 38, 30)
    d.fill_stroke(ctx, s.hexc("7a5426"), s.hexc("9a6a2f"), 4)
    ctx.restore()
    c.paint_with_shadow(body, dy=6, radius=8, opacity=0.4)
    c.save(paths[0])


def color_circle(paths):
    """White, so the tint shows the swatch's own colour; a soft rim keeps it round."""
    c = Canvas(104, 104)
    body = c.layer()
    ctx = body.ctx
    d.circle(ctx, 52, 51, 45)
    ctx.set_source(d.rgrad(40, 38, 60, s.WHITE, s.hexc("e6e6e6")))
    ctx.fill_preserve()
    d.rgba(ctx, s.hexc("bdbdbd"))
    ctx.set_line_width(4)
    ctx.stroke()
    c.paint_with_shadow(body, dy=2, radius=3, opacity=0.35)
    c.save(paths[0])


def selected_color(paths):
    """A white paint blob; the chooser tints it with the chosen colour."""
    c = Canvas(120, 110)
    body = c.layer()
    ctx = body.ctx
    cx, cy = 60, 56
    d.rgba(ctx, s.hexc("f4f4f4"))
    for k in range(9):
        a = k * 2 * math.pi / 9
        rr = 40 if k % 2 else 47
        d.circle(ctx, cx + math.cos(a) * rr * 0.55, cy + math.sin(a) * rr * 0.55, rr * 0.55)
        ctx.fill()
    d.circle(ctx, cx, cy, 38)
    ctx.set_source(d.rgrad(cx - 12, cy - 14, 50, s.WHITE, s.hexc("e8e8e8")))
    ctx.fill()
    d.rgba(ctx, (1, 1, 1, 0.9))
    d.ellipse(ctx, cx - 14, cy - 16, 10, 6)
    ctx.fill()
    c.paint_with_shadow(body, dy=2, radius=3, opacity=0.35)
    c.save(paths[0])


def ok_button(paths):
    d.button(130, 76, s.GREEN, "OK", label_size=38).save(paths[0])


core.add("trace_palette_board", "paint_pallete.png", palette_board)
core.add("trace_color_circle", "color_circle.png", color_circle)
core.add("trace_selected_color", "selected_color.png", selected_color)
core.add("trace_ok_button", "ok_button.png", ok_button)


# ---------------------------------------------------------------- trace items
# The same words as the scene's labels (activities/trace/trace_items.cpp).


LETTER_WORDS = ["apple", "ball", "cat", "dog", "egg", "fish", "goat", "hat", "ice cream", "jellyfish",
                "kite", "lion", "moon", "nest", "owl", "pig", "queen", "rabbit", "sun", "tree",
                "umbrella", "violin", "watermelon", "xylophone", "yo-yo", "zebra"]
d.EMOJI.update({"jellyfish": "1fabc", "nest": "1faba", "violin": "1f3bb", "yo-yo": "1fa80",
                "queen": "1f451", "ice cream": "1f366", "leaf": "1f341", "cup": "2615",
                "watermelon": "1f349", "umbrella": "2602", "butterfly": "1f98b"})
DIGIT_NAMES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
SHAPES = ["square", "rectangle", "triangle", "circle", "oval", "diamond", "hexagon"]
PATTERN_SOUNDS = ["standing_line", "sleeping_line", "slanting_line", "curve"]
OBJECTS = ["apple", "ball", "banana", "boat", "butterfly", "car", "cup", "fish", "house",
           "ice_cream", "kite", "leaf", "star", "tree", "umbrella"]

GUIDE = 440        # guide pictures are GUIDE x GUIDE, to sit on the slate
PIC = 300          # item pictures, shown at 0.65
CHALK = (1, 1, 1, 0.85)
CHALK_FILL = (1, 1, 1, 0.22)


def _dashed(ctx, width=5, dash=(14, 10)):
    ctx.set_dash(list(dash))
    ctx.set_line_width(width)
    d.rgba(ctx, CHALK)
    ctx.stroke()
    ctx.set_dash([])


def letter_guide(paths, glyph):
    """A big chalk outline of the glyph, lightly filled, centred on the picture."""
    c = Canvas(GUIDE, GUIDE)
    ctx = c.ctx
    size = 330
    lay = d.layout(ctx, glyph, size, "Bold")
    ink, _ = lay.get_pixel_extents()
    ctx.move_to(GUIDE / 2 - ink.x - ink.width / 2, GUIDE / 2 - ink.y - ink.height / 2)
    d.PangoCairo.layout_path(ctx, lay)
    d.rgba(ctx, CHALK_FILL)
    ctx.fill_preserve()
    _dashed(ctx)
    c.save(paths[0])


def _shape_path(ctx, name, cx, cy, k):
    if name == "square":
        ctx.rectangle(cx - 150 * k, cy - 150 * k, 300 * k, 300 * k)
    elif name == "rectangle":
        ctx.rectangle(cx - 190 * k, cy - 115 * k, 380 * k, 230 * k)
    elif name == "triangle":
        d.polygon(ctx, cx, cy + 30 * k, 200 * k, 3)
    elif name == "circle":
        d.circle(ctx, cx, cy, 170 * k)
    elif name == "oval":
        d.ellipse(ctx, cx, cy, 195 * k, 125 * k)
    elif name == "diamond":
        ctx.move_to(cx, cy - 190 * k)
        ctx.line_to(cx + 135 * k, cy)
        ctx.line_to(cx, cy + 190 * k)
        ctx.line_to(cx - 135 * k, cy)
        ctx.close_path()
    elif name == "hexagon":
        d.polygon(ctx, cx, cy, 180 * k, 6, rot=0)


def shape_guide(paths, shape):
    c = Canvas(GUIDE, GUIDE)
    ctx = c.ctx
    _shape_path(ctx, shape, GUIDE / 2, GUIDE / 2, 1)
    d.rgba(ctx, CHALK_FILL)
    ctx.fill_preserve()
    _dashed(ctx, 7)
    c.save(paths[0])


def _pattern_strokes(ctx, n, x0, y0, w, h):
    """Rows of the n-th pattern (1-8): standing, sleeping, two slanting lines, four curves."""
    if n == 1:
        for i in range(5):
            x = x0 + w * (i + 0.5) / 5
            ctx.move_to(x, y0 + h * 0.12)
            ctx.line_to(x, y0 + h * 0.88)
    elif n == 2:
        for i in range(4):
            y = y0 + h * (i + 0.5) / 4
            ctx.move_to(x0 + w * 0.1, y)
            ctx.line_to(x0 + w * 0.9, y)
    elif n in (3, 4):
        for i in range(4):
            x = x0 + w * (i + 0.2) / 4.2
            top, bottom = (x + 70, x) if n == 3 else (x, x + 70)
            ctx.move_to(top, y0 + h * 0.15)
            ctx.line_to(bottom, y0 + h * 0.85)
    else:
        for i in range(3):
            cx = x0 + w * (i + 0.5) / 3
            cy = y0 + h / 2
            r = w / 8
            start, end = {5: (math.pi * 0.5, math.pi * 1.5), 6: (-math.pi * 0.5, math.pi * 0.5),
                          7: (0, math.pi), 8: (math.pi, 2 * math.pi)}[n]
            ctx.new_sub_path()
            ctx.arc(cx, cy, r * (1.6 if n in (5, 6) else 1), start, end)


def pattern_guide(paths, n):
    c = Canvas(GUIDE, GUIDE)
    ctx = c.ctx
    _pattern_strokes(ctx, n, 20, 40, GUIDE - 40, GUIDE - 80)
    ctx.set_line_width(30)
    d.rgba(ctx, CHALK_FILL)
    ctx.stroke_preserve()
    _dashed(ctx, 5)
    c.save(paths[0])


def _emoji_canvas(name, size, box):
    c = Canvas(box, box)
    d.emoji(c.ctx, name, box / 2, box / 2, size)
    return c


def object_guide(paths, item):
    """The object's own picture as a pale chalk silhouette with a dashed rim."""
    art = _emoji_canvas(item, 380, GUIDE)
    art.surf.flush()
    stride = art.surf.get_stride()
    px = np.frombuffer(art.surf.get_data(), dtype=np.uint8).reshape(GUIDE, stride // 4, 4)[:, :GUIDE]
    alpha = px[:, :, 3].astype(np.float32) / 255
    lum = px[:, :, :3].astype(np.float32).mean(axis=2) / 255  # premultiplied: dark inside
    c = Canvas(GUIDE, GUIDE)
    out = np.zeros((GUIDE, stride // 4, 4), dtype=np.uint8)
    a = np.clip(alpha * 0.22 + (alpha - lum) * 0.35, 0, 1)  # faint body, lines a bit stronger
    # the rim: where the alpha changes
    edge = np.zeros_like(alpha)
    edge[1:-1, 1:-1] = np.abs(alpha[2:, 1:-1] - alpha[:-2, 1:-1]) + np.abs(alpha[1:-1, 2:] - alpha[1:-1, :-2])
    a = np.clip(np.maximum(a, edge * 1.2), 0, 0.9)
    v = (a * 255).astype(np.uint8)
    out[:, :GUIDE, 0] = out[:, :GUIDE, 1] = out[:, :GUIDE, 2] = out[:, :GUIDE, 3] = v
    c.surf.get_data()[:] = out.tobytes()
    c.surf.mark_dirty()
    c.save(paths[0])


def _card(size=PIC):
    """A white picture card the item's picture sits on."""
    c = Canvas(size, size)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 10, 8, size - 20, size - 20, 34)
    d.fill_stroke(ctx, d.vgrad(8, size, s.WHITE, s.hexc("f3f7ff")), s.hexc("ffb703"), 6)
    c.paint_with_shadow(body, dy=3, radius=5, opacity=0.35)
    return c


def _xylophone(ctx, cx, cy, k):
    cols = [s.RED, s.ORANGE, s.YELLOW, s.GREEN, s.BLUE, s.PURPLE]
    for i, col in enumerate(cols):
        h = (150 - i * 14) * k
        x = cx + (i - 2.5) * 34 * k
        d.rrect(ctx, x - 14 * k, cy - h / 2, 28 * k, h, 8 * k)
        d.fill_stroke(ctx, col, d.darker(col, 0.35), 3)
    ctx.set_line_width(6)
    d.rgba(ctx, s.BROWN)
    ctx.move_to(cx + 40 * k, cy + 40 * k)
    ctx.line_to(cx + 120 * k, cy + 110 * k)
    ctx.stroke()
    d.circle(ctx, cx + 40 * k, cy + 40 * k, 12 * k)
    ctx.fill()


def word_picture(paths, word):
    c = _card()
    if word == "xylophone":
        _xylophone(c.ctx, PIC / 2, PIC / 2 - 4, 1.2)
    else:
        d.emoji(c.ctx, word, PIC / 2, PIC / 2 - 2, 210)
    c.save(paths[0])


def number_picture(paths, digit):
    """`digit` stars in rows; the 0 card is empty (the scene hides it)."""
    c = _card()
    rows = {0: [], 1: [1], 2: [2], 3: [3], 4: [2, 2], 5: [3, 2], 6: [3, 3], 7: [4, 3], 8: [4, 4],
            9: [3, 3, 3]}[digit]
    size = 70 if len(rows) < 3 else 62
    for r, count in enumerate(rows):
        y = PIC / 2 - 4 + (r - (len(rows) - 1) / 2) * (size + 8)
        for i in range(count):
            x = PIC / 2 + (i - (count - 1) / 2) * (size + 6)
            d.emoji(c.ctx, "star", x, y, size)
    c.save(paths[0])


def shape_picture(paths, shape):
    c = _card()
    ctx = c.ctx
    col = {"square": s.BLUE, "rectangle": s.GREEN, "triangle": s.ORANGE, "circle": s.RED,
           "oval": s.PURPLE, "diamond": s.PINK, "hexagon": s.TEAL}[shape]
    _shape_path(ctx, shape, PIC / 2, PIC / 2 - 2, 0.55)
    d.fill_stroke(ctx, d.vgrad(40, 260, d.lighter(col, 0.3), col), d.darker(col, 0.35), 5)
    c.save(paths[0])


def pattern_picture(paths, n):
    c = _card()
    ctx = c.ctx
    _pattern_strokes(ctx, n, 40, 50, PIC - 80, PIC - 110)
    ctx.set_line_width(14)
    d.rgba(ctx, [s.RED, s.BLUE, s.GREEN, s.GREEN, s.PURPLE, s.PURPLE, s.ORANGE, s.ORANGE][n - 1])
    ctx.stroke()
    c.save(paths[0])


def say(paths, text):
    audio.speak(text, paths[0])


for i, word in enumerate(LETTER_WORDS):
    letter = chr(ord("a") + i)
    core.add("trace_big_" + letter, "big/%s.png" % letter, letter_guide, glyph=letter.upper())
    core.add("trace_small_" + letter, "small/%s.png" % letter, letter_guide, glyph=letter)
    core.add("trace_big_pic_" + letter, "big/%s_pic.png" % letter, word_picture, word=word)
    core.add("trace_small_pic_" + letter, "small/%s_pic.png" % letter, word_picture, word=word)
    core.add("trace_big_say_" + letter, "big/%s.mp3" % letter, say,
             text="%s. %s for %s." % (letter.upper(), letter.upper(), word))
    core.add("trace_small_say_" + letter, "small/%s.mp3" % letter, say,
             text="Small %s. %s for %s." % (letter, letter, word))

for digit, name in enumerate(DIGIT_NAMES):
    core.add("trace_number_%d" % digit, "number/%d.png" % digit, letter_guide, glyph=str(digit))
    core.add("trace_number_pic_%d" % digit, "number/%d_pic.png" % digit, number_picture, digit=digit)
    core.add("trace_number_say_%d" % digit, "number/%d.mp3" % digit, say, text=name + ".")

for shape in SHAPES:
    core.add("trace_shape_" + shape, "shapes/%s.png" % shape, shape_guide, shape=shape)
    core.add("trace_shape_pic_" + shape, "shapes/%s_pic.png" % shape, shape_picture, shape=shape)
    core.add("trace_shape_say_" + shape, "shapes/%s.mp3" % shape, say, text=shape + ".")

for n in range(1, 9):
    core.add("trace_pattern_%d" % n, "patterns/%d.png" % n, pattern_guide, n=n)
    core.add("trace_pattern_pic_%d" % n, "patterns/%d_pic.png" % n, pattern_picture, n=n)
for kind in PATTERN_SOUNDS:
    core.add("trace_pattern_say_" + kind, "patterns/%s.mp3" % kind, say, text=kind.replace("_", " ") + ".")

for name in OBJECTS:
    word = name.replace("_", " ")
    core.add("trace_object_" + name, "object/%s.png" % name, object_guide, item=word)
    core.add("trace_object_pic_" + name, "object/%s_pic.png" % name, word_picture, word=word)
    core.add("trace_object_say_" + name, "object/%s.mp3" % name, say, text=word + ".")


# ---------------------------------------------------------------- the trace screen

def slate(paths):
    """A chalkboard in a wooden frame, about 640 x 580."""
    w, h = 660, 600
    c = Canvas(w, h)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 10, 8, w - 20, h - 20, 26)
    ctx.set_source(d.vgrad(8, h, s.hexc("c48a4a"), s.hexc("8d5a2b")))
    ctx.fill()
    d.rrect(ctx, 36, 34, w - 72, h - 72, 12)
    ctx.set_source(d.rgrad(w / 2, h / 2, w * 0.7, s.hexc("3d6b52"), s.hexc("23463a")))
    ctx.fill()
    # faint chalk dust
    rnd = random.Random(4)
    for _ in range(60):
        d.rgba(ctx, (1, 1, 1, rnd.uniform(0.02, 0.06)))
        d.ellipse(ctx, rnd.uniform(60, w - 60), rnd.uniform(60, h - 60), rnd.uniform(10, 40), rnd.uniform(3, 10))
        ctx.fill()
    c.paint_with_shadow(body, dy=5, radius=7, opacity=0.4)
    c.save(paths[0])


def robot(paths, body_color, flip):
    """The friendly robot beside the slate, holding up the item's picture."""
    w, h = 380, 470
    c = Canvas(w, h)
    layer = c.layer()
    ctx = layer.ctx
    cx = w / 2
    # legs and feet
    for side in (-1, 1):
        d.rrect(ctx, cx + side * 55 - 20, 370, 40, 70, 14)
        d.fill_stroke(ctx, s.hexc("9aa5b1"), s.hexc("5b6670"), 4)
        d.ellipse(ctx, cx + side * 60, 445, 42, 18)
        d.fill_stroke(ctx, d.darker(body_color, 0.2), s.hexc("5b6670"), 4)
    # body
    d.rrect(ctx, cx - 120, 190, 240, 200, 40)
    d.fill_stroke(ctx, d.vgrad(190, 390, d.lighter(body_color, 0.3), body_color), d.darker(body_color, 0.4), 5)
    # arms up, to hold the picture
    ctx.set_line_width(22)
    d.rgba(ctx, s.hexc("9aa5b1"))
    for side in (-1, 1):
        ctx.move_to(cx + side * 115, 240)
        ctx.curve_to(cx + side * 175, 220, cx + side * 175, 160, cx + side * 150, 120)
        ctx.stroke()
    # head
    d.emoji(ctx, "robot", cx, 105, 190, flip=flip)
    c.paint_with_shadow(layer, dy=4, radius=6, opacity=0.35)
    c.save(paths[0])


def four_lines(paths):
    """Handwriting lines: top, dashed middle, base and tail line (shown at 0.6 across)."""
    w, h = 940, 300
    c = Canvas(w, h)
    ctx = c.ctx
    for i, y in enumerate([40, 110, 180, 250]):
        ctx.move_to(10, y)
        ctx.line_to(w - 10, y)
        ctx.set_line_width(4)
        if i == 1:
            ctx.set_dash([22, 14])
        d.rgba(ctx, (1, 0.45, 0.45, 1) if i == 2 else (0.75, 0.85, 1, 1))
        ctx.stroke()
        ctx.set_dash([])
    c.save(paths[0])


def menu_button(paths):
    d.button(160, 72, s.ORANGE, "Menu", label_size=32).save(paths[0])


def _mic(ctx, cx, cy, r):
    d.rrect(ctx, cx - r * 0.22, cy - r * 0.55, r * 0.44, r * 0.75, r * 0.22)
    d.rgba(ctx, s.WHITE)
    ctx.fill()
    ctx.set_line_width(r * 0.1)
    ctx.arc(cx, cy - r * 0.05, r * 0.38, 0, math.pi)
    ctx.stroke()
    ctx.move_to(cx, cy + r * 0.33)
    ctx.line_to(cx, cy + r * 0.55)
    ctx.stroke()


def _play(ctx, cx, cy, r):
    ctx.move_to(cx - r * 0.3, cy - r * 0.45)
    ctx.line_to(cx + r * 0.5, cy)
    ctx.line_to(cx - r * 0.3, cy + r * 0.45)
    ctx.close_path()
    d.rgba(ctx, s.WHITE)
    ctx.fill()


def rec_button(paths):
    d.round_icon_button(110, s.RED, _mic).save(paths[0])


def play_button(paths):
    d.round_icon_button(110, s.GREEN, _play).save(paths[0])


def beep(paths):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "b.wav")
        audio.write_wav(wav, audio.beep(length=0.2), 22050)
        audio.to_mp3(wav, paths[0], bitrate=48, sr=22050)


core.add("trace_slate", "slate.png", slate)
core.add("trace_robo", "robo.png", robot, body_color=s.BLUE, flip=False)
core.add("trace_robo2", "robo2.png", robot, body_color=s.PURPLE, flip=True)
core.add("trace_four_lines", "small/4lines.png", four_lines)
core.add("trace_menu_button", "menu.png", menu_button)
core.add("trace_rec_button", "recording/rec_btn.png", rec_button)
core.add("trace_play_button", "recording/play_btn.png", play_button)
core.add("trace_beep", "recording/beep.mp3", beep)
