# The browser build (emscripten): the libraries the desktop build finds on the system come from
# BF_WEB_PREFIX (built from Debian's source packages by web/deps.sh) and, for header-only ones,
# from a folder of links to just those headers in Debian's include folder, never /usr/include
# itself. Included before the first find_package.
if(NOT BF_WEB_PREFIX)
  message(FATAL_ERROR "BF_WEB_PREFIX: the dependency prefix from web/deps.sh (scripts/web sets it)")
endif()
set(BF_WEB_SYSINC "${CMAKE_BINARY_DIR}/web-sysinc")
file(MAKE_DIRECTORY "${BF_WEB_SYSINC}/stb")
foreach(h nlohmann glm CLI)
  file(CREATE_LINK "/usr/include/${h}" "${BF_WEB_SYSINC}/${h}" SYMBOLIC)
endforeach()
foreach(h stb_image.h stb_image_write.h stb_truetype.h)
  file(CREATE_LINK "/usr/include/stb/${h}" "${BF_WEB_SYSINC}/stb/${h}" SYMBOLIC)
endforeach()

# Header-only packages as imported targets, through config files find_package reads.
set(cfg "${CMAKE_BINARY_DIR}/web-config")
macro(bf_web_package name target version)
  file(WRITE "${cfg}/${name}/${name}Config.cmake"
       "if(NOT TARGET ${target})\n  add_library(${target} INTERFACE IMPORTED)\n"
       "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${BF_WEB_SYSINC}\")\nendif()\n")
  file(WRITE "${cfg}/${name}/${name}ConfigVersion.cmake"
       "set(PACKAGE_VERSION ${version})\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(${name}_DIR "${cfg}/${name}" CACHE PATH "" FORCE)
endmacro()
bf_web_package(nlohmann_json nlohmann_json::nlohmann_json 3.11.2)
bf_web_package(glm glm::glm 0.9.9)
bf_web_package(CLI11 CLI11::CLI11 2.3.1)
set(SDL2_DIR "${BF_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)

# pkg-config modules, written here so that pkg_check_modules finds only these.
set(pc "${CMAKE_BINARY_DIR}/web-pkgconfig")
file(WRITE "${pc}/stb.pc" "Name: stb\nDescription: stb\nVersion: 0.0\nCflags: -I${BF_WEB_SYSINC}/stb\nLibs:\n")
file(WRITE "${pc}/bullet.pc" "Name: bullet\nDescription: Bullet\nVersion: 3.24\nCflags: -I${BF_WEB_PREFIX}/include/bullet\n"
     "Libs: ${BF_WEB_PREFIX}/lib/libBulletDynamics.a ${BF_WEB_PREFIX}/lib/libBulletCollision.a ${BF_WEB_PREFIX}/lib/libLinearMath.a\n")
file(WRITE "${pc}/epoxy.pc" "Name: epoxy\nDescription: WebGL 2 through OpenGL ES 3\nVersion: 1.5\nCflags: -I${CMAKE_SOURCE_DIR}/web/compat\nLibs:\n")
set(ENV{PKG_CONFIG_LIBDIR} "${pc}")
set(ENV{PKG_CONFIG_PATH} "")

# OpenSSL's place is taken by Nettle (digests) and getentropy (random bytes).
add_library(OpenSSL::Crypto INTERFACE IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/web/compat;${BF_WEB_PREFIX}/include"
                      INTERFACE_LINK_LIBRARIES "${BF_WEB_PREFIX}/lib/libnettle.a")
set(OpenSSL_FOUND TRUE)
set(OPENSSL_FOUND TRUE)
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_SOURCE_DIR}/cmake/web")
set(BF_CSV_LIBRARY "${BF_WEB_PREFIX}/lib/libcsv.a" CACHE FILEPATH "" FORCE)
set(BF_CSV_INCLUDE_DIR "${BF_WEB_PREFIX}/include" CACHE PATH "" FORCE)

# libc++ 13's missing C++20 pieces; a -U for the predefined "unix" macro; tail calls for the
# coroutines (without them a long sequence grows the stack).
set(BF_WEB_CXX_FLAGS "-include ${CMAKE_SOURCE_DIR}/web/compat/LibcxxCompat.h -isystem ${CMAKE_SOURCE_DIR}/web/compat/std")
string(APPEND CMAKE_CXX_FLAGS " ${BF_WEB_CXX_FLAGS} -Uunix -mtail-call -fexceptions -Wno-deprecated-experimental-coroutine")
string(APPEND CMAKE_C_FLAGS " -Uunix -mtail-call")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -mtail-call -fexceptions")

# Unity builds: the browser build compiles every file once per build with no compiler cache to
# speak of on a new machine, and most of a file's time is the headers (cmake/UnityExceptions.cmake
# lists the files left out of them).
set(CMAKE_UNITY_BUILD ON)

# The desktop's way to link a library whole, which CMake does not know for emscripten.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# stb's implementations, which Debian's libstb carries on the desktop.
add_library(bf_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/compat/stb_impl.c")
target_include_directories(bf_web_stb PRIVATE "${BF_WEB_SYSINC}/stb")
set_target_properties(bf_web_stb PROPERTIES ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/web-lib" OUTPUT_NAME stb)
