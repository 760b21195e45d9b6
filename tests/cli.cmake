# Process-level checks of the duel command line: exit codes, and one line on stderr for a bad option.
set(DUEL_EXE $<TARGET_FILE:duel>)
# Arguments: the program, the exit code wanted, a text the stderr must hold ("-" for any), the options.
set(DUEL_CLI_CHECK [=[
exe="$1"; want="$2"; says="$3"; shift 3
err=$("$exe" "$@" 2>&1 >/dev/null); rc=$?
echo "rc=$rc stderr: $err"
test "$rc" -eq "$want" || exit 1
if [ "$want" -eq 2 ]; then
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [ "${err#duel: }" != "$err" ] || exit 1
fi
[ "$says" = "-" ] || printf '%s\n' "$err" | grep -qF -- "$says" || { echo "stderr lacks: $says"; exit 1; }
]=])
function(duel_cli_test name expected_rc says)
  add_test(NAME cli_${name} COMMAND bash -c "${DUEL_CLI_CHECK}" cli ${DUEL_EXE} ${expected_rc} ${says} ${ARGN})
endfunction()
duel_cli_test(help 0 - --help)
duel_cli_test(version 0 - --version)
duel_cli_test(unknown_option 2 - --no-such-option)
duel_cli_test(bad_size 2 "--size: expected WIDTHxHEIGHT" --size 12)
duel_cli_test(bad_log_level 2 "expected debug, info, warning or error, got 'loud'" --log-level loud)
duel_cli_test(missing_script 2 "--script: no file" --headless --script /nonexistent/script.txt)
duel_cli_test(two_limits 2 "cannot be combined" --headless --frames 3 --seconds 1)

# Numbers: plain decimals in range, every error in the one style; a limit beyond a year is a mistake (a
# headless clock never reaches 1e30 s, and a saturated frame count never ends).
set(DUEL_WHOLE "expected a whole number from 0 to")
set(DUEL_DECIMAL "--seconds: expected a decimal number from 0 to 31622400")
foreach(case
    "frames_word|--frames|abc|${DUEL_WHOLE}" "frames_hex|--frames|0x10|${DUEL_WHOLE}"
    "frames_past_int64|--frames|9223372036854775808|${DUEL_WHOLE}"
    "frames_past_a_year|--frames|1897344001|${DUEL_WHOLE} 1897344000"
    "frames_negative|--frames|-5|-" "frames_fraction|--frames|2.5|${DUEL_WHOLE}"
    "seconds_inf|--seconds|inf|${DUEL_DECIMAL}" "seconds_nan|--seconds|nan|${DUEL_DECIMAL}"
    "seconds_exponent|--seconds|1e30|${DUEL_DECIMAL}" "seconds_hex_float|--seconds|0x1p3|${DUEL_DECIMAL}"
    "seconds_past_a_year|--seconds|31622401|${DUEL_DECIMAL}" "seconds_lone_dot|--seconds|.|${DUEL_DECIMAL}"
    "seed_negative|--seed|-1|-" "seed_past_uint32|--seed|4294967296|--seed: ${DUEL_WHOLE} 4294967295"
    "seed_hex|--seed|0x10|--seed: ${DUEL_WHOLE}"
    "render_scale_below_a_quarter|--render-scale|0.2|--render-scale: expected a decimal number from 0.25 to 1"
    "render_scale_past_one|--render-scale|1.5|--render-scale: expected a decimal number from 0.25 to 1"
    "render_scale_word|--render-scale|half|--render-scale: expected a decimal number from 0.25 to 1")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 option)
  list(GET parts 2 value)
  list(GET parts 3 says)
  duel_cli_test(number_${name} 2 "${says}" --headless ${option} ${value})
endforeach()
# The same numbers in range still run.
duel_cli_test(numbers_in_range 0 - --headless --seconds 0.05 --seed 4294967295 --render-scale 0.25 --data-dir ${CMAKE_CURRENT_BINARY_DIR}/cli_numbers.data)

# Files given on the command line are checked before anything starts: only regular files are read as
# scripts (a device or a pipe never ends), and the folders of output files must exist.
duel_cli_test(script_dev_zero 2 "'/dev/zero' is not a regular file" --headless --script /dev/zero)
duel_cli_test(script_dev_urandom 2 "is not a regular file" --headless --script /dev/urandom)
duel_cli_test(script_folder 2 "is not a regular file" --headless --script ${CMAKE_CURRENT_SOURCE_DIR})
duel_cli_test(transcript_missing_folder 2 "--transcript: the folder '/nonexistent-folder' does not exist"
              --headless --frames 1 --transcript /nonexistent-folder/t.txt)
duel_cli_test(screenshot_missing_folder 2 "--screenshot: the folder '/nonexistent-folder' does not exist"
              --frames 1 --screenshot /nonexistent-folder/x.png)
duel_cli_test(dump_ui_missing_folder 2 "--dump-ui: the folder '/nonexistent-folder' does not exist"
              --headless --frames 1 --dump-ui /nonexistent-folder/ui.txt)
duel_cli_test(unknown_scene 2 "no scene named 'NoSuchScene' (scenes: Demo, DevTools, EngineDemo, GameScene, Range)"
              --headless --frames 1 --scene NoSuchScene)
# Empty values, which CMake cannot pass through a list.
add_test(NAME cli_empty_values COMMAND bash -c [=[
exe="$1"; fail=0
for args in "--data-dir|" "--scene|" "--transcript|" "--content|"; do
  err=$("$exe" --headless --frames 1 "${args%|}" "" 2>&1 >/dev/null); rc=$?
  echo "${args%|} '': rc=$rc $err"
  [ "$rc" -eq 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail=1
done
exit $fail
]=] cli ${DUEL_EXE})
# Opening a pipe without a writer would block: a run that hangs there is stopped by the suite's time limit.
add_test(NAME cli_script_fifo COMMAND bash -c [=[
exe="$1"; fifo="$2"
rm -f "$fifo" && mkfifo "$fifo" || exit 1
err=$("$exe" --headless --frames 1 --script "$fifo" 2>&1 >/dev/null); rc=$?
rm -f "$fifo"
echo "rc=$rc $err"
[ "$rc" -eq 2 ] && printf '%s\n' "$err" | grep -q "is not a regular file"
]=] cli ${DUEL_EXE} ${CMAKE_CURRENT_BINARY_DIR}/cli_script.fifo)

# The settings file is read the same way: only a regular file of a sane size. Given on the command line, anything
# else is a mistake there; given by DUEL_SETTINGS the run goes on with one error line and everything off.
duel_cli_test(settings_dev_zero 2 "--settings: '/dev/zero' is not a regular file" --headless --frames 1 --settings /dev/zero)
duel_cli_test(settings_dev_urandom 2 "is not a regular file" --headless --frames 1 --settings /dev/urandom)
duel_cli_test(settings_folder 2 "is a folder, not a file" --headless --frames 1 --settings ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME cli_settings_fifo_link_and_environment COMMAND bash -c [=[
exe="$1"; dir="$2"; fail=0
rm -rf "$dir" && mkdir -p "$dir" && mkfifo "$dir/fifo" && ln -s /dev/zero "$dir/zero.json" || exit 1
for file in "$dir/fifo" "$dir/zero.json"; do
  err=$("$exe" --headless --frames 1 --data-dir "$dir/data" --settings "$file" 2>&1 >/dev/null); rc=$?
  echo "--settings $file: rc=$rc $err"
  [ "$rc" -eq 2 ] && printf '%s
' "$err" | grep -q "is not a regular file" || fail=1
  out=$(DUEL_SETTINGS="$file" "$exe" --headless --frames 1 --data-dir "$dir/data" 2>&1); rc=$?
  echo "DUEL_SETTINGS=$file: rc=$rc"
  [ "$rc" -eq 0 ] && printf '%s
' "$out" | grep -q "Cannot read the settings file $file given by DUEL_SETTINGS: it is not a regular file" || fail=1
done
rm -rf "$dir"
exit $fail
]=] cli ${DUEL_EXE} ${CMAKE_CURRENT_BINARY_DIR}/cli_settings_files)

# A transcript that cannot be written is a failure, even when the error shows only at the close.
duel_cli_test(transcript_dev_full 1 "cannot write the transcript to '/dev/full'"
              --headless --frames 2 --transcript /dev/full --data-dir ${CMAKE_CURRENT_BINARY_DIR}/cli_full.data)

# Without a display the one line saying so is all the windowed runner prints: nothing from audio, content or
# the log comes first.
add_test(NAME cli_no_display_says_one_line
         COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash -c [=[
exe="$1"; data="$2"
err=$("$exe" --frames 1 --data-dir "$data" 2>&1 >/dev/null); rc=$?
echo "rc=$rc stderr: $err"
[ "$rc" -eq 2 ] && [ "$err" = "duel: no display available; run with --headless" ]
]=] cli ${DUEL_EXE} ${CMAKE_CURRENT_BINARY_DIR}/cli_no_display.data)

# --help names the scenes of the content folder it would use, the log levels the parser takes, keys and
# environment variables; every level it lists is accepted and no other.
add_test(NAME cli_help_lists_scenes_levels_keys_environment COMMAND bash -c [=[
exe="$1"; good="$2"; fail=0
out=$("$exe" --help) || exit 1
for want in "GameScene (the default)" "EngineDemo" "debug, info (default), warning, error" "F11" \
            "DUEL_DATA_DIR" "XDG_DATA_HOME" "XDG_STATE_HOME" "--script FILE"; do
  printf '%s\n' "$out" | grep -qF -- "$want" || { echo "help lacks: $want"; fail=1; }
done
"$exe" --help --content "$good" | grep -q "^Scenes in $good: Arena$" || { echo "help ignores --content"; fail=1; }
levels=$(printf '%s\n' "$out" | sed -n 's/^  --log-level LEVEL *//p' | sed 's/ (default)//; s/,//g')
[ -n "$levels" ] || { echo "no log levels in the help"; exit 1; }
for level in $levels; do
  "$exe" --check-content --log-level "$level" >/dev/null || { echo "refused: $level"; fail=1; }
done
for level in log warn exception assert DEBUG ""; do
  "$exe" --check-content --log-level "$level" >/dev/null 2>&1
  [ $? -eq 2 ] || { echo "accepted a level the help does not list: '$level'"; fail=1; }
done
exit $fail
]=] cli ${DUEL_EXE} ${CMAKE_CURRENT_SOURCE_DIR}/data/content/good)

# The README's option block is the help's, line for line.
add_test(NAME cli_readme_matches_help COMMAND bash -c [=[
exe="$1"; readme="$2"
"$exe" --help | sed -n '/^duel \[options\]$/,/^$/p' | sed '/^$/d' > "$3/help_options.txt"
sed -n '/^## Command line/,/^## /p' "$readme" | sed -n '/^duel \[options\]$/,/^```$/p' | sed '/^```$/d' > "$3/readme_options.txt"
[ -s "$3/help_options.txt" ] && diff "$3/readme_options.txt" "$3/help_options.txt"
]=] cli ${DUEL_EXE} ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR})

# The README's example script lines are lines the script reader takes.
add_test(NAME cli_readme_script_example_runs COMMAND bash -c [=[
exe="$1"; readme="$2"; script="$3/readme_example_script.txt"
sed -n '/^```text script$/,/^```$/p' "$readme" | sed '1d;$d' > "$script"
[ "$(grep -c . "$script")" -ge 4 ] || { echo "no example script in the README"; exit 1; }
"$exe" --headless --frames 80 --script "$script" --data-dir "$3/readme_example.data"
]=] cli ${DUEL_EXE} ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR})

# --log-level debug shows more than info; warning hides info on the terminal, yet the log file still gets the
# resolved paths.
add_test(NAME cli_log_levels_terminal_and_file COMMAND bash -c [=[
exe="$1"; dir="$2"; fail=0; mkdir -p "$dir" || exit 1
for level in debug info warning; do
  rm -rf "$dir/$level"
  "$exe" --headless --frames 2 --log-level $level --data-dir "$dir/$level" 2> "$dir/$level.err" >/dev/null || exit 1
done
d=$(wc -l < "$dir/debug.err"); i=$(wc -l < "$dir/info.err")
echo "debug: $d lines, info: $i lines"
[ "$d" -gt "$i" ] || { echo "debug shows no more than info"; fail=1; }
grep -q '^Debug: ' "$dir/debug.err" || fail=1
grep -q '^Debug: ' "$dir/info.err" && { echo "debug lines at info"; fail=1; }
grep -q 'Data folder:' "$dir/warning.err" && { echo "info on the terminal at warning"; fail=1; }
grep -q '^Data folder: ' "$dir/warning/duel.log" || { echo "the log file lacks the paths at warning"; fail=1; }
grep -q '^Log file: ' "$dir/warning/duel.log" || fail=1
exit $fail
]=] cli ${DUEL_EXE} ${CMAKE_CURRENT_BINARY_DIR}/cli_levels)

# A broken copy of the content: the check names the file and the JSON path and fails; the game refuses to start.
add_test(NAME cli_check_content_on_broken_copy
         COMMAND bash -c [=[
exe="$1"; src="$2"; dir="$3/broken_content"
rm -rf "$dir" && cp -r "$src" "$dir" || exit 1
sed -i 's/"MusicChannelCount": 1/"MusicChannelCount": "one"/' "$dir/resources/AudioManager.json"
err=$("$exe" --check-content --content "$dir" 2>&1 >/dev/null); rc=$?
echo "$err"
[ "$rc" -ne 0 ] || exit 1
printf '%s\n' "$err" | grep -q '^resources/AudioManager.json: /root/components/0/MusicChannelCount: ' || exit 1
"$exe" --headless --frames 1 --content "$dir" --data-dir "$dir.data" >/dev/null 2>&1 && exit 1
"$exe" --check-content --content "$src" >/dev/null
]=] cli $<TARGET_FILE:duel> ${CMAKE_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR})

# Content the game cannot start from: the start scene deleted, an empty folder, and a broken file that other
# files refer to (its own error comes first).
add_test(NAME cli_check_content_start_scene_empty_folder_root_cause
         COMMAND bash -c [=[
exe="$1"; src="$2"; dir="$3/start_content"; fail=0
rm -rf "$dir" && mkdir -p "$dir/empty" && cp -r "$src" "$dir/noscene" && cp -r "$src" "$dir/rootcause" || exit 1
rm "$dir/noscene/scenes/GameScene.json"
err=$("$exe" --check-content --content "$dir/noscene" 2>&1); rc=$?
echo "$err"
[ "$rc" -eq 1 ] && printf '%s\n' "$err" | grep -q "^scenes/GameScene.json: /: missing: the game starts in scene 'GameScene'" || fail=1
"$exe" --check-content --content "$dir/noscene" --scene Demo >/dev/null || { echo "Demo alone is refused"; fail=1; }
err=$("$exe" --check-content --content "$dir/empty" 2>&1); rc=$?
echo "$err"
[ "$rc" -eq 1 ] && printf '%s\n' "$err" | grep -q "the folder has no content" || fail=1
err=$("$exe" --headless --frames 1 --content "$dir/empty" --data-dir "$dir/data" 2>&1); rc=$?
echo "$err"
[ "$rc" -eq 1 ] && [ "$err" = "duel: the content folder '$dir/empty' has no content (no .json files)" ] || fail=1
echo '{ broken' > "$dir/rootcause/levels/level_01.json"
err=$("$exe" --check-content --content "$dir/rootcause" 2>&1 >/dev/null)
echo "$err"
printf '%s\n' "$err" | head -1 | grep -q '^levels/level_01.json: /: not valid JSON' || { echo "root cause not first"; fail=1; }
exit $fail
]=] cli $<TARGET_FILE:duel> ${CMAKE_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR})

# --check-content also makes what the game makes later from content: each level's gangs from their templates,
# and the managers from resources/ at the start. Content that would stop there is refused with file and path.
add_test(NAME cli_check_content_builds_what_the_game_builds
         COMMAND bash -c [=[
exe="$1"; src="$2"; dir="$3/later_content"; fail=0
rm -rf "$dir" && cp -r "$src" "$dir" || exit 1
sed -i 's|"Items": \[|"Items": ["@props/bottle", "@props/bottle", "@props/bottle", "@props/bottle", "@props/bottle", "@props/bottle",|' \
  "$dir/gangs/bottle_row.json"
sed -i 's|"@gangs/corral_pair_template"|"@levels/level_02_game"|' "$dir/gangs/corral_pair.json"
rm "$dir/resources/GameManager.json"
err=$("$exe" --check-content --content "$dir" 2>&1 >/dev/null); rc=$?
echo "rc=$rc $err"
[ "$rc" -eq 1 ] || fail=1
for want in "gangs/bottle_row.json: /Items: the gang cannot be created: gang 'gangs/bottle_row' has 10 Items but its template 'gangs/bottle_row_template' has 4 ItemPositions" \
            "gangs/corral_pair.json: /Template: the gang cannot be created: template 'levels/level_02_game' of gang 'gangs/corral_pair' carries no Gang" \
            "resources/GameManager.json: /: missing: the game makes its GameManager from it at the start"; do
  printf '%s\n' "$err" | grep -qxF -- "$want" || { echo "missing: $want"; fail=1; }
done
rm -rf "$dir"
exit $fail
]=] cli $<TARGET_FILE:duel> ${CMAKE_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR})

# --dump-ui: the canvases at the end of a headless run, one element a line; an unwritable file fails the run.
add_test(NAME cli_dump_ui
         COMMAND bash -c [=[
exe="$1"; dir="$2/dump_ui"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
"$exe" --headless --frames 5 --data-dir "$dir/data" --dump-ui "$dir/ui.txt" >/dev/null 2>&1 || exit 1
grep -qx 'DuelingGameScene/MainMenu/MainMenuCanvas/Panel/StoreButton Button interactable=1 @ 180,200 360x110' "$dir/ui.txt" || { cat "$dir/ui.txt"; exit 1; }
"$exe" --headless --frames 5 --data-dir "$dir/data" --dump-ui /nonexistent-folder/ui.txt >/dev/null 2>&1 && exit 1
exit 0
]=] cli $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR})
