#!/usr/bin/env python3
"""Makes the tool's icons and sounds: run once, and commit the files it writes beside it.

Icons 16051 (light interface) and 16052 (dark interface): 24 x 24 PNG pictures of a callout,
an arrow from the lower left to a framed label. Sounds: short mono 16-bit WAV files,
synthesised: "Pop" a falling blip, "Tink" a bright bell-like ping, "Bruit" a soft noise burst.
"""
import math
import struct
import wave
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
RATE = 22050


def write_wav(name, samples):
    with wave.open(str(HERE / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(
            struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples)
        w.writeframes(frames)


def envelope(i, n, attack=0.004):
    t = i / RATE
    a = min(1.0, t / attack)
    return a * (1 - i / n) ** 2


def pop():
    n = int(0.07 * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        f = 900 - 600 * i / n
        phase += 2 * math.pi * f / RATE
        out.append(0.8 * envelope(i, n) * math.sin(phase))
    return out


def tink():
    n = int(0.15 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = math.sin(2 * math.pi * 2500 * t) + 0.35 * math.sin(2 * math.pi * 6100 * t)
        out.append(0.55 * envelope(i, n, 0.002) * math.exp(-t * 18) * s)
    return out


def bruit():
    n = int(0.16 * RATE)
    seed = 12345
    low = 0.0
    out = []
    for i in range(n):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        white = seed / 0x3FFFFFFF - 1.0
        low += 0.25 * (white - low)
        out.append(0.9 * envelope(i, n, 0.003) * low)
    return out


def png(name, pixels, size):
    raw = b"".join(
        b"\x00" + b"".join(bytes(pixels[y][x]) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    (HERE / name).write_bytes(data)


def icon(name, ink):
    size = 24
    px = [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]

    def put(x, y, alpha=255):
        if 0 <= x < size and 0 <= y < size:
            a = max(px[y][x][3], alpha)
            px[y][x] = (*ink, a)

    def line(x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0)) * 4
        for k in range(steps + 1):
            t = k / steps
            put(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t))

    # The label: a frame with two lines of text.
    for x in range(11, 23):
        put(x, 2)
        put(x, 11)
    for y in range(2, 12):
        put(11, y)
        put(22, y)
    for x in range(13, 21):
        put(x, 5, 200)
    for x in range(13, 19):
        put(x, 8, 200)
    # The pole with its tie line, and the arrowhead at the tip.
    line(3, 20, 9, 14)
    line(9, 14, 11, 14)
    for k in range(5):
        for j in range(5 - k):
            put(2 + k, 21 - j)
    png(name, px, size)


if __name__ == "__main__":
    write_wav("Pop.wav", pop())
    write_wav("Tink.wav", tink())
    write_wav("Bruit.wav", bruit())
    icon("16051.png", (40, 40, 40))
    icon("16052.png", (225, 225, 225))
