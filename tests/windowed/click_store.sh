#!/usr/bin/env bash
# Inside a virtual X server: start the game in a window, click its STORE button with a real mouse event,
# and read the game's log for the switch to the store view.
set -u
exe="$1"; dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
export LIBGL_ALWAYS_SOFTWARE=1
"$exe" --data-dir "$dir" --frames 420 > "$dir/out.txt" 2>&1 &
pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name "Corvane Duel" 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no game window appeared"; kill "$pid"; exit 1; }
sleep 2  # let the scene load and lay out its canvases first
xdotool mousemove --window "$wid" 360 1025 click 1
wait "$pid" || { echo "duel failed"; cat "$dir/out.txt"; exit 1; }
grep -q "Transitioning to Store View State." "$dir/duel.log" || { echo "the click did not reach the STORE button"; cat "$dir/duel.log"; exit 1; }
