"""The coach of the route mode: high floor, raked windscreen, black-framed glass, luggage bays."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from bus import Bus, BusLook

common.reset()
Bus(BusLook("Coach", length=13.5, width=2.55, height=3.5, wheel_base=7.0, paint=(0.95, 0.75, 0.1), trim=(0.8, 0.6, 0.06), front="raked", surround=True, luggage=True, window_low=1.0, panes=1.7, roof_round=0.16)).build()
common.export("coach")
