# The hidden console in whole headless runs of the game scene: taps in the screen's quadrants open it, typed
# commands answer in its output (read from the UI dump), typed letters do not reach the view shortcuts, and the
# developer commands' changes are there after a restart (in the developer build, which has them). Without an unlock sequence it never opens.
add_test(NAME scenario_console_unlock_and_commands
         COMMAND bash -c [=[
exe="$1"; data="$2"; dir="$3/console"
rm -rf "$dir"; mkdir -p "$dir"
run() {  # name settings script seconds
  local settings=()
  [ -n "$2" ] && settings=(--settings "$2")
  "$exe" --headless --seconds "$4" --seed 7 --data-dir "$dir/$1.data" "${settings[@]}" --script "$3" \
         --transcript "$dir/$1.transcript" --dump-ui "$dir/$1.ui" >/dev/null 2>&1 || { echo "run $1 failed"; exit 1; }
}
fail=0
want() { grep -qF -- "$2" "$1" || { echo "missing from $1: $2"; fail=1; }; }
refuse() { if grep -qF -- "$2" "$1"; then echo "unexpected in $1: $2"; fail=1; fi; }

run commands "$data/settings.json" "$data/commands.txt" 4
out='CrypticConsole/ConsoleCanvas/Output Text "\nInvalid Command\nYou must specify a Level Id (id:current for currentlevel) ('
want "$dir/commands.ui" "$out"
want "$dir/commands.ui" ')\nSuccess ('
want "$dir/commands.ui" ")\nInvalid Command\nUnknown word 'level': expected one of currentlevel ("
want "$dir/commands.ui" ")\nInvalid Command\nUnknown word 'sm': expected one of close, help, level, make, set, wallet ("
want "$dir/commands.ui" ')\nWallet: 4321\nSuccess ('
want "$dir/commands.ui" ')\nNext level: 6 (level number 7)\nSuccess ('
refuse "$dir/commands.transcript" "Transitioning to"

cp -r "$dir/commands.data" "$dir/restart.data"
run restart "$data/settings.json" "$data/show_progress.txt" 3
want "$dir/restart.ui" 'Output Text "\nWallet: 4321\nSuccess ('
want "$dir/restart.ui" ')\nNext level: 6 (level number 7)\nSuccess ('

run nine "$data/settings.json" "$data/nine_taps.txt" 2
refuse "$dir/nine.ui" "CrypticConsole/ConsoleCanvas"
run unset "" "$data/commands.txt" 4
refuse "$dir/unset.ui" "CrypticConsole/ConsoleCanvas"
exit $fail
]=] scenario $<TARGET_FILE:duel_developer> ${CMAKE_CURRENT_SOURCE_DIR}/data/console ${CMAKE_CURRENT_BINARY_DIR})

# The game as installed: the same settings unlock the console, and the commands that change progress do not exist.
if(NOT DUEL_DEVELOPER_COMMANDS)
  add_test(NAME scenario_console_release_has_no_progress_commands
           COMMAND bash -c [=[
exe="$1"; data="$2"; dir="$3/console_release"
rm -rf "$dir"; mkdir -p "$dir"
"$exe" --headless --seconds 4 --seed 7 --data-dir "$dir/data" --settings "$data/settings.json" \
       --script "$data/commands.txt" --dump-ui "$dir/ui" >/dev/null 2>&1 || { echo "the run failed"; exit 1; }
fail=0
grep -qF "Unknown word 'wallet': expected one of close, help, make, set (" "$dir/ui" || { echo "wallet not refused"; fail=1; }
if grep -qF 'Wallet: 4321' "$dir/ui"; then echo "the wallet was set"; fail=1; fi
if grep -qF 'Next level: 6' "$dir/ui"; then echo "the level was set"; fail=1; fi
exit $fail
]=] scenario $<TARGET_FILE:duel> ${CMAKE_CURRENT_SOURCE_DIR}/data/console ${CMAKE_CURRENT_BINARY_DIR})
endif()

# The log window in a real window of the developer scene: colours by severity and collapsing, counted in the
# game's own screenshots, and hiding on its key (tests/windowed/log_window.sh).
add_executable(text_lines_check ${CMAKE_CURRENT_SOURCE_DIR}/game/devtools/screenshot/text_lines_check.cpp
                                ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/screenshot/png_pixels.cpp)
target_include_directories(text_lines_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(text_lines_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
find_program(XVFB_RUN xvfb-run)
find_program(CONSOLE_XDOTOOL xdotool)
if(XVFB_RUN AND CONSOLE_XDOTOOL)
  add_test(NAME windowed_log_window_colours_and_collapse
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/log_window.sh $<TARGET_FILE:duel>
                   ${CMAKE_CURRENT_BINARY_DIR}/windowed_log_window $<TARGET_FILE:text_lines_check>)
  set_tests_properties(windowed_log_window_colours_and_collapse PROPERTIES RESOURCE_LOCK windowed_mouse)
endif()

# A log longer than the window keeps to its newest line: thirty presses of a test-panel button (each logs a red
# line) leave the view at its end, the first line ("Scene DevTools loaded.", white, at the window's top) scrolled
# away and the newest red line whole just above the Clear/Collapse row.
if(XVFB_RUN)
  add_test(NAME windowed_log_window_keeps_to_the_newest_line
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24" bash -c [=[
exe="$1"; check="$2"; out="$3"
rm -rf "$out.data"; mkdir -p "$out.data"
for i in $(seq 0 29); do f=$((60 + i * 6)); echo "$f down 360 188"; echo "$((f + 2)) up 360 188"; done > "$out.script"
"$exe" --scene DevTools --data-dir "$out.data" --script "$out.script" --frames 300 --screenshot "$out.png" > "$out.log" 2>&1 ||
  { echo "duel failed"; tail -5 "$out.log"; exit 1; }
[ "$(grep -c 'The method or operation is not implemented.' "$out.data/duel.log")" -eq 30 ] || { echo "not thirty presses"; exit 1; }
"$check" "$out.png" 20 44 680 26 "white=0" "red=1" || exit 1
"$check" "$out.png" 20 374 680 20 "red=1"
]=] log $<TARGET_FILE:duel> $<TARGET_FILE:text_lines_check> ${CMAKE_CURRENT_BINARY_DIR}/log_newest)
  set_tests_properties(windowed_log_window_keeps_to_the_newest_line PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
endif()
