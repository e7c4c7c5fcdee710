# The manual that ヘルプ → 目次 opens: copied beside the program in the build
# tree (manual/), installed under share/nemor-pictra/manual; the program looks
# in both places.
include(GNUInstallDirs)
set(pictra_manual_files
    ${PROJECT_SOURCE_DIR}/res/manual/index.html
    ${PROJECT_SOURCE_DIR}/docs/mainwindow.png
    ${PROJECT_SOURCE_DIR}/docs/balloon.png)
set(pictra_manual_dir ${CMAKE_BINARY_DIR}/manual)
set(pictra_manual_copies)
foreach(file IN LISTS pictra_manual_files)
    get_filename_component(name ${file} NAME)
    list(APPEND pictra_manual_copies ${pictra_manual_dir}/${name})
endforeach()
add_custom_command(
    OUTPUT ${pictra_manual_copies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pictra_manual_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pictra_manual_files} ${pictra_manual_dir}
    DEPENDS ${pictra_manual_files}
    COMMENT "Copying the manual beside the program")
add_custom_target(pictra_manual ALL DEPENDS ${pictra_manual_copies})
set(pictra_manual_install ${CMAKE_INSTALL_DATADIR}/nemor-pictra/manual)
install(FILES ${pictra_manual_files} DESTINATION ${pictra_manual_install})
# The installed manual as seen from the installed program in bin/.
file(RELATIVE_PATH pictra_manual_from_bin /prefix/bin /prefix/${pictra_manual_install})
set_source_files_properties(manual.cpp TARGET_DIRECTORY pictra_core PROPERTIES
    COMPILE_DEFINITIONS PICTRA_INSTALLED_MANUAL="${pictra_manual_from_bin}")
target_sources(pictra_core PRIVATE manual.cpp)
