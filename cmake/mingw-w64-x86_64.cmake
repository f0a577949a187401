# Cross-builds for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix,
# the posix thread model), and runs what it builds under Wine (packages wine, wine64):
#
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOLBRIX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLBRIX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLBRIX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLBRIX_MINGW}-windres)
set(CMAKE_AR ${TOLBRIX_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TOLBRIX_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${TOLBRIX_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests and build-time checks run under Wine, in a prefix of the build's own.
set(TOLBRIX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${TOLBRIX_WINE_PREFIX}")
