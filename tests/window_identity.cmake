# The window's class name matches the desktop entry's StartupWMClass, and the window has the game's icon.
find_program(XVFB_RUN xvfb-run)
find_program(XDOTOOL xdotool)
find_program(XPROP xprop)
if(XVFB_RUN AND XDOTOOL AND XPROP)
  add_test(NAME windowed_class_name_and_icon
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/windowed/window_identity.sh $<TARGET_FILE:duel>
                   ${CMAKE_CURRENT_BINARY_DIR}/window_identity)
else()
  message(STATUS "xvfb-run, xdotool or xprop not found: the window identity test is not registered")
endif()
