# The menus as a player meets them across runs of the whole program.

# Settings persist: a fresh player sees sound and haptics on; a run that taps sound off leaves it off for the next
# run on the same data folder, and haptics untouched.
add_test(NAME menus_settings_persist_across_runs
         COMMAND bash -c [=[
exe="$1"; scripts="$2"; dir="$3/menus_settings"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
sound='DuelingGameScene/Settings/SettingsCanvas/Panel/Sound Toggle'
haptics='DuelingGameScene/Settings/SettingsCanvas/Panel/Haptics Toggle'
"$exe" --headless --seconds 5 --data-dir "$dir/fresh" --script "$scripts/settings_open.txt" --dump-ui "$dir/fresh.txt" >/dev/null 2>&1 || exit 1
grep -q "^$sound on=1 " "$dir/fresh.txt" && grep -q "^$haptics on=1 " "$dir/fresh.txt" || { cat "$dir/fresh.txt"; exit 1; }
"$exe" --headless --seconds 8 --data-dir "$dir/data" --script "$scripts/settings_sound_off.txt" --transcript "$dir/run1.txt" >/dev/null 2>&1 || exit 1
grep -q "Transitioning to MainMenu View State." "$dir/run1.txt" || { echo "Esc did not go back to the main menu"; exit 1; }
"$exe" --headless --seconds 5 --data-dir "$dir/data" --script "$scripts/settings_open.txt" --dump-ui "$dir/run2.txt" >/dev/null 2>&1 || exit 1
grep -q "^$sound on=0 " "$dir/run2.txt" && grep -q "^$haptics on=1 " "$dir/run2.txt" || { cat "$dir/run2.txt"; exit 1; }
]=] menus $<TARGET_FILE:duel> ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts ${CMAKE_CURRENT_BINARY_DIR})

# Esc then Return on the main menu ends the run long before its time limit.
add_test(NAME menus_quit_after_confirmation
         COMMAND bash -c [=[
exe="$1"; script="$2"; dir="$3/menus_quit"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
"$exe" --headless --seconds 30 --data-dir "$dir/data" --script "$script" --transcript "$dir/t.txt" >"$dir/out.txt" 2>&1 || exit 1
grep -q "Quitting at the player's request." "$dir/t.txt" || { cat "$dir/t.txt"; exit 1; }
frames=$(sed -n 's/.*Headless run finished after \([0-9]*\) frames.*/\1/p' "$dir/out.txt")
[ -n "$frames" ] && [ "$frames" -lt 120 ] || { echo "the run did not end at the confirmation: $frames frames"; exit 1; }
]=] menus $<TARGET_FILE:duel> ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/quit_from_menu.txt ${CMAKE_CURRENT_BINARY_DIR})
