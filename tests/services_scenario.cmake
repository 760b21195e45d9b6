# A headless run of the shipped game by script: entering the gameplay view starts level 1, and the local service
# backends leave its reports in the data folder's services/ files, read back here.
add_test(NAME scenario_level_one_start_leaves_service_records
         COMMAND bash -c [=[
exe="$1"; dir="$2"
rm -rf "$dir/level1.data"; mkdir -p "$dir"
printf 't=0.5 key G\n' > "$dir/level1.script"
"$exe" --headless --seconds 4 --seed 7 --data-dir "$dir/level1.data" --script "$dir/level1.script" >/dev/null 2>&1 || exit 1
s="$dir/level1.data/services"
grep -qxF '{"call":"LogEvent","event":"Level_Start","params":[{"name":"Level","value":"Level1"}]}' "$s/analytics.jsonl" || { echo "no level start in analytics.jsonl"; exit 1; }
grep -qxF '{"call":"LogAppEvent","event":"Level_Start","valueToSum":null,"params":{"Level":"Level1"}}' "$s/social_app_events.jsonl" || { echo "no level start in social_app_events.jsonl"; exit 1; }
grep -qxF '{"call":"ReportEvent","event":"level_start","params":{"level":1}}' "$s/event_report.jsonl" || { echo "no level start in event_report.jsonl"; exit 1; }
grep -qxF '{"call":"Flush","events":1}' "$s/event_report.jsonl" || { echo "the level start was not sent"; exit 1; }
]=] scenario $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/services_scenario)

# Level 1 played to its end by scripted pointer input (the store's DUEL! button, drags onto the markers, or idling):
# the analytics file gets the start and then the completion or the failure, in that order.
foreach(run level1_win level1_idle_loses)
  if(run STREQUAL "level1_win")
    set(ending "Level_Complete")
  else()
    set(ending "Level_Failed")
  endif()
  add_test(NAME scenario_${run}_leaves_service_records
           COMMAND bash -c [=[
exe="$1"; script="$2"; dir="$3"; ending="$4"
rm -rf "$dir"; mkdir -p "$dir"
"$exe" --headless --seconds 14 --seed 7 --data-dir "$dir/data" --script "$script" >/dev/null 2>&1 || exit 1
got=$(grep -o '"event":"[A-Za-z_]*"' "$dir/data/services/analytics.jsonl" | grep -v fb_mobile | tr '\n' ' ')
want="\"event\":\"Level_Start\" \"event\":\"$ending\" "
[ "$got" = "$want" ] || { echo "analytics events: $got, expected: $want"; exit 1; }
grep -qF "{\"call\":\"LogEvent\",\"event\":\"$ending\",\"params\":[{\"name\":\"Level\",\"value\":\"Level1\"}]}" \
  "$dir/data/services/analytics.jsonl" || { echo "no $ending of Level1"; exit 1; }
grep -qF '"event":"level_finish","params":{"level":1,' "$dir/data/services/event_report.jsonl" \
  || { echo "no level_finish in event_report.jsonl"; exit 1; }
]=] scenario $<TARGET_FILE:duel> ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/${run}.txt
           ${CMAKE_CURRENT_BINARY_DIR}/services_${run} ${ending})
endforeach()

# The rewarded and interstitial adverts as the shipped game reaches them, over the local advert network of the
# example settings (remote values: interstitials from the first completed level on, no spacing). Level 1 won, the
# success screen's multiplied reward (key D) paid by a rewarded advert, then continue to level 2 with an
# interstitial between the levels; level 1 lost by idling and continued (key C) once its rewarded advert has
# earned the continue. The services' JSON-lines files and the log are read back.
add_test(NAME scenario_rewarded_and_interstitial_adverts_from_the_result_screens
         COMMAND bash -c [=[
exe="$1"; src="$2"; dir="$3"
rm -rf "$dir"; mkdir -p "$dir"
sed 's|"remote_config.example.json"|"remote.json"|' "$src/settings.example.json" > "$dir/settings.json"
sed -e 's|"RC_InterAdStartLevel": 4|"RC_InterAdStartLevel": 1|' -e 's|"RC_InterAdInterval": 69|"RC_InterAdInterval": 0|' \
  "$src/remote_config.example.json" > "$dir/remote.json"
grep -q '"RC_InterAdInterval": 0' "$dir/remote.json" || { echo "the remote values were not rewritten"; exit 1; }
events() { grep -o '"event":"[A-Za-z_0-9]*"' "$1" | sed 's/"event"://; s/"//g' | grep -v fb_mobile | tr '\n' ' '; }
in_order() {  # file, then lines that must come in this order
  f="$1"; shift; at=0
  for want in "$@"; do
    n=$(grep -nxF "$want" "$f" | cut -d: -f1 | awk -v a="$at" '$1 > a { print; exit }')
    [ -n "$n" ] || { echo "missing after line $at: $want"; return 1; }
    at=$n
  done
}

(cat "$src/tests/data/scripts/level1_win.txt"; printf 't=13.0 key D\nt=16.5 key Return\n') > "$dir/win.txt"
"$exe" --headless --seconds 22 --seed 7 --settings "$dir/settings.json" --data-dir "$dir/win" --script "$dir/win.txt" \
  > "$dir/win.out" 2>&1 || { echo "the won run failed"; tail -5 "$dir/win.out"; exit 1; }
got=$(events "$dir/win/services/analytics.jsonl")
want="Level_Start Level_Complete Ad_Rwd_Show reward_MultipleGiftCoin Ad_Rwd_Dismissed Ad_Instl_Show Level_Start "
[ "$got" = "$want" ] || { echo "won run, analytics: $got, expected: $want"; exit 1; }
grep -qxF '{"call":"LogEvent","event":"reward_MultipleGiftCoin","params":[{"name":"Level","value":"Level1"}]}' \
  "$dir/win/services/analytics.jsonl" || { echo "the reward was not reported for Level1"; exit 1; }
[ "$(tr '\n' ' ' < "$dir/win/services/attribution.jsonl")" = '{"call":"TrackEvent","kind":"rewarded"} {"call":"TrackEvent","kind":"interstitial"} ' ] \
  || { echo "attribution: $(cat "$dir/win/services/attribution.jsonl")"; exit 1; }
in_order "$dir/win.out" "Entered view state LevelSuccess." "Analytic Event: Ad_Rwd_Show" \
  "Multiplied reward: 10 coins" "***** Rewarded Ad is Dismissed" "Analytic Event: Ad_Instl_Show" \
  "******* Interstitial ad dismissed" || exit 1

(cat "$src/tests/data/scripts/level1_idle_loses.txt"; printf 't=13.0 key C\n') > "$dir/lose.txt"
"$exe" --headless --seconds 18 --seed 7 --settings "$dir/settings.json" --data-dir "$dir/lose" --script "$dir/lose.txt" \
  > "$dir/lose.out" 2>&1 || { echo "the lost run failed"; tail -5 "$dir/lose.out"; exit 1; }
got=$(events "$dir/lose/services/analytics.jsonl")
want="Level_Start Level_Failed Ad_Rwd_Show Ad_Rwd_Dismissed "
[ "$got" = "$want" ] || { echo "lost run, analytics: $got, expected: $want"; exit 1; }
# The duel resumes only once the advert has earned it, just before the advert closes.
in_order "$dir/lose.out" "Entered view state LevelFailed." "Analytic Event: Ad_Rwd_Show" "Entered view state Gameplay." \
  "EventManager.TriggerEvent StartCountdownEvent ()" "***** Rewarded Ad is Dismissed" || exit 1
]=] scenario $<TARGET_FILE:duel> ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/services_adverts)
