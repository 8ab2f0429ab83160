# The web build's header-only dependencies. Emscripten compiles against its
# own system root, so the Debian headers the web build shares with the
# desktop one (nlohmann-json, glm, stb) are reached through a folder of links
# in the build tree instead of the host's whole include folder.
set(PELLORIA_WEB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${PELLORIA_WEB_INCLUDE_DIR}")
foreach(folder nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "The web build needs /usr/include/${folder}: run scripts/setup.sh")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${PELLORIA_WEB_INCLUDE_DIR}/${folder}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${PELLORIA_WEB_INCLUDE_DIR}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${PELLORIA_WEB_INCLUDE_DIR}")
add_library(stb::headers INTERFACE IMPORTED)
target_include_directories(stb::headers SYSTEM INTERFACE "${PELLORIA_WEB_INCLUDE_DIR}/stb")

# Standard headers the toolchain's libc++ lacks (cmake/web-include).
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")

# The desktop compiler's warning options that clang lacks stay quiet.
add_compile_options(-Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)

# C++ exceptions are caught in a few places (JSON parsing, task bodies).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
