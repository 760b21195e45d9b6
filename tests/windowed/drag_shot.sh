#!/usr/bin/env bash
# Inside a virtual X server: start the game in a window, enter the gameplay view (G), press the store's DUEL!
# button with a real click, then aim with a real mouse drag upward over the input area, and read the game's
# log for the shot it registered.
set -u
exe="$1"; dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
export LIBGL_ALWAYS_SOFTWARE=1
"$exe" --data-dir "$dir" --frames 900 > "$dir/out.txt" 2>&1 &
pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name "Corvane Duel" 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no game window appeared"; kill "$pid"; exit 1; }
wait_for() {  # a log line, up to 40 s
  for _ in $(seq 1 400); do grep -qF "$1" "$dir/duel.log" 2>/dev/null && return 0; sleep 0.1; done
  echo "the log never showed: $1"; cat "$dir/duel.log"; kill "$pid"; exit 1
}
wait_for "Entered view state MainMenu."
xdotool windowfocus --sync "$wid" 2>/dev/null; xdotool key --window "$wid" g
wait_for "ShowIngameStoreCanvasEvent"
sleep 0.5
xdotool mousemove --window "$wid" 360 1155 click 1   # DUEL!, 125 px above the bottom of the 1280 px window
wait_for "EnableUiGameControlsEvent (True)"
# Window coordinates run down from the top: from 40 px above the bottom up by 1152 px fills the bar to 0.9.
xdotool mousemove --window "$wid" 300 1240 mousedown 1
for y in 1140 1000 860 720 580 440 300 160 88; do xdotool mousemove --window "$wid" 300 $y; sleep 0.03; done
xdotool mouseup 1
wait_for "RegisterPlayerShotEvent (ShotAimingData)"
wait "$pid" || { echo "duel failed"; cat "$dir/out.txt"; exit 1; }
grep -q "PlayerFirstInputEvent" "$dir/duel.log" || { echo "the drag did not reach the aiming screen"; exit 1; }
