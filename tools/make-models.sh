#!/usr/bin/env bash
# Makes the game's models in assets/models from the Blender scripts in tools/models (Blender 3.4,
# headless), then prints what each file holds. The files are committed; run this again only to
# change them. MODEL_PREVIEWS=DIR also renders a picture of each model into DIR; the pictures in
# docs/pictures/models-*.png come from `blender -b --factory-startup --python tools/models/lineup.py`.
set -euo pipefail
cd "$(dirname "$0")/models"

models=(
  city_bus midi_bus coach shuttle hurdle_bus stunt_bus
  person_0 person_1 person_2 person_3
  bus_stop tree lamp_post bench car car_hatch van petrol_pump petrol_canopy gate bag bollard road_works rock
  roofs
  hurdle_barrier hurdle_pylon coin roller arch water turntable
)
for m in "${models[@]}"; do
  echo "== $m"
  # Blender exits 0 after a failing script unless told otherwise.
  log=$(blender -b --factory-startup --python-exit-code 1 --python "$m.py" 2>&1) || { echo "$log"; exit 1; }
done
python3 check.py
