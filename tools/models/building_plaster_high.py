"""A plaster town house, 21 m high over 7 floors: see building.py for its frame."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import building
import common

common.reset()
building.make("plaster", 21, 7)
common.export("building_plaster_high")
