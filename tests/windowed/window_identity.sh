#!/usr/bin/env bash
# Inside a virtual X server: the game's window carries the desktop entry's class name and the 64 px icon.
set -u
exe="$1"; dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
export LIBGL_ALWAYS_SOFTWARE=1
"$exe" --data-dir "$dir" --frames 3600 > "$dir/out.txt" 2>&1 &
pid=$!
# Each wait lasts while the game runs, up to a minute before the suite's time limit for the test.
deadline=$((SECONDS + ${DUEL_TEST_TIMEOUT:-900} - 60))
waiting() { kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; }
wid=""
while waiting; do
  wid=$(xdotool search --name "Corvane Duel" 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no game window appeared"; kill "$pid"; cat "$dir/out.txt"; exit 1; }
# The icon is set once the GL context exists, a moment after the window appears.
class=""; icon=""
while waiting; do
  class=$(xprop -id "$wid" WM_CLASS 2>/dev/null)
  icon=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null | head -c 200)
  case "$icon" in *"Icon ("*|*"= 64, 64,"*) break ;; esac
  sleep 0.1
done
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
echo "$class"
echo "$icon"
fail=0
[ "$class" = 'WM_CLASS(STRING) = "corvane-duel", "corvane-duel"' ] || { echo "wrong class name"; fail=1; }
case "$icon" in "_NET_WM_ICON(CARDINAL) = "*"Icon (64 x 64)"*|"_NET_WM_ICON(CARDINAL) = 64, 64,"*) ;; *) echo "no 64 px icon"; fail=1 ;; esac
exit $fail
