# Input and the clock do not depend on how fast frames come.
#   scenario_swipe_whatever_the_frames   one swipe from the bottom to the top marker of level 1, cut into frames
#                                        in different ways (press and travel in one frame, a frame a step, all
#                                        of it in one frame), registers the same shot as the swipe spread over
#                                        frames.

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
reference=$(shot spread '240 down 300 40' '241 move 300 616' '242 move 300 1192' '250 up 300 1192') || exit 1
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
check press_and_travel_in_one_frame '240 down 300 40' '240 move 300 1192' '250 up 300 1192'
check release_in_the_last_move_frame '240 down 300 40' '241 move 300 616' '250 move 300 1192' '250 up 300 1192'
check moves_and_release_in_one_frame '240 down 300 40' '250 move 300 616' '250 move 300 1192' '250 up 300 1192'
check all_in_one_frame '250 down 300 40' '250 move 300 616' '250 move 300 1192' '250 up 300 1192'
exit $fail
]=])
add_test(NAME scenario_swipe_whatever_the_frames
         COMMAND bash -c "${DUEL_SWIPE_FRAMES}" swipe $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/swipe_frames)
