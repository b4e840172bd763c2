# The browser build of `target`: accretion.js, accretion.wasm and
# accretion.data (the scene data and the interface font) beside index.html.
# The same files run headless under node (`node --no-experimental-fetch
# accretion.js --headless ...`), which the tests compare with native runs.

find_program(PYFTSUBSET pyftsubset REQUIRED)

# What a program of the browser build needs to run, in the page or under
# node: the scene data packed beside it as <target>.data, and under node the
# machine's files under /host (web/node-pre.js).
function(accretion_web_program target)
  file(GLOB_RECURSE assetFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set(preJs ${CMAKE_SOURCE_DIR}/web/node-pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${preJs} ${assetFiles})
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/accretion/assets"
    "SHELL:--pre-js ${preJs}" -lnodefs.js
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=1)
endfunction()

function(accretion_web_page target)
  accretion_web_program(${target})
  # The interface font cut down to what names and labels use: printable
  # ASCII, Latin-1 (names typed on a phone), arrows and the miscellaneous
  # symbols (the settings gear) and the replacement character.
  set(font ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
  set(fullFont /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  add_custom_command(OUTPUT ${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND ${PYFTSUBSET} ${fullFont} --output-file=${font} --unicodes=U+0020-007E,U+00A0-00FF,U+2190-21FF,U+2600-26FF,U+FFFD
            --layout-features=kern --no-hinting --name-IDs=1,2 --drop-tables+=FFTM
    DEPENDS ${fullFont} VERBATIM)
  add_custom_target(${target}_font DEPENDS ${font})
  add_dependencies(${target} ${target}_font)

  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${font})
  # The drawing needs WebGL2 itself and no extension but the one the web
  # backend asks for: enabling every extension the browser offers, one call
  # each, would delay the start by tens of milliseconds.
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${font}@/accretion/fonts/DejaVuSans.ttf" -sENVIRONMENT=web,node -lidbfs.js
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sEXPORTED_FUNCTIONS=_main,_accretionQuery -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString)
endfunction()
