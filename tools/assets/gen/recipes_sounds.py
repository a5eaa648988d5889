"""Sounds: the home menu's intro jingle, music and applause; the games' voices and effects."""

import os
import tempfile

import audio
import core

# ---------------------------------------------------------------- shell sounds


def complete_wav(paths):
    audio.write_wav(paths[0], audio.chime(sr=22050), 22050)


def clapping(paths):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "a.wav")
        audio.write_wav(wav, audio.applause(3.0), 22050)
        audio.to_mp3(wav, paths[0], bitrate=64)


# Our own tune: 8 bars of C major at 120 bpm, exactly 16 seconds, so it loops on the bar.
C, F, G, AM = (48, 52, 55), (53, 57, 60), (55, 59, 62), (57, 60, 64)
HARMONY = [C, F, G, C, C, AM, F, G]
MELODY = [
    (0, .5, 72), (.5, .5, 76), (1, 1, 79), (2, .5, 76), (2.5, .5, 79), (3, 1, 84),
    (4, 1, 81), (5, .5, 77), (5.5, .5, 81), (6, 2, 79),
    (8, .5, 79), (8.5, .5, 77), (9, .5, 76), (9.5, .5, 74), (10, 1, 76), (11, 1, 79),
    (12, 1, 76), (13, 1, 72), (14, 2, 74),
    (16, .5, 72), (16.5, .5, 76), (17, 1, 79), (18, .5, 76), (18.5, .5, 79), (19, 1, 84),
    (20, .5, 84), (20.5, .5, 83), (21, 1, 81), (22, 1, 76), (23, 1, 81),
    (24, 1, 77), (25, .5, 81), (25.5, .5, 79), (26, .5, 77), (26.5, .5, 76), (27, 1, 74),
    (28, 2, 72), (30, 1, 79), (31, 1, 74),
]


def tune_tracks():
    melody = [(b, ln * 0.92, n, 92) for b, ln, n in MELODY]
    chords, bass, drums = [], [], []
    for bar, chord in enumerate(HARMONY):
        t = bar * 4
        for beat in range(4):
            for note in chord:
                chords.append((t + beat + 0.5, 0.4, note + 12, 52))
        bass += [(t, 1.8, chord[0] - 12, 80), (t + 2, 1.8, chord[0] - 12 + (7 if bar % 2 else 0), 74)]
        for beat in range(4):
            drums.append((t + beat, 0.2, 36 if beat % 2 == 0 else 39, 70 if beat % 2 == 0 else 46))
            drums.append((t + beat + 0.5, 0.1, 42, 34))
    return [(0, 12, melody), (1, 24, chords), (2, 32, bass), (9, 0, drums)]


def good_morning(paths):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "tune.mid")
        wav = os.path.join(tmp, "loop.wav")
        audio.midi_file(mid, tune_tracks(), 120)
        audio.render_loop(mid, wav, 16.0)
        audio.to_mp3(wav, paths[0], mono=False, bitrate=96, sr=44100)


core.add("complete_wav", "complete.wav", complete_wav)
core.add("clapping", "clapping.mp3", clapping)
core.add("good_morning", "good_morning.mp3", good_morning)


# ---------------------------------------------------------------- voices

# Letter names are written as words: festival reads a lone "A" as "uh".
LETTER_WORDS = {
    "a": "ay.", "b": "bee.", "c": "see.", "d": "dee.", "e": "ee.", "f": "eff.", "g": "jee.",
    "h": "H.", "i": "eye.", "j": "jay.", "k": "kay.", "l": "ell.", "m": "em.", "n": "en.",
    "o": "oh.", "p": "pee.", "q": "cue.", "r": "are.", "s": "ess.", "t": "tee.", "u": "you.",
    "v": "vee.", "w": "double you.", "x": "ex.", "y": "why.", "z": "zee.",
}
DIGIT_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
COLOURS = ["black", "blue", "green", "orange", "pink", "red", "white", "yellow"]
SHAPES = ["circle", "diamond", "hexagon", "oval", "rectangle", "square", "star", "triangle"]

# The instruction ends on a comma so it hands over to the name that follows.
VOICES = {
    "sounds/blastthebubble.mp3": "Blast the bubble with the letter,",
    "sounds/touchglowing.mp3": "Touch the glowing lamp of the color,",
    "sounds/blasttheballoons.mp3": "Blast the balloons with the number,",
    "sounds/touchthegifts.mp3": "Touch the gifts with the shape,",
    "sounds/good.mp3": "Good job!",
    "sounds/awesome.mp3": "Awesome!",
    "sounds/great.mp3": "Great! Well done!",
    "sounds/noyouneedto.mp3": "No, you need to find,",
}
for letter, word in LETTER_WORDS.items():
    VOICES["sounds/%s.mp3" % letter] = word
for i, word in enumerate(DIGIT_WORDS):
    VOICES["sounds/%d.mp3" % i] = word + "."
for word in COLOURS + SHAPES:
    VOICES["sounds/%s.mp3" % word] = word + "."


def voice(paths, text):
    audio.speak(text, paths[0])


for path, text in VOICES.items():
    core.add("voice_" + path[len("sounds/"):-4], path, voice, text=text)


# ---------------------------------------------------------------- effects

def effect(paths, kind):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "e.wav")
        audio.write_wav(wav, getattr(audio, kind)(), 22050)
        audio.to_mp3(wav, paths[0], bitrate=64)


core.add("effect_water_blast", "sounds/water_blast.mp3", effect, kind="bubble_pop")
core.add("effect_balloonpop", "sounds/balloonpop.mp3", effect, kind="balloon_pop")
