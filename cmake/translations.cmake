# SPDX-License-Identifier: GPL-3.0-or-later
# Translations. The build writes the template translations/vellumix.ts of
# every text the program shows (lupdate); a translator copies it to
# translations/vellumix_<language>.ts in the sources and fills it in. Each
# such file becomes a .qm that is installed, and that the program loads
# for a user of that language.
find_program(VELLUMIX_LUPDATE NAMES lupdate lupdate-qt6
  HINTS /usr/lib/qt6/bin REQUIRED)
find_program(VELLUMIX_LRELEASE NAMES lrelease lrelease-qt6
  HINTS /usr/lib/qt6/bin REQUIRED)

set(VELLUMIX_TRANSLATIONS_DIR ${CMAKE_INSTALL_DATADIR}/vellumix/translations)
# The program finds them beside itself, installed or in the build folder.
file(RELATIVE_PATH translations_from_program /${CMAKE_INSTALL_BINDIR}
  /${VELLUMIX_TRANSLATIONS_DIR})
target_compile_definitions(vellumix_ui PRIVATE
  VELLUMIX_TRANSLATIONS_FROM_PROGRAM="${translations_from_program}")

file(GLOB_RECURSE translated_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cc ${PROJECT_SOURCE_DIR}/src/*.h)
set(template ${CMAKE_BINARY_DIR}/translations/vellumix.ts)
# Ninja makes the folders of a command's outputs, Makefiles do not, and
# lupdate cannot write into a missing one.
add_custom_command(OUTPUT ${template}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations
  COMMAND ${VELLUMIX_LUPDATE} -silent -no-obsolete -locations relative
          -source-language en ${PROJECT_SOURCE_DIR}/src -ts ${template}
  DEPENDS ${translated_sources}
  COMMENT "Writing the translation template translations/vellumix.ts")
add_custom_target(vellumix_translation_template ALL DEPENDS ${template})

file(GLOB translations CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/translations/vellumix_*.ts)
set(compiled_translations)
foreach(translation ${translations})
  get_filename_component(name ${translation} NAME_WE)
  set(compiled ${CMAKE_BINARY_DIR}/${VELLUMIX_TRANSLATIONS_DIR}/${name}.qm)
  add_custom_command(OUTPUT ${compiled}
    COMMAND ${CMAKE_COMMAND} -E make_directory
            ${CMAKE_BINARY_DIR}/${VELLUMIX_TRANSLATIONS_DIR}
    COMMAND ${VELLUMIX_LRELEASE} -silent ${translation} -qm ${compiled}
    DEPENDS ${translation})
  list(APPEND compiled_translations ${compiled})
endforeach()
add_custom_target(vellumix_translations ALL DEPENDS ${compiled_translations})
if(compiled_translations)
  install(FILES ${compiled_translations}
    DESTINATION ${VELLUMIX_TRANSLATIONS_DIR})
endif()
