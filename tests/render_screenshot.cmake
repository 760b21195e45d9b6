# A windowed run under a virtual X server with Mesa's software OpenGL: the demo scene of primitives is drawn,
# written as a PNG and checked (size, not blank, the box where the camera projects it, its shadow).
add_executable(render_screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/engine/render/screenshot/screenshot_check.cpp)
target_include_directories(render_screenshot_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(render_screenshot_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME render_screenshot
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   $<TARGET_FILE:render_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/render_screenshot.png 5)
  # The same scene through OpenGL ES 3.0, the API a phone build has.
  add_test(NAME render_screenshot_gles
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   $<TARGET_FILE:render_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/render_screenshot_gles.png 5 gles)
  set_tests_properties(render_screenshot render_screenshot_gles PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1"
                                                                           TIMEOUT 120)
else()
  message(STATUS "xvfb-run not found: the render screenshot test is not registered (install xvfb xauth)")
endif()
