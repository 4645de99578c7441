#!/usr/bin/env python3
"""Synthesises the sound clips of Drillhead and writes them to assets/sounds/.

Every clip is 16-bit mono PCM at 44.1 kHz, built from sines, shaped noise and envelopes, then
scaled to a common peak below full scale so nothing clips. The two looping clips (machine hum
and ambience) are made of components that complete a whole number of cycles over the clip and
of noise filtered around the loop, so the last sample runs straight into the first.

sounds.json maps each sound type of the game to its clip(s), loop flag and default volume;
types with several clips (dig, scratch) list them all and the game picks one at random.
Standard library only, deterministic: run it again and the files come out the same.

Usage: python3 tools/make_sounds.py [output_dir]   (default: assets/sounds next to tools/)
"""

import json
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 0.89  # about -1 dBFS: headroom for the resampling the mixer does when it pitches a clip
SEED = 4471
TAU = 2.0 * math.pi

# ----------------------------------------------------------------------------------------------
# Building blocks (a signal is a list of floats)


def frames(seconds):
    return int(round(seconds * RATE))


def silence(n):
    return [0.0] * n


def tone(freq, n, phase=0.0, harmonics=((1, 1.0),)):
    """Sum of harmonics of freq; each entry (multiple, amplitude)."""
    step = TAU * freq / RATE
    return [sum(a * math.sin((phase + step * i) * m) for m, a in harmonics) for i in range(n)]


def glide(f0, f1, n, harmonics=((1, 1.0),), curve=1.0):
    """A tone whose frequency moves from f0 to f1 exponentially (curve bends the path)."""
    out, phase = [], 0.0
    for i in range(n):
        t = (i / max(1, n - 1)) ** curve
        f = f0 * (f1 / f0) ** t
        phase += TAU * f / RATE
        out.append(sum(a * math.sin(phase * m) for m, a in harmonics))
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(signal, cutoff, circular=False):
    """One-pole low-pass; circular runs the loop twice so the filter state wraps seamlessly."""
    a = math.exp(-TAU * cutoff / RATE)
    y = 0.0
    passes = 2 if circular else 1
    out = signal
    for p in range(passes):
        out = []
        for x in signal:
            y = (1.0 - a) * x + a * y
            out.append(y)
    return out


def highpass(signal, cutoff, circular=False):
    low = lowpass(signal, cutoff, circular)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, centre, q, circular=False):
    """RBJ biquad band-pass (constant peak gain)."""
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = signal
    for p in range(2 if circular else 1):
        out = []
        for x in signal:
            y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
    return out


def mix(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def gain(signal, k):
    return [v * k for v in signal]


def place(target, signal, start):
    for i, v in enumerate(signal):
        if 0 <= start + i < len(target):
            target[start + i] += v


def envelope(n, attack, decay_time, hold=0.0):
    """Linear attack, optional hold, then exponential decay with time constant decay_time."""
    na, nh = frames(attack), frames(hold)
    out = []
    for i in range(n):
        if i < na:
            out.append(i / max(1, na))
        elif i < na + nh:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - na - nh) / (decay_time * RATE)))
    return out


def apply(signal, env):
    return [s * e for s, e in zip(signal, env)]


def fade_edges(signal, fade_in=0.003, fade_out=0.01):
    """Short raised-cosine fades so a one-shot clip never starts or stops with a click."""
    n = len(signal)
    out = list(signal)
    for i in range(min(frames(fade_in), n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / frames(fade_in))
    nf = min(frames(fade_out), n)
    for i in range(nf):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / nf)
    return out


def soft_clip(signal, drive):
    """Gentle saturation (tanh) for warmth and crunch, normalised back to the same scale."""
    k = math.tanh(drive)
    return [math.tanh(drive * v) / k for v in signal]


def normalise(signal, peak=PEAK):
    top = max(abs(v) for v in signal) or 1.0
    return [v * peak / top for v in signal]


# ----------------------------------------------------------------------------------------------
# Clips


def machine_hum(rng):
    """The digger's engine: a low chugging drone with a gear whine, loops seamlessly.

    The game plays it with pitch = steering strength, so it is voiced to sound right at
    pitch 1 (full input) and to slide down into a deep idle as the pitch falls.
    """
    seconds = 2.0  # every frequency below is a multiple of 1/2 Hz: whole cycles per loop
    n = frames(seconds)
    drone = tone(55.0, n, harmonics=((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.22), (5, 0.12),
                                     (6, 0.08), (8, 0.04)))
    chug = [0.72 + 0.28 * math.sin(TAU * 12.0 * i / RATE) ** 2 for i in range(n)]
    drone = apply(drone, chug)
    whine = tone(330.0, n, harmonics=((1, 1.0), (2, 0.3)))
    whine_level = [0.06 * (0.8 + 0.2 * math.sin(TAU * 1.5 * i / RATE)) for i in range(n)]
    grind = bandpass(noise(n, rng), 900.0, 0.9, circular=True)
    grind = apply(grind, [0.35 * (0.6 + 0.4 * math.sin(TAU * 24.0 * i / RATE) ** 2)
                          for i in range(n)])
    rumble = lowpass(noise(n, rng), 120.0, circular=True)
    out = mix(drone, apply(whine, whine_level), grind, gain(rumble, 2.5))
    return normalise(soft_clip(normalise(out), 1.4))


def dig_sound(rng, body_freq, grit_centre, length):
    """Breaking a block: a soft thump plus a burst of gritty crumbles."""
    n = frames(length)
    thump = apply(glide(body_freq, body_freq * 0.55, n, ((1, 1.0), (2, 0.25))),
                  envelope(n, 0.002, 0.035))
    grit = silence(n)
    for _ in range(rng.randint(9, 13)):
        start = int(0.45 * n * rng.random() ** 2)  # crumbles bunch up near the hit
        grain_len = frames(rng.uniform(0.008, 0.03))
        grain = apply(noise(grain_len, rng), envelope(grain_len, 0.0005, grain_len / RATE / 3))
        place(grit, gain(grain, rng.uniform(0.4, 1.0)), start)
    grit = bandpass(grit, grit_centre, 1.1)
    tail = apply(lowpass(noise(n, rng), 2500.0), envelope(n, 0.001, 0.06))
    out = mix(gain(thump, 0.8), gain(normalise(grit), 0.9), gain(tail, 0.5))
    return normalise(fade_edges(soft_clip(normalise(out), 2.0), 0.001, 0.02))


def scratch_sound(rng, centre, length, rate):
    """The drill grazing a block: a short stick-slip scrape of bright noise."""
    n = frames(length)
    raw = bandpass(highpass(noise(n, rng), 1500.0), centre, 2.0)
    # Stick-slip: irregular bursts at roughly `rate` per second.
    bursts = []
    phase = 0.0
    for i in range(n):
        phase += rate * rng.uniform(0.6, 1.4) / RATE
        bursts.append(0.35 + 0.65 * max(0.0, math.sin(TAU * phase)) ** 3)
    t = [i / n for i in range(n)]
    shape = [min(1.0, x / 0.12) * (1.0 - x) ** 1.5 for x in t]
    rasp = tone(centre / 8.0, n, harmonics=((1, 1.0), (3, 0.4)))
    out = mix(apply(apply(raw, bursts), shape), gain(apply(rasp, shape), 0.08))
    return normalise(fade_edges(out, 0.002, 0.02))


def button_click(rng):
    """A soft, rounded tap: a quick pitch-dropping blip with a tiny transient."""
    n = frames(0.07)
    blip = apply(glide(1400.0, 700.0, n, ((1, 1.0), (2, 0.15))), envelope(n, 0.001, 0.012))
    tick = apply(bandpass(noise(n, rng), 3000.0, 1.5), envelope(n, 0.0003, 0.002))
    out = mix(blip, gain(tick, 0.25))
    return normalise(fade_edges(lowpass(out, 6000.0), 0.0005, 0.01), PEAK * 0.8)


def bell(freq, n, decay):
    partials = ((1, 1.0), (2, 0.45), (3, 0.18), (4.2, 0.08))
    return apply(tone(freq, n, harmonics=partials), envelope(n, 0.003, decay))


def upgrade(rng):
    """A bright rising arpeggio (C major up to the octave) with a shimmer on top."""
    n = frames(0.75)
    out = silence(n)
    notes = (523.25, 659.25, 783.99, 1046.5)
    for k, f in enumerate(notes):
        decay = 0.25 if k == len(notes) - 1 else 0.09
        place(out, gain(bell(f, frames(0.5), decay), 0.9), frames(0.075 * k))
    for k in range(6):
        f = 2093.0 * (1.0 + 0.25 * (k % 3))
        place(out, gain(bell(f, frames(0.2), 0.05), 0.12), frames(0.3 + 0.05 * k))
    return normalise(fade_edges(out, 0.001, 0.05))


def lost_fuel(rng):
    """The engine sputtering out: a falling tone that chokes and stalls."""
    n = frames(1.1)
    fall = glide(392.0, 82.0, n, ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15)), curve=1.6)
    sputter, phase = [], 0.0
    for i in range(n):
        t = i / n
        phase += (18.0 - 12.0 * t) / RATE
        depth = 0.15 + 0.75 * t
        sputter.append(1.0 - depth * (0.5 + 0.5 * math.sin(TAU * phase)))
    body = apply(apply(lowpass(fall, 1800.0), sputter), envelope(n, 0.01, 0.45, hold=0.2))
    cough = apply(bandpass(noise(n, rng), 500.0, 0.8), sputter)
    cough = apply(cough, [0.25 * (i / n) * math.exp(-3.0 * i / n) for i in range(n)])
    return normalise(fade_edges(soft_clip(normalise(mix(body, cough)), 1.2), 0.005, 0.08))


def brass(freq, n, decay=0.4):
    """A bright brassy note: rich harmonics that open up after the attack, light vibrato."""
    out, phase = [], 0.0
    for i in range(n):
        vib = 1.0 + 0.004 * math.sin(TAU * 5.5 * i / RATE) * min(1.0, i / (0.15 * RATE))
        phase += TAU * freq * vib / RATE
        bright = min(1.0, i / (0.03 * RATE))
        out.append(math.sin(phase) + 0.5 * bright * math.sin(2 * phase)
                   + 0.3 * bright * math.sin(3 * phase) + 0.15 * bright * math.sin(4 * phase)
                   + 0.07 * bright * math.sin(5 * phase))
    return apply(out, envelope(n, 0.012, decay, hold=0.03))


def win_fanfare(rng):
    """Ta-ta-ta-taaa: G4 C5 E5 then a held C major chord, with a sparkle."""
    n = frames(1.7)
    out = silence(n)
    for k, f in enumerate((392.0, 523.25, 659.25)):
        place(out, brass(f, frames(0.3), 0.08), frames(0.12 * k))
    chord_start = frames(0.36)
    for f in (523.25, 659.25, 783.99, 1046.5):
        place(out, gain(brass(f, n - chord_start, 0.45), 0.5), chord_start)
    for k in range(8):
        f = 1568.0 * (1.0 + 0.125 * ((k * 3) % 5))
        place(out, gain(bell(f, frames(0.25), 0.06), 0.1), chord_start + frames(0.06 * k))
    return normalise(fade_edges(lowpass(out, 7000.0), 0.002, 0.15))


def ambience(rng):
    """A calm, warm bed: a slow breathing pad over soft air noise, loops seamlessly."""
    seconds = 6.0  # frequencies are multiples of 1/6 Hz: whole cycles per loop
    n = frames(seconds)
    pad_notes = (110.0, 165.0, 220.0, 1663.0 / 6.0, 330.0)  # A2 E3 A3 C#4 E4
    pad = silence(n)
    for k, f in enumerate(pad_notes):
        voice = tone(f, n, phase=k * 1.3, harmonics=((1, 1.0), (2, 0.12)))
        swell_rate = (1.0 / 6.0) * (1 + k % 3)
        swell = [0.55 + 0.45 * math.sin(TAU * swell_rate * i / RATE + k) for i in range(n)]
        place(pad, gain(apply(voice, swell), 1.0 / (1 + 0.4 * k)), 0)
    air = lowpass(lowpass(noise(n, rng), 700.0, circular=True), 1400.0, circular=True)
    breath = [0.6 + 0.4 * math.sin(TAU * i / n) for i in range(n)]
    out = mix(gain(normalise(pad), 0.7), gain(apply(normalise(air), breath), 0.3))
    return normalise(out, PEAK * 0.7)


# ----------------------------------------------------------------------------------------------
# Output


def missile_launch(rng):
    """A missile leaving the tube: a thump, then a hissing whoosh that rises and fades."""
    n = frames(0.7)
    thump = apply(glide(120.0, 55.0, n, ((1, 1.0), (2, 0.3))), envelope(n, 0.002, 0.06))
    hiss = bandpass(noise(n, rng), 2200.0, 0.7)
    rise, phase = [], 0.0
    for i in range(n):
        t = i / n
        rise.append(min(1.0, t / 0.08) * (1.0 - t) ** 1.4)
    whistle = glide(600.0, 1500.0, n, ((1, 1.0), (2, 0.2)), curve=0.7)
    out = mix(gain(thump, 0.9), gain(apply(hiss, rise), 0.8), gain(apply(whistle, rise), 0.12))
    return normalise(fade_edges(out, 0.001, 0.05))


def explosion(rng):
    """A blast: a deep falling boom under a burst of rumbling debris."""
    n = frames(1.2)
    boom = apply(glide(90.0, 32.0, n, ((1, 1.0), (2, 0.4), (3, 0.15))), envelope(n, 0.003, 0.35))
    crack = apply(highpass(noise(n, rng), 1200.0), envelope(n, 0.0005, 0.03))
    rumble = apply(lowpass(noise(n, rng), 400.0), envelope(n, 0.01, 0.4))
    debris = silence(n)
    for _ in range(rng.randint(14, 20)):
        start = int(n * 0.6 * rng.random())
        grain_len = frames(rng.uniform(0.01, 0.04))
        grain = apply(noise(grain_len, rng), envelope(grain_len, 0.0005, grain_len / RATE / 3))
        place(debris, gain(grain, rng.uniform(0.2, 0.7)), start)
    debris = bandpass(debris, 900.0, 0.9)
    out = mix(gain(boom, 1.0), gain(crack, 0.5), gain(normalise(rumble), 0.7), gain(debris, 0.4))
    return normalise(fade_edges(soft_clip(normalise(out), 1.8), 0.001, 0.1))


def booster_pickup(rng):
    """A pickup collected: a quick sparkling upward sweep of bells."""
    n = frames(0.5)
    out = silence(n)
    for k, f in enumerate((880.0, 1174.66, 1479.98, 1760.0)):
        place(out, gain(bell(f, frames(0.3), 0.07), 0.8), frames(0.045 * k))
    sweep = apply(glide(1200.0, 3600.0, frames(0.25)), envelope(frames(0.25), 0.01, 0.08))
    place(out, gain(sweep, 0.15), frames(0.1))
    return normalise(fade_edges(out, 0.001, 0.05))


def bonus_coin(rng):
    """A coin of the bonus wall: a short bright two-note ding."""
    n = frames(0.22)
    out = silence(n)
    place(out, bell(1975.5, frames(0.12), 0.03), 0)
    place(out, gain(bell(2637.0, frames(0.16), 0.05), 0.8), frames(0.05))
    return normalise(fade_edges(out, 0.0005, 0.03), PEAK * 0.8)


def write_wav(path, signal):
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in signal)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(data)


# (sound type, files with their generator, loop, default volume)
def clip_table():
    return [
        ("Machine", [("machine_hum.wav", machine_hum)], True, 0.6),
        ("DigSound", [("dig_01.wav", lambda r: dig_sound(r, 140.0, 1400.0, 0.18)),
                      ("dig_02.wav", lambda r: dig_sound(r, 115.0, 1100.0, 0.2)),
                      ("dig_03.wav", lambda r: dig_sound(r, 165.0, 1800.0, 0.16))], False, 0.5),
        ("Scratch", [("scratch_01.wav", lambda r: scratch_sound(r, 4200.0, 0.26, 45.0)),
                     ("scratch_02.wav", lambda r: scratch_sound(r, 3300.0, 0.32, 32.0))], False,
         0.5),
        ("Button", [("button.wav", button_click)], False, 1.0),
        ("Upgrade", [("upgrade.wav", upgrade)], False, 1.0),
        ("LostFuel", [("lost_fuel.wav", lost_fuel)], False, 1.0),
        ("Win", [("win.wav", win_fanfare)], False, 1.0),
        ("Ambient", [("ambient.wav", ambience)], True, 0.4),
        ("Missile", [("missile.wav", missile_launch)], False, 0.5),
        ("Explosion", [("explosion.wav", explosion)], False, 0.5),
        ("Booster", [("booster.wav", booster_pickup)], False, 0.5),
        ("Bonus", [("bonus_coin.wav", bonus_coin)], False, 0.5),
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    index = {"sampleRate": RATE, "clips": {}}
    for k, (name, files, loop, volume) in enumerate(clip_table()):
        for v, (file_name, make) in enumerate(files):
            signal = make(random.Random(SEED + 10 * k + v))
            path = os.path.join(out_dir, file_name)
            write_wav(path, signal)
            print("%-10s %-16s %5.2f s %7d bytes" % (name, file_name, len(signal) / RATE,
                                                     os.path.getsize(path)))
        index["clips"][name] = {"file": files[0][0], "files": [f for f, _ in files], "loop": loop,
                                "volume": volume}
    with open(os.path.join(out_dir, "sounds.json"), "w") as f:
        json.dump(index, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
