# The whole game loop of a player, run headless on the shipped game by scripted input: levels won and lost, a
# retry, a continue from the lost duel, the full chest and its gun. Each run reads the screens through the UI dump
# and the log through the transcript; seed_store puts a stored moment into the data folder first.
add_executable(seed_store ${CMAKE_CURRENT_SOURCE_DIR}/game/loop/seed_store.cpp)
target_include_directories(seed_store PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(seed_store PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})

# run NAME SECONDS SCRIPT [seed_store values...]: one headless run on the data folder $dir/NAME.data (seeded first
# when values are given), keeping its transcript $dir/NAME.t and its UI dump $dir/NAME.ui.
# has FILE LINE...: each line (a dump line up to its rectangle, or a transcript line without its frame) is in FILE.
# in_order FILE LINE...: the lines come in this order in FILE.
set(DUEL_LOOP_HELPERS [=[
exe="$1"; seed="$2"; scripts="$3"; dir="$4"; shift 4
mkdir -p "$dir" || exit 1
run() {
  local name="$1" seconds="$2" script="$3"; shift 3
  rm -rf "$dir/$name.data"
  if [ $# -gt 0 ]; then "$seed" "$dir/$name.data" "$@" || exit 1; fi
  "$exe" --headless --seconds "$seconds" --seed 7 --data-dir "$dir/$name.data" --script "$scripts/$script" \
         --transcript "$dir/$name.t" --dump-ui "$dir/$name.ui" >/dev/null 2>&1 || { echo "run $name failed"; exit 1; }
}
has() {
  local file="$1"; shift
  for want in "$@"; do
    grep -qF -- "$want" "$file" || { echo "not in $(basename "$file"): $want"; grep -v Listening "$file" | tail -40; exit 1; }
  done
}
lacks() {
  local file="$1"; shift
  for unwanted in "$@"; do ! grep -qF -- "$unwanted" "$file" || { echo "in $(basename "$file"): $unwanted"; exit 1; }; done
}
in_order() {
  local file="$1"; shift
  local from=1 n
  for want in "$@"; do
    n=$(tail -n +"$from" "$file" | grep -nF -m1 -- "$want" | cut -d: -f1)
    [ -n "$n" ] || { echo "not in $(basename "$file") after line $from: $want"; exit 1; }
    from=$((from + n))
  done
}
]=])
set(LOOP_ARGS $<TARGET_FILE:duel> $<TARGET_FILE:seed_store> ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts)
set(SUCCESS "DuelingGameScene/LevelSuccess/SuccessCanvas/Panel")
set(FAILURE "DuelingGameScene/LevelFailed/FailureCanvas/Panel")
set(CHEST "DuelingGameScene/LevelSuccess/ChestRewardCanvas/Panel")
set(BAR "DuelingGameScene/Gameplay/LevelProgressBarCanvas/Panel/Strip/Track/Bar Image")
set(BULLETS "DuelingGameScene/Gameplay/GameplayCanvas/Controls/Bullets")

# A fresh player wins level 1; the success screen shows the chest filled by one level's share.
add_test(NAME loop_fresh_player_wins_level1_and_sees_the_chest_fill
         COMMAND bash -c "${DUEL_LOOP_HELPERS}
run won 14 level1_win.txt
in_order \"$dir/won.t\" 'Level_Start (Level1).' 'Level_Complete (Level1).' 'Entered view state LevelSuccess.'
has \"$dir/won.ui\" '${SUCCESS}/Title Text \"LEVEL COMPLETE\"' '${SUCCESS}/ProgressFrame/ProgressBar Image sprite=rounded_rect fill=0.130'
" loop ${LOOP_ARGS} ${CMAKE_CURRENT_BINARY_DIR}/loop_level1)

# Level 2 lost by an idle player: the failure screen offers retry; retry starts the level over from its store, and
# the level is won.
add_test(NAME loop_level2_lost_retried_and_won
         COMMAND bash -c "${DUEL_LOOP_HELPERS}
H=Dueling.PlayerProgress_HighestCompletedLevelIndex=int:0
run lost 12.5 level2_lose_retry_win.txt \$H
has \"$dir/lost.ui\" '${FAILURE}/Title Text \"YOU LOST\"' '${FAILURE}/RetryButton/Label Text \"RETRY\"'
run won 40 level2_lose_retry_win.txt \$H
in_order \"$dir/won.t\" 'Level_Start (Level2).' 'Level_Failed (Level2).' 'Entered view state Gameplay.' \
         'ShowIngameStoreCanvasEvent' 'Level_Start (Level2).' 'Level_Complete (Level2).' 'Entered view state LevelSuccess.'
has \"$dir/won.ui\" '${SUCCESS}/Title Text \"LEVEL COMPLETE\"'
" loop ${LOOP_ARGS} ${CMAKE_CURRENT_BINARY_DIR}/loop_level2)

# Level 3: the first duel banks reputation, the second is lost. Continue resumes that duel at its countdown with
# the level bar as it was (the banked reputation kept; retry would have emptied it), and the level is then won
# without starting over.
add_test(NAME loop_level3_lost_duel_continued_with_the_banked_reputation
         COMMAND bash -c "${DUEL_LOOP_HELPERS}
H=Dueling.PlayerProgress_HighestCompletedLevelIndex=int:1
run before 24 level3_lose_continue_win.txt \$H
run failed 25.5 level3_lose_continue_win.txt \$H
run resumed 27 level3_lose_continue_win.txt \$H
run won 52 level3_lose_continue_win.txt \$H
banked=\$(grep -F '${BAR}' \"$dir/before.ui\" | sed 's/.* fill=\\([0-9.]*\\) .*/\\1/')
[ -n \"\$banked\" ] && [ \"\$banked\" != 0.000 ] || { echo \"no banked reputation on the level bar: \$banked\"; exit 1; }
has \"$dir/failed.ui\" '${FAILURE}/ContinueButton/Label Text \"CONTINUE\"'
has \"$dir/resumed.ui\" \"${BAR} fill=\$banked \" 'DuelingGameScene/Gameplay/CountdownCanvas/Text Text'
lacks \"$dir/resumed.ui\" 'DuelingGameScene/Gameplay/IngameStoreCanvas/Panel/StartButton'
in_order \"$dir/won.t\" 'Level_Failed (Level3).' 'Entered view state Gameplay.' 'StartCountdownEvent' 'Level_Complete (Level3).'
[ \$(grep -cF 'Level_Start (Level3).' \"$dir/won.t\") -eq 1 ] || { echo 'continue started the level over'; exit 1; }
" loop ${LOOP_ARGS} ${CMAKE_CURRENT_BINARY_DIR}/loop_level3)

# A nearly full chest: level 1 won fills it, continue opens the chest screen, the player opens it and collects the
# Long Colt (seven rounds), and level 2 starts with it; a new run on the same data folder still hands it out. The
# rounds show once the duel is started from the level's store, which covers them.
add_test(NAME loop_full_chest_gun_collected_and_used_in_the_next_level
         COMMAND bash -c "${DUEL_LOOP_HELPERS}
P=Dueling.RewardProgress=float:0.91
run closed 13.5 level1_win_collect_chest.txt \$P
has \"$dir/closed.ui\" '${CHEST}/TapToOpenButton/TapToOpenText Text \"TAP TO OPEN\"'
run open 14.5 level1_win_collect_chest.txt \$P
has \"$dir/open.ui\" '${CHEST}/RewardPanel/RewardName Text \"Long Colt\"' '${CHEST}/RewardPanel/RewardImage Image sprite=long_colt' \
    '${CHEST}/RewardPanel/ContinueButton/Label Text \"COLLECT\"'
run next 20 level1_win_collect_chest_then_duel.txt \$P
in_order \"$dir/next.t\" 'Level_Complete (Level1).' 'ShowRewardClaimScreenEvent' 'Level_Start (Level2).'
has \"$dir/next.ui\" '${BULLETS}/Bullet 6 Image'
lacks \"$dir/next.ui\" '${BULLETS}/Bullet 7 Image'
\"$exe\" --headless --seconds 4 --data-dir \"$dir/next.data\" --script \"$scripts/first_duel_hit.txt\" --dump-ui \"$dir/again.ui\" >/dev/null 2>&1 || exit 1
has \"$dir/again.ui\" '${BULLETS}/Bullet 6 Image'
" loop ${LOOP_ARGS} ${CMAKE_CURRENT_BINARY_DIR}/loop_chest)
