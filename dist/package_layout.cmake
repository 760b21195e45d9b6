# Run by cpack on its staging folder before the package is made. Debian keeps games' programs in /usr/games;
# the program finds its content as ../share/corvane-duel/content from either folder, so the same binary serves
# the package and a plain `cmake --install` (which keeps <prefix>/bin, the folder users have on PATH).
file(GLOB_RECURSE _duel_programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/duel")
if(NOT _duel_programs)
  message(FATAL_ERROR "package layout: no bin/duel under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(_program ${_duel_programs})
  get_filename_component(_bin "${_program}" DIRECTORY)
  get_filename_component(_usr "${_bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${_usr}/games")
  file(RENAME "${_program}" "${_usr}/games/duel")
  file(GLOB _left "${_bin}/*")
  if(NOT _left)
    file(REMOVE_RECURSE "${_bin}")
  endif()
endforeach()
