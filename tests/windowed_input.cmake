# A real window under a virtual X server, driven by a real mouse click (xdotool).
find_program(XVFB_RUN xvfb-run)
find_program(XDOTOOL xdotool)
if(XVFB_RUN AND XDOTOOL)
  add_test(NAME windowed_click_store_button
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/click_store.sh $<TARGET_FILE:duel>
                   ${CMAKE_CURRENT_BINARY_DIR}/windowed_click)
  set_tests_properties(windowed_click_store_button PROPERTIES TIMEOUT 600 RESOURCE_LOCK windowed_mouse)
else()
  message(STATUS "xvfb-run or xdotool not found: the windowed input test is not registered")
endif()

# The same virtual server: a real mouse drag over the gameplay screen registers a shot.
if(XVFB_RUN AND XDOTOOL)
  add_test(NAME windowed_drag_registers_shot
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/drag_shot.sh $<TARGET_FILE:duel>
                   ${CMAKE_CURRENT_BINARY_DIR}/windowed_drag)
  set_tests_properties(windowed_drag_registers_shot PROPERTIES TIMEOUT 600 RESOURCE_LOCK windowed_mouse)
endif()

# Menus and a level in the window, by a real mouse (and Esc). Every step waits on the game's log or UI dump,
# never on a clock. The duel's clocks run in real time in a window, so the tests that aim shots run alone
# (RUN_SERIAL): a machine busy with the rest of the suite renders too few frames to aim four shots in the
# duel's four seconds. The others only take turns with each other.
if(XVFB_RUN AND XDOTOOL)
  foreach(run win_and_lose menu_trip settings_escape)
    add_test(NAME windowed_${run}
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                     bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/${run}.sh $<TARGET_FILE:duel>
                     ${CMAKE_CURRENT_BINARY_DIR}/windowed_${run})
    set_tests_properties(windowed_${run} PROPERTIES TIMEOUT 600 RESOURCE_LOCK windowed_mouse)
  endforeach()
  set_tests_properties(windowed_win_and_lose windowed_menu_trip PROPERTIES RUN_SERIAL TRUE)
endif()
