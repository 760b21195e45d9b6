# `duel --autoplay` as a whole program: the bot's options are checked like every other (one line, exit 2), and
# a run from a fresh data folder writes one report line per level played and a summary line.
foreach(case
    "skill_unknown|--skill|expert|--skill: expected one of perfect, good, average, poor, random, got 'expert'"
    "aim_noise_past_one|--aim-noise|1.5|--aim-noise: expected a decimal number from 0 to 1"
    "aim_noise_exponent|--aim-noise|1e-3|--aim-noise: expected a decimal number from 0 to 1"
    "reaction_negative|--reaction|-0.2|--reaction: expected a decimal number from 0 to 10"
    "target_unknown|--target|closest|--target: expected highest, nearest or random, got 'closest'"
    "buy_unknown|--buy|all|--buy: expected never, damage, accuracy or alternate, got 'all'"
    "levels_zero|--levels|0|--levels: expected a whole number from 1 to 1000000"
    "retries_hex|--retries|0x3|--retries: expected a whole number from 0 to 1000000")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 option)
  list(GET parts 2 value)
  list(GET parts 3 says)
  duel_cli_test(autoplay_${name} 2 "${says}" --autoplay ${option} ${value})
endforeach()
duel_cli_test(autoplay_options_need_autoplay 2 "--skill goes with --autoplay" --headless --skill good)
duel_cli_test(autoplay_window_needs_autoplay 2 "--window goes with --autoplay" --window)
duel_cli_test(autoplay_no_script 2 "--autoplay plays by itself, without --script" --autoplay --script ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/level1_win.txt)
duel_cli_test(autoplay_headless_and_window 2 "--headless and --window cannot be combined" --autoplay --headless --window)
duel_cli_test(autoplay_report_folder_missing 2 "--report: the folder '/nonexistent' does not exist" --autoplay --report /nonexistent/r.jsonl)

# Two levels from a fresh data folder: a line per level played, each naming its level and result, then the
# summary with the ending; the exit code says the run ended as asked.
add_test(NAME autoplay_report_from_a_fresh_data_folder
         COMMAND bash -c [=[
exe="$1"; out="$2"
rm -rf "$out.data" "$out"
"$exe" --autoplay --skill perfect --levels 2 --seed 4 --data-dir "$out.data" --report "$out" --log-level error || exit 1
cat "$out"
test "$(grep -c '"result": "completed"' "$out")" -eq 2 || exit 1
grep -q '"levelNumber": 1, "attempt": 1, "result": "completed"' "$out" || exit 1
grep -q '"levelNumber": 2, "attempt": 1, "result": "completed"' "$out" || exit 1
tail -n 1 "$out" | grep -q '"summary": true, "skill": "perfect".*"ending": "completed 2 levels", "levelsPlayed": 2, "levelsCompleted": 2'
]=] autoplay $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/autoplay_report.jsonl)

# The first level is won by a first-time player: the poor preset (wide aim, slow reaction, the nearest marker, no
# buying) completes level 1 within its retries on every seed here, while the random preset, which only taps the
# bar, loses it every attempt.
add_test(NAME autoplay_poor_player_wins_level1_random_does_not
         COMMAND bash -c [=[
exe="$1"; out="$2"
mkdir -p "$out"
fail=0
for seed in 1 2 3 4 5 6; do
  for skill in poor random; do
    r="$out/$skill-$seed.jsonl"
    rm -rf "$out/$skill-$seed.data" "$r"
    "$exe" --autoplay --skill "$skill" --levels 1 --seed "$seed" --data-dir "$out/$skill-$seed.data" --report "$r" \
      --log-level error >/dev/null 2>&1
    summary=$(tail -n 1 "$r" 2>/dev/null)
    case "$skill:$summary" in
      poor:*'"levelsCompleted": 1,'*) ;;
      random:*'"levelsCompleted": 0,'*) ;;
      *) echo "seed $seed, $skill: $summary"; fail=1 ;;
    esac
  done
done
exit $fail
]=] autoplay $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/autoplay_first_level)

# The second level still eases in: the poor preset reaches level 3 (wins the first two levels within its retries)
# in at least half of twelve seeds. Fewer seeds could not tell the eased level from a harder one: over six seeds
# the two differ by one run.
add_test(NAME autoplay_poor_player_reaches_level3_in_half_the_runs
         COMMAND bash -c [=[
exe="$1"; out="$2"
mkdir -p "$out"
through=0
for seed in 1 2 3 4 5 6 7 8 9 10 11 12; do
  r="$out/poor-$seed.jsonl"
  rm -rf "$out/poor-$seed.data" "$r"
  "$exe" --autoplay --skill poor --levels 2 --seed "$seed" --data-dir "$out/poor-$seed.data" --report "$r" \
    --log-level error >/dev/null 2>&1
  case "$(tail -n 1 "$r" 2>/dev/null)" in
    *'"levelsCompleted": 2,'*) through=$((through + 1)) ;;
    *'"summary": true'*) ;;
    *) echo "seed $seed: no summary line"; exit 1 ;;
  esac
done
echo "poor reached level 3 in $through of 12 runs"
test "$through" -ge 6
]=] autoplay $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/autoplay_second_level)
