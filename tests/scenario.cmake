# Whole-program runs of the game scene through the headless runner.
set(DUEL_SCENARIO_CHECK [=[
exe="$1"; script="$2"; out="$3"; shift 3
rm -rf "$out.data"
"$exe" --headless --seconds 9 --seed 7 --data-dir "$out.data" --script "$script" --transcript "$out" >/dev/null 2>&1 || exit 1
fail=0
for want in "$@"; do
  grep -qF -- "$want" "$out" || { echo "missing from the transcript: $want"; fail=1; }
done
exit $fail
]=])
add_test(NAME scenario_game_scene_store_and_back
         COMMAND bash -c "${DUEL_SCENARIO_CHECK}" scenario $<TARGET_FILE:duel>
                 ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/store_and_back.txt
                 ${CMAKE_CURRENT_BINARY_DIR}/store_and_back.transcript
                 "Application created GameManager." "Entered view state MainMenu."
                 "Entered view state Transition." "Transitioning to Store View State." "Entered view state Store."
                 "Transitioning to MainMenu View State." "Camera moving to (-4.00, 2.50, 6.00)"
                 "Camera arrived at (-4.00, 2.50, 6.00).")

# Same seed, same script: the same transcript twice.
string(CONCAT DUEL_SCENARIO_DETERMINISM "${DUEL_WITHOUT_PATHS}" [=[
exe="$1"; script="$2"; dir="$3"
for i in 1 2; do
  rm -rf "$dir/det$i.data"
  "$exe" --headless --seconds 6 --seed 3 --data-dir "$dir/det$i.data" --script "$script" --transcript "$dir/det$i.txt" >/dev/null 2>&1 || exit 1
done
without_paths "$dir/det1.txt" > "$dir/det1.cmp"
without_paths "$dir/det2.txt" > "$dir/det2.cmp"
diff "$dir/det1.cmp" "$dir/det2.cmp"
]=])
add_test(NAME scenario_game_scene_is_deterministic
         COMMAND bash -c "${DUEL_SCENARIO_DETERMINISM}" scenario $<TARGET_FILE:duel> ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/store_and_back.txt ${CMAKE_CURRENT_BINARY_DIR})

# The main menu's canvas by pointer: an upward drag fills the bar, a tap on STORE and then BACK.
add_test(NAME scenario_game_scene_menu_by_pointer
         COMMAND bash -c "${DUEL_SCENARIO_CHECK}" scenario $<TARGET_FILE:duel>
                 ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/menu_drag_and_store.txt
                 ${CMAKE_CURRENT_BINARY_DIR}/menu_drag_and_store.transcript
                 "Bar released at 50%." "Transitioning to Store View State." "Transitioning to MainMenu View State.")

# The engine demo: a body falls and settles on the ground, the animator's events log, the music starts.
add_test(NAME scenario_engine_demo
         COMMAND bash -c [=[
exe="$1"; out="$2"; shift 2
rm -rf "$out.data"
"$exe" --headless --scene EngineDemo --seconds 3 --data-dir "$out.data" --transcript "$out" >/dev/null 2>&1 || exit 1
for want in "$@"; do grep -qF -- "$want" "$out" || { echo "missing: $want"; exit 1; }; done
]=] scenario $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/engine_demo.transcript
                 "Barrel at height 4.00" "Barrel at height 0.50" "Animation event: OnShootAnimationStarted (Gunslinger)"
                 "DelayedLogger Music: the melody is playing")

# Golden transcript: the menu-to-store-and-back run, line by line (frame numbers for timestamps, paths left out).
# A change in behaviour shows as a diff; when it is meant, write the new transcript into tests/data/golden/.
string(CONCAT DUEL_SCENARIO_GOLDEN "${DUEL_WITHOUT_PATHS}" [=[
exe="$1"; script="$2"; golden="$3"; out="$4"
rm -rf "$out.data"
"$exe" --headless --seconds 9 --seed 7 --data-dir "$out.data" --script "$script" --transcript "$out" >/dev/null 2>&1 || exit 1
without_paths "$out" | diff "$golden" -
]=])
add_test(NAME scenario_golden_store_and_back
         COMMAND bash -c "${DUEL_SCENARIO_GOLDEN}" scenario $<TARGET_FILE:duel> ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/store_and_back.txt
                 ${CMAKE_CURRENT_SOURCE_DIR}/data/golden/store_and_back.transcript
                 ${CMAKE_CURRENT_BINARY_DIR}/golden_store_and_back.transcript)

# The level's store, before the first duel, has its way back: M, Esc or a tap on its MENU button lead to the main
# menu, and PLAY from there opens the store again.
add_test(NAME scenario_ingame_store_back_to_the_main_menu
         COMMAND bash -c [=[
exe="$1"; dir="$2"
mkdir -p "$dir"
fail=0
for how in "key M" "key Escape" "down 99 1208"; do
  name=${how// /_}
  printf 't=0.5 key G\nt=3.0 %s\nt=3.1 up 99 1208\nt=7.0 key G\n' "$how" > "$dir/$name.txt"
  rm -rf "$dir/$name.data"
  "$exe" --headless --seconds 10 --seed 7 --data-dir "$dir/$name.data" --script "$dir/$name.txt" \
    --transcript "$dir/$name.t" >/dev/null 2>&1 || { echo "$how: the run failed"; fail=1; continue; }
  views=$(grep -o 'Entered view state [A-Za-z]*' "$dir/$name.t" | sed 's/Entered view state //' | grep -v Transition | tr '\n' ' ')
  [ "$views" = "MainMenu Gameplay MainMenu Gameplay " ] || { echo "$how: views $views"; fail=1; }
  [ "$(grep -c 'TriggerEvent ShowIngameStoreCanvasEvent' "$dir/$name.t")" -eq 2 ] || { echo "$how: the store did not open again"; fail=1; }
done
exit $fail
]=] scenario $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/ingame_store_back)
