# The typed bus refuses at compile time what the string bus let through: each case of
# tests/game/shell/event_type_misuse.cxx is compiled alone (syntax only) and must fail saying why; case 0, the
# right use of the same names, must compile, so a failure of the others is not an include path or a typo.
if(NOT EMSCRIPTEN)
  set(_misuse_src ${CMAKE_CURRENT_SOURCE_DIR}/game/shell/event_type_misuse.cxx)
  set(_misuse_cmd ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${CMAKE_SOURCE_DIR} -x c++ ${_misuse_src})
  add_test(NAME event_type_right_use_compiles COMMAND ${_misuse_cmd} -DMISUSE=0)
  # case|what the compiler must say, as a regular expression (case 8: GCC's words or Clang's)
  set(_misuse_cases
      "1|the listener does not take this event's payload"
      "2|the listener does not take this event's payload"
      "3|the value is not this event's payload"
      "4|the value is not this event's payload"
      "5|the value is not this event's payload"
      "6|the value is not this event's payload"
      "7|no matching function"
      "8|Startd.* is not a member|no member named .Startd.")
  foreach(c ${_misuse_cases})
    string(REGEX MATCH "^([0-9]+)[|](.*)$" _ "${c}")
    set(n ${CMAKE_MATCH_1})
    set(says "${CMAKE_MATCH_2}")
    add_test(NAME event_type_misuse_${n}_does_not_compile COMMAND ${_misuse_cmd} -DMISUSE=${n})
    # The exit code is not enough: the compiler must fail for this reason, not for another.
    set_tests_properties(event_type_misuse_${n}_does_not_compile PROPERTIES PASS_REGULAR_EXPRESSION "${says}")
  endforeach()
endif()
