#!/usr/bin/env python3
"""Synthesises the program's sound effects into data/sounds/.

Each effect is a few sine partials under a short attack and an exponential decay, written as
22050 Hz, 16-bit mono WAV. The output is deterministic, so running this again changes nothing.
Usage: python3 tools/sounds/make_sounds.py [output folder]
"""

import math
import os
import struct
import sys
import wave

RATE = 22050


def note(freq, length, decay=6.0, partials=((1.0, 1.0),), sweep_to=None, gain=0.6):
    """One tone: partials are (frequency multiple, amplitude); sweep_to glides the pitch."""
    n = int(RATE * length)
    out = []
    phase = [0.0] * len(partials)
    attack = int(RATE * 0.004)
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq + (sweep_to - freq) * (i / n)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            s += amp * math.sin(phase[k])
        env = math.exp(-decay * t)
        if i < attack:
            env *= i / attack
        tail = n - i
        if tail < attack:
            env *= tail / attack
        out.append(s * env * gain)
    return out


def silence(length):
    return [0.0] * int(RATE * length)


def mix(*tracks):
    """Overlays tracks given as (start seconds, samples)."""
    end = max(int(start * RATE) + len(samples) for start, samples in tracks)
    out = [0.0] * end
    for start, samples in tracks:
        offset = int(start * RATE)
        for i, v in enumerate(samples):
            out[offset + i] += v
    return out


BELL = ((1.0, 1.0), (2.0, 0.35), (3.01, 0.15))
SOFT = ((1.0, 1.0), (2.0, 0.15))
HOLLOW = ((1.0, 1.0), (3.0, 0.3), (5.0, 0.12))

SOUNDS = {
    # A window opens: two rising notes.
    "start.wav": mix((0.0, note(523.25, 0.18, 14, SOFT)), (0.09, note(783.99, 0.22, 12, SOFT))),
    # A command runs: a short bright tick.
    "Zevode_Menu_Command.WAV": note(1400, 0.06, 60, SOFT, gain=0.5),
    # The album tree: a short falling glide.
    "Zevode_Restore_Down.WAV": note(900, 0.18, 10, SOFT, sweep_to=500, gain=0.45),
    # Reminders: three bell strokes.
    "REMINDER.WAV": mix((0.0, note(880, 0.45, 7, BELL, gain=0.4)),
                        (0.18, note(1108.73, 0.45, 7, BELL, gain=0.4)),
                        (0.36, note(1318.51, 0.5, 6, BELL, gain=0.4))),
    # The dialler's menu: a pop.
    "pop.wav": note(600, 0.08, 40, SOFT, sweep_to=180, gain=0.7),
    # A question with OK and Cancel: a soft falling pair.
    "msgback.wav": mix((0.0, note(659.25, 0.16, 14, SOFT)), (0.12, note(523.25, 0.2, 12, SOFT))),
    # A Yes/No question: a rising three-note arpeggio.
    "online.wav": mix((0.0, note(523.25, 0.14, 16, SOFT)), (0.1, note(659.25, 0.14, 16, SOFT)),
                      (0.2, note(783.99, 0.2, 12, SOFT))),
    # An error: two low hollow tones.
    "Zevode_Error.WAV": mix((0.0, note(220, 0.16, 10, HOLLOW, gain=0.45)),
                            (0.17, note(174.61, 0.22, 9, HOLLOW, gain=0.45))),
    # A warning: one bright ding.
    "Zevode_Exclamation.WAV": note(1046.5, 0.4, 8, BELL, gain=0.45),
}


def write(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, samples in SOUNDS.items():
        peak = max(abs(v) for v in samples)
        if peak > 1.0:
            samples = [v / peak for v in samples]
        write(os.path.join(folder, name), samples)


if __name__ == "__main__":
    main()
