# freetype 2.12.1+dfsg-5+deb12u4, emscripten 3.1.6
# Configure check answers written by scripts/web-libs --record-checks; read with cmake -C.
set(HAVE_FCNTL_H "1" CACHE INTERNAL "")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "")
