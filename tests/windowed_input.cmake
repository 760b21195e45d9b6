# A real window under a virtual X server, driven by a real mouse click (xdotool).
find_program(XVFB_RUN xvfb-run)
find_program(XDOTOOL xdotool)
if(XVFB_RUN AND XDOTOOL)
  add_test(NAME windowed_click_store_button
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/click_store.sh $<TARGET_FILE:duel>
                   ${CMAKE_CURRENT_BINARY_DIR}/windowed_click)
  set_tests_properties(windowed_click_store_button PROPERTIES TIMEOUT 120)
else()
  message(STATUS "xvfb-run or xdotool not found: the windowed input test is not registered")
endif()

# The same virtual server: a real mouse drag over the gameplay screen registers a shot.
if(XVFB_RUN AND XDOTOOL)
  add_test(NAME windowed_drag_registers_shot
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/drag_shot.sh $<TARGET_FILE:duel>
                   ${CMAKE_CURRENT_BINARY_DIR}/windowed_drag)
  set_tests_properties(windowed_drag_registers_shot PROPERTIES TIMEOUT 120)
endif()
