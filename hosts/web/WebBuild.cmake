# The browser build: platform/, Classes/ and hosts/web/ compiled with emcc against our own
# Emscripten builds of SDL2 (+ image, mixer, ttf), FreeType, SQLite and pugixml (made by
# scripts/web-deps from Debian's source packages) and linked into build-web/site/.
#
# The data pack is the native build's (its generator runs on the build machine): pass
# STARFALL_WEB_DATA_DIR, by default build/data of the source tree (scripts/play-web builds it).
set(STARFALL_WEB_DEPS "" CACHE PATH "The library prefix scripts/web-deps built (empty: run it now)")
set(STARFALL_WEB_DATA_DIR ${PROJECT_SOURCE_DIR}/build/data CACHE PATH "The data pack packed into the page")
# A browser has no system fonts to fall back on: the label font goes into the page's pack.
set(STARFALL_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The labels' font")

if(NOT STARFALL_WEB_DEPS)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps OUTPUT_VARIABLE deps_output
                  RESULT_VARIABLE deps_result)
  if(NOT deps_result EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps failed: the browser's libraries could not be built")
  endif()
  string(STRIP "${deps_output}" deps_output)
  string(REGEX REPLACE ".*\n" "" deps_prefix "${deps_output}")
  set(STARFALL_WEB_DEPS ${deps_prefix} CACHE PATH "The library prefix scripts/web-deps built" FORCE)
endif()
set(deps ${STARFALL_WEB_DEPS})
if(NOT EXISTS ${deps}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in '${deps}': run scripts/web-deps")
endif()
if(NOT EXISTS ${STARFALL_WEB_FONT})
  message(FATAL_ERROR "no label font '${STARFALL_WEB_FONT}' (scripts/setup installs fonts-dejavu-core)")
endif()
if(NOT EXISTS ${STARFALL_WEB_DATA_DIR}/level)
  message(FATAL_ERROR "no data pack in '${STARFALL_WEB_DATA_DIR}': build the native data_pack target first")
endif()

# Exceptions as WebAssembly has them: the animation reader catches a malformed file's.
add_compile_options(-Wall -Wextra -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The libraries under the names the native build's packages give them.
function(web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${deps}/lib/${file})
endfunction()
web_library(web_sdl2 libSDL2.a)
web_library(web_sdl2_image libSDL2_image.a)
web_library(web_sdl2_mixer libSDL2_mixer.a)
web_library(web_sdl2_ttf libSDL2_ttf.a)
web_library(web_freetype libfreetype.a)
web_library(SQLite::SQLite3 libsqlite3.a)
web_library(pugixml::pugixml libpugixml.a)
set_target_properties(SQLite::SQLite3 pugixml::pugixml PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${deps}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${deps}/include)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${deps}/include/SDL2;${deps}/include"
  INTERFACE_LINK_LIBRARIES "web_sdl2_ttf;web_freetype;web_sdl2_mixer;web_sdl2_image;web_sdl2")

add_subdirectory(platform)
add_subdirectory(Classes)
add_subdirectory(hosts/common)
add_subdirectory(hosts/web)
