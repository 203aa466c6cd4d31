"""A office town house, 9 m high over 3 floors: see building.py for its frame."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import building
import common

common.reset()
building.make("office", 9, 3)
common.export("building_office_low")
