"""Letter and word tracing: the star-path files, the letter images and masks, the stars,
the tracing background, the clear button and the "right" voice.

Every letter comes from one stroke table: the single-stroke Hershey Simplex glyphs (Debian's
hershey-fonts-data), put into the order and direction children are taught to write them
(FIXES below), smoothed, and then used three times: drawn thick with round ends for the
image, a little thicker in white for the mask, and walked along for the star points. So the
image, the mask and the stars in the XML always agree.
"""

import math
import os
import tempfile
from xml.sax.saxutils import quoteattr

import audio
import cairo
import core
import draw as d
import style as s

HERSHEY = "/usr/share/hershey-fonts/futural.jhf"

# Where a letter image sits when its star points are written: centred here at scale 1.
CENTRE_X, CENTRE_Y = 412, 342

IMAGE_STROKE = 54      # width of the drawn letter
OUTLINE = 5            # its darker rim, inside that width
MASK_STROKE = 62       # the mask is a little thicker, so ink covers the rim
STAR_MIN_APART = 41    # closer on both axes and two ±20 hit boxes would overlap
STARS_MIN, STARS_MAX = 6, 14
STAR_STEP = 78         # about this far apart along the strokes

LETTER_FILL = s.hexc("e9e4fb")
LETTER_RIM = s.hexc("8d84c4")
CENTRE_LINE = s.hexc("b9b1e3")

# Kinds of letter file: canvas size, Hershey units to pixels, the Hershey y at the
# canvas's middle, and the letters with their names and asset paths.
KINDS = {
    "big": dict(file="learn_trace/bigalphabet.xml", w=400, h=420, k=15, mid_y=-0.5,
                letters=[(c, c.lower()) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"],
                folder="big", sound="big/%s.mp3", pic="big/%s_pic.png"),
    "small": dict(file="learn_trace/smallalphabet.xml", w=340, h=420, k=12, mid_y=2,
                  letters=[(c, c) for c in "abcdefghijklmnopqrstuvwxyz"],
                  folder="small", sound="small/%s.mp3", pic="small/%s_pic.png",
                  alphabetsound="sounds/%s.mp3"),
    "numbers": dict(file="learn_trace/numbers.xml", w=340, h=420, k=15, mid_y=-1.5,
                    letters=[(c, c) for c in "0123456789"],
                    folder="number", sound="number/%s.mp3", pic="number/%s_pic.png"),
}

# The vowel-group words of the spelling game, one file each.
WORDS = {
    "a1": "lad mad pad sad bag rag tag can fan man pan van",
    "a2": "ham jam yam cap map nap tap zap bat cat hat mat pat rat sat",
    "e": "bed fed red den hen men pen ten jet net wet",
    "i": "hid kid lid big dig fig pig dim rim bin fin pin dip lip sip zip fit hit kit lit pit sit",
    "o": "job sob cod rod dog fog hog log cop hop mop pop top cot dot hot pot",
    "u": "bug hug jug mug bun run sun",
}

# ------------------------------------------------------------------ the stroke table


def parse_hershey(path):
    """Glyphs of a .jhf file in order: each a list of strokes, each a list of (x, y)."""
    with open(path) as f:
        lines = [line.rstrip("\n") for line in f]
    glyphs, i = [], 0
    while i < len(lines):
        rec = lines[i]
        n = int(rec[5:8])
        while len(rec) < 8 + 2 * n:  # long glyphs wrap onto the next line
            i += 1
            rec += lines[i]
        i += 1
        strokes, cur = [], []
        body = rec[10:8 + 2 * n]
        for j in range(0, len(body), 2):
            pair = body[j:j + 2]
            if pair == " R":
                if cur:
                    strokes.append(cur)
                cur = []
            else:
                cur.append((ord(pair[0]) - 82, ord(pair[1]) - 82))
        if cur:
            strokes.append(cur)
        glyphs.append(strokes)
    return glyphs


def _join(*parts):
    """One stroke through the given strokes in turn (shared end points kept once)."""
    out = []
    for p in parts:
        out += p[1:] if out and out[-1] == p[0] else p
    return out


def _dot(stroke):
    """A tiny closed loop (the dot of i and j) becomes one point: a tap."""
    xs = [p[0] for p in stroke]
    ys = [p[1] for p in stroke]
    return [((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)]


def _rev(stroke):
    return list(reversed(stroke))


# Where the font's order or direction differs from how print letters are taught: bowl
# before stem in a, d, g, q; the dot last in i and j; bar before stem in T; top bar first
# in 7; Z and z in one stroke from the top left; M, N, V, W, v and w without lifting.
FIXES = {
    "a": lambda g: [g[1], g[0]],
    "d": lambda g: [g[1], g[0]],
    "g": lambda g: [g[1], g[0]],
    "q": lambda g: [g[1], g[0]],
    "i": lambda g: [g[1], _dot(g[0])],
    "j": lambda g: [g[1], _dot(g[0])],
    "T": lambda g: [g[1], g[0]],
    "7": lambda g: [g[1], g[0]],
    "Z": lambda g: [_join(g[1], g[0], g[2])],
    "z": lambda g: [_join(g[1], g[0], g[2])],
    "M": lambda g: [g[0], _join(g[1], _rev(g[2]), g[3])],
    "N": lambda g: [g[0], _join(g[1], _rev(g[2]))],
    "V": lambda g: [_join(g[0], _rev(g[1]))],
    "W": lambda g: [_join(g[0], _rev(g[1]), g[2], _rev(g[3]))],
    "v": lambda g: [_join(g[0], _rev(g[1]))],
    "w": lambda g: [_join(g[0], _rev(g[1]), g[2], _rev(g[3]))],
    "Y": lambda g: [g[0][:2], _join(g[1], g[0][1:])],
}


def glyph_strokes(ch):
    g = parse_hershey(HERSHEY)[ord(ch) - 32]
    return FIXES[ch](g) if ch in FIXES else g


def _turn(a, b, c):
    """Turning angle at b, in degrees."""
    u = (b[0] - a[0], b[1] - a[1])
    v = (c[0] - b[0], c[1] - b[1])
    lu, lv = math.hypot(*u), math.hypot(*v)
    if lu == 0 or lv == 0:
        return 0
    cos = max(-1.0, min(1.0, (u[0] * v[0] + u[1] * v[1]) / (lu * lv)))
    return math.degrees(math.acos(cos))


def smooth(stroke, corner=40, per_unit=3):
    """Catmull-Rom through the points, keeping sharp corners (and the ends) exact."""
    if len(stroke) < 3:
        return list(stroke)
    runs, start = [], 0
    for i in range(1, len(stroke) - 1):
        if _turn(stroke[i - 1], stroke[i], stroke[i + 1]) > corner:
            runs.append(stroke[start:i + 1])
            start = i
    runs.append(stroke[start:])
    out = []
    for run in runs:
        if len(run) < 3:
            pts = run
        else:
            pts = [run[0]]
            ext = [run[0]] + run + [run[-1]]
            for i in range(1, len(ext) - 2):
                p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
                n = max(2, int(math.hypot(p2[0] - p1[0], p2[1] - p1[1]) * per_unit))
                for j in range(1, n + 1):
                    t = j / n
                    t2, t3 = t * t, t * t * t
                    pts.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t +
                                            (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                            (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                                     for k in range(2)))
        out += pts[1:] if out else pts
    return out


def letter_strokes(ch, kind):
    """The strokes of a letter in canvas pixels, smoothed, in writing order."""
    k, w, h, mid_y = kind["k"], kind["w"], kind["h"], kind["mid_y"]
    raw = glyph_strokes(ch)
    xs = [p[0] for st in raw for p in st]
    mid_x = (min(xs) + max(xs)) / 2
    return [[(w / 2 + (x - mid_x) * k, h / 2 + (y - mid_y) * k) for x, y in smooth(st)] for st in raw]


def _length(stroke):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(stroke, stroke[1:]))


def _along(stroke, dist):
    """The point `dist` along the stroke."""
    for a, b in zip(stroke, stroke[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        if dist <= seg and seg > 0:
            t = dist / seg
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        dist -= seg
    return stroke[-1]


def _stars_at(strokes, step):
    stars = []
    for st in strokes:
        length = _length(st)
        n = max(1, round(length / step))
        picks = [_along(st, length * i / n) for i in range(n + 1)] if length > 0 else [st[0]]
        for p in picks:
            if all(max(abs(p[0] - q[0]), abs(p[1] - q[1])) >= STAR_MIN_APART for q in stars):
                stars.append(p)
    return stars


def star_points(strokes):
    """Star points along the strokes in writing order: each stroke's start, its end and even
    steps between; none too close to an earlier one; between STARS_MIN and STARS_MAX."""
    step = STAR_STEP
    stars = _stars_at(strokes, step)
    while len(stars) > STARS_MAX and step < 400:
        step *= 1.1
        stars = _stars_at(strokes, step)
    while len(stars) < STARS_MIN and step > 20:
        step /= 1.1
        stars = _stars_at(strokes, step)
    assert STARS_MIN <= len(stars) <= STARS_MAX, (len(stars), step)
    return stars


# ------------------------------------------------------------------ pictures


def _path(ctx, stroke):
    ctx.move_to(*stroke[0])
    if len(stroke) == 1:
        ctx.line_to(stroke[0][0] + 0.01, stroke[0][1])  # a dot: round caps make a disc
    for p in stroke[1:]:
        ctx.line_to(*p)


def draw_letter(strokes, w, h):
    c = d.Canvas(w, h)
    ctx = c.ctx
    for width, colour in ((IMAGE_STROKE, LETTER_RIM), (IMAGE_STROKE - 2 * OUTLINE, LETTER_FILL)):
        for st in strokes:
            _path(ctx, st)
            ctx.set_line_width(width)
            d.rgba(ctx, colour)
            ctx.stroke()
    # A dashed line along the middle shows the way to go.
    ctx.set_dash([10, 12])
    ctx.set_line_width(4)
    d.rgba(ctx, CENTRE_LINE)
    for st in strokes:
        if len(st) > 1:
            _path(ctx, st)
            ctx.stroke()
    ctx.set_dash([])
    return c


def draw_mask(strokes, w, h):
    c = d.Canvas(w, h)
    ctx = c.ctx
    ctx.set_line_width(MASK_STROKE)
    d.rgba(ctx, s.WHITE)
    for st in strokes:
        _path(ctx, st)
        ctx.stroke()
    return c


def letter_file(paths, kind_name):
    kind = KINDS[kind_name]
    w, h = kind["w"], kind["h"]
    entries = []
    for i, (ch, file_name) in enumerate(kind["letters"]):
        strokes = letter_strokes(ch, kind)
        draw_letter(strokes, w, h).save(paths[1 + 2 * i])
        draw_mask(strokes, w, h).save(paths[2 + 2 * i])
        base = "learn_trace/%s/%s" % (kind["folder"], file_name)
        attrs = [("name", ch), ("image", base + ".png"), ("mask", base + "_mask.png"),
                 ("sound", kind["sound"] % file_name), ("pic", kind["pic"] % file_name)]
        if "alphabetsound" in kind:
            attrs.append(("alphabetsound", kind["alphabetsound"] % file_name))
        points = ['    <coordinates x="%s" y="%s"/>' % (_num(CENTRE_X - w / 2 + x), _num(CENTRE_Y - h / 2 + y))
                  for x, y in star_points(strokes)]
        entries.append("  <letter %s>\n%s\n  </letter>" % (
            " ".join("%s=%s" % (k, quoteattr(v)) for k, v in attrs), "\n".join(points)))
    with open(paths[0], "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<alphabet>\n%s\n</alphabet>\n' % "\n".join(entries))


def _num(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def letter_outputs(kind_name):
    kind = KINDS[kind_name]
    outs = [kind["file"]]
    for _, file_name in kind["letters"]:
        base = "learn_trace/%s/%s" % (kind["folder"], file_name)
        outs += [base + ".png", base + "_mask.png"]
    return outs


for _kind in KINDS:
    core.add("write_letters_" + _kind, letter_outputs(_kind), letter_file, inputs=[HERSHEY], kind_name=_kind)


def word_file(paths, words):
    lines = ['  <word name=%s sound=%s pic=%s/>' % (quoteattr(w), quoteattr("sounds/spell/%s.mp3" % w),
                                                   quoteattr("LearnWords/%s.png" % w)) for w in words.split()]
    with open(paths[0], "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<words>\n%s\n</words>\n' % "\n".join(lines))


for _type, _words in WORDS.items():
    core.add("write_words_" + _type, "learn_trace/word_%s.xml" % _type, word_file, words=_words)

# ------------------------------------------------------------------ screen pieces


def trace_background(paths):
    """A calm night-blue board with a few faint stars, so pale letters and yellow ink show."""
    w, h = 1024, 684
    c = d.Canvas(w, h)
    ctx = c.ctx
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(d.vgrad(0, h, s.hexc("2f3c7e"), s.hexc("3d5aa8"), s.hexc("4f7cc4")))
    ctx.fill()
    for i in range(26):
        x = (i * 397 + 61) % w
        y = (i * 211 + 37) % h
        d.star_path(ctx, x, y, 7 + i % 4 * 2, 3 + i % 4)
        d.rgba(ctx, (1, 1, 1, 0.10 + (i % 3) * 0.04))
        ctx.fill()
    # A soft ground line under the letter and the picture.
    d.ellipse(ctx, 512, h + 120, 760, 190)
    d.rgba(ctx, (1, 1, 1, 0.08))
    ctx.fill()
    c.save(paths[0])


core.add("write_background", "learn_trace/learn_tracebg.png", trace_background)


def trace_star(paths, fill):
    size = 46
    c = d.Canvas(size, size)
    body = c.layer()
    ctx = body.ctx
    d.rounded_star(ctx, size / 2, size / 2 + 1, size / 2 - 4, size / 4 - 1)
    ctx.set_source(d.rgrad(size / 2, size / 2 - 4, size / 2, d.lighter(fill, 0.45), fill))
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    d.rgba(ctx, d.darker(fill, 0.35))
    ctx.stroke()
    c.paint_with_shadow(body, dy=1, radius=2, opacity=0.35)
    c.save(paths[0])


core.add("write_star1", "learn_trace/star1.png", trace_star, fill=s.hexc("ffb627"))
core.add("write_star2", "learn_trace/star2.png", trace_star, fill=s.hexc("ff70a6"))


def _restart(ctx, cx, cy, r):
    """A circular arrow: start again."""
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(r * 0.2)
    ctx.arc(cx, cy, r * 0.45, math.radians(-60), math.radians(230))
    d.rgba(ctx, s.WHITE)
    ctx.stroke()
    a = math.radians(-60)
    tx, ty = cx + r * 0.45 * math.cos(a), cy + r * 0.45 * math.sin(a)
    ctx.move_to(tx + r * 0.26, ty - r * 0.02)
    ctx.line_to(tx - r * 0.12, ty - r * 0.26)
    ctx.line_to(tx - r * 0.04, ty + r * 0.2)
    ctx.close_path()
    ctx.fill()
    ctx.restore()


def clear_button(paths):
    d.round_icon_button(112, s.ORANGE, _restart).save(paths[0])


core.add("clear_button", "clear_button.png", clear_button)


def right_voice(paths):
    with tempfile.TemporaryDirectory() as tmp:
        mp3 = os.path.join(tmp, "v.mp3")
        audio.speak("That's right!", mp3)
        os.replace(mp3, paths[0])


core.add("write_right", "sounds/right.mp3", right_voice)
