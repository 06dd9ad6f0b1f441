"""recording_level.py <raw s16le mono>: the null sink's monitor heard the
tone: its loudest second is far above silence."""
import array
import math
import sys

samples = array.array("h", open(sys.argv[1], "rb").read())
rate = 48000
loudest = 0.0
for start in range(0, max(len(samples) - rate, 1), rate // 4):
    window = samples[start:start + rate]
    if window:
        loudest = max(loudest, math.sqrt(sum(s * s for s in window) / len(window)))
print(f"tone: {len(samples)} samples recorded, loudest RMS {loudest:.0f}")
sys.exit(0 if loudest > 1000 else 1)
