"""Each description on the help pages stays inside its own row, clear of the next one.

Rows sit so close on page 1 that a wrapped description reads as part of the row below, so a
description must keep a clear margin to the row's edges."""

import os
import sys
import unittest

GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assets", "gen")
sys.path.insert(0, GEN)

try:
    import draw as d
    import recipes_shell as shell
except ImportError as e:  # the asset tools are not installed here
    print("skipped: %s" % e)
    sys.exit(77)


class HelpPageLayout(unittest.TestCase):
    def test_descriptions_stay_in_their_rows(self):
        ctx = d.Canvas(760, 540).ctx
        for page, rows in ((1, shell.HELP_1), (2, shell.HELP_2)):
            pitch = shell.HELP_ROWS[page]["pitch"]
            margin = pitch / 6
            placed = shell.help_layout(ctx, rows, page)
            for (_, name, _), (centre, size, _, ink_h) in zip(rows, placed):
                with self.subTest(page=page, row=name):
                    self.assertGreaterEqual(size, 16)
                    self.assertGreaterEqual(centre - ink_h / 2, centre - pitch / 2 + margin)
                    self.assertLessEqual(centre + ink_h / 2, centre + pitch / 2 - margin)


if __name__ == "__main__":
    unittest.main()
