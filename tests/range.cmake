# The developer shooting range, headless: every character kind is disarmed and killed, every prop kind broken,
# the keg's blast goes through the row and everything is reset, within 20 seconds of game time.
add_test(NAME scenario_range
         COMMAND bash -c [=[
exe="$1"; out="$2"; shift 2
rm -rf "$out.data"
"$exe" --headless --seconds 20 --seed 5 --data-dir "$out.data" --scene Range --transcript "$out" >/dev/null 2>&1 || exit 1
fail=0
for want in "$@"; do
  grep -qF -- "$want" "$out" || { echo "missing from the transcript: $want"; fail=1; }
done
exit $fail
]=] scenario_range $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/range.transcript
                 "Range: 5 characters, 6 props and 1 extra props in the row"
                 "Range: disarmed Bandit" "Range: killed Bandit" "Range: disarmed Gunslinger" "Range: killed Gunslinger"
                 "Range: disarmed Scarecrow" "Range: killed Scarecrow" "Range: disarmed Sheriff" "Range: killed Sheriff"
                 "Range: disarmed Outlaw Boss" "Range: killed Outlaw Boss"
                 "Range: broke Bottle" "Range: broke Tin" "Range: broke Target Board" "Range: broke Cutout Guy"
                 "Range: broke Crow" "Range: hit Empty Spot"
                 "Range: the shootout starts" "Range: broke Powder Keg" "Range: Powder Keg blast"
                 "Range: reset" "Range: round 1 done")
set_tests_properties(scenario_range PROPERTIES TIMEOUT 180)

# The range in a window under a virtual X server: a frame before the first volley and one after it. Both are
# written and they differ (the first character goes down, the row's first pieces fly).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME range_screenshots
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24" bash -c [=[
exe="$1"; dir="$2"
rm -f "$dir/range_before.png" "$dir/range_after.png"
"$exe" --scene Range --frames 3 --screenshot "$dir/range_before.png" >/dev/null 2>&1 || exit 1
"$exe" --scene Range --frames 150 --screenshot "$dir/range_after.png" >/dev/null 2>&1 || exit 1
for f in "$dir/range_before.png" "$dir/range_after.png"; do
  [ "$(stat -c %s "$f")" -gt 20000 ] || { echo "blank or missing: $f"; exit 1; }
done
cmp -s "$dir/range_before.png" "$dir/range_after.png" && { echo "the volley changed nothing on screen"; exit 1; }
exit 0
]=] range_screenshots $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(range_screenshots PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1" TIMEOUT 180)
endif()
