"""The one look every picture shares: palette, font, outline and shadow sizes."""

FONT = "Andika"

# Bright, friendly colours (r, g, b in 0..1).
def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


WHITE = hexc("ffffff")
INK = hexc("2b2d42")          # dark blue-grey for outlines and text on light ground
SKY_TOP = hexc("6ec6ff")
SKY_BOTTOM = hexc("d7f1ff")
GRASS = hexc("7bd34f")
GRASS_DARK = hexc("4caf50")
SUN = hexc("ffd23f")

RED = hexc("ff5a5f")
ORANGE = hexc("ff9f1c")
YELLOW = hexc("ffd23f")
GREEN = hexc("3ecf6a")
TEAL = hexc("2ec4b6")
BLUE = hexc("3a86ff")
PURPLE = hexc("8e5cf7")
PINK = hexc("ff70a6")
BROWN = hexc("a0673a")

# One colour per home-menu section, reused on its title and tiles.
SECTION = {
    "trace": ORANGE,
    "identify": BLUE,
    "spell": PURPLE,
    "write": GREEN,
    "word": TEAL,
    "magic": PINK,
    "puzzle": RED,
    "paint": YELLOW,
    "help": hexc("7c8da6"),
}

# The colour names the colours game asks for, as they are drawn.
NAMED = {
    "black": hexc("262626"),
    "blue": hexc("2f6fe8"),
    "green": hexc("2fbf4a"),
    "orange": hexc("ff8c1a"),
    "pink": hexc("ff77b7"),
    "red": hexc("e8333a"),
    "white": hexc("ffffff"),
    "yellow": hexc("ffdc26"),
}

SKIN = hexc("ffdc5d")  # the emoji faces' default skin tone
