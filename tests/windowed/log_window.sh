#!/usr/bin/env bash
# Inside a virtual X server, three runs of the developer scene (its log window shown at start, its service test
# panel below): a test-panel button pressed twice by a real mouse logs two equal exception lines in red under a
# plain white line, a yellow warning and a red error; the window's "Collapse" toggle, clicked, leaves one of the
# two; the back-quote key hides the window. Each run ends with the game's own screenshot, and text_lines_check
# counts the lines of each colour inside the window's rectangle (the upper third of the screen, 20 px in).
source "$(dirname "$0")/lib.sh"
check="$3"
P=SdkTestCanvas/SkipLevelButton
window=(20 20 680 407)  # x y w h of the log window in the 720x1280 window, from the top-left

two_exceptions() {
  game_start --scene DevTools --seconds 3600 --screenshot "$dir/$1.png"
  wait_log "DelayedLogger Notes: an error is red"
  wait_dump "$P Button interactable=1"
  click "$P"
  wait_log "The method or operation is not implemented." 1
  click "$P"
  wait_log "The method or operation is not implemented." 2
}
a_later_frame() { dump_fresh; }  # the game has handled what came before it

two_exceptions open
game_end
"$check" "$dir/open.png" "${window[@]}" "white>=1" "yellow=1" "red=3" || fail "colours with both exceptions shown"

two_exceptions collapsed
# "Collapse" sits on the window's bottom row, right of "Clear".
xdotool mousemove --window "$wid" 90 406 click 1
a_later_frame
game_end
"$check" "$dir/collapsed.png" "${window[@]}" "white>=1" "yellow=1" "red=2" || fail "colours after the collapse"

game_start --scene DevTools --seconds 3600 --screenshot "$dir/hidden.png"
wait_log "DelayedLogger Notes: an error is red"
xdotool key --window "$wid" grave
a_later_frame
game_end
"$check" "$dir/hidden.png" "${window[@]}" "yellow=0" "red=0" || fail "the window did not hide on its key"
