# Where things go, in the build tree and in an installation alike.
set(KORVANE_BUILD_PREFIX ${CMAKE_BINARY_DIR})
set(KORVANE_DATA_DIR share/korvane)
set(KORVANE_PLUGIN_DIR ${KORVANE_DATA_DIR}/plugins)
set(KORVANE_LOCALE_DIR share/locale)
set(KORVANE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# A target of the library's kind (-fPIC) parses the common headers from the library's copy.
function(korvane_reuse_precompiled_headers target)
  if(KORVANE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM korvane_lib)
  endif()
endfunction()

# Links a program against the whole library and exports every symbol, so that
# plug-in libraries loaded at run time resolve the program's classes.
function(korvane_link_program target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,korvane_lib>" ${KORVANE_DEPENDENCIES})
endfunction()

# A plug-in library: built against the program's headers, not linked with it.
# TEXTS names further sources whose texts belong to its catalogue (those of
# a static library it links).
function(korvane_add_plugin name)
  cmake_parse_arguments(PLUGIN "" "" "SOURCES;LINK;TEXTS" ${ARGN})
  set(target KorvanePlugin${name})
  add_library(${target} SHARED ${PLUGIN_SOURCES})
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:korvane_lib,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:korvane_lib,INTERFACE_COMPILE_DEFINITIONS>)
  target_link_libraries(${target} PRIVATE ${PLUGIN_LINK})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${KORVANE_BUILD_PREFIX}/${KORVANE_PLUGIN_DIR}
    INSTALL_RPATH "$ORIGIN")
  add_dependencies(${target} korvane_lib)
  korvane_reuse_precompiled_headers(${target})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${target}.plugin
    ${KORVANE_BUILD_PREFIX}/${KORVANE_PLUGIN_DIR}/${target}.plugin COPYONLY)
  install(TARGETS ${target} LIBRARY DESTINATION ${KORVANE_PLUGIN_DIR})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${target}.plugin DESTINATION ${KORVANE_PLUGIN_DIR})
  korvane_add_plugin_catalogue(${target} ${PLUGIN_SOURCES} ${PLUGIN_TEXTS})
endfunction()

# The plug-in's own message catalogue, its domain named after the plug-in:
# texts are Hungarian in the source and carried over unchanged, like the
# program's own. Texts are marked with translate() and N_().
function(korvane_add_plugin_catalogue domain)
  set(texts ${ARGN})
  list(FILTER texts INCLUDE REGEX "\\.(cpp|h)$")
  list(SORT texts)
  set(pot ${CMAKE_CURRENT_BINARY_DIR}/${domain}.pot)
  set(po ${CMAKE_CURRENT_BINARY_DIR}/${domain}.po)
  set(mo ${KORVANE_BUILD_PREFIX}/${KORVANE_LOCALE_DIR}/hu/LC_MESSAGES/${domain}.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_BUILD_PREFIX}/${KORVANE_LOCALE_DIR}/hu/LC_MESSAGES
    COMMAND ${XGETTEXT_PROGRAM} --language=C++ --from-code=UTF-8 --keyword=translate --keyword=N_
            --package-name=${domain} --package-version=${PROJECT_VERSION} --no-location --force-po -o ${pot} ${texts}
    COMMAND ${MSGEN_PROGRAM} --lang=hu -o ${po} ${pot}
    COMMAND ${MSGFMT_PROGRAM} --check-format -o ${mo} ${po}
    DEPENDS ${texts}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Building the message catalogue of ${domain}")
  add_custom_target(${domain}_catalogue DEPENDS ${mo})
  add_dependencies(${domain} ${domain}_catalogue)
  install(FILES ${mo} DESTINATION ${KORVANE_LOCALE_DIR}/hu/LC_MESSAGES)
endfunction()

# Embeds the GIF images of a plug-in (each under its file's name) into
# generated sources of the plug-in's build folder; answers them in `sources`.
function(korvane_embed_plugin_icons name sources)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${name}.h)
  set(code ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(
    OUTPUT ${header} ${code}
    COMMAND ${RESWRAP_PROGRAM} -i -n ${name} -o ${header} ${ARGN}
    COMMAND ${RESWRAP_PROGRAM} -e -n ${name} -o ${code} ${ARGN}
    DEPENDS ${ARGN}
    COMMENT "Embedding the icons of ${name}")
  set(${sources} ${code} ${header} PARENT_SCOPE)
endfunction()

# The code of a plug-in as a static library, built against the program's
# headers and not linked with it: the plug-in's shared library and the test
# programs named under TESTED_BY (a test area or a benchmark) link it.
function(korvane_add_plugin_library target)
  cmake_parse_arguments(LIBRARY "" "" "SOURCES;LINK;TESTED_BY" ${ARGN})
  add_library(${target} STATIC ${LIBRARY_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
    PRIVATE $<TARGET_PROPERTY:korvane_lib,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:korvane_lib,INTERFACE_COMPILE_DEFINITIONS>)
  target_link_libraries(${target} PUBLIC ${LIBRARY_LINK})
  add_dependencies(${target} korvane_lib)
  korvane_reuse_precompiled_headers(${target})
  foreach(program IN LISTS LIBRARY_TESTED_BY)
    set_property(GLOBAL APPEND PROPERTY KORVANE_TEST_LIBRARIES_${program} ${target})
  endforeach()
endfunction()
