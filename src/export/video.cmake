# The movies made with FFmpeg's libraries: MP4 (H.264), WebM (VP9), GIF.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libswscale libavutil)
target_sources(pictra_core PRIVATE
    ffmpeglibrary.cpp
    gifpalette.cpp
    videoexport.cpp
)
# Only their headers at build time: the libraries are opened when the first
# movie is made (ffmpeglibrary.cpp), so that they cost the start-up nothing.
target_include_directories(pictra_core PRIVATE
    $<TARGET_PROPERTY:PkgConfig::FFMPEG,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(pictra_core PRIVATE
    $<TARGET_PROPERTY:PkgConfig::FFMPEG,INTERFACE_COMPILE_OPTIONS>)
target_link_libraries(pictra_core PUBLIC ${CMAKE_DL_LIBS})
