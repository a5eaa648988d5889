"""The sign-in pages: backgrounds with painted boxes where the text fields sit, and buttons."""

import core
import draw as d
import style as s
from draw import Canvas

W, H = 1024, 684
BLUE = s.SECTION["identify"]


def _page(title, subtitle, card):
    """A light veil over the start background and a white card; card = (x, y, w, h)."""
    c = Canvas(W, H)
    ctx = c.ctx
    ctx.rectangle(0, 0, W, H)
    d.rgba(ctx, (1, 1, 1, 0.35))
    ctx.fill()
    x, y, w, h = card
    body = c.layer()
    b = body.ctx
    d.rrect(b, x, y, w, h, 34)
    d.fill_stroke(b, d.vgrad(y, y + h, s.WHITE, s.hexc("eef7ff")), BLUE, 6)
    d.emoji(b, "fox", x + 64, y + 58, 70, rot=-8)
    d.text(b, title, 38, W / 2, y + 48, d.darker(BLUE, 0.2))
    if subtitle:
        d.text(b, subtitle, 21, W / 2, y + 92, s.INK, weight="Regular")
    c.paint_with_shadow(body, dy=5, radius=8, opacity=0.35)
    return c


def _field(ctx, cx, cy, w, h, fill=s.WHITE, border=s.hexc("9db7d6")):
    d.rrect(ctx, cx - w / 2, cy - h / 2, w, h, 12)
    d.fill_stroke(ctx, fill, border, 3)


def signup_page(paths):
    c = _page("Sign in", "Choose your country and type your mobile number.", (190, 66, 644, 484))
    ctx = c.ctx
    # the country selector: its label is drawn in white by the app, so the box is dark
    d.text(ctx, "Country", 20, 372, 211, s.INK, weight="Regular")
    d.rrect(ctx, 372 - 165 / 2, 262 - 65 / 2, 165, 65, 14)
    d.fill_stroke(ctx, d.vgrad(229, 295, d.lighter(BLUE, 0.1), d.darker(BLUE, 0.15)), d.darker(BLUE, 0.35), 3)
    ctx.move_to(441, 290)
    ctx.line_to(451, 290)
    ctx.line_to(446, 296)
    ctx.close_path()
    d.rgba(ctx, (1, 1, 1, 0.8))
    ctx.fill()
    d.text(ctx, "Mobile number", 20, 602, 211, s.INK, weight="Regular")
    _field(ctx, 602, 262, 240, 60)
    d.emoji(ctx, "phone", 300, 472, 56)
    d.text(ctx, "We send you a\n4-digit code.", 20, 400, 472, s.INK, weight="Regular")
    c.save(paths[0])


def verify_page(paths):
    c = _page("Verify your number", None, (170, 70, 684, 480))
    ctx = c.ctx
    # the notice of three lines is drawn by the app at (512, 220); the code field at (512, 320)
    _field(ctx, 512, 320, 240, 60)
    d.emoji(ctx, "lock", 360, 320, 44)
    c.save(paths[0])


def signin_button(paths, label, color):
    d.button(230, 76, color, label, label_size=32).save(paths[0])


def close_btn(paths):
    def cross(ctx, cx, cy, r):
        for a in (45, -45):
            import math
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(math.radians(a))
            d.rrect(ctx, -r * 0.55, -r * 0.14, r * 1.1, r * 0.28, r * 0.12)
            ctx.restore()
        d.rgba(ctx, s.WHITE)
        ctx.fill()
    d.round_icon_button(84, s.RED, cross).save(paths[0])


core.add("signup_page", "assets/registration/signup_signin_page.png", signup_page)
core.add("verify_page", "assets/registration/verify_otp_page.png", verify_page)
core.add("get_otp_btn", "assets/registration/get_otp_btn.png", signin_button, label="Get OTP", color=s.GREEN)
core.add("resend_otp_btn", "assets/registration/resend_otp_btn.png", signin_button, label="Resend OTP", color=s.ORANGE)
core.add("verify_otp_btn", "assets/registration/verify_otp_btn.png", signin_button, label="Verify OTP", color=s.GREEN)
core.add("close_btn", "assets/close_btn.png", close_btn)
