"""A traffic car of a second shape: a hatchback with a steep tail, for a street of more than one
kind of car (`Paint` takes the car's paint). Origin and collider as car.glb's."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common
import vehicle

common.reset()
vehicle.car(1.8, 0.8, 0.32, 2.5,
            profile=[(-2.0, 0.25), (2.1, 0.25), (2.1, 0.7), (1.85, 0.84), (0.85, 0.92), (0.2, 1.52), (-1.55, 1.55),
                     (-1.95, 1.05), (-2.0, 0.95)],
            cabin=[(-1.97, 1.06), (0.87, 0.94), (0.3, 1.46), (-1.62, 1.48)],
            paint=(0.7, 0.72, 0.75))
common.export("car_hatch")
