"""Contact sheets for looking at generated pictures: `sheets.py OUT_DIR [FOLDER...]` writes one
PNG per folder of assets/ (pictures on a checkerboard, each labelled with its name and size)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cairo  # noqa: E402

import core  # noqa: E402
import draw as d  # noqa: E402


def contact_sheet(files, out, cell=200, cols=6):
    rows = (len(files) + cols - 1) // cols
    c = d.Canvas(cols * cell, rows * (cell + 24))
    ctx = c.ctx
    for i, f in enumerate(files):
        x, y = (i % cols) * cell, (i // cols) * (cell + 24)
        for by in range(0, cell, 16):
            for bx in range(0, cell, 16):
                ctx.rectangle(x + bx, y + by, 16, 16)
                g = 0.85 if (bx + by) // 16 % 2 else 0.7
                ctx.set_source_rgb(g, g, g)
                ctx.fill()
        img = cairo.ImageSurface.create_from_png(f)
        k = min(1.0, (cell - 8) / max(img.get_width(), img.get_height()))
        ctx.save()
        ctx.translate(x + (cell - img.get_width() * k) / 2, y + (cell - img.get_height() * k) / 2)
        ctx.scale(k, k)
        ctx.set_source_surface(img, 0, 0)
        ctx.paint()
        ctx.restore()
        label = "%s %dx%d" % (os.path.relpath(f, core.ASSETS), img.get_width(), img.get_height())
        d.text(ctx, label, 11, x + cell / 2, y + cell + 11, (0, 0, 0, 1), weight="Regular")
    c.save(out)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    folders = sys.argv[2:] or [""]
    for folder in folders:
        base = os.path.join(core.ASSETS, folder)
        files = sorted(os.path.join(base, f) for f in os.listdir(base) if f.endswith(".png"))
        if files:
            name = (folder.replace("/", "_") or "root") + ".png"
            contact_sheet(files, os.path.join(out, name))
            print(os.path.join(out, name), len(files))


if __name__ == "__main__":
    main()
