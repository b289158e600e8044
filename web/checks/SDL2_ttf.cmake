# SDL2_ttf 2.20.1+dfsg-2, emscripten 3.1.6
# Configure check answers written by scripts/web-libs --record-checks; read with cmake -C.
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
