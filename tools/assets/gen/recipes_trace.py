"""The trace scene's pictures and sounds (guides, item pictures and names, slate, buttons,
recording controls and beep) and the two colour choosers' pictures."""

import math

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
