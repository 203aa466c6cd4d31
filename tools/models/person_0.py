"""A passenger: a man in shirt and trousers, short hair."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import person

common.reset()
b = person.Build(height=1.78)
person.build(b)
person.animate(b.height / 1.75)
common.export("person_0", animations=True)
