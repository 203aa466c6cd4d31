"""The midi bus of the route mode: shorter, rounded roof, white roof and a skirt band."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from bus import Bus, BusLook

common.reset()
Bus(BusLook("MidiBus", length=9.0, width=2.4, height=2.9, wheel_base=4.6, paint=(0.12, 0.45, 0.85), trim=(0.93, 0.94, 0.95), roof_round=0.3, roof_trim=True, band=(-0.7, -0.35), panes=1.3)).build()
common.export("midi_bus")
