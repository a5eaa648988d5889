"""The video listing and the parental gate: the listing's background, badge, tiles and
subscribe button, the gate's panel, title and buttons, and the subscribe page's link buttons."""

import core
import draw as d
import style as s
from draw import Canvas

TILE_W, TILE_H = 180, 130
PURPLE = s.SECTION.get("spell", s.PURPLE)


def video_bg(paths):
    # Drawn at scale 1.2 centred, so 854 x 570 covers the 1024 x 684 content area.
    w, h = 854, 570
    c = Canvas(w, h)
    ctx = c.ctx
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(d.vgrad(0, h, s.hexc("3b2a6b"), s.hexc("6d4bb3")))
    ctx.fill()
    for i, (x, y, r) in enumerate([(90, 70, 3), (250, 40, 2), (420, 90, 3), (600, 50, 2),
                                   (760, 80, 3), (140, 520, 2), (700, 530, 2), (380, 540, 3)]):
        d.rgba(ctx, (1, 1, 1, 0.55 if i % 2 else 0.8))
        d.circle(ctx, x, y, r)
        ctx.fill()
    # the film strips along the top and bottom edges
    for y in (0, h - 26):
        ctx.rectangle(0, y, w, 26)
        d.rgba(ctx, (0, 0, 0, 0.35))
        ctx.fill()
        for x in range(8, w, 34):
            d.rrect(ctx, x, y + 7, 18, 12, 3)
            d.rgba(ctx, (1, 1, 1, 0.5))
            ctx.fill()
    c.save(paths[0])


def play_badge(paths):
    c = Canvas(100, 100)
    ctx = c.ctx
    d.circle(ctx, 50, 50, 44)
    d.fill_stroke(ctx, (0, 0, 0, 0.45), s.WHITE, 5)
    ctx.move_to(40, 30)
    ctx.line_to(72, 50)
    ctx.line_to(40, 70)
    ctx.close_path()
    d.rgba(ctx, s.WHITE)
    ctx.fill()
    c.save(paths[0])


def tile(paths, label, color, icon):
    c = Canvas(TILE_W, TILE_H)
    ctx = c.ctx
    d.rrect(ctx, 3, 3, TILE_W - 6, TILE_H - 6, 16)
    d.fill_stroke(ctx, d.vgrad(3, TILE_H - 3, d.lighter(color, 0.3), color), s.WHITE, 4)
    d.emoji(ctx, icon, TILE_W / 2, 52, 58)
    if label:
        d.text(ctx, label, 22, TILE_W / 2, 106, s.WHITE, outline=d.darker(color, 0.45), outline_w=2)
    c.save(paths[0])


def button(paths, label, color, w, h, icon=None):
    d.button(w, h, color, label=label, icon=icon).save(paths[0])


def error_page(paths):
    c, _ = d.panel(560, 400, s.WHITE, rim=PURPLE)
    c.save(paths[0])


def gate_title(paths):
    c = Canvas(420, 60)
    d.text(c.ctx, "For grown-ups", 34, 210, 30, d.darker(PURPLE, 0.2))
    c.save(paths[0])


def subscribe_text(paths):
    c = Canvas(460, 80)
    d.text(c.ctx, "Find more of our videos", 30, 230, 26, d.darker(PURPLE, 0.2))
    d.text(c.ctx, "on our channel, our page and our web site", 19, 230, 62, s.INK, weight="Regular")
    c.save(paths[0])


def link_button(paths, icon, color):
    c = Canvas(120, 120)
    body = c.layer()
    ctx = body.ctx
    d.circle(ctx, 60, 58, 50)
    d.fill_stroke(ctx, d.vgrad(8, 108, d.lighter(color, 0.25), color), s.WHITE, 5)
    d.emoji(ctx, icon, 60, 58, 58)
    c.paint_with_shadow(body, dy=3, radius=4, opacity=0.4)
    c.save(paths[0])


core.add("video_bg", "videos/video_bg.png", video_bg)
core.add("video_play", "videos/play.png", play_badge)
core.add("video_more", "videos/more_videos.png", tile, label="More videos", color=s.ORANGE,
         icon="1f3ac")
core.add("video_default_icon", "videos/default_icon.png", tile, label=None, color=s.hexc("8d99ae"),
         icon="1f4fa")
core.add("video_subscribe_btn", "videos/subscribe_btn.png", button, label="Subscribe", color=s.RED,
         w=220, h=80, icon="1f514")
core.add("video_subscribe_text", "videos/subscribe_text.png", subscribe_text)
core.add("video_channel_btn", "videos/yt_page.png", link_button, icon="1f3ac", color=s.RED)
core.add("video_social_btn", "videos/fb_page.png", link_button, icon="1f465", color=s.BLUE)
core.add("video_web_btn", "videos/web_page.png", link_button, icon="1f310", color=s.GREEN)
core.add("gate_panel", "error_page.png", error_page)
core.add("gate_title", "assets/text1.png", gate_title)
core.add("gate_ok_btn", "ok_button2.png", button, label="OK", color=s.GREEN, w=150, h=70)
core.add("gate_cancel_btn", "cancel_button.png", button, label="Cancel", color=s.RED, w=150, h=70)
