# Canvases drawn over the demo scene in a real window (virtual X server, software OpenGL): a corner-anchored
# button and its label, vertical and radial fills, a half-alpha panel, sorting order and a GUI window.
add_executable(ui_screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/screenshot/ui_screenshot_check.cpp
                                   ${CMAKE_CURRENT_SOURCE_DIR}/engine/ui/screenshot/png_pixels.cpp)
target_include_directories(ui_screenshot_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ui_screenshot_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME ui_screenshot COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
           $<TARGET_FILE:ui_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/ui_screenshot.png 5)
  set_tests_properties(ui_screenshot PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
endif()
# The same canvases once with a counter that changes every frame (the interface drawn afresh each frame) and
# once without (drawn once into a layer, then copied from it): the two frames must match outside the counter.
if(XVFB_RUN)
  add_test(NAME ui_screenshot_layer_matches_fresh_drawing
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24" bash -c
                   "\"$0\" \"$1/ui_fresh.png\" 6 ticking && \"$0\" \"$1/ui_layer.png\" 6 \"compare=$1/ui_fresh.png\""
                   $<TARGET_FILE:ui_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(ui_screenshot_layer_matches_fresh_drawing PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
endif()
