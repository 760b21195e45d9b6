# Cross-compiling to WebAssembly with Debian's emscripten; scripts/web passes this file and DUEL_WEB_DEPS
# (the folders of the libraries it built). cmake/web.cmake turns those into the targets the project links.
set(DUEL_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "emscripten's folder")
include("${DUEL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
