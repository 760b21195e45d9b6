# Process-level checks of the duel command line: exit codes, and one line on stderr for a bad option.
set(DUEL_EXE $<TARGET_FILE:duel>)
set(DUEL_CLI_CHECK [=[
exe="$1"; want="$2"; shift 2
err=$("$exe" "$@" 2>&1 >/dev/null); rc=$?
echo "rc=$rc stderr: $err"
test "$rc" -eq "$want" || exit 1
if [ "$want" -eq 2 ]; then
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [ "${err#duel: }" != "$err" ] || exit 1
fi
]=])
function(duel_cli_test name expected_rc)
  add_test(NAME cli_${name} COMMAND bash -c "${DUEL_CLI_CHECK}" cli ${DUEL_EXE} ${expected_rc} ${ARGN})
endfunction()
duel_cli_test(help 0 --help)
duel_cli_test(version 0 --version)
duel_cli_test(unknown_option 2 --no-such-option)
duel_cli_test(bad_frames 2 --frames abc)
duel_cli_test(negative_seed 2 --seed -1)
duel_cli_test(bad_size 2 --size 12)
duel_cli_test(bad_log_level 2 --log-level loud)
duel_cli_test(missing_script 2 --headless --script /nonexistent/script.txt)
duel_cli_test(two_limits 2 --headless --frames 3 --seconds 1)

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

# --dump-ui: the canvases at the end of a headless run, one element a line; an unwritable file fails the run.
add_test(NAME cli_dump_ui
         COMMAND bash -c [=[
exe="$1"; dir="$2/dump_ui"
rm -rf "$dir" && mkdir -p "$dir" || exit 1
"$exe" --headless --frames 5 --data-dir "$dir/data" --dump-ui "$dir/ui.txt" >/dev/null 2>&1 || exit 1
grep -qx 'DuelingGameScene/MainMenu/MainMenuCanvas/StoreButton Button interactable=1 @ 180,200 360x110' "$dir/ui.txt" || { cat "$dir/ui.txt"; exit 1; }
"$exe" --headless --frames 5 --data-dir "$dir/data" --dump-ui /nonexistent-folder/ui.txt >/dev/null 2>&1 && exit 1
exit 0
]=] cli $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR})
