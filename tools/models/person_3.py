"""A passenger: a child with a backpack."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import person

common.reset()
b = person.Build(height=1.3, width=0.38, skin=(0.55, 0.38, 0.26), shirt=(0.95, 0.75, 0.15), trousers=(0.2, 0.3, 0.6), hair=(0.05, 0.04, 0.03), backpack=True)
person.build(b)
person.animate(b.height / 1.75)
common.export("person_3", animations=True)
