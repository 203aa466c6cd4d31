"""The shuttle of the route mode: a minibus with a short bonnet and a white band."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from bus import Bus, BusLook

common.reset()
Bus(BusLook("Shuttle", length=7.5, width=2.3, height=2.7, wheel_base=3.9, paint=(0.2, 0.7, 0.35), trim=(0.95, 0.95, 0.93), front="bonnet", band=(0.45, 0.62), roof_round=0.2, window_low=0.72, panes=1.2, roof_trim=True)).build()
common.export("shuttle")
