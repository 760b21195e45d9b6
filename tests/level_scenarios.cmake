# Level 1 of the shipped game played headless through the screens, by scripted pointer input: won by dragging
# to the top marker, lost by idling, won after buying a damage level. Each run has a golden transcript (frame
# numbers for timestamps, paths left out) and checks of what the canvases show, read from the UI dump of a run
# stopped at that moment. When a change of behaviour is meant, write the new transcript into tests/data/golden/.
string(CONCAT DUEL_LEVEL_GOLDEN "${DUEL_WITHOUT_PATHS}" [=[
exe="$1"; script="$2"; golden="$3"; out="$4"
rm -rf "$out.data"
"$exe" --headless --seconds 14 --seed 7 --data-dir "$out.data" --script "$script" --transcript "$out" >/dev/null 2>&1 || exit 1
without_paths "$out" | diff "$golden" -
]=])
# Stops the run after SECONDS and looks for each expected line (its start, up to the rectangle) in the dump.
set(DUEL_LEVEL_DUMP [=[
exe="$1"; script="$2"; seconds="$3"; out="$4"; shift 4
rm -rf "$out.data"
"$exe" --headless --seconds "$seconds" --seed 7 --data-dir "$out.data" --script "$script" --dump-ui "$out" >/dev/null 2>&1 || exit 1
fail=0
for want in "$@"; do grep -qF -- "$want @" "$out" || { echo "not in the UI dump: $want"; fail=1; }; done
[ $fail -eq 0 ] || cat "$out"
exit $fail
]=])
set(SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts)
set(GOLDEN ${CMAKE_CURRENT_SOURCE_DIR}/data/golden)
set(UI DuelingGameScene/Gameplay)
foreach(run level1_win level1_idle_loses level1_buy_damage_then_win)
  add_test(NAME scenario_golden_${run}
           COMMAND bash -c "${DUEL_LEVEL_GOLDEN}" scenario $<TARGET_FILE:duel> ${SCRIPTS}/${run}.txt
                   ${GOLDEN}/${run}.transcript ${CMAKE_CURRENT_BINARY_DIR}/golden_${run}.transcript)
endforeach()

# duel_ui_dump_test(NAME SCRIPT SECONDS LINE...): the run of SCRIPT stopped at SECONDS shows each LINE.
function(duel_ui_dump_test name script seconds)
  add_test(NAME scenario_ui_${name}
           COMMAND bash -c "${DUEL_LEVEL_DUMP}" ui $<TARGET_FILE:duel> ${SCRIPTS}/${script}.txt ${seconds}
                   ${CMAKE_CURRENT_BINARY_DIR}/ui_${name}.txt ${ARGN})
endfunction()

# The countdown after the DUEL! press, the store's prices and the wallet of a fresh player.
duel_ui_dump_test(countdown_and_store level1_win 3.5
  "${UI}/CountdownCanvas/Text Text \"3\""
  "${UI}/LevelProgressBarCanvas/Panel/Wallet/Amount Text \"$25\""
  "${UI}/LevelProgressBarCanvas/Panel/Strip/Left/Number Text \"1\""
  "${UI}/LevelProgressBarCanvas/Panel/Strip/Right/Number Text \"2\"")
# A damage level bought: 5 coins left, the next level at 22, neither upgrade affordable, the start still armed.
duel_ui_dump_test(damage_bought level1_buy_damage_then_win 2.8
  "${UI}/LevelProgressBarCanvas/Panel/Wallet/Amount Text \"$5\""
  "${UI}/IngameStoreCanvas/Panel/Damage/Level Text \"1%\""
  "${UI}/IngameStoreCanvas/Panel/Damage/Buy/Price Text \"$22\""
  "${UI}/IngameStoreCanvas/Panel/Accuracy/Buy/Price Text \"$20\""
  "${UI}/IngameStoreCanvas/Panel/Damage/Buy Button interactable=0"
  "${UI}/IngameStoreCanvas/Panel/Accuracy/Buy Button interactable=0"
  "${UI}/IngameStoreCanvas/Panel/StartButton Button interactable=1")
# The bounty of two bandits in the wallet before the level completes; the idle player's performance announcement.
duel_ui_dump_test(bounty_in_the_wallet level1_win 10
  "${UI}/LevelProgressBarCanvas/Panel/Wallet/Amount Text \"$35\""
  "${UI}/LevelProgressBarCanvas/Panel/Strip/Track/Bar Image fill=1.000 color=#F2B33DFF")
duel_ui_dump_test(idle_announcement level1_idle_loses 8.5
  "${UI}/GameplayCanvas/Announcement Text \"You Clumsy!\"")

# The result screens say the outcome: the completed level's coins, reputation and wallet; the lost duel's reason
# and what continue and retry do.
duel_ui_dump_test(success_says_the_outcome level1_win 13
  "DuelingGameScene/LevelSuccess/SuccessCanvas/Panel/Summary Text \"Coins earned +$10   Reputation 24 of 20\\nWallet $35\"")
duel_ui_dump_test(failure_says_why level1_idle_loses 12.5
  "DuelingGameScene/LevelFailed/FailureCanvas/Panel/Reason Text \"The gang drew first, none of them down: drag up and let go on a marker.\""
  "DuelingGameScene/LevelFailed/FailureCanvas/Panel/Hint Text \"CONTINUE: this duel again, the level's reputation kept.\\nRETRY: the whole level from its start.\"")
# In the shootout every hit says over its enemy where it landed and what it took.
duel_ui_dump_test(shootout_lists_each_hit level1_win 5.5
  "The Dalton pair/Member0/Bandit/HealthBar/Hit/Text Text \"HEAD -100\""
  "The Dalton pair/Member1/Bandit/HealthBar/Hit/Text Text \"HEAD -100\"")
# A shot that leaves health: the health bar's number says what is left, and a dark edge stands where the marked
# damage begins, so health and damage read apart by shape as well as by colour.
duel_ui_dump_test(health_bar_edge_between_health_and_damage first_duel_leg 4.5
  "The Dalton pair/Member0/Bandit/HealthBar/DamageBarParent/Edge Image color=#1A1A1AFF"
  "The Dalton pair/Member0/Bandit/HealthBar/DamageBarParent/Text Text \"10\"")
