"""assets/CREDITS: every outside source the generated files draw on, with its licence."""

import core

CREDITS = """\
Credits for the files in this folder
====================================

Every picture, sound and data file here is made by the generator in tools/assets
from its recipes. They draw on these works:

Emoji artwork (pictures of animals, food, objects, faces and nature)
  Twemoji, Copyright 2019-2024 Twitter, Inc, jdecked and other contributors.
  Graphics licensed under CC-BY 4.0: https://creativecommons.org/licenses/by/4.0/
  Taken from the npm package @twemoji/svg 15.0.0; some are combined, recoloured,
  cropped or drawn over.

Font of every word on the pictures
  Andika, Copyright (c) 2004-2022 SIL International, with Reserved Font Names
  "Andika" and "SIL". SIL Open Font License 1.1: https://openfontlicense.org

Voices
  Spoken by the Festival Speech Synthesis System (Copyright (C) 1996-2017 Centre for
  Speech Technology Research, University of Edinburgh; X11-style licence) with the
  voice cmu_us_slt_arctic_hts: Copyright 2003 Carnegie Mellon University (EST-2003
  licence); HTS parts Copyright 2001-2010 Nagoya Institute of Technology and
  2001-2008 Tokyo Institute of Technology (BSD-3-Clause). Both licences are
  permissive and ask that these notices are kept.

Music
  "good_morning.mp3" is a tune of our own, rendered by FluidSynth with the
  FluidR3_GM soundfont, Copyright (c) 2000-2002, 2008 Frank Wen and 2008 Toby Smithe,
  MIT licence.

Letters and digits to trace ("learn_trace/")
  Drawn along the Hershey Simplex single-stroke glyphs, taken from Debian's
  hershey-fonts-data (reordered, joined and smoothed by the generator).
  - The Hershey Fonts were originally created by Dr. A. V. Hershey while working at
    the U. S. National Bureau of Standards.
  - The format of the Font data in this distribution was originally created by
    James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821
    (mit-eddie!ci-dandelion!hurt)

Effects
  Pops, applause and chimes are synthesised by the generator; no recording is used.

Country list ("country_list.db")
  Country names and two-letter codes from Debian's iso-codes (ISO 3166-1), Copyright
  (c) 2001-2008 Alastair McKinstry and the iso-codes team, LGPL-2.1-or-later.
  Calling codes (ITU-T E.164 assignments) are a table of our own in tools/assets.
"""


def credits(paths):
    with open(paths[0], "w") as f:
        f.write(CREDITS)


core.add("credits", "CREDITS", credits)
