# Input and the clock do not depend on how fast frames come.
#   scenario_swipe_whatever_the_frames   one swipe from the bottom to the top marker of level 1, cut into frames
#                                        in different ways (press and travel in one frame, a frame a step, all
#                                        of it in one frame), registers the same shot as the swipe spread over
#                                        frames.
#   windowed_script_follows_the_game_clock  a script in a window logs what it logs headless, frame for frame

set(DUEL_SWIPE_FRAMES [=[
exe="$1"; dir="$2"
mkdir -p "$dir"
start='t=0.5 key G
t=3.0 down 360 125
t=3.1 up 360 125'
shot() {  # name, then the swipe's lines; prints the run's shot line
  local name="$1"; shift
  printf '%s\n' "$start" "$@" > "$dir/$name.txt"
  rm -rf "$dir/$name.data"
  "$exe" --headless --seconds 5 --seed 7 --log-level debug --data-dir "$dir/$name.data" --script "$dir/$name.txt" \
    --transcript "$dir/$name.transcript" >/dev/null 2>&1 || { echo "$name: the run failed"; return 1; }
  grep -E '^[0-9]+ Debug: Player shot' "$dir/$name.transcript"
}
reference=$(shot spread '240 down 300 40' '241 move 300 364' '242 move 300 688' '250 up 300 688') || exit 1
echo "spread over frames: $reference"
case "$reference" in
  "250 Debug: Player shot at "*" 0.0000 from perfect") ;;
  *) echo "the reference swipe did not hit its marker perfectly at frame 250"; exit 1 ;;
esac
fail=0
check() {
  local name="$1"; shift
  local got
  got=$(shot "$name" "$@") || { fail=1; return; }
  echo "$name: $got"
  [ "$got" = "$reference" ] || { echo "$name: expected the same one shot as the swipe spread over frames"; fail=1; }
}
check press_and_travel_in_one_frame '240 down 300 40' '240 move 300 688' '250 up 300 688'
check release_in_the_last_move_frame '240 down 300 40' '241 move 300 364' '250 move 300 688' '250 up 300 688'
check moves_and_release_in_one_frame '240 down 300 40' '250 move 300 364' '250 move 300 688' '250 up 300 688'
check all_in_one_frame '250 down 300 40' '250 move 300 364' '250 move 300 688' '250 up 300 688'
exit $fail
]=])
add_test(NAME scenario_swipe_whatever_the_frames
         COMMAND bash -c "${DUEL_SWIPE_FRAMES}" swipe $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/swipe_frames)

# A script in a window keeps the game's own clock: level 1 won by its script in a 720x1280 window (software GL
# under a virtual X server, as slow as the machine makes it) logs the same lines at the same frames as headless,
# wins the level, and its screenshot comes from the last frame. The lines only a window logs (its size, the
# audio device, the screenshot) are left out of the comparison. Nothing here waits on a clock.
if(XVFB_RUN)
  set(DUEL_WINDOW_CLOCK [=[
exe="$1"; xvfb="$2"; script="$3"; dir="$4"
rm -rf "$dir"; mkdir -p "$dir"
common=(--seconds 14 --seed 7 --script "$script")
"$exe" --headless "${common[@]}" --data-dir "$dir/headless.data" --transcript "$dir/headless.transcript" \
  >"$dir/headless.out" 2>&1 || { echo "the headless run failed"; cat "$dir/headless.out"; exit 1; }
"$xvfb" -a -s "-screen 0 1280x1400x24" "$exe" --windowed "${common[@]}" --data-dir "$dir/window.data" \
  --transcript "$dir/window.transcript" --screenshot "$dir/window.png" >"$dir/window.out" 2>&1 ||
  { echo "the windowed run failed"; cat "$dir/window.out"; exit 1; }
window_only='^[0-9]+ (Window [0-9]+x[0-9]+ points|Audio: |Warning: Audio: |Screenshot written to )'
paths='^[0-9]+ (Data folder|Log file|Preference store|Content folder): '
grep -v -E "$paths" "$dir/headless.transcript" > "$dir/headless.compared"
grep -v -E "$window_only" "$dir/window.transcript" | grep -v -E "$paths" > "$dir/window.compared"
fail=0
diff "$dir/headless.compared" "$dir/window.compared" || { echo "the window's transcript differs from the headless one"; fail=1; }
grep -qE '^[0-9]+ Entered view state LevelSuccess\.$' "$dir/window.compared" || { echo "the window did not win the level"; fail=1; }
grep -qE '^840 Screenshot written to ' "$dir/window.transcript" || { echo "no screenshot from the run's last frame (840)"; fail=1; }
[ -s "$dir/window.png" ] || { echo "no screenshot file"; fail=1; }
exit $fail
]=])
  add_test(NAME windowed_script_follows_the_game_clock
           COMMAND bash -c "${DUEL_WINDOW_CLOCK}" window_clock $<TARGET_FILE:duel>
                   ${XVFB_RUN} ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/level1_win.txt
                   ${CMAKE_CURRENT_BINARY_DIR}/window_clock)
else()
  message(STATUS "xvfb-run not found: windowed_script_follows_the_game_clock is not registered")
endif()
