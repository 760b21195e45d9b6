# scripts/web-deps with stand-ins for apt and emscripten: its cache (lock, complete folders only, what an
# interrupted build left) and how a failing step is reported.
find_program(DUEL_FLOCK_PROGRAM flock)
if(DUEL_FLOCK_PROGRAM)
  add_test(NAME web_deps_cache_and_failures
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web_deps.sh ${CMAKE_SOURCE_DIR}/scripts/web-deps
                   ${CMAKE_CURRENT_BINARY_DIR}/web_deps)
  set_tests_properties(web_deps_cache_and_failures PROPERTIES TIMEOUT 600)
endif()
