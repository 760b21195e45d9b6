# The game's own --screenshot and --dump-ui of one windowed run under a virtual X server (software OpenGL): the
# dump says where each element is, the checker finds its colour there in the picture.
add_executable(dump_screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/game/screens/screenshot/dump_screenshot_check.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/screenshot/png_pixels.cpp)
target_include_directories(dump_screenshot_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dump_screenshot_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  set(DUEL_SHOT_RUN [=[
exe="$1"; check="$2"; script="$3"; size="$4"; frames="$5"; out="$6"; shift 6
rm -rf "$out.data"
"$exe" --size "$size" --seed 5 --data-dir "$out.data" --script "$script" --frames "$frames" --screenshot "$out.png" --dump-ui "$out.txt" > "$out.log" 2>&1 || { echo "duel failed"; tail -5 "$out.log"; exit 1; }
"$check" "$out.png" "$out.txt" "$@"
]=])
  set(S DuelingGameScene/Gameplay/IngameStoreCanvas/Panel)
  foreach(size 720x1280 540x960 1280x720)
    add_test(NAME game_screenshot_store_${size}
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x1400x24" bash -c "${DUEL_SHOT_RUN}" shot $<TARGET_FILE:duel> $<TARGET_FILE:dump_screenshot_check>
                     ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/open_gameplay.txt ${size} 200
                     ${CMAKE_CURRENT_BINARY_DIR}/store_${size}
                     "${S}/Damage/Buy Image" "#2F9E55" "${S}/Accuracy/Buy Image" "#2F9E55"
                     "${S}/StartButton Image" "#D9822B" "${S}/Damage/Buy/Price" "$20" "${S}/Accuracy/Buy/Price" "$20")
    set_tests_properties(game_screenshot_store_${size} PROPERTIES TIMEOUT 120 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
  endforeach()
endif()
