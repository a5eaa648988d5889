"""Paint, magic paint and the puzzle: the colour pictures both share, the colouring-page
outlines, the backgrounds, the brush, the paint tools and the piece sounds."""

import os
import random
import tempfile

import cairo
import gi
import numpy as np

import audio
import core
import draw as d
import style as s
from draw import Canvas

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib  # noqa: E402

W, H = 1024, 684
PIC_W, PIC_H = 750, 450  # the fitted play area, so the pictures show at scale 1

d.EMOJI.update({"ferris": "1f3a1", "fountain": "26f2", "stadium": "1f3df", "church": "26ea",
                "seal": "1f9ad", "squid": "1f991", "lobster": "1f99e", "dragon": "1f409",
                "mage": "1f9d9", "snowy_mountain": "1f3d4", "fairy_castle": "1f3ef",
                "deer": "1f98c", "leopard": "1f406", "camel": "1f42b", "gorilla": "1f98d",
                "windmill": "1f3e1", "pointing": "1f446", "crayon2": "1f58d", "brush": "1f58c",
                "rooster": "1f413", "ox": "1f402", "sailboat": "26f5", "sunrise": "1f305",
                "flamingo": "1f9a9", "swan": "1f9a2", "peacock": "1f99a", "koala": "1f428",
                "dino": "1f995", "ram": "1f40f", "turkey": "1f983", "hedgehog": "1f994",
                "parrot2": "1f99c", "cityscape": "1f3d9", "fire_engine": "1f692",
                "police_car": "1f693", "tram": "1f68a", "tulip2": "1f337", "wizard": "1f9d9"})


def save_jpeg(canvas, path, quality=90):
    """Writes a canvas (opaque) as a JPEG through GdkPixbuf."""
    canvas.surf.flush()
    h, w = canvas.h, canvas.w
    stride = canvas.surf.get_stride()
    bgra = np.frombuffer(canvas.surf.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)[:, :w]
    rgb = np.ascontiguousarray(bgra[:, :, [2, 1, 0]])
    pix = GdkPixbuf.Pixbuf.new_from_bytes(GLib.Bytes.new(rgb.tobytes()),
                                          GdkPixbuf.Colorspace.RGB, False, 8, w, h, w * 3)
    pix.savev(path, "jpeg", ["quality"], [str(quality)])


# ---------------------------------------------------------------- colour pictures

# Per theme: sky top and bottom, ground colours (none: water all the way), and the figures
# of its five pictures as (emoji, x, y, size) on a 750 x 450 picture.
THEMES = {
    "sea_image": dict(sky=("7fd6ff", "c9f0ff"), ground=("1f7ae0", "0b4fa8"), horizon=150, pictures=[
        [("whale", 230, 260, 190), ("tropical_fish", 520, 320, 110), ("crab", 640, 400, 80),
         ("shell", 120, 410, 70), ("sailboat", 560, 110, 110)],
        [("dolphin", 360, 250, 200), ("octopus", 620, 360, 120), ("fish", 130, 330, 90),
         ("sun", 650, 70, 90)],
        [("turtle", 300, 310, 170), ("blowfish", 560, 250, 120), ("shell", 640, 410, 70),
         ("ship", 150, 110, 120)],
        [("shark", 380, 270, 210), ("tropical_fish", 130, 380, 90), ("crab", 620, 400, 90),
         ("cloud", 600, 60, 90)],
        [("seal", 220, 300, 160), ("squid", 510, 300, 130), ("lobster", 660, 390, 90),
         ("sun_face", 90, 70, 90)]]),
    "farm_image": dict(sky=("6ec6ff", "dff4ff"), ground=("8fd65c", "4caf50"), horizon=230, pictures=[
        [("barn", 560, 200, 200), ("cow", 230, 330, 170), ("hen", 430, 380, 90),
         ("sun", 90, 70, 90)],
        [("pig", 250, 330, 160), ("sheep", 480, 320, 150), ("tractor", 640, 220, 120),
         ("cloud", 200, 70, 100)],
        [("horse", 300, 300, 200), ("chick", 520, 400, 70), ("rooster", 620, 330, 110),
         ("sunflower", 90, 360, 110)],
        [("goat", 220, 320, 150), ("duck", 420, 380, 90), ("house_garden", 600, 190, 170),
         ("sun_face", 690, 60, 80)],
        [("ox", 300, 310, 190), ("turkey", 560, 340, 130), ("corn", 90, 330, 110),
         ("cloud", 520, 70, 100)]]),
    "wild_image": dict(sky=("ffd08a", "fff1c9"), ground=("d9b75b", "a8873a"), horizon=250, pictures=[
        [("lion", 260, 310, 190), ("giraffe", 560, 250, 220), ("palm", 90, 250, 160),
         ("sun", 660, 60, 90)],
        [("elephant", 330, 300, 220), ("zebra", 600, 330, 150), ("cactus", 90, 340, 100)],
        [("tiger", 250, 320, 180), ("monkey", 540, 200, 130), ("palm", 640, 280, 170),
         ("cloud", 120, 70, 90)],
        [("rhino", 270, 320, 180), ("hippo", 540, 340, 170), ("sun_face", 640, 70, 90)],
        [("gorilla", 240, 300, 180), ("leopard", 500, 340, 160), ("camel", 650, 260, 130),
         ("cloud", 380, 70, 100)]]),
    "city": dict(sky=("9ad7ff", "e6f6ff"), ground=("9aa3ad", "6b737c"), horizon=300, pictures=[
        [("office", 180, 200, 200), ("hospital", 400, 200, 180), ("bus", 560, 360, 150),
         ("car", 200, 390, 110)],
        [("school", 250, 210, 200), ("taxi", 470, 380, 120), ("fountain", 620, 240, 140),
         ("sun", 680, 60, 80)],
        [("cityscape", 370, 200, 260), ("fire_engine", 180, 380, 130), ("police_car", 560, 390, 120)],
        [("stadium", 260, 220, 210), ("tram", 560, 360, 150), ("bicycle", 150, 400, 90),
         ("cloud", 600, 70, 100)],
        [("church", 200, 210, 180), ("ferris", 480, 190, 220), ("car", 640, 390, 100),
         ("airplane", 680, 60, 80)]]),
    "countryside": dict(sky=("74c7ff", "e9f8ff"), ground=("a6e58a", "5fb043"), horizon=220, pictures=[
        [("house", 250, 250, 180), ("tree", 470, 230, 190), ("tulip", 620, 380, 80),
         ("sun", 660, 60, 90)],
        [("mountain", 300, 180, 240), ("pine", 560, 270, 160), ("deer", 150, 350, 130)],
        [("tent", 280, 300, 170), ("rabbit", 500, 380, 90), ("tree", 640, 230, 170),
         ("cloud", 160, 70, 100)],
        [("snowy_mountain", 420, 170, 240), ("blossom", 140, 380, 90), ("horse", 600, 340, 140)],
        [("bicycle", 260, 350, 150), ("mushroom", 480, 390, 80), ("hedgehog", 600, 380, 90),
         ("rainbow", 450, 110, 200)]]),
    "fairyland": dict(sky=("d6a6ff", "ffe3f6"), ground=("ffb3e6", "e27bc8"), horizon=260, pictures=[
        [("castle", 380, 200, 240), ("unicorn", 150, 330, 150), ("rainbow", 610, 100, 150)],
        [("fairy", 280, 250, 200), ("mushroom", 520, 370, 110), ("sparkles", 620, 120, 90),
         ("glowing_star", 100, 80, 70)],
        [("dragon", 300, 260, 220), ("crown", 600, 350, 100), ("moon", 640, 80, 80)],
        [("mermaid", 260, 280, 200), ("gem", 540, 390, 90), ("fairy_castle", 600, 200, 170)],
        [("wizard", 220, 270, 200), ("magic_wand", 470, 300, 110), ("unicorn", 610, 320, 150),
         ("star", 420, 80, 70)]]),
}


def colour_picture(paths, theme, index):
    t = THEMES[theme]
    c = Canvas(PIC_W, PIC_H)
    ctx = c.ctx
    ctx.rectangle(0, 0, PIC_W, PIC_H)
    ctx.set_source(d.vgrad(0, PIC_H, s.hexc(t["sky"][0]), s.hexc(t["sky"][1])))
    ctx.fill()
    rnd = random.Random(sorted(THEMES).index(theme) * 10 + index)
    horizon = t["horizon"] + rnd.randint(-20, 20)
    ctx.move_to(0, horizon)
    for x in range(0, PIC_W + 50, 50):
        ctx.line_to(x, horizon + 14 * np.sin(x / 90 + index))
    ctx.line_to(PIC_W, PIC_H)
    ctx.line_to(0, PIC_H)
    ctx.close_path()
    ctx.set_source(d.vgrad(horizon, PIC_H, s.hexc(t["ground"][0]), s.hexc(t["ground"][1])))
    ctx.fill_preserve()
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.set_line_width(4)
    ctx.stroke()
    for name, x, y, size in t["pictures"][index - 1]:
        layer = d.emoji_layer(PIC_W, PIC_H, [(name, x, y, size)])
        c.paint_with_shadow(layer, dy=6, radius=8, opacity=0.3)
    # a dark rim keeps the edge filters' copy readable right to the border
    ctx.rectangle(3, 3, PIC_W - 6, PIC_H - 6)
    ctx.set_source_rgba(0.1, 0.1, 0.2, 0.6)
    ctx.set_line_width(6)
    ctx.stroke()
    save_jpeg(c, paths[0])


for _theme in THEMES:
    for _k in range(1, 6):
        core.add("magic_%s%d" % (_theme, _k), "magicImg/%s%d.jpg" % (_theme, _k), colour_picture,
                 theme=_theme, index=_k)


# ---------------------------------------------------------------- colouring-page outlines

OUT_W, OUT_H = 700, 380

OUTLINES = {
    "landscape": [
        [("mountain", 220, 170, 230), ("sun", 560, 90, 110), ("tree", 560, 270, 170)],
        [("house", 200, 230, 200), ("pine", 420, 240, 170), ("cloud", 580, 90, 120)],
        [("snowy_mountain", 350, 170, 260), ("tent", 150, 300, 120), ("pine", 570, 280, 140)],
        [("volcano", 250, 190, 230), ("palm", 520, 230, 200)],
        [("rainbow", 350, 130, 260), ("house_garden", 190, 300, 120), ("tree", 540, 300, 120)]],
    "objects": [
        [("car", 230, 220, 220), ("ball", 520, 260, 150)],
        [("teddy", 230, 200, 230), ("kite", 520, 180, 190)],
        [("guitar", 220, 190, 240), ("drum", 500, 230, 180)],
        [("rocket", 230, 190, 250), ("balloon", 510, 170, 200)],
        [("bicycle", 350, 200, 280)]],
    "plants": [
        [("sunflower", 220, 190, 240), ("tulip", 480, 210, 200)],
        [("tree", 350, 190, 300)],
        [("cactus", 220, 200, 230), ("rose", 500, 200, 200)],
        [("mushroom", 230, 220, 200), ("clover", 500, 200, 190)],
        [("palm", 240, 190, 260), ("blossom", 520, 220, 170)]],
    "animal": [
        [("lion", 350, 190, 300)],
        [("elephant", 350, 190, 300)],
        [("giraffe", 250, 190, 300), ("monkey", 520, 220, 180)],
        [("zebra", 350, 190, 290)],
        [("turtle", 220, 210, 220), ("frog", 500, 220, 180)]],
    "character": [
        [("princess", 350, 190, 300)],
        [("superhero", 350, 190, 300)],
        [("robot", 350, 190, 290)],
        [("fairy", 350, 190, 300)],
        [("clown", 350, 190, 290)],
        [("mage", 350, 190, 300)]],
    "pets": [
        [("dog", 350, 190, 300)],
        [("cat", 350, 190, 300)],
        [("rabbit", 230, 200, 240), ("hamster", 510, 220, 180)],
        [("parrot", 240, 190, 240), ("fish", 510, 230, 190)],
        [("turtle", 350, 200, 280)]],
}


def line_art(layer):
    """White lines where the colour picture has edges: the alpha outline and the borders
    between its colour regions, on transparency (the page under them is black)."""
    layer.surf.flush()
    h, w = layer.h, layer.w
    stride = layer.surf.get_stride()
    px = np.frombuffer(layer.surf.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)[:, :w]
    px = px.astype(np.float32) / 255
    a = px[:, :, 3]
    lum = (px[:, :, 0] + px[:, :, 1] + px[:, :, 2]) / 3 + (1 - a)  # premultiplied over white

    def grad(x):
        gx = np.zeros_like(x)
        gy = np.zeros_like(x)
        gx[:, 1:-1] = x[:, 2:] - x[:, :-2]
        gy[1:-1, :] = x[2:, :] - x[:-2, :]
        return np.hypot(gx, gy)

    edge = np.maximum(grad(a) * 1.6, grad(lum) * 2.2)
    ink = np.clip((edge - 0.12) * 4, 0, 1)
    # thicken to about 3 px so a child's brush finds the lines
    thick = ink.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            thick = np.maximum(thick, np.roll(np.roll(ink, dy, 0), dx, 1) * 0.9)
    out = Canvas(w, h)
    ostride = out.surf.get_stride()
    buf = np.zeros((h, ostride // 4, 4), dtype=np.uint8)
    a8 = (np.clip(thick, 0, 1) * 255).astype(np.uint8)
    for ch in range(4):
        buf[:, :w, ch] = a8  # white, premultiplied
    out.surf.get_data()[:] = buf.tobytes()
    out.surf.mark_dirty()
    return out


def outline(paths, theme, index):
    layer = d.emoji_layer(OUT_W, OUT_H, OUTLINES[theme][index - 1])
    art = line_art(layer)
    ctx = art.ctx
    # a ground line under the figures
    ctx.move_to(30, OUT_H - 28)
    ctx.curve_to(OUT_W * 0.3, OUT_H - 40, OUT_W * 0.6, OUT_H - 16, OUT_W - 30, OUT_H - 30)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.set_line_width(4)
    ctx.stroke()
    art.save(paths[0])


for _theme, _pictures in OUTLINES.items():
    for _k in range(1, len(_pictures) + 1):
        core.add("paint_outline_%s%d" % (_theme, _k), "paintImg/%s%d.png" % (_theme, _k), outline,
                 theme=_theme, index=_k)


# ---------------------------------------------------------------- backgrounds


def backdrop(paths, top, bottom, decor, seed):
    c = Canvas(W, H)
    ctx = c.ctx
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(d.vgrad(0, H, s.hexc(top), s.hexc(bottom)))
    ctx.fill()
    rnd = random.Random(seed)
    for _ in range(40):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(8, 30)
        d.circle(ctx, x, y, r)
        d.rgba(ctx, (1, 1, 1, 0.18))
        ctx.fill()
    items = [(name, x, y, size) for name, x, y, size in decor]
    c.paint_with_shadow(d.emoji_layer(W, H, items), dy=4, radius=6, opacity=0.25)
    save_jpeg(c, paths[0])


core.add("bg_magic_puzzle", "bg.jpg", backdrop, top="8e5cf7", bottom="ffb3e6", seed=3,
         decor=[("sparkles", 60, 640, 70), ("star", 980, 640, 60), ("rainbow", 960, 250, 90),
                ("puzzle", 60, 250, 80)])
core.add("bg_paint", "bg_paint.jpg", backdrop, top="ffd23f", bottom="ff9f1c", seed=4,
         decor=[("palette", 70, 630, 90), ("crayon", 960, 630, 80), ("paintbrush", 950, 230, 70)])


# ---------------------------------------------------------------- brush and tools


def brush(paths, size):
    """White soft round brush: opaque centre, alpha falling to 0 at the rim. The paint scene
    tints it as the tool marker; magic paint stamps it to scratch."""
    c = Canvas(size, size)
    ctx = c.ctx
    r = size / 2
    g = cairo.RadialGradient(r, r, 0, r, r, r)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.55, 1, 1, 1, 1)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    c.save(paths[0])


core.add("paint_brush", "brush.png", brush, size=56)


def tool_button(paths, kind):
    size = 140
    c = Canvas(size, size)
    ctx = c.ctx
    light = kind == "color"  # tinted by the scene, so white artwork
    d.circle(ctx, size / 2, size / 2, size / 2 - 8)
    d.fill_stroke(ctx, s.WHITE if light else s.hexc("ffffff", 0.95), s.INK if not light else
                  s.hexc("d0d0d0"), 6)
    if kind == "color":
        d.emoji(ctx, "paintbrush", size / 2, size / 2, 80)
        # keep the artwork light: the tint carries the colour
        ctx.set_operator(cairo.OPERATOR_HSL_LUMINOSITY)
        ctx.set_source_rgba(1, 1, 1, 0.6)
        d.circle(ctx, size / 2, size / 2, size / 2 - 11)
        ctx.fill()
    else:  # eraser
        ctx.save()
        ctx.translate(size / 2, size / 2)
        ctx.rotate(-0.6)
        d.rrect(ctx, -38, -20, 76, 40, 8)
        d.fill_stroke(ctx, s.PINK, s.INK, 4)
        d.rrect(ctx, 10, -20, 28, 40, 6)
        d.fill_stroke(ctx, s.BLUE, s.INK, 4)
        ctx.restore()
    c.save(paths[0])


core.add("paint_eraser", "eraser.png", tool_button, kind="eraser")
core.add("paint_color", "color.png", tool_button, kind="color")




# ---------------------------------------------------------------- piece sounds


def effect(paths, kind):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "a.wav")
        samples = audio.click() if kind == "click" else audio.thump()
        audio.write_wav(wav, samples, 22050)
        audio.to_mp3(wav, paths[0], bitrate=48, sr=22050)


core.add("puzzle_placed", "sounds/image_placed2.mp3", effect, kind="click")
core.add("puzzle_down", "sounds/image_down2.mp3", effect, kind="thump")
