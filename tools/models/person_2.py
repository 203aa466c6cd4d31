"""A passenger: an older man, stout, in a coat and cap."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import person

common.reset()
b = person.Build(height=1.72, width=0.46, girth=1.25, skin=(0.9, 0.7, 0.58), shirt=(0.35, 0.3, 0.25), trousers=(0.25, 0.28, 0.3), hair=(0.7, 0.7, 0.7), coat=True, cap=True)
person.build(b)
person.animate(b.height / 1.75)
common.export("person_2", animations=True)
