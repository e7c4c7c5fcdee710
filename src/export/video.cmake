# The movies made with FFmpeg's libraries: MP4 (H.264), WebM (VP9), GIF.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libswscale libavutil)
target_sources(pictra_core PRIVATE
    gifpalette.cpp
    videoexport.cpp
)
target_link_libraries(pictra_core PUBLIC PkgConfig::FFMPEG)
