# The check of the bands that cmake/layers.cmake declares (PEL_BANDS, each
# band's PEL_BAND_<band> folder list, PEL_SIDEWAYS_LINKS).
#
# pel_band_folders(<out>) gives every banded folder, bottom band first: the
# folders to add_subdirectory. pel_check_bands() runs once they are all added.
# For each pel_ library of those folders it
#  - exports that library's own headers and no others: symbolic links to the
#    folder's headers under build/exports/<library>/<folder>/, so
#    `#include "<folder>/x.h"` compiles only in code that links the library;
#    headers named in its PEL_PRIVATE_HEADERS property are seen by its own
#    sources only; PEL_HEADERS (names relative to its folder) narrows the
#    export, for folders that hold more than one library;
#  - refuses a link to a band above, or to another folder of its own band
#    unless PEL_SIDEWAYS_LINKS lists it.
# It also refuses a folder of src/ that has a CMakeLists.txt but no band, and a
# PEL_SIDEWAYS_LINKS entry that no library uses, so the list stays the truth.
# The sources' root is PEL_SOURCE_ROOT (default: the project's src/).

if(NOT DEFINED PEL_SOURCE_ROOT)
  set(PEL_SOURCE_ROOT "${PROJECT_SOURCE_DIR}/src")
endif()
set(PEL_EXPORTS_DIR "${CMAKE_BINARY_DIR}/exports")
set(PEL_BANDS_FILE "cmake/layers.cmake")

function(pel_band_folders out)
  set(folders "")
  foreach(band IN LISTS PEL_BANDS)
    list(APPEND folders ${PEL_BAND_${band}})
  endforeach()
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

# Links every header in `headers` (absolute paths under the sources' root) into `root`.
function(_pel_link_headers root headers)
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel "${PEL_SOURCE_ROOT}" "${header}")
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
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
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

function(_pel_export_headers target)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  foreach(prop INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(dirs ${target} ${prop})
    if(dirs AND "${PEL_SOURCE_ROOT}" IN_LIST dirs)
      message(FATAL_ERROR "${target}: includes the whole src/ tree; drop its target_include_directories, "
                          "the build exports each library's own headers (cmake/band_check.cmake)")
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
endfunction()

# Every folder of the sources with a CMakeLists.txt lies in or under a banded folder.
function(_pel_check_unbanded_folders folders)
  file(GLOB lists RELATIVE "${PEL_SOURCE_ROOT}" "${PEL_SOURCE_ROOT}/*/CMakeLists.txt"
                                                "${PEL_SOURCE_ROOT}/*/*/CMakeLists.txt")
  foreach(list_file IN LISTS lists)
    get_filename_component(dir "${list_file}" DIRECTORY)
    set(banded FALSE)
    foreach(folder IN LISTS folders)
      if(dir STREQUAL folder OR dir MATCHES "^${folder}/")
        set(banded TRUE)
      endif()
    endforeach()
    if(NOT banded)
      message(FATAL_ERROR "src/${dir} holds a CMakeLists.txt but is in no band: add `${dir}` to the "
                          "PEL_BAND_<band> list of the band it belongs to in ${PEL_BANDS_FILE} "
                          "(bands, bottom to top: ${PEL_BANDS})")
    endif()
  endforeach()
endfunction()

function(pel_check_bands)
  pel_band_folders(folders)
  _pel_check_unbanded_folders("${folders}")

  # Each library's folder and band, and the band's place from the bottom.
  set(libraries "")
  set(place 0)
  foreach(band IN LISTS PEL_BANDS)
    foreach(folder IN LISTS PEL_BAND_${band})
      _pel_folder_targets("${PEL_SOURCE_ROOT}/${folder}" targets)
      foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|INTERFACE_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY)$")
          continue()
        endif()
        list(APPEND libraries ${target})
        set(folder_of_${target} "${folder}")
        set(band_of_${target} "${band}")
        set(place_of_${target} ${place})
      endforeach()
    endforeach()
    math(EXPR place "${place} + 1")
  endforeach()

  set(allowed "")
  foreach(entry IN LISTS PEL_SIDEWAYS_LINKS)
    if(NOT entry MATCHES "^([^ ]+) -> ([^ :]+)(: .+)?$")
      message(FATAL_ERROR "${PEL_BANDS_FILE}: PEL_SIDEWAYS_LINKS entry \"${entry}\" is not "
                          "\"<library> -> <library>: why\"")
    endif()
    list(APPEND allowed "${CMAKE_MATCH_1} -> ${CMAKE_MATCH_2}")
  endforeach()
  set(used "")

  foreach(target IN LISTS libraries)
    _pel_export_headers(${target})
    set(all_links "")
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${target} ${prop})
      if(links)
        list(APPEND all_links ${links})
      endif()
    endforeach()
    _pel_linked_libraries(deps ${all_links})
    set(here "${target} (src/${folder_of_${target}}, band ${band_of_${target}})")
    foreach(dep IN LISTS deps)
      if(NOT DEFINED place_of_${dep})
        message(FATAL_ERROR "${here} links ${dep}, which is no library of a banded folder of src/ "
                            "(${PEL_BANDS_FILE})")
      endif()
      set(there "${dep} (src/${folder_of_${dep}}, band ${band_of_${dep}})")
      if(folder_of_${dep} STREQUAL folder_of_${target} OR place_of_${dep} LESS place_of_${target})
        continue()
      endif()
      if(place_of_${dep} GREATER place_of_${target})
        message(FATAL_ERROR "${here} links ${there}, a band above its own. Bands only look down "
                            "(${PEL_BANDS_FILE}): move what ${target} needs of ${dep} into a library of a "
                            "band below ${band_of_${target}}")
      endif()
      set(link "${target} -> ${dep}")
      if(NOT link IN_LIST allowed)
        message(FATAL_ERROR "${here} links ${there}, a library of its own band that PEL_SIDEWAYS_LINKS does "
                            "not list. Links within a band must be listed: add \"${link}: <why>\" to "
                            "PEL_SIDEWAYS_LINKS in ${PEL_BANDS_FILE}, or move what both need to a band below "
                            "${band_of_${target}}")
      endif()
      list(APPEND used "${link}")
    endforeach()
  endforeach()

  foreach(link IN LISTS allowed)
    if(NOT link IN_LIST used)
      message(FATAL_ERROR "${PEL_BANDS_FILE}: PEL_SIDEWAYS_LINKS lists \"${link}\", a link no library has "
                          "within one band: remove the entry")
    endif()
  endforeach()
endfunction()
