"""The counting and spelling games: word pictures and voices, the spelling screen's background,
strip, buttons and marks, the blank slot, the counting game's numbers, balloons, strip and
"Well done" sign, and the voices both games say."""

import math
import random

import audio
import core
import draw as d
import recipes_games as games
import recipes_shell as shell
import style as s
from draw import Canvas

W, H = 1024, 684
PICTURE = 240  # a word picture; shown at (512, 442) in the middle of the bouncing field

# ---------------------------------------------------------------- word pictures

# Each word's picture: an emoji code, or a list of (code, dx, dy, size[, rot[, alpha]]) for a
# small scene of several, or the name of a drawing below ("@name").
WORDS = {
    # a1
    "lad": "1f466", "mad": "1f620", "pad": "1f5d2", "sad": "1f622",
    "bag": "1f45c", "rag": "@rag", "tag": "1f3f7",
    "can": "1f96b", "fan": "1faad", "man": "1f468", "pan": "1f373", "van": "1f690",
    # a2
    "ham": "1f356", "jam": "@jam", "yam": "1f360",
    "cap": "1f9e2", "map": "1f5fa", "nap": "1f634", "tap": "1f6b0", "zap": "26a1",
    "bat": "1f987", "cat": "1f408", "hat": "1f3a9", "mat": "@mat",
    "pat": [("1f436", 0, 30, 150), ("1f91a", 10, -62, 90, 160)],
    "rat": "1f400", "sat": [("1fa91", 0, 20, 190), ("1f408", 0, -40, 120)],
    # e
    "bed": "1f6cf", "fed": [("1f476", -30, 0, 160), ("1f37c", 62, 40, 100, -30)], "red": "1f534",
    "den": "@den", "hen": "1f414", "men": "1f46c", "pen": "1f58a", "ten": "1f51f",
    "jet": "2708", "net": "1f945", "wet": "2614",
    # i
    "hid": "1f648", "kid": "1f9d2", "lid": "1fad9",
    "big": [("1f418", -20, 0, 200), ("1f42d", 80, 70, 54)], "dig": "26cf", "fig": "@fig",
    "pig": "1f416",
    "dim": "@dim", "rim": "1f6de",
    "bin": "1f5d1", "fin": "@fin", "pin": "1f4cc",
    "dip": "1fad5", "lip": "1f444", "sip": "1f964", "zip": "1f910",
    "fit": "1f4aa", "hit": "1f94a", "kit": "1f9f0", "lit": "1f56f", "pit": "1f573", "sit": "1f9d8",
    # o
    "job": "1f477", "sob": "1f62d",
    "cod": "1f41f", "rod": "1f3a3",
    "dog": "1f415", "fog": "1f32b", "hog": "1f417", "log": "1fab5",
    "cop": "1f46e", "hop": "1f438", "mop": [("1f9f9", -30, -10, 190, 20), ("1faa3", 60, 60, 100)],
    "pop": [("1f388", -30, -20, 170), ("1f4a5", 55, -45, 110)], "top": "@top",
    "cot": "1f6cc", "dot": "1f535", "hot": "1f525", "pot": "1f372",
    # u
    "bug": "1f41b", "hug": "1f917", "jug": "1f3fa", "mug": "2615",
    "bun": "1f354", "run": "1f3c3", "sun": "2600",
    # water
    "crab": "1f980", "fish": "1f420", "shark": "1f988", "whale": "1f40b", "turtle": "1f422",
    "octopus": "1f419", "dolphin": "1f42c", "starfish": "@starfish", "lobster": "1f99e",
    # wild
    "fox": "1f98a", "lion": "1f981", "bear": "1f43b", "wolf": "1f43a", "tiger": "1f405",
    "zebra": "1f993", "rhino": "1f98f", "hippo": "1f99b", "monkey": "1f412", "giraffe": "1f992",
    "elephant": "1f418", "kangaroo": "1f998",
    # domestic
    "cow": "1f404", "goat": "1f410", "duck": "1f986", "horse": "1f40e", "sheep": "1f411",
    "rabbit": "1f407", "donkey": "1facf", "parrot": "1f99c",
    # fruits
    "pear": "1f350", "plum": "@plum", "kiwi": "1f95d", "apple": "1f34e", "mango": "1f96d",
    "lemon": "1f34b", "peach": "1f351", "melon": "1f348", "banana": "1f34c", "grapes": "1f347",
    "orange": "1f34a", "cherry": "1f352",
    # veggie
    "peas": "1fadb", "corn": "1f33d", "onion": "1f9c5", "beans": "1fad8", "carrot": "1f955",
    "potato": "1f954", "tomato": "1f345", "garlic": "1f9c4", "radish": "@radish",
    "cabbage": "@cabbage", "pumpkin": "1f383", "lettuce": "1f96c", "broccoli": "1f966",
    "cucumber": "1f952",
    # objects
    "egg": "1f95a", "key": "1f511", "box": "1f4e6", "cup": "1f375", "ball": "26bd",
    "book": "1f4d5", "cake": "1f382", "milk": "1f95b", "shoe": "1f45f", "kite": "1fa81",
    "drum": "1f941", "lamp": "@lamp", "sock": "1f9e6", "chair": "1fa91", "clock": "23f0",
    "bread": "1f35e", "spoon": "1f944", "table": "@table", "pencil": "270f",
}

# What each word says; festival reads most words right as they are written.
SAY = {}


def _outline(ctx, fill, width=5):
    d.fill_stroke(ctx, fill, d.darker(fill[:3] + (1,), 0.45), width)


def draw_rag(ctx, c):
    ctx.save()
    ctx.translate(c, c)
    ctx.rotate(-0.15)
    ctx.move_to(-80, -60)
    ctx.curve_to(-20, -75, 30, -50, 82, -64)
    ctx.curve_to(90, -10, 70, 30, 86, 70)
    ctx.curve_to(30, 58, -30, 80, -84, 66)
    ctx.curve_to(-70, 20, -92, -20, -80, -60)
    ctx.close_path()
    ctx.save()
    ctx.clip_preserve()
    d.rgba(ctx, s.hexc("ffe08a"))
    ctx.fill()
    ctx.new_path()
    d.rgba(ctx, s.hexc("4a90e2", 0.55))
    for k in range(-100, 100, 34):
        ctx.rectangle(k, -100, 14, 200)
        ctx.rectangle(-100, k, 200, 14)
    ctx.fill()
    ctx.restore()
    ctx.move_to(-80, -60)
    ctx.curve_to(-20, -75, 30, -50, 82, -64)
    ctx.curve_to(90, -10, 70, 30, 86, 70)
    ctx.curve_to(30, 58, -30, 80, -84, 66)
    ctx.curve_to(-70, 20, -92, -20, -80, -60)
    ctx.close_path()
    d.rgba(ctx, s.hexc("8a6d1f"))
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.restore()


def draw_mat(ctx, c):
    ctx.save()
    ctx.translate(c, c + 10)
    d.rrect(ctx, -95, -55, 190, 110, 10)
    ctx.save()
    ctx.clip_preserve()
    for i, col in enumerate([s.RED, s.ORANGE, s.YELLOW, s.GREEN, s.BLUE, s.PURPLE, s.RED]):
        ctx.rectangle(-95 + i * 28, -60, 28, 120)
        d.rgba(ctx, col)
        ctx.fill()
    ctx.restore()
    d.rgba(ctx, s.hexc("7a3e12"))
    ctx.set_line_width(5)
    ctx.stroke()
    for side in (-1, 1):
        for k in range(8):
            y = -48 + k * 13.5
            ctx.move_to(side * 95, y)
            ctx.line_to(side * 112, y)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.restore()


def draw_jam(ctx, c):
    d.rrect(ctx, c - 62, c - 40, 124, 130, 18)
    d.rgba(ctx, s.hexc("c2185b"))
    ctx.fill()
    d.emoji(ctx, "1fad9", c, c + 10, 210)
    d.rrect(ctx, c - 50, c - 10, 100, 56, 10)
    d.fill_stroke(ctx, s.WHITE, s.hexc("c2185b"), 3)
    d.emoji(ctx, "1f353", c, c + 18, 54)


def draw_den(ctx, c):
    ctx.move_to(c - 110, c + 90)
    ctx.curve_to(c - 110, c - 100, c + 110, c - 100, c + 110, c + 90)
    ctx.close_path()
    _outline(ctx, s.hexc("9e8a78"))
    ctx.move_to(c - 62, c + 90)
    ctx.curve_to(c - 62, c - 30, c + 62, c - 30, c + 62, c + 90)
    ctx.close_path()
    d.rgba(ctx, s.hexc("2e2118"))
    ctx.fill()
    d.emoji(ctx, "1f43b", c, c + 50, 84)


def draw_fig(ctx, c):
    ctx.move_to(c, c - 80)
    ctx.curve_to(c + 30, c - 40, c + 95, c, c + 80, c + 55)
    ctx.curve_to(c + 60, c + 100, c - 60, c + 100, c - 80, c + 55)
    ctx.curve_to(c - 95, c, c - 30, c - 40, c, c - 80)
    ctx.close_path()
    ctx.set_source(d.rgrad(c - 20, c + 10, 110, s.hexc("9c5fb5"), s.hexc("5b2a74")))
    ctx.fill_preserve()
    d.rgba(ctx, s.hexc("3a1a4a"))
    ctx.set_line_width(4)
    ctx.stroke()
    d.ellipse(ctx, c + 18, c - 82, 26, 10)
    d.rgba(ctx, s.GREEN)
    ctx.fill()
    d.ellipse(ctx, c - 25, c + 5, 16, 28)
    d.rgba(ctx, (1, 1, 1, 0.25))
    ctx.fill()


def draw_dim(ctx, c):
    d.circle(ctx, c, c, 108)
    d.rgba(ctx, s.hexc("1b2a4a"))
    ctx.fill()
    d.emoji(ctx, "1f4a1", c, c, 170, alpha=0.45)


def draw_fin(ctx, c):
    ctx.move_to(c - 60, c + 30)
    ctx.curve_to(c - 20, c - 10, c + 10, c - 70, c + 20, c - 95)
    ctx.curve_to(c + 30, c - 40, c + 50, c, c + 70, c + 30)
    ctx.close_path()
    _outline(ctx, s.hexc("8a9bb0"))
    d.emoji(ctx, "1f30a", c - 50, c + 70, 110)
    d.emoji(ctx, "1f30a", c + 50, c + 70, 110)


def draw_top(ctx, c):
    ctx.move_to(c - 90, c - 20)
    ctx.curve_to(c - 80, c + 40, c - 20, c + 70, c, c + 100)
    ctx.curve_to(c + 20, c + 70, c + 80, c + 40, c + 90, c - 20)
    ctx.close_path()
    ctx.save()
    ctx.clip_preserve()
    for i, col in enumerate([s.RED, s.YELLOW, s.BLUE, s.GREEN, s.PINK]):
        ctx.rectangle(c - 100, c - 30 + i * 28, 200, 28)
        d.rgba(ctx, col)
        ctx.fill()
    ctx.restore()
    d.rgba(ctx, s.INK)
    ctx.set_line_width(4)
    ctx.stroke()
    d.ellipse(ctx, c, c - 20, 90, 22)
    _outline(ctx, s.hexc("ffcf6b"), 4)
    d.rrect(ctx, c - 9, c - 90, 18, 70, 8)
    _outline(ctx, s.hexc("b06a2c"), 4)


def draw_starfish(ctx, c):
    d.rounded_star(ctx, c, c + 6, 104, 44, rot=-math.pi / 2, round_=0.3)
    ctx.set_source(d.rgrad(c, c, 110, s.hexc("ffb36b"), s.hexc("ff7a2f")))
    ctx.fill_preserve()
    d.rgba(ctx, s.hexc("b8470f"))
    ctx.set_line_width(5)
    ctx.stroke()
    rnd = random.Random(5)
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        for t in (0.3, 0.5, 0.7):
            d.circle(ctx, c + math.cos(a) * 100 * t, c + 6 + math.sin(a) * 100 * t, 5 + rnd.uniform(0, 2))
            d.rgba(ctx, s.hexc("ffe3c2"))
            ctx.fill()
    d.circle(ctx, c - 14, c - 4, 6)
    d.circle(ctx, c + 14, c - 4, 6)
    d.rgba(ctx, s.INK)
    ctx.fill()


def draw_plum(ctx, c):
    d.circle(ctx, c, c + 12, 88)
    ctx.set_source(d.rgrad(c - 30, c - 20, 120, s.hexc("b06ad0"), s.hexc("5a1f7a")))
    ctx.fill_preserve()
    d.rgba(ctx, s.hexc("3a1050"))
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.move_to(c, c - 74)
    ctx.curve_to(c - 8, c - 20, c + 6, c + 40, c - 4, c + 90)
    d.rgba(ctx, (0, 0, 0, 0.2))
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.move_to(c, c - 74)
    ctx.line_to(c + 6, c - 100)
    d.rgba(ctx, s.hexc("6b4226"))
    ctx.set_line_width(7)
    ctx.stroke()
    ctx.save()
    ctx.translate(c + 40, c - 92)
    ctx.rotate(-0.4)
    d.ellipse(ctx, 0, 0, 34, 14)
    _outline(ctx, s.GREEN, 3)
    ctx.restore()
    d.ellipse(ctx, c - 36, c - 20, 18, 26)
    d.rgba(ctx, (1, 1, 1, 0.3))
    ctx.fill()


def draw_radish(ctx, c):
    for a in (-0.5, 0, 0.5):
        ctx.save()
        ctx.translate(c, c - 30)
        ctx.rotate(a)
        d.ellipse(ctx, 0, -50, 20, 52)
        _outline(ctx, s.GREEN, 3)
        ctx.restore()
    ctx.move_to(c - 70, c + 10)
    ctx.curve_to(c - 72, c - 50, c + 72, c - 50, c + 70, c + 10)
    ctx.curve_to(c + 66, c + 60, c + 20, c + 80, c, c + 110)
    ctx.curve_to(c - 20, c + 80, c - 66, c + 60, c - 70, c + 10)
    ctx.close_path()
    ctx.set_source(d.vgrad(c - 40, c + 110, s.hexc("ff4f7b"), s.hexc("d81b60"), s.hexc("ffffff")))
    ctx.fill_preserve()
    d.rgba(ctx, s.hexc("8c0f3a"))
    ctx.set_line_width(4)
    ctx.stroke()
    d.ellipse(ctx, c - 30, c - 5, 12, 20)
    d.rgba(ctx, (1, 1, 1, 0.35))
    ctx.fill()


def draw_cabbage(ctx, c):
    d.circle(ctx, c, c + 8, 98)
    ctx.set_source(d.rgrad(c - 20, c - 10, 110, s.hexc("d4f5a8"), s.hexc("6dbf3a")))
    ctx.fill_preserve()
    d.rgba(ctx, s.hexc("3d7a1e"))
    ctx.set_line_width(5)
    ctx.stroke()
    for k, (ox, r) in enumerate([(-40, 70), (40, 70), (0, 50)]):
        ctx.arc(c + ox, c + 60, r, math.pi * 1.1, math.pi * 1.9)
        d.rgba(ctx, s.hexc("3d7a1e", 0.8))
        ctx.set_line_width(4)
        ctx.stroke()
    ctx.move_to(c, c - 88)
    ctx.curve_to(c - 10, c - 20, c + 10, c + 40, c, c + 100)
    ctx.stroke()


def draw_lamp(ctx, c):
    d.rrect(ctx, c - 60, c + 80, 120, 22, 10)
    _outline(ctx, s.hexc("8d6e63"), 4)
    d.rrect(ctx, c - 8, c - 10, 16, 92, 6)
    _outline(ctx, s.hexc("a1887f"), 4)
    d.circle(ctx, c, c + 2, 26)
    d.rgba(ctx, s.hexc("fff3b0", 0.9))
    ctx.fill()
    ctx.move_to(c - 50, c - 100)
    ctx.line_to(c + 50, c - 100)
    ctx.line_to(c + 90, c - 5)
    ctx.line_to(c - 90, c - 5)
    ctx.close_path()
    _outline(ctx, s.hexc("ffb74d"), 5)


def draw_table(ctx, c):
    for x in (c - 80, c + 64):
        d.rrect(ctx, x, c - 20, 16, 110, 5)
        _outline(ctx, s.hexc("a0673a"), 4)
    d.rrect(ctx, c - 110, c - 45, 220, 30, 8)
    _outline(ctx, s.hexc("c98a4b"), 5)
    d.emoji(ctx, "1f34e", c - 40, c - 70, 50)
    d.emoji(ctx, "1f95b", c + 30, c - 74, 56)


DRAWINGS = {name[5:]: fn for name, fn in globals().items() if name.startswith("draw_")}


def word_picture(paths, word, art):
    c = Canvas(PICTURE, PICTURE)
    body = c.layer()
    ctx = body.ctx
    mid = PICTURE / 2
    if isinstance(art, str) and art.startswith("@"):
        DRAWINGS[art[1:]](ctx, mid)
    elif isinstance(art, str):
        d.emoji(ctx, art, mid, mid, PICTURE - 30)
    else:
        for item in art:
            code, dx, dy, size = item[:4]
            rot = item[4] if len(item) > 4 else 0
            d.emoji(ctx, code, mid + dx, mid + dy, size, rot=rot)
    c.paint_with_shadow(body, dy=4, radius=5, opacity=0.35)
    c.save(paths[0])


def word_voice(paths, text):
    audio.speak(text, paths[0])


for word, art in WORDS.items():
    core.add("spell_picture_" + word, "LearnWords/%s.png" % word, word_picture, word=word, art=art)
    core.add("spell_voice_" + word, "sounds/spell/%s.mp3" % word, word_voice,
             text=SAY.get(word, word + "."))


# ---------------------------------------------------------------- the spelling screen

def spell_bg(paths):
    c = Canvas(W, H)
    ctx = c.ctx
    games.scenery(ctx, s.hexc("8fd3ff"), s.hexc("e6f7ff"), s.hexc("7bd34f"), 600, seed=8,
                  hills=[s.hexc("b5e8a0"), s.hexc("9ddf80")])
    games.cloud(ctx, 640, 250, 0.8, 0.7)
    games.cloud(ctx, 180, 300, 0.6, 0.6)
    rnd = random.Random(9)
    for _ in range(24):
        d.emoji(ctx, rnd.choice(["1f33c", "1f337", "1f33f"]), rnd.uniform(0, W), rnd.uniform(620, 680),
                rnd.uniform(18, 28))
    c.save(paths[0])


def plane_strip(paths):
    """The strip along the top behind the slot row: a banner towed by a small plane."""
    c = Canvas(W, 170)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 40, 66, 590, 108 - 22, 24)
    ctx.set_source(d.vgrad(66, 152, s.hexc("fff8e1"), s.hexc("ffe9a8")))
    ctx.fill_preserve()
    d.rgba(ctx, s.hexc("e0a030"))
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.move_to(630, 110)
    ctx.line_to(700, 80)
    d.rgba(ctx, s.hexc("7a5a2a"))
    ctx.set_line_width(3)
    ctx.stroke()
    d.emoji(ctx, "1f6e9", 730, 62, 80, rot=-10)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.3)
    c.save(paths[0])


def blank_tile(paths):
    """The empty slot: the letter tile's block without a letter, 76 x 76."""
    c = Canvas(76, 76)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 4, 3, 68, 68, 14)
    d.fill_stroke(ctx, d.vgrad(3, 71, s.hexc("ffffff"), s.hexc("e3e8f0")), s.hexc("9aa5b8"), 3)
    d.rrect(ctx, 22, 52, 32, 6, 3)
    d.rgba(ctx, s.hexc("9aa5b8"))
    ctx.fill()
    c.paint_with_shadow(body, dy=2, radius=2, opacity=0.3)
    c.save(paths[0])


def next_button(paths):
    shell.arrow_button(paths, "right")


def _refresh(ctx, cx, cy, r):
    ctx.arc(cx, cy, r * 0.42, math.radians(-60), math.radians(230))
    d.rgba(ctx, s.WHITE)
    ctx.set_line_width(r * 0.2)
    ctx.stroke()
    a = math.radians(-60)
    tx, ty = cx + math.cos(a) * r * 0.42, cy + math.sin(a) * r * 0.42
    ctx.move_to(tx + r * 0.24, ty - r * 0.06)
    ctx.line_to(tx - r * 0.14, ty - r * 0.26)
    ctx.line_to(tx - r * 0.06, ty + r * 0.18)
    ctx.close_path()
    ctx.fill()


def refresh_button(paths):
    d.round_icon_button(112, s.ORANGE, _refresh).save(paths[0])


def mark(paths, kind):
    """The verdict beside a row: a green tick or a red cross, 70 x 70."""
    c = Canvas(70, 70)
    body = c.layer()
    ctx = body.ctx
    col = s.GREEN if kind == "right" else s.RED
    d.circle(ctx, 35, 34, 30)
    d.fill_stroke(ctx, d.vgrad(4, 64, d.lighter(col, 0.3), col), s.WHITE, 4)
    if kind == "right":
        ctx.move_to(20, 35)
        ctx.line_to(31, 47)
        ctx.line_to(51, 23)
    else:
        ctx.move_to(23, 22)
        ctx.line_to(47, 46)
        ctx.move_to(47, 22)
        ctx.line_to(23, 46)
    d.rgba(ctx, s.WHITE)
    ctx.set_line_width(8)
    ctx.stroke()
    c.paint_with_shadow(body, dy=2, radius=3, opacity=0.35)
    c.save(paths[0])


def cursor(paths):
    """The picture hint: a hand pointing at the picture."""
    c = Canvas(130, 130)
    body = c.layer()
    d.emoji(body.ctx, "1f446", 65, 65, 120)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.35)
    c.save(paths[0])


def missing_picture(paths):
    """Shown when a word's picture cannot be loaded: an empty frame."""
    c = Canvas(PICTURE, PICTURE)
    body = c.layer()
    ctx = body.ctx
    d.rrect(ctx, 30, 30, PICTURE - 60, PICTURE - 60, 24)
    d.fill_stroke(ctx, s.hexc("f4f6fa"), s.hexc("9aa5b8"), 6)
    d.text(ctx, "?", 120, PICTURE / 2, PICTURE / 2, s.hexc("9aa5b8"))
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.3)
    c.save(paths[0])


core.add("spell_bg", "LearnWords/bg.png", spell_bg)
core.add("spell_plane", "LearnWords/plane.png", plane_strip)
core.add("spell_next", "LearnWords/next_button.png", next_button)
core.add("spell_cursor", "LearnWords/cursor.png", cursor)
core.add("spell_missing", "LearnWords/asset_delete.png", missing_picture)
core.add("spell_fill", "LearnAlphabetBig/alphabet_cave/fill.png", blank_tile)
core.add("spell_refresh", "refresh.png", refresh_button)
core.add("spell_right", "right.png", mark, kind="right")
core.add("spell_wrong", "wrong.png", mark, kind="wrong")


# ---------------------------------------------------------------- the counting game

BALLOON_COLOURS = [s.RED, s.ORANGE, s.YELLOW, s.GREEN, s.TEAL, s.BLUE, s.PURPLE, s.PINK,
                   s.hexc("ff8a65"), s.hexc("64dd17")]


def balloon(paths, colour):
    """A balloon of 100 x 120: the round part (100 across, the body's circle) and its knot."""
    c = Canvas(100, 120)
    body = c.layer()
    ctx = body.ctx
    ctx.move_to(50, 108)
    ctx.curve_to(44, 112, 56, 116, 50, 120)
    d.rgba(ctx, s.hexc("7a7a7a"))
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.move_to(44, 104)
    ctx.line_to(56, 104)
    ctx.line_to(50, 96)
    ctx.close_path()
    d.rgba(ctx, d.darker(colour, 0.2))
    ctx.fill()
    d.ellipse(ctx, 50, 52, 44, 48)
    ctx.set_source(d.rgrad(36, 34, 70, d.lighter(colour, 0.45), colour, d.darker(colour, 0.25)))
    ctx.fill_preserve()
    d.rgba(ctx, d.darker(colour, 0.35))
    ctx.set_line_width(2.5)
    ctx.stroke()
    d.ellipse(ctx, 34, 32, 9, 14)
    d.rgba(ctx, (1, 1, 1, 0.6))
    ctx.fill()
    c.paint_with_shadow(body, dy=2, radius=3, opacity=0.3)
    c.save(paths[0])


def number_picture(paths, n):
    """The number to count: a big numeral with that many dots under it, 220 x 240."""
    col = games.RAINBOW[(n - 1) % len(games.RAINBOW)]
    c = Canvas(220, 240)
    body = c.layer()
    ctx = body.ctx
    d.text(ctx, str(n), 170, 110, 96, col, outline=s.WHITE, outline_w=10)
    per_row = 5
    for k in range(n):
        row, col_i = divmod(k, per_row)
        x = 110 + (col_i - (min(per_row, n - row * per_row) - 1) / 2) * 34
        d.circle(ctx, x, 190 + row * 32, 12)
        d.fill_stroke(ctx, col, s.WHITE, 3)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.35)
    c.save(paths[0])


def counting_strip(paths):
    """Along the top edge, behind the count row: a cord the counted balloons hang on."""
    c = Canvas(W, 170)
    body = c.layer()
    ctx = body.ctx
    ctx.rectangle(0, 0, W, 160)
    ctx.set_source(d.vgrad(0, 160, s.hexc("0d47a1", 0.55), s.hexc("1976d2", 0.15)))
    ctx.fill()
    ctx.move_to(0, 160)
    for x in range(0, W + 1, 64):
        ctx.curve_to(x + 16, 176, x + 48, 176, x + 64, 160)
    ctx.line_to(W, 0)
    ctx.line_to(0, 0)
    ctx.close_path()
    d.rgba(ctx, s.hexc("ffffff", 0.15))
    ctx.fill()
    ctx.move_to(50, 166)
    ctx.curve_to(300, 186, 500, 186, 760, 166)
    d.rgba(ctx, s.hexc("ffe082"))
    ctx.set_line_width(4)
    ctx.stroke()
    c.paint(body)
    c.save(paths[0])


def counting_welldone(paths):
    games.well_done(460, 200, s.PINK, 1, icon="balloon").save(paths[0])


for r, colour in enumerate(BALLOON_COLOURS, start=1):
    core.add("count_balloon_%d" % r, "LearnCounting/balloons/%d.png" % r, balloon, colour=colour)
for n in range(1, 11):
    core.add("count_number_%d" % n, "LearnCounting/%d.png" % n, number_picture, n=n)
core.add("count_strip", "LearnCounting/layer1.png", counting_strip)
core.add("count_welldone", "LearnCounting/welldone.png", counting_welldone)


# ---------------------------------------------------------------- voices

VOICES = {
    "sounds/spell.mp3": "Spell the word,",
    "sounds/touchncount.mp3": "Touch and count the balloons.",
    "sounds/this_is_wrong.mp3": "Oh no, this is wrong. Let us spell it together.",
    "sounds/10.mp3": "ten.",
}
for path, text in VOICES.items():
    core.add("spell_voice_" + path[len("sounds/"):-4].replace("/", "_"), path, word_voice, text=text)
