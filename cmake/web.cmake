# The libraries of the web build, under the names the native build gets from find_package and pkg-config, so
# the rest of the project links them the same way. SDL2, Bullet, SQLite and Dear ImGui come from DUEL_WEB_DEPS
# (built by scripts/web from Debian's sources); the header-only ones are Debian's headers, given one folder
# each so no other host header can be picked up.
set(DUEL_WEB_DEPS "" CACHE STRING "folders of the WebAssembly libraries (include/, lib/), ;-separated")
if(NOT DUEL_WEB_DEPS)
  message(FATAL_ERROR "DUEL_WEB_DEPS is empty: build the web version with scripts/web")
endif()

function(duel_web_library target library header)
  string(MAKE_C_IDENTIFIER "${target}" _id)
  find_library(_lib_${_id} NAMES ${library} PATHS ${DUEL_WEB_DEPS} PATH_SUFFIXES lib NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_path(_inc_${_id} NAMES ${header} PATHS ${DUEL_WEB_DEPS} PATH_SUFFIXES include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${_lib_${_id}}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${_inc_${_id}}")
endfunction()

duel_web_library(SDL2::SDL2 SDL2 SDL2/SDL.h)
get_target_property(_sdl_inc SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_sdl_inc}/SDL2")
duel_web_library(SQLite::SQLite3 sqlite3 sqlite3.h)
duel_web_library(PkgConfig::IMGUI imgui imgui/imgui.h)
get_target_property(_imgui_inc PkgConfig::IMGUI INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(PkgConfig::IMGUI PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_imgui_inc}/imgui")

set(BULLET_LIBRARIES "")
foreach(_part BulletDynamics BulletCollision LinearMath)
  duel_web_library(Bullet::${_part} ${_part} bullet/btBulletDynamicsCommon.h)
  list(APPEND BULLET_LIBRARIES Bullet::${_part})
endforeach()
get_target_property(BULLET_INCLUDE_DIRS Bullet::LinearMath INTERFACE_INCLUDE_DIRECTORIES)
set(BULLET_INCLUDE_DIRS "${BULLET_INCLUDE_DIRS}/bullet")

# Header-only: a folder of links to the Debian headers each library needs, nothing else.
set(_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_headers}")
foreach(_dir nlohmann glm fmt CLI)
  if(NOT EXISTS "/usr/include/${_dir}")
    message(FATAL_ERROR "/usr/include/${_dir} is missing (scripts/web-packages.txt lists its package)")
  endif()
  if(NOT IS_SYMLINK "${_headers}/${_dir}")
    file(CREATE_LINK "/usr/include/${_dir}" "${_headers}/${_dir}" SYMBOLIC)
  endif()
endforeach()
function(duel_header_target target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_headers}" ${ARGN})
endfunction()
duel_header_target(glm::glm)
duel_header_target(nlohmann_json::nlohmann_json)
duel_header_target(CLI11::CLI11)
duel_header_target(fmt::fmt INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
# stb's headers sit in their own folder in Debian, included by file name; natively libstb holds the code of
# the image reader and writer, here web/stb_image.c compiles it from the same headers.
add_library(duel_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/stb_image.c")
target_include_directories(duel_web_stb SYSTEM PUBLIC /usr/include/stb)
set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_LINK_LIBRARIES duel_web_stb)
# One thread on the web.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# WebGL 2 comes with the browser; nothing to link for it.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)

# What the web build's C++ library lacks (web/compat), and the compiler's note that it is used that way.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Errors are exceptions in this code base; emscripten turns them off unless asked, at compile and at link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The engine's routines hand over from one coroutine to the next as tail calls (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# Whole archives (the types register from static initialisers) through wasm-ld's own flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
