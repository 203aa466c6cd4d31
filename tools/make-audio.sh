#!/usr/bin/env bash
# Makes the game's audio clips in assets/audio from speech and synthesis (espeak-ng, sox), as
# Ogg Vorbis (oggenc from vorbis-tools; the game decodes them with stb_vorbis). The clips are
# committed; run this again only to change them.
set -euo pipefail
out="$(cd "$(dirname "$0")/../assets/audio" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

say() { # name, text
  espeak-ng -v en-us -s 150 -w "/tmp/$1.raw.wav" "$2"
  sox "/tmp/$1.raw.wav" -r 22050 -c 1 -b 16 "$1.wav" norm -3
  rm -f "/tmp/$1.raw.wav"
}
say turn_left "Turn left ahead."
say turn_right "Turn right ahead."
say go_straight "Go straight on."
say lets_go "Let's go!"
say pick_done "All passengers on board. Drive on."
say drop_reached "Final stop. Passengers, please leave the bus."

# A two-tone bus horn.
sox -n -r 22050 -c 1 -b 16 horn.wav synth 0.8 square 311 square 392 remix - gain -12 fade 0.02 0.8 0.1

# Three short radio loops: a bass line, a chord pad and a beat, each in its own key.
radio() { # name, root, fifth, third, tempo-gap
  sox -n -r 22050 -c 1 -b 16 "/tmp/$1-pad.wav" synth 8 sine "$2" sine "$3" sine "$4" remix - gain -16 tremolo 2 40
  sox -n -r 22050 -c 1 -b 16 "/tmp/$1-beat.wav" synth 0.12 pluck "$2" gain -6 pad 0 "$5" repeat 15
  sox -m "/tmp/$1-pad.wav" "/tmp/$1-beat.wav" "$1.wav" trim 0 8 norm -6 fade 0.05 8 0.05
  rm -f "/tmp/$1-pad.wav" "/tmp/$1-beat.wav"
}
radio radio_1 110 165 138.6 0.41
radio radio_2 98 147 123.5 0.28
radio radio_3 130.8 196 164.8 0.35

# A thump for hits.
sox -n -r 22050 -c 1 -b 16 hit.wav synth 0.25 brownnoise lowpass 400 fade 0 0.25 0.2 gain -3

# Town ambience under a level: low traffic rumble with a slow swell, looping.
sox -n -r 22050 -c 1 -b 16 ambience.wav synth 10 brownnoise lowpass 600 tremolo 0.2 30 gain -18 fade 0.5 10 0.5

# The hurdle course's own track; its levels play it in turn with the three radio loops.
radio course_1 146.8 220 185 0.22
# The coin course: the count-down (three beeps and a high one), four plucked music loops, each
# an arpeggio in its own key, and a rising cut-scene sweep.
sox -n -r 16000 -c 1 -b 16 count_down.wav synth 0.25 sine 660 pad 0 0.75 synth 0.25 sine 660 pad 0 0.75 : \
  synth 0.25 sine 660 pad 0 0.75 : synth 0.6 sine 990
music() { # name, four notes
  local args=""
  for k in "$@" "$@"; do args="$args synth 0.5 pluck $k fade 0 0.5 0.1 :"; done
  # shellcheck disable=SC2086
  sox -n -r 16000 -c 1 -b 16 "$name.wav" ${args%:} vol 0.6
}
name=music_0 music C4 E4 G4 C5
name=music_1 music A3 C4 E4 A4
name=music_2 music F3 A3 C4 F4
name=music_3 music G3 B3 D4 G4
sox -n -r 16000 -c 1 -b 16 cut_scene.wav synth 4 sine 220-440 fade 0.5 4 1 vol 0.5

# Quality 2 (about 64 kbit/s at 44.1 kHz, far less at these rates): a seventh of the WAVs' bytes,
# and the speech stays clear. A fixed serial number makes a rerun give the same files.
for f in *.wav; do
  oggenc -Q -q 2 --serial 1 -o "$out/${f%.wav}.ogg" "$f"
done
