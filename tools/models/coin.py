"""A coin of the coin course: a gold disc with a raised face and a star, faces toward the road
(+-Y, the game's forward). Origin at its centre; 1.1 m across, 0.16 m thick."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from common import Part

common.reset()
common.material("Coin", (1.0, 0.8, 0.1), emissive=True)
common.material("CoinDark", (0.85, 0.55, 0.05), emissive=True)
p = Part()
p.slot("Coin")
p.cylinder((0, 0, 0), 0.55, 0.12, "Coin", axis="y", segments=16)
p.cylinder((0, 0, 0), 0.42, 0.16, "CoinDark", axis="y", segments=16)
star = []
for i in range(10):
    a = math.pi / 2 + i * math.pi / 5
    r = 0.3 if i % 2 == 0 else 0.13
    star.append((r * math.cos(a), r * math.sin(a)))
p.prism_y(star, -0.09, 0.09, "Coin")
p.node("Coin")
common.export("coin")
