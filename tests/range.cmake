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

# The range in a window under a virtual X server: a frame before the first volley (0.5 s) and one after the
# volleys at the characters and the bottle (11.5 s, before the crow and the reset). The checker finds each enemy
# below its health bar (from the UI dump) standing in its colours before and gone from there after, and the
# green bottle whole before and broken after.
add_executable(range_screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/game/devtools/screenshot/range_screenshot_check.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/screenshot/png_pixels.cpp)
target_include_directories(range_screenshot_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(range_screenshot_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME range_screenshots
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24" bash -c [=[
exe="$1"; check="$2"; dir="$3"; shift 3
for at in 0.5 11.5; do
  rm -rf "$dir/range_$at.data" "$dir/range_$at.png" "$dir/range_$at.txt"
  "$exe" --scene Range --seed 5 --data-dir "$dir/range_$at.data" --seconds $at --screenshot "$dir/range_$at.png" \
         --dump-ui "$dir/range_$at.txt" >/dev/null 2>&1 || { echo "duel failed at $at s"; exit 1; }
done
"$check" "$dir/range_0.5.png" "$dir/range_0.5.txt" "$dir/range_11.5.png" "$dir/range_11.5.txt" "$@"
]=] range_screenshots $<TARGET_FILE:duel> $<TARGET_FILE:range_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}
                   "figure:Bandit=#9B2D20" "figure:Gunslinger=#D0578C" "figure:Scarecrow=#6B8E23"
                   "figure:Sheriff=#5A3A1A" "figure:Outlaw Boss=#1A1A1A"
                   "region:0.10,0.53,0.24,0.60=#2E7D32")
  set_tests_properties(range_screenshots PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
endif()
