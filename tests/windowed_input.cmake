# Real windows under a virtual X server, driven by a real mouse and keyboard (xdotool). Every step waits on the
# game's log or UI dump, never on a clock. They take turns with each other (one mouse); the duel's clocks run in
# real time in a window, so the tests that aim shots also run alone (RUN_SERIAL): a machine busy with the rest of
# the suite renders too few frames to aim four shots in the duel's four seconds.
#   click_store      a real click on the main menu's STORE button switches to the store view
#   drag_shot        a real mouse drag over the gameplay screen registers a shot
#   win_and_lose, menu_trip, settings_escape: menus and a level in the window, by a real mouse (and Esc)
find_program(XVFB_RUN xvfb-run)
find_program(XDOTOOL xdotool)
if(XVFB_RUN AND XDOTOOL)
  foreach(entry click_store:windowed_click_store_button drag_shot:windowed_drag_registers_shot
                win_and_lose:windowed_win_and_lose menu_trip:windowed_menu_trip
                settings_escape:windowed_settings_escape)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 run)
    list(GET entry 1 name)
    add_test(NAME ${name}
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                     bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/${run}.sh $<TARGET_FILE:duel>
                     ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK windowed_mouse)
  endforeach()
  set_tests_properties(windowed_win_and_lose windowed_menu_trip PROPERTIES RUN_SERIAL TRUE)
else()
  message(STATUS "xvfb-run or xdotool not found: the windowed input tests are not registered")
endif()
