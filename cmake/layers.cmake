# Layers that only look down, enforced by the build.
#
# pel_check_layer(<folder>) runs after a subsystem folder of src/ joined the
# build. For each library the folder (and its subfolders) defined it
#  - exports that library's own headers and no others: symbolic links to the
#    folder's headers under build/exports/<library>/<folder>/, so
#    `#include "<folder>/x.h"` compiles only in code that links the library;
#    headers named in its PEL_PRIVATE_HEADERS property are seen by its own
#    sources only;
#  - refuses a link to a pel_ library of a folder later in the list, that is a
#    layer above it.
# A library may narrow what it exports with the PEL_HEADERS property (header
# names relative to its folder), for folders that hold more than one library.

set(PEL_EXPORTS_DIR "${CMAKE_BINARY_DIR}/exports")
set(PEL_LAYER_TARGETS "")

# Links every header in `headers` (absolute paths under src/) into `root`.
function(_pel_link_headers root headers)
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${header}")
    get_filename_component(dir "${root}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(CREATE_LINK "${header}" "${root}/${rel}" SYMBOLIC)
  endforeach()
endfunction()

# The pel_ libraries named in a link list, generator expressions taken off.
function(_pel_linked_libraries out)
  set(names "")
  foreach(item IN LISTS ARGN)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^pel_")
      list(APPEND names "${item}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(_pel_check_target target folder_dir same_folder_targets)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|INTERFACE_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY)$")
    return()
  endif()
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()

  foreach(prop INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(dirs ${target} ${prop})
    if(dirs AND "${PROJECT_SOURCE_DIR}/src" IN_LIST dirs)
      message(FATAL_ERROR "${target}: includes the whole src/ tree; drop its target_include_directories, "
                          "the build exports each library's own headers (cmake/layers.cmake)")
    endif()
  endforeach()

  # The headers it exports: PEL_HEADERS, or every header of its folder and of
  # subfolders that are not a library folder of their own; less the private ones.
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(named ${target} PEL_HEADERS)
  get_target_property(hidden ${target} PEL_PRIVATE_HEADERS)
  set(public "")
  set(private "")
  if(named)
    foreach(h IN LISTS named)
      list(APPEND public "${source_dir}/${h}")
    endforeach()
  else()
    file(GLOB_RECURSE all CONFIGURE_DEPENDS "${source_dir}/*.h")
    foreach(h IN LISTS all)
      file(RELATIVE_PATH rel "${source_dir}" "${h}")
      get_filename_component(sub "${rel}" DIRECTORY)
      if(sub AND EXISTS "${source_dir}/${sub}/CMakeLists.txt")
        continue()  # a library of its own
      endif()
      if(hidden AND rel IN_LIST hidden)
        list(APPEND private "${h}")
      else()
        list(APPEND public "${h}")
      endif()
    endforeach()
  endif()
  set(root "${PEL_EXPORTS_DIR}/${target}")
  file(REMOVE_RECURSE "${root}" "${root}.private")
  file(MAKE_DIRECTORY "${root}")
  _pel_link_headers("${root}" "${public}")
  target_include_directories(${target} ${scope} "${root}")
  if(private)
    _pel_link_headers("${root}.private" "${private}")
    target_include_directories(${target} PRIVATE "${root}.private")
  endif()

  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  set(all_links "")
  if(links)
    list(APPEND all_links ${links})
  endif()
  if(interface_links)
    list(APPEND all_links ${interface_links})
  endif()
  _pel_linked_libraries(deps ${all_links})
  foreach(dep IN LISTS deps)
    if(NOT dep IN_LIST PEL_LAYER_TARGETS AND NOT dep IN_LIST same_folder_targets)
      message(FATAL_ERROR "${target} (src/${folder_dir}) links ${dep}, which is not a library of a folder "
                          "below it in src/CMakeLists.txt: layers only look down")
    endif()
  endforeach()
endfunction()

# Targets a folder and its subfolders defined.
function(_pel_folder_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _pel_folder_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

macro(pel_check_layer folder)
  _pel_folder_targets("${CMAKE_CURRENT_SOURCE_DIR}/${folder}" _pel_targets)
  foreach(_pel_target IN LISTS _pel_targets)
    _pel_check_target(${_pel_target} "${folder}" "${_pel_targets}")
  endforeach()
  list(APPEND PEL_LAYER_TARGETS ${_pel_targets})
endmacro()
