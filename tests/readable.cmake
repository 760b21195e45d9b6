# Screens read at a glance, in a window under a virtual X server (software OpenGL), portrait and landscape: every
# text stands out from what lies right around its letters by 4.5:1 at least, and no text, icon or health bar
# overlaps another (tests/game/screens/screenshot/readable_check.cpp reads the screenshot and the UI dump).
add_executable(readable_check ${CMAKE_CURRENT_SOURCE_DIR}/game/screens/screenshot/readable_check.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/screenshot/png_pixels.cpp)
target_include_directories(readable_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(readable_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
if(XVFB_RUN)
  set(DUEL_READABLE_RUN [=[
exe="$1"; check="$2"; size="$3"; frames="$4"; script="$5"; out="$6"; checks="$7"
rm -rf "$out.data"
args=(--size "$size" --seed 5 --data-dir "$out.data" --frames "$frames" --screenshot "$out.png" --dump-ui "$out.txt")
[ "$script" = - ] || args+=(--script "$script")
"$exe" "${args[@]}" > "$out.log" 2>&1 || { echo "duel failed"; tail -5 "$out.log"; exit 1; }
status=0
for c in ${checks//,/ }; do
  case "$c" in
    contrast) "$check" contrast "$out.png" "$out.txt" || status=1 ;;
    overlaps) "$check" overlaps "$out.txt" || status=1 ;;
  esac
done
exit $status
]=])
  set(S ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts)
  # name|frames|script (- for none)|checks
  set(DUEL_READABLE_SCREENS
      "menu|120|-|contrast,overlaps"
      "settings|150|${S}/settings_open.txt|contrast,overlaps"
      "store|200|${S}/open_gameplay.txt|contrast,overlaps"
      "countdown|230|${S}/level1_win.txt|contrast,overlaps"
      "aiming|262|${S}/level1_win.txt|contrast,overlaps"
      "success|800|${S}/level1_win.txt|contrast,overlaps"
      "failed|900|${S}/level1_idle_loses.txt|contrast,overlaps")
  foreach(size 720x1280 1280x720)
    foreach(entry ${DUEL_READABLE_SCREENS})
      string(REPLACE "|" ";" screen "${entry}")
      list(GET screen 0 name)
      list(GET screen 1 frames)
      list(GET screen 2 script)
      list(GET screen 3 checks)
      add_test(NAME readable_${name}_${size}
               COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x1400x24" bash -c "${DUEL_READABLE_RUN}" readable
                       $<TARGET_FILE:duel> $<TARGET_FILE:readable_check> ${size} ${frames} ${script}
                       ${CMAKE_CURRENT_BINARY_DIR}/readable_${name}_${size} "${checks}")
      set_tests_properties(readable_${name}_${size} PROPERTIES TIMEOUT 240 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
    endforeach()
  endforeach()
endif()
