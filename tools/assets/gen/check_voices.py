"""Checks the voices: each is decoded with the pocketsphinx recogniser (single names against a
grammar of their category, sentences against the general language model) and its duration is
printed. Run after `make assets`; needs pocketsphinx and pocketsphinx-en-us."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import core  # noqa: E402
import recipes_sounds as rs  # noqa: E402

MODEL = "/usr/share/pocketsphinx/model/en-us"
LETTERS = [chr(c) for c in range(ord("a"), ord("z") + 1)]


def recognise(mp3, grammar=None):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.wav")
        subprocess.run(["sox", mp3, "-r", "16000", "-c", "1", "-b", "16", wav, "pad", "0.3", "0.3"], check=True)
        args = ["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
                "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-logfn", "/dev/null"]
        if grammar:
            g = os.path.join(tmp, "g.gram")
            with open(g, "w") as f:
                f.write("#JSGF V1.0;\ngrammar g;\npublic <w> = %s;\n" % " | ".join(grammar))
            args += ["-jsgf", g]
        else:
            args += ["-lm", os.path.join(MODEL, "en-us.lm.bin")]
        out = subprocess.run(args, capture_output=True, text=True).stdout
        return out.strip().lower()


def wer(ref, hyp):
    r, h = ref.split(), hyp.split()
    dp = [[i + j if i * j == 0 else 0 for j in range(len(h) + 1)] for i in range(len(r) + 1)]
    for i in range(1, len(r) + 1):
        for j in range(1, len(h) + 1):
            dp[i][j] = min(dp[i - 1][j] + 1, dp[i][j - 1] + 1, dp[i - 1][j - 1] + (r[i - 1] != h[j - 1]))
    return dp[-1][-1] / max(1, len(r))


def festival_phones(texts):
    """The phones festival itself chooses for each text (pauses left out)."""
    with tempfile.TemporaryDirectory() as tmp:
        scm = os.path.join(tmp, "p.scm")
        with open(scm, "w") as f:
            f.write("(voice_cmu_us_slt_arctic_hts)\n")
            for t in texts:
                f.write('(let ((u (utt.synth (Utterance Text "%s")))) (format t "=>") '
                        '(mapcar (lambda (s) (format t "%%s " (item.name s))) (utt.relation.items u \'Segment)) '
                        '(format t "\\n"))\n' % t.replace('"', ''))
        out = subprocess.run(["festival", "-b", scm], capture_output=True, text=True).stdout
    lines = [ln[2:].split() for ln in out.splitlines() if ln.startswith("=>")]
    return [[p for p in ln if p != "pau"] for ln in lines]


def dictionary(words):
    prons = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict")) as f:
        for line in f:
            parts = line.split()
            word = parts[0].split("(")[0]
            if word in words:
                prons.setdefault(word, []).append([p.lower() for p in parts[1:]])
    return prons


def check_letter_phones():
    """Letter names are checked on festival's phones: a recogniser is too weak for them."""
    words = rs.LETTER_WORDS
    prons = dictionary(set(words))
    phones = festival_phones([words[k] for k in sorted(words)])
    bad = 0
    for k, got in zip(sorted(words), phones):
        want = [p for p in prons.get(k, []) if k != "a" or p != ["ah"]]  # "a" as a letter is "ey"
        same = lambda ps: [("ah" if p == "ax" else p) for p in ps]  # noqa: E731 (schwa or not)
        ok = same(got) in [same(w) for w in want]
        bad += not ok
        if not ok:
            print("MISS   letter %s: festival says %s, the dictionary has %s" % (k, " ".join(got), want))
    print("letter names: %d of %d say the letter's dictionary pronunciation" % (len(words) - bad, len(words)))
    return bad


def main():
    check_letter_phones()
    bad = 0
    rows = []
    for path, text in rs.VOICES.items():
        name = path[len("sounds/"):-4]
        mp3 = os.path.join(core.ASSETS, path)
        dur = float(subprocess.run(["soxi", "-D", mp3], capture_output=True, text=True).stdout)
        if name in LETTERS:
            want, hyp = name, recognise(mp3, LETTERS)
        elif name.isdigit():
            want, hyp = rs.DIGIT_WORDS[int(name)], recognise(mp3, rs.DIGIT_WORDS)
        elif name in rs.COLOURS:
            want, hyp = name, recognise(mp3, rs.COLOURS)
        elif name in rs.SHAPES:
            want, hyp = name, recognise(mp3, rs.SHAPES)
        else:
            want = "".join(ch for ch in text.lower() if ch.isalpha() or ch == " ")
            hyp = recognise(mp3)
        ok = hyp == want if " " not in want else wer(want, hyp) <= 0.34
        bad += not ok
        rows.append("%-6s %-26s %5.2fs  want %-36r heard %r" % ("ok" if ok else "MISS", path, dur, want, hyp))
    print("\n".join(rows))
    print("%d of %d voices not recognised as meant" % (bad, len(rows)))


if __name__ == "__main__":
    main()
