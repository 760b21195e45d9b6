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
