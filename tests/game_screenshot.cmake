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
    set_tests_properties(game_screenshot_store_${size} PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
  endforeach()
endif()

# A duel in progress at each window size, stopped while the player holds a second drag on the second marker:
# the four markers' icons, the first (perfect) shot's indicator at the top marker in the shot's colour, the bar
# filled with the gradient's perfect end, the cylinder, one lit bullet beside five dim ones, the menu button and
# the wallet. The script is made here from the window size, so the drags cover the same share of the bar at
# every size: the fill follows the upward travel along the bar as drawn (speed 5 over normalisation 5), which
# the canvas scales with the smaller of the width over 720 and the height over 1280 (720 px tall at 720x1280).
# Its events are on frame numbers, and a script in a window runs on the game's own clock (1/60 s a frame, as
# headless), so frame 180 comes after the camera's flight to the store and the held drag is three frames old at
# the screenshot, however slow the machine.
if(XVFB_RUN)
  set(DUEL_DUEL_SHOT [=[
exe="$1"; check="$2"; size="$3"; tap="$4"; out="$5"; shift 5
w=${size%x*}; h=${size#*x}; x=$((w * 42 / 100)); y0=$((h * 3 / 100))
bar=$((w * 1280 < h * 720 ? w : h * 720 / 1280))
top=$((y0 + (bar * 900 + 500) / 1000)); second=$((y0 + (bar * 7333 + 5000) / 10000))
cat > "$out.script" <<SCRIPT
30  key G
180 down ${tap/,/ }
181 up ${tap/,/ }
200 down $x $y0
201 move $x $top
202 up $x $top
210 down $x $y0
211 move $x $second
SCRIPT
rm -rf "$out.data"
"$exe" --size "$size" --seed 5 --data-dir "$out.data" --script "$out.script" --frames 214 --screenshot "$out.png" --dump-ui "$out.txt" > "$out.log" 2>&1 || { echo "duel failed"; tail -5 "$out.log"; exit 1; }
grep -q "AimingBar Image fill=0.73" "$out.txt" || { echo "the second drag is not held at the second marker"; grep "AimingBar Image" "$out.txt"; exit 1; }
"$check" "$out.png" "$out.txt" "$@"
]=])
  set(C DuelingGameScene/Gameplay/GameplayCanvas/Controls)
  set(B ${C}/AimingBarFrame/AimingBar)
  foreach(case "720x1280;360,125" "540x960;270,94" "1280x720;640,70")
    list(GET case 0 size)
    list(GET case 1 tap)
    add_test(NAME game_screenshot_duel_${size}
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1400x1400x24" bash -c "${DUEL_DUEL_SHOT}" shot $<TARGET_FILE:duel>
                     $<TARGET_FILE:dump_screenshot_check> ${size} ${tap} ${CMAKE_CURRENT_BINARY_DIR}/duel_${size}
                     "${B}/Markers/Marker 0/Icon Image" "#FFF4DC" "${B}/Markers/Marker 1/Icon Image" "#FFF4DC"
                     "${B}/Markers/Marker 2/Icon Image" "#FFF4DC" "${B}/Markers/Marker 3/Icon Image" "#FFF4DC"
                     "${B}/Shots/Shot 0 Image" "#FFF59D" "${B} Image" "#FFF59D"
                     "${C}/Magazine Image" "#7A6E5E"
                     "${C}/Bullets/Bullet 0 Image" "#E8C36A" "${C}/Bullets/Bullet 1 Image" "#7A6440"
                     "${C}/MenuButton Image" "#343738" "${C}/MenuButton/Label" "MENU"
                     "DuelingGameScene/Gameplay/LevelProgressBarCanvas/Panel/Wallet/Amount" "$25")
    set_tests_properties(game_screenshot_duel_${size} PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
  endforeach()
endif()
