# Sourced by the windowed tests. Inside a virtual X server: start the game in a window, wait on what its log
# and UI dump say, and act with a real mouse and keyboard (xdotool). Every wait polls for a state and none is a
# fixed pause: the whole suite runs these beside everything else, and a loaded machine makes the
# software-rendered game slow, never wrong. A wait ends when its state comes, when the game ends, or near the
# test's one time limit (DUEL_TEST_TIMEOUT, set by the suite), early enough to say what it waited for.
#
#   game_start DIR [duel options]   starts the game (no frame limit; --dump-ui DIR/ui.txt) and finds its window
#   wait_log TEXT [COUNT]           until the log holds TEXT at least COUNT times (default 1)
#   log_count TEXT                  how many log lines hold TEXT
#   dump_fresh                      F9, then until the game says it wrote the dump
#   wait_dump TEXT                  F9 again and again until a dump line holds TEXT
#   click PATH                      a real left click at the middle of the dump's rectangle of PATH
#   drag_up X Y0 Y1                 a real press at X,Y0 (window pixels from the top), seen by the game, then up to Y1
#   start_first_duel                game_start, then PLAY on the main menu and DUEL! in the store by real clicks,
#                                   until the duel's aiming controls are on
#   game_end                        asks the game to quit (SIGTERM, as a desktop session does) and waits for it
#   fail MESSAGE                    prints the message and the log's end, stops the game, exits 1
set -u
export LIBGL_ALWAYS_SOFTWARE=1
WAIT_SECONDS=$(( ${DUEL_TEST_TIMEOUT:-900} > 120 ? ${DUEL_TEST_TIMEOUT:-900} - 60 : ${DUEL_TEST_TIMEOUT:-900} / 2 ))
deadline=$((SECONDS + WAIT_SECONDS))  # for the whole test, not for each wait
exe="$1"; dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
pid=""; wid=""; win_h=0
S=DuelingGameScene  # the root of every UI dump path

fail() {
  echo "FAIL: $*"
  echo "--- end of the game's log:"; tail -40 "$dir/duel.log" 2>/dev/null
  echo "--- the game's output:"; tail -10 "$dir/out.txt" 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}

# Polls "$@" every 0.05 s until it succeeds; fails with the description when the game ended first or the test's
# time is nearly up.
poll() {
  local what="$1"; shift
  poll_quiet "$@" && return 0
  kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for: $what"
  fail "no $what within the test's ${WAIT_SECONDS} s"
}

# As poll, but only says whether the state came (within POLL_TRIES tries when set: a short look, not a wait).
poll_quiet() {
  local tries=${POLL_TRIES:-0}
  until "$@"; do
    if [ "${POLL_TRIES:-0}" -gt 0 ]; then tries=$((tries - 1)); [ $tries -gt 0 ] || return 1; fi
    [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
}

game_start() {
  "$exe" --data-dir "$dir" --dump-ui "$dir/ui.txt" "$@" > "$dir/out.txt" 2>&1 &
  pid=$!
  find_window() { wid=$(xdotool search --name "Corvane Duel" 2>/dev/null | head -1); [ -n "$wid" ]; }
  poll "game window" find_window
  eval "$(xdotool getwindowgeometry --shell "$wid" | grep HEIGHT)"
  win_h=$HEIGHT
  xdotool windowfocus --sync "$wid" 2>/dev/null
}

log_count() { grep -cF -- "$1" "$dir/duel.log" 2>/dev/null || true; }
wait_log() {
  local want="${2:-1}"
  has_log() { [ "$(log_count "$1")" -ge "$2" ]; }
  poll "log line '$1' (x$want)" has_log "$1" "$want"
}

dump_fresh() {
  local before
  before=$(log_count "UI dump written to")
  xdotool key --window "$wid" F9
  wait_log "UI dump written to" $((before + 1))
}

wait_dump() {
  dump_has() { dump_fresh; grep -qF -- "$1" "$dir/ui.txt"; }
  poll "UI dump line with '$1'" dump_has "$1"
}

# The dump's rectangles are screen pixels up from the bottom-left corner; xdotool's run down from the top.
click() {
  local line x y w h
  line=$(grep -F -- "$1 Button interactable=1 @" "$dir/ui.txt" | head -1)
  [ -n "$line" ] || fail "no interactable button $1 in the UI dump"
  read -r x y w h <<< "$(sed -E 's/.* @ (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)$/\1 \2 \3 \4/' <<< "$line")"
  xdotool mousemove --window "$wid" $((x + w / 2)) $((win_h - y - h / 2)) click 1
}

# A shot by a real drag: press at X,Y, then down in 12 px steps (the drag threshold is 10) until the game has
# begun the drag, then up by TRAVEL and release at once, well inside the shot's time. The game takes a press
# where the pointer is in the frame that sees it, which a test cannot know; but a downward move adds nothing
# to the fill, so the fill comes from the upward TRAVEL alone, wherever the press was taken. Returns 1, with
# the button released, when the duel's controls went off (its shootout began) before the drag did.
drag_up() {
  local x="$1" y="$2" travel="$3" starts offs n
  starts=$(log_count "PlayerStartDragEvent ()")
  offs=$(log_count "EnableUiGameControlsEvent (False)")
  began() { [ "$(log_count "PlayerStartDragEvent ()")" -gt "$starts" ]; }
  began_or_off() { began || [ "$(log_count "EnableUiGameControlsEvent (False)")" -gt "$offs" ]; }
  xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
  for n in 1 2 3 4; do  # a few frames' time each; one more step than needed does no harm
    y=$((y + 12))
    xdotool mousemove --window "$wid" "$x" "$y"
    POLL_TRIES=3 poll_quiet began_or_off && break
  done
  poll "the drag's start" began_or_off
  began || { xdotool mouseup 1; return 1; }
  # One move and the release: the fill counts the travel, not the steps, and a test that is descheduled
  # between steps on a busy machine would let the shot's deadline take it half way.
  xdotool mousemove --window "$wid" "$x" $((y - travel)) mouseup 1
}

start_first_duel() {
  game_start "$@"
  wait_log "Entered view state MainMenu."
  wait_dump "$S/MainMenu/MainMenuCanvas/Panel/PlayButton Button interactable=1"
  click "$S/MainMenu/MainMenuCanvas/Panel/PlayButton"
  wait_dump "$S/Gameplay/IngameStoreCanvas/Panel/StartButton Button interactable=1"
  click "$S/Gameplay/IngameStoreCanvas/Panel/StartButton"
  wait_log "EnableUiGameControlsEvent (True)"
}

game_end() {
  kill -TERM "$pid" 2>/dev/null
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { kill -KILL "$pid"; echo "FAIL: the game did not quit"; exit 1; }
    sleep 0.1
  done
  wait "$pid" || { echo "FAIL: the game exited with an error"; tail -10 "$dir/out.txt"; exit 1; }
}
