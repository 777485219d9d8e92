# The game's own characters cut out of Noto Sans CJK SC into the build's asset folder
# (fonts/TapBrawlSans-Regular.otf and -Bold.otf, about 90 KB each), the same subset the
# browser build packages: the game opens them instead of the whole 19.5 MB collection,
# which takes milliseconds and megabytes more at start. Without Debian's python3-fonttools
# or fonts-noto-cjk the step is left out and the game falls back to the font fontconfig finds.
set(TAPBRAWL_CJK_FONT_DIR "/usr/share/fonts/opentype/noto" CACHE PATH "where NotoSansCJK-Regular.ttc and -Bold.ttc are")
set(TAPBRAWL_FONT_PYTHON "/usr/bin/python3" CACHE FILEPATH "a python with fontTools (Debian python3-fonttools)")

execute_process(COMMAND ${TAPBRAWL_FONT_PYTHON} -c "import fontTools" RESULT_VARIABLE TAPBRAWL_NO_FONTTOOLS
                OUTPUT_QUIET ERROR_QUIET)
if(TAPBRAWL_NO_FONTTOOLS OR NOT EXISTS ${TAPBRAWL_CJK_FONT_DIR}/NotoSansCJK-Regular.ttc)
  message(STATUS "No fontTools or Noto Sans CJK: the game uses the font fontconfig finds (apt-get install python3-fonttools fonts-noto-cjk)")
  return()
endif()

set(NATIVE_FONT_STAMP ${CMAKE_CURRENT_BINARY_DIR}/native_font.stamp)
file(GLOB_RECURSE NATIVE_FONT_TEXTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/host/*.cpp ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
add_custom_command(
  OUTPUT ${NATIVE_FONT_STAMP}
  COMMAND ${TAPBRAWL_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/subset_font.py --root ${CMAKE_SOURCE_DIR}
          --fonts ${TAPBRAWL_CJK_FONT_DIR} --out ${TAPBRAWL_ASSET_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${NATIVE_FONT_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_font.py ${NATIVE_FONT_TEXTS}
  COMMENT "Cutting the game's characters out of Noto Sans CJK"
  VERBATIM)
add_custom_target(native_font ALL DEPENDS ${NATIVE_FONT_STAMP})
if(TARGET tapbrawl_assets)
  add_dependencies(tapbrawl_assets native_font)
endif()
