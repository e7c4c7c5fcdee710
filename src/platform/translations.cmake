target_sources(pictra_core PRIVATE qttranslations.cpp uilanguage.cpp)

# The catalogs of the other languages, compiled by lrelease (Debian:
# qt6-l10n-tools) and built into the program under :/i18n.
find_program(PICTRA_LRELEASE NAMES lrelease-qt6 lrelease
    HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin REQUIRED)
find_program(PICTRA_LUPDATE NAMES lupdate-qt6 lupdate
    HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin REQUIRED)
set(PICTRA_TRANSLATIONS en)
set(pictra_qm_files)
foreach(lang IN LISTS PICTRA_TRANSLATIONS)
    set(ts ${PROJECT_SOURCE_DIR}/translations/pictra_${lang}.ts)
    set(qm ${CMAKE_BINARY_DIR}/i18n/pictra_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/i18n
        COMMAND ${PICTRA_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        COMMENT "Compiling the ${lang} catalog")
    list(APPEND pictra_qm_files ${qm})
endforeach()
set_source_files_properties(${pictra_qm_files} PROPERTIES GENERATED TRUE)
qt_add_resources(pictra_core pictra_translations
    PREFIX /i18n
    BASE ${CMAKE_BINARY_DIR}/i18n
    FILES ${pictra_qm_files})

# The catalogs brought up to date with the texts of the sources:
# cmake --build build --target update_translations
set(pictra_ts_files)
foreach(lang IN LISTS PICTRA_TRANSLATIONS)
    list(APPEND pictra_ts_files ${PROJECT_SOURCE_DIR}/translations/pictra_${lang}.ts)
endforeach()
add_custom_target(update_translations
    COMMAND ${PICTRA_LUPDATE} -silent -locations none -no-obsolete -source-language ja
        ${PROJECT_SOURCE_DIR}/src -ts ${pictra_ts_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
