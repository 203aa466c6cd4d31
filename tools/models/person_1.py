"""A passenger: a woman with long hair and a skirt."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import person

common.reset()
b = person.Build(height=1.68, width=0.36, girth=0.92, skin=(0.78, 0.55, 0.4), shirt=(0.85, 0.3, 0.45), trousers=(0.15, 0.2, 0.4), hair=(0.08, 0.06, 0.05), skirt=True, long_hair=True)
person.build(b)
person.animate(b.height / 1.75)
common.export("person_1", animations=True)
