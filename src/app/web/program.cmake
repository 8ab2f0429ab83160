# The pelloria program for the browser, included by src/app/CMakeLists.txt in
# the web build: pelloria.js and pelloria.wasm and the preloaded resources
# pelloria.data in ${CMAKE_BINARY_DIR}/program; from them, the page
# (web/page/index.html, ours, not emscripten's generated one), its manifest,
# service worker and icons, web/make_site.mjs builds the served site in
# ${CMAKE_BINARY_DIR}/site.
if(NOT PELLORIA_WEB_GENERATED_DIR OR NOT EXISTS "${PELLORIA_WEB_GENERATED_DIR}")
  message(FATAL_ERROR "The web build packs the generated pictures: set PELLORIA_WEB_GENERATED_DIR to the desktop "
                      "build's generated folder (scripts/build-web.sh does)")
endif()

set(site "${CMAKE_BINARY_DIR}/site")
set(program_dir "${CMAKE_BINARY_DIR}/program")
set(web "${CMAKE_CURRENT_SOURCE_DIR}/web")
set(font_file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# The page packs the font cut down to the characters the app's texts use
# (Latin, punctuation, arrows and the triangles of the gallery's page
# buttons): a tenth of its size. It goes in under the font's own path.
find_program(PELLORIA_PYFTSUBSET pyftsubset REQUIRED)
set(font_subset "${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf")
add_custom_command(OUTPUT "${font_subset}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/font"
  COMMAND ${PELLORIA_PYFTSUBSET} "${font_file}" "--output-file=${font_subset}" "--layout-features=*"
          "--unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-21FF,U+25A0-25FF,U+FFFD"
  DEPENDS "${font_file}"
  COMMENT "Cutting the font down for the page"
  VERBATIM)
add_custom_target(pelloria_web_font DEPENDS "${font_subset}")

add_library(pel_app_web_core STATIC config.cpp frame_pacer.cpp frame_demand.cpp web/web_input.cpp)
set_target_properties(pel_app_web_core PROPERTIES
  PEL_HEADERS "app_log.h;config.h;frame_pacer.h;frame_demand.h;register_types.h;screen_clear.h;start_up.h;test_card.h;web/web_input.h;web/html5_input.h;web/web_audio.h;web/web_vibration.h;web/frame_request.h;web/web_log.h")
target_link_libraries(pel_app_web_core PUBLIC pel_input pel_storage pel_log pel_deployment pel_platform_ads pel_http glm::glm
  nlohmann_json::nlohmann_json)

add_executable(pelloria web/web_app.cpp web/html5_input.cpp web/page_queries.cpp web/web_audio.cpp web/web_vibration.cpp register_types.cpp screen_clear.cpp start_up.cpp
  test_card.cpp web/web_import.cpp)
target_link_libraries(pelloria PRIVATE pel_app_web_core pel_render pel_ui pel_view pel_engine pel_ads pel_gallery
  pel_screen_scratch pel_painter pel_physics pel_platform_ads pel_platform_share pel_state pel_input pel_runtime
  pel_audio pel_pictures pel_picture_decode pel_panels)
set_target_properties(pelloria PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${program_dir}" SUFFIX ".js")
target_compile_definitions(pelloria PRIVATE PELLORIA_APP_DATA_SHIPPED_FOLDER="${PELLORIA_APP_DATA_SHIPPED_FOLDER}")
target_link_options(pelloria PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_pelloria_web_back','_pelloria_web_pointer','_pelloria_web_screen','_pelloria_web_frame','_pelloria_web_locate','_pelloria_web_text','_pelloria_web_frame_ms','_pelloria_web_idle','_pelloria_web_audio_pull','_pelloria_web_audio_failed','_pelloria_web_audio_silent','_pelloria_web_audio_update','_pelloria_web_audio_pulled','_pelloria_web_audio_peak','_pelloria_web_import','_pelloria_web_import_refused','_pelloria_web_wake','_pelloria_web_store_failed','_malloc','_free']"
  "SHELL:--pre-js ${web}/page/start.js"
  "SHELL:--pre-js ${web}/page/picture_input.js"
  "SHELL:--pre-js ${web}/page/pictures.js"
  "SHELL:--preload-file ${PELLORIA_CONTENT_DIR}@/content"
  "SHELL:--preload-file ${PELLORIA_WEB_GENERATED_DIR}@/generated"
  "SHELL:--preload-file ${font_subset}@${font_file}"
  "SHELL:--exclude-file *.stamp"
  "SHELL:--exclude-file */webapp/*"
  # Covers and patterns are served one by one when a screen needs them (page/pictures.js).
  "SHELL:--exclude-file */generated/Surface/*"
  "SHELL:--exclude-file */generated/ptnImg/*"
  "SHELL:--exclude-file */generated/blckCover.png")
# The link packs the resources: it runs again when they change.
file(GLOB_RECURSE packed_content CONFIGURE_DEPENDS "${PELLORIA_CONTENT_DIR}/*")
add_dependencies(pelloria pelloria_web_font)
set_property(TARGET pelloria APPEND PROPERTY LINK_DEPENDS "${web}/page/start.js" "${web}/page/picture_input.js"
  "${web}/page/pictures.js" "${font_subset}" ${packed_content})
if(EXISTS "${PELLORIA_WEB_GENERATED_DIR}/.content.stamp")
  set_property(TARGET pelloria APPEND PROPERTY LINK_DEPENDS "${PELLORIA_WEB_GENERATED_DIR}/.content.stamp")
endif()

# The site: the page, the manifest, the service worker, the icons the content
# tool made (its webapp/ folder) and the program under hashed names.
find_program(PELLORIA_WEB_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(site_inputs "${web}/page/index.html" "${web}/page/manifest.webmanifest" "${web}/page/sw.js" "${web}/page/helper.js"
  "${web}/make_site.mjs")
if(EXISTS "${PELLORIA_WEB_GENERATED_DIR}/.content.stamp")
  list(APPEND site_inputs "${PELLORIA_WEB_GENERATED_DIR}/.content.stamp")
endif()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/site.stamp"
  COMMAND ${PELLORIA_WEB_NODE} "${web}/make_site.mjs" --program "${program_dir}" --page "${web}/page"
          --icons "${PELLORIA_WEB_GENERATED_DIR}/webapp" --pictures "${PELLORIA_WEB_GENERATED_DIR}" --out "${site}"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/site.stamp"
  DEPENDS pelloria ${site_inputs}
  VERBATIM)
add_custom_target(pelloria_site ALL DEPENDS "${CMAKE_BINARY_DIR}/site.stamp")
