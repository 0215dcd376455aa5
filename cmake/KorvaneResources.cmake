# Embedded images, the run-time data folder and the message catalogue.

file(GLOB KORVANE_ICON_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/*.gif)
list(SORT KORVANE_ICON_FILES)
set(KORVANE_ICON_SOURCES ${KORVANE_GENERATED_DIR}/KorvaneIcons.cpp)
add_custom_command(
  OUTPUT ${KORVANE_GENERATED_DIR}/KorvaneIcons.cpp ${KORVANE_GENERATED_DIR}/KorvaneIcons.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_GENERATED_DIR}
  COMMAND ${RESWRAP_PROGRAM} -i -n KorvaneIcons -o ${KORVANE_GENERATED_DIR}/KorvaneIcons.h ${KORVANE_ICON_FILES}
  COMMAND ${RESWRAP_PROGRAM} -e -n KorvaneIcons -o ${KORVANE_GENERATED_DIR}/KorvaneIcons.cpp ${KORVANE_ICON_FILES}
  DEPENDS ${KORVANE_ICON_FILES}
  COMMENT "Embedding icons")
set_source_files_properties(${KORVANE_ICON_SOURCES} PROPERTIES GENERATED TRUE)

# The texts are Hungarian in the source, so the Hungarian catalogue carries
# every text of the program over unchanged; it is extracted at build time.
# The toolkit's own texts are English: their Hungarian comes first.
set(KORVANE_TEXT_SOURCES)
foreach(area IN LISTS KORVANE_AREAS)
  file(GLOB_RECURSE area_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${area}/*.cpp ${CMAKE_SOURCE_DIR}/${area}/*.h)
  list(APPEND KORVANE_TEXT_SOURCES ${area_texts})
endforeach()
list(SORT KORVANE_TEXT_SOURCES)
set(KORVANE_POT_FILE ${KORVANE_GENERATED_DIR}/korvane.pot)
set(KORVANE_PO_FILE ${KORVANE_GENERATED_DIR}/hu.po)
set(KORVANE_TOOLKIT_PO_FILE ${CMAKE_SOURCE_DIR}/data/locale/toolkit.hu.po)
set(KORVANE_MO_FILE ${KORVANE_BUILD_PREFIX}/${KORVANE_LOCALE_DIR}/hu/LC_MESSAGES/korvane.mo)
add_custom_command(
  OUTPUT ${KORVANE_MO_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_GENERATED_DIR} ${KORVANE_BUILD_PREFIX}/${KORVANE_LOCALE_DIR}/hu/LC_MESSAGES
  COMMAND ${XGETTEXT_PROGRAM} --language=C++ --from-code=UTF-8 --keyword=gettext --keyword=_ --keyword=N_
          --package-name=korvane --package-version=${PROJECT_VERSION} --no-location --force-po
          -o ${KORVANE_POT_FILE} ${KORVANE_TEXT_SOURCES}
  COMMAND ${MSGEN_PROGRAM} --lang=hu -o ${KORVANE_PO_FILE} ${KORVANE_POT_FILE}
  COMMAND ${MSGCAT_PROGRAM} --use-first -o ${KORVANE_PO_FILE} ${KORVANE_TOOLKIT_PO_FILE} ${KORVANE_PO_FILE}
  COMMAND ${MSGFMT_PROGRAM} --check-format -o ${KORVANE_MO_FILE} ${KORVANE_PO_FILE}
  DEPENDS ${KORVANE_TEXT_SOURCES} ${KORVANE_TOOLKIT_PO_FILE}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Building the Hungarian message catalogue")

set(KORVANE_DATA_SUBDIRS dbpatch sound testdata)
set(KORVANE_DATA_COMMANDS)
foreach(sub IN LISTS KORVANE_DATA_SUBDIRS)
  list(APPEND KORVANE_DATA_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy_directory
    ${CMAKE_SOURCE_DIR}/data/${sub} ${KORVANE_BUILD_PREFIX}/${KORVANE_DATA_DIR}/${sub})
endforeach()
add_custom_target(korvane_data ALL
  ${KORVANE_DATA_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_BUILD_PREFIX}/${KORVANE_PLUGIN_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_BUILD_PREFIX}/etc
  DEPENDS ${KORVANE_MO_FILE}
  COMMENT "Laying out the data folder")


foreach(sub IN LISTS KORVANE_DATA_SUBDIRS)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/${sub}/ DESTINATION ${KORVANE_DATA_DIR}/${sub})
endforeach()
install(DIRECTORY DESTINATION ${KORVANE_PLUGIN_DIR})
install(DIRECTORY DESTINATION etc)
# The HTTPS clients trust the system's certificate store as it is when they
# run; the copy of it that earlier installations put here would outlive it.
install(CODE "file(REMOVE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KORVANE_DATA_DIR}/cacert.pem\")")
install(FILES ${KORVANE_MO_FILE} DESTINATION ${KORVANE_LOCALE_DIR}/hu/LC_MESSAGES)
