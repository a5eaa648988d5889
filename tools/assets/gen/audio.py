"""Voices (festival), synthesised effects, music (fluidsynth) and the MP3 / WAV writers."""

import os
import struct
import subprocess
import tempfile
import wave

import numpy as np

VOICE = "voice_cmu_us_slt_arctic_hts"
VOICE_RATE = 0.9       # HTS speaking rate below 1 is slower, for small children
VOICE_SR = 22050
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def run(cmd, **kw):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kw)


# ---- writing ----

def write_wav(path, samples, sr, channels=1):
    """Writes float samples in -1..1 (shape n or n x channels) as 16-bit PCM."""
    a = np.asarray(samples, dtype=np.float64)
    a = np.clip(a, -1.0, 1.0)
    pcm = (a * 32767.0).round().astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        sr, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64) / 32768.0
    if ch > 1:
        data = data.reshape(-1, ch)
    return data, sr


def to_mp3(wav_path, mp3_path, mono=True, bitrate=48, sr=VOICE_SR):
    """Encodes with lame at a constant bit rate (no tags that carry dates or tool versions)."""
    args = ["lame", "--quiet", "--noreplaygain", "-b", str(bitrate), "--resample", str(sr / 1000)]
    args += ["-m", "m"] if mono else ["-m", "j"]
    run(args + [wav_path, mp3_path])


# ---- voices ----

def speak(text, mp3_path, rate=VOICE_RATE, pad=0.08):
    """Says the text with festival's slt voice, trims the silence around it and writes MP3."""
    with tempfile.TemporaryDirectory() as tmp:
        txt = os.path.join(tmp, "t.txt")
        raw = os.path.join(tmp, "raw.wav")
        out = os.path.join(tmp, "out.wav")
        with open(txt, "w") as f:
            f.write(text + "\n")
        run(["text2wave", "-eval", "(%s)" % VOICE,
             "-eval", "(set! hts_engine_params (append hts_engine_params (list '(\"-r\" %s))))" % rate,
             txt, "-o", raw])
        # trim the silence around the words, level and pad; -R -D: no random dither, so the same
        # text always gives the same file. (Raising the pitch was tried: it made
        # the voice far harder for a recogniser to follow, so it stays as festival makes it.)
        run(["sox", "-R", "-D", raw, "-r", str(VOICE_SR), "-c", "1", out,
             "silence", "1", "0.01", "0.2%", "reverse", "silence", "1", "0.01", "0.2%", "reverse",
             "gain", "-n", "-1.5", "pad", str(pad), str(pad)])
        to_mp3(out, mp3_path)


def duration(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


# ---- effects ----

def _env(n, attack, sr):
    e = np.ones(n)
    a = max(1, int(attack * sr))
    e[:a] = np.linspace(0, 1, a)
    return e


def _rng(seed):
    return np.random.default_rng(seed)


def bandpass(x, sr, lo, hi):
    """A crude FFT band-pass; enough for noise bursts."""
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / sr)
    X[(f < lo) | (f > hi)] = 0
    return np.fft.irfft(X, len(x))


def norm(x, peak=0.89):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def bubble_pop(sr=22050, seed=1):
    """A water bubble bursting: a quick rising 'bloop' and a little splash."""
    t = np.arange(int(0.22 * sr)) / sr
    f = 350 + 1500 * (t / 0.09)
    f[t > 0.09] = 1850
    phase = 2 * np.pi * np.cumsum(f) / sr
    bloop = np.sin(phase) * np.exp(-t * 30) * _env(len(t), 0.003, sr)
    noise = _rng(seed).standard_normal(len(t))
    splash = bandpass(noise, sr, 1800, 7000) * np.exp(-np.maximum(t - 0.03, 0) * 45) * (t > 0.03)
    return norm(bloop + 0.35 * norm(splash))


def balloon_pop(sr=22050, seed=2):
    """A balloon bursting: a sharp crack of noise over a short low thud."""
    t = np.arange(int(0.3 * sr)) / sr
    noise = _rng(seed).standard_normal(len(t))
    crack = bandpass(noise, sr, 600, 9000) * np.exp(-t * 38)
    thud = np.sin(2 * np.pi * (140 - 80 * np.minimum(t / 0.08, 1)) * t) * np.exp(-t * 22)
    return norm(crack * _env(len(t), 0.001, sr) + 0.6 * thud)


def beep(sr=22050, freq=880, length=0.18):
    t = np.arange(int(length * sr)) / sr
    e = np.minimum(1, np.minimum(t / 0.005, (length - t) / 0.02))
    return norm(np.sin(2 * np.pi * freq * t) * e, 0.7)


def click(sr=22050, seed=3):
    t = np.arange(int(0.04 * sr)) / sr
    x = bandpass(_rng(seed).standard_normal(len(t)), sr, 2000, 8000) * np.exp(-t * 160)
    return norm(x + 0.5 * np.sin(2 * np.pi * 1800 * t) * np.exp(-t * 120), 0.8)


def thump(sr=22050):
    t = np.arange(int(0.25 * sr)) / sr
    f = 120 - 70 * np.minimum(t / 0.12, 1)
    return norm(np.sin(2 * np.pi * np.cumsum(f) / sr) * np.exp(-t * 18) * _env(len(t), 0.002, sr))


def applause(seconds=3.0, sr=22050, clappers=14, seed=7):
    """Many people clapping: each clap is one to three band-passed noise bursts of a few ms."""
    rng = _rng(seed)
    n = int(seconds * sr)
    out = np.zeros(n)
    for _ in range(clappers):
        rate = rng.uniform(3.5, 6.0)
        lo = rng.uniform(500, 1400)
        hi = rng.uniform(3500, 8000)
        gain = rng.uniform(0.4, 1.0)
        t = rng.uniform(0, 0.2)
        while t < seconds:
            for _b in range(rng.integers(1, 4)):
                ln = int(rng.uniform(0.004, 0.010) * sr)
                start = int((t + rng.uniform(0, 0.006)) * sr)
                if start + ln * 6 >= n:
                    break
                burst = rng.standard_normal(ln * 6) * np.exp(-np.arange(ln * 6) / ln)
                out[start:start + ln * 6] += bandpass(burst, sr, lo, hi) * gain
            t += 1.0 / rate * rng.uniform(0.85, 1.15)
    tt = np.arange(n) / sr
    env = np.minimum(1, tt / 0.15) * np.clip((seconds - tt) / 1.2, 0, 1) ** 1.5
    return norm(out * env, 0.8)


def chime(sr=44100):
    """A bright rising arpeggio, C E G C, with a bell-like tone."""
    notes = [(0.0, 523.25), (0.12, 659.25), (0.24, 783.99), (0.36, 1046.5)]
    total = 1.5
    n = int(total * sr)
    out = np.zeros(n)
    for start, f in notes:
        s = int(start * sr)
        t = np.arange(n - s) / sr
        decay = 2.2 if f < 1000 else 1.6
        tone = (np.sin(2 * np.pi * f * t) + 0.35 * np.sin(2 * np.pi * 2 * f * t)
                + 0.12 * np.sin(2 * np.pi * 3.01 * f * t))
        out[s:] += tone * np.exp(-t * decay * 2) * np.minimum(1, t / 0.004)
    out *= np.clip((total - np.arange(n) / sr) / 0.2, 0, 1)
    return norm(out, 0.8)


# ---- music ----

def midi_file(path, tracks, tempo_bpm, ticks=480):
    """Writes a type-1 MIDI file. tracks: list of (channel, program, [(start_beat, beats, note, vel)])."""

    def vlq(v):
        b = [v & 0x7F]
        v >>= 7
        while v:
            b.insert(0, (v & 0x7F) | 0x80)
            v >>= 7
        return bytes(b)

    def chunk(kind, data):
        return kind + struct.pack(">I", len(data)) + data

    tempo = int(60_000_000 / tempo_bpm)
    head = chunk(b"MThd", struct.pack(">HHH", 1, len(tracks) + 1, ticks))
    meta = vlq(0) + b"\xff\x51\x03" + tempo.to_bytes(3, "big") + vlq(0) + b"\xff\x2f\x00"
    body = chunk(b"MTrk", meta)
    for ch, program, notes in tracks:
        events = []
        for start, length, note, vel in notes:
            on = int(round(start * ticks))
            off = int(round((start + length) * ticks))
            events.append((on, 1, bytes([0x90 | ch, note, vel])))
            events.append((off, 0, bytes([0x80 | ch, note, 0])))
        events.sort(key=lambda e: (e[0], e[1], e[2]))
        data = b""
        if ch != 9:
            data += vlq(0) + bytes([0xC0 | ch, program])
        data += vlq(0) + bytes([0xB0 | ch, 91, 40])  # a little reverb
        last = 0
        for tick, _, ev in events:
            data += vlq(tick - last) + ev
            last = tick
        data += vlq(0) + b"\xff\x2f\x00"
        body += chunk(b"MTrk", data)
    with open(path, "wb") as f:
        f.write(head + body)


def render_loop(midi_path, wav_path, seconds, sr=44100, gain=0.6):
    """Renders with fluidsynth, then folds the tail past the loop length back onto its start."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        run(["fluidsynth", "-ni", "-g", str(gain), "-r", str(sr), "-F", raw, SOUNDFONT, midi_path])
        data, rsr = read_wav(raw)
        n = int(seconds * rsr)
        if data.ndim == 1:
            data = data[:, None]
        loop = np.zeros((n, data.shape[1]))
        m = min(n, len(data))
        loop[:m] = data[:m]
        tail = data[n:]
        loop[:len(tail)] += tail[:n]
        peak = np.max(np.abs(loop))
        if peak > 0:
            loop *= 0.5 / peak  # about -6 dBFS: under the voices, not lost behind them
        write_wav(wav_path, loop, rsr, loop.shape[1])
