"""The city bus of the route mode: low floor, flat front, a second door, roof pods."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
from bus import Bus, BusLook

common.reset()
Bus(BusLook("CityBus", length=12.0, width=2.55, height=3.1, wheel_base=6.0, paint=(0.85, 0.16, 0.12),
            trim=(0.93, 0.93, 0.9), band=(0.42, 0.62), middle_door=-4.4,
            roof_pods=[(-2.5, 2.4), (-7.5, 1.6)], window_low=0.78)).build()
common.export("city_bus")
