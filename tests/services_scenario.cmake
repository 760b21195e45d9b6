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
