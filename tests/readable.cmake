# Screens read at a glance, in a window under a virtual X server (software OpenGL), portrait and landscape: every
# text stands out from what lies right around its letters by 4.5:1 at least, and no text, icon or health bar
# overlaps another (tests/game/screens/screenshot/readable_check.cpp reads the screenshot and the UI dump).
add_executable(readable_check ${CMAKE_CURRENT_SOURCE_DIR}/game/screens/screenshot/readable_check.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/screenshot/png_pixels.cpp)
target_include_directories(readable_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(readable_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
# The rules on small dumps: name|exit status wanted (0 all hold, 1 a finding)|readable_check's mode and files.
set(R ${CMAKE_CURRENT_SOURCE_DIR}/data/readable)
foreach(entry "overlaps_turning_cylinder|0|overlaps ${R}/turning_cylinder.txt"
              "overlaps_plates_on_panels|0|overlaps ${R}/plates_on_panels.txt"
              "overlaps_text_over_chamber|1|overlaps ${R}/text_over_chamber.txt"
              "overlaps_chambers_of_two_cylinders|1|overlaps ${R}/chambers_of_two_cylinders.txt"
              "overlaps_plate_text_over_health_bar|1|overlaps ${R}/plate_text_over_health_bar.txt"
              "larger_grown|0|larger ${R}/normal.txt ${R}/large.txt 390x844"
              "larger_an_enemy_off_the_screen|0|larger ${R}/normal.txt ${R}/large_off_screen_enemy.txt 390x844"
              "larger_nothing_grown|1|larger ${R}/normal.txt ${R}/normal.txt 390x844"
              "larger_one_smaller|1|larger ${R}/normal.txt ${R}/large_smaller.txt 390x844"
              "larger_cut_by_the_edge|1|larger ${R}/normal.txt ${R}/large_cut_by_the_edge.txt 390x844"
              "inside_an_enemy_off_the_screen|0|inside ${R}/large_off_screen_enemy.txt 390x844"
              "inside_cut_by_the_edge|1|inside ${R}/large_cut_by_the_edge.txt 390x844")
  string(REPLACE "|" ";" fixture "${entry}")
  list(GET fixture 0 name)
  list(GET fixture 1 wanted)
  list(GET fixture 2 arguments)
  separate_arguments(arguments)
  add_test(NAME readable_check_${name}
           COMMAND bash -c "\"$1\" \"\${@:3}\"; [ \$? -eq $2 ]" check $<TARGET_FILE:readable_check> ${wanted} ${arguments})
endforeach()

if(XVFB_RUN)
  # Each run must show the screen it is named for (a line its dump has, lines it lacks), or its checks would pass
  # on whatever screen a script that missed its buttons stopped on.
  set(DUEL_READABLE_RUN [=[
exe="$1"; check="$2"; seed="$3"; size="$4"; frames="$5"; script="$6"; out="$7"; has="$8"; lacks="$9"; values="${10}"
rm -rf "$out.data"
if [ "$values" != - ]; then "$seed" "$out.data" ${values//,/ } || exit 1; fi
args=(--size "$size" --seed 5 --data-dir "$out.data" --frames "$frames" --screenshot "$out.png" --dump-ui "$out.txt")
[ "$script" = - ] || args+=(--script "$script")
"$exe" "${args[@]}" > "$out.log" 2>&1 || { echo "duel failed"; tail -5 "$out.log"; exit 1; }
grep -qF -- "$has" "$out.txt" || { echo "not the screen wanted: no '$has' in $out.txt"; exit 1; }
IFS=, read -r -a unwanted <<< "$lacks"
for u in "${unwanted[@]}"; do
  [ "$u" = - ] || ! grep -qF -- "$u" "$out.txt" || { echo "not the screen wanted: '$u' in $out.txt"; exit 1; }
done
status=0
"$check" contrast "$out.png" "$out.txt" || status=1
"$check" overlaps "$out.txt" || status=1
exit $status
]=])
  set(S ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts)
  set(G DuelingGameScene/Gameplay)
  set(FULL_CHEST Dueling.RewardProgress=float:0.91)
  # The scripts' pointer positions are pixels of one window size: each screen has a script for the portrait
  # 720x1280 window and one for the landscape 1280x720 window (- for none).
  # name|frames|portrait script|landscape script|a line of its dump|lines it lacks (, between)|store values (, between)
  set(DUEL_READABLE_SCREENS
      "menu|120|-|-|MainMenu/MainMenuCanvas/|-|-"
      "settings|150|${S}/settings_open.txt|${S}/settings_open.txt|Settings/SettingsCanvas/|-|-"
      "menu_store|200|${S}/store_and_back.txt|${S}/store_and_back.txt|DuelingGameScene/Store/StoreCanvas/Title|-|-"
      "store|200|${S}/open_gameplay.txt|${S}/open_gameplay.txt|${G}/IngameStoreCanvas/Panel/StartButton|-|-"
      "countdown|230|${S}/level1_win.txt|${S}/level1_win_landscape.txt|${G}/CountdownCanvas/Text Text|${G}/IngameStoreCanvas/Panel|-"
      "aiming|262|${S}/level1_win.txt|${S}/level1_win_landscape.txt|${G}/GameplayCanvas/Controls/AimingBarFrame/AimingBar Image|${G}/IngameStoreCanvas/Panel,${G}/CountdownCanvas/Text|-"
      "shootout|330|${S}/level1_win.txt|${S}/level1_win_landscape.txt|/HealthBar/Hit/Text Text|${G}/IngameStoreCanvas/Panel|-"
      "success|800|${S}/level1_win.txt|${S}/level1_win_landscape.txt|LevelSuccess/SuccessCanvas/Panel/Title|-|-"
      "failed|900|${S}/level1_idle_loses.txt|${S}/level1_idle_loses_landscape.txt|LevelFailed/FailureCanvas/|-|-"
      "chest|1020|${S}/level1_win_open_chest.txt|${S}/level1_win_open_chest_landscape.txt|ChestRewardCanvas/Panel/TapToOpenButton/TapToOpenText|-|${FULL_CHEST}"
      "chest_open|1140|${S}/level1_win_open_chest.txt|${S}/level1_win_open_chest_landscape.txt|ChestRewardCanvas/Panel/RewardPanel/RewardName|-|${FULL_CHEST}")
  foreach(size 720x1280 1280x720)
    foreach(entry ${DUEL_READABLE_SCREENS})
      string(REPLACE "|" ";" screen "${entry}")
      list(GET screen 0 name)
      list(GET screen 1 frames)
      if(size STREQUAL 720x1280)
        list(GET screen 2 script)
      else()
        list(GET screen 3 script)
      endif()
      list(GET screen 4 has)
      list(GET screen 5 lacks)
      list(GET screen 6 values)
      add_test(NAME readable_${name}_${size}
               COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x1400x24" bash -c "${DUEL_READABLE_RUN}" readable
                       $<TARGET_FILE:duel> $<TARGET_FILE:readable_check> $<TARGET_FILE:seed_store> ${size} ${frames}
                       ${script} ${CMAKE_CURRENT_BINARY_DIR}/readable_${name}_${size} "${has}" "${lacks}" "${values}")
      set_tests_properties(readable_${name}_${size} PROPERTIES TIMEOUT 240 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
    endforeach()
  endforeach()

  # A small phone (390x844) with the large UI setting on: every screen's texts are drawn larger than with it off
  # where they fit, none leaves the screen, nothing overlaps, and each still stands out from what is behind it. In
  # the duel the camera frames the gang clear of the larger icons, so its members' bars may come out no larger
  # than without the setting: there the texts are only kept inside the screen.
  set(DUEL_LARGE_UI_RUN [=[
exe="$1"; check="$2"; seed="$3"; frames="$4"; script="$5"; out="$6"; has="$7"; values="$8"; checks="$9"
for ui in normal large; do
  rm -rf "$out.$ui.data"
  v=()
  [ "$values" = - ] || v+=(${values//,/ })
  [ "$ui" = large ] && v+=(Dueling.GameOptions_LargeUi=int:1)
  if [ ${#v[@]} -gt 0 ]; then "$seed" "$out.$ui.data" "${v[@]}" || exit 1; fi
  args=(--size 390x844 --seed 5 --data-dir "$out.$ui.data" --frames "$frames" --screenshot "$out.$ui.png"
        --dump-ui "$out.$ui.txt")
  [ "$script" = - ] || args+=(--script "$script")
  "$exe" "${args[@]}" > "$out.$ui.log" 2>&1 || { echo "duel failed"; tail -5 "$out.$ui.log"; exit 1; }
  grep -qF -- "$has" "$out.$ui.txt" || { echo "not the screen wanted: no '$has' in $out.$ui.txt"; exit 1; }
done
status=0
for c in ${checks//,/ }; do
  case "$c" in
    larger) "$check" larger "$out.normal.txt" "$out.large.txt" 390x844 || status=1 ;;
    inside) "$check" inside "$out.large.txt" 390x844 || status=1 ;;
  esac
done
"$check" overlaps "$out.large.txt" || status=1
"$check" contrast "$out.large.png" "$out.large.txt" || status=1
exit $status
]=])
  # name|frames|script for 390x844 (- for none)|a line of its dump|store values (, between)|larger or inside
  set(W ${S}/level1_win_390x844.txt)
  set(DUEL_LARGE_UI_SCREENS
      "menu|120|-|MainMenu/MainMenuCanvas/|-|larger"
      "settings|150|${S}/settings_open.txt|Settings/SettingsCanvas/|-|larger"
      "store|200|${S}/open_gameplay.txt|${G}/IngameStoreCanvas/Panel/StartButton|-|larger"
      "countdown|230|${W}|${G}/CountdownCanvas/Text Text|-|inside"
      "aiming|262|${W}|${G}/GameplayCanvas/Controls/AimingBarFrame/AimingBar/Shots/Feedback/Label Text|-|inside"
      "shootout|330|${W}|/HealthBar/Hit/Text Text|-|inside"
      "success|800|${W}|LevelSuccess/SuccessCanvas/Panel/Title|-|larger"
      "failed|900|${S}/level1_idle_loses_390x844.txt|LevelFailed/FailureCanvas/|-|larger"
      "chest|1020|${S}/level1_win_open_chest_390x844.txt|ChestRewardCanvas/Panel/TapToOpenButton/TapToOpenText|${FULL_CHEST}|larger"
      "chest_open|1140|${S}/level1_win_open_chest_390x844.txt|ChestRewardCanvas/Panel/RewardPanel/RewardName|${FULL_CHEST}|larger")
  foreach(entry ${DUEL_LARGE_UI_SCREENS})
    string(REPLACE "|" ";" screen "${entry}")
    list(GET screen 0 name)
    list(GET screen 1 frames)
    list(GET screen 2 script)
    list(GET screen 3 has)
    list(GET screen 4 values)
    list(GET screen 5 checks)
    add_test(NAME large_ui_${name}_390x844
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x1400x24" bash -c "${DUEL_LARGE_UI_RUN}" large_ui
                     $<TARGET_FILE:duel> $<TARGET_FILE:readable_check> $<TARGET_FILE:seed_store> ${frames} ${script}
                     ${CMAKE_CURRENT_BINARY_DIR}/large_ui_${name}_390x844 "${has}" "${values}" ${checks})
    set_tests_properties(large_ui_${name}_390x844 PROPERTIES TIMEOUT 240 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
  endforeach()
endif()
