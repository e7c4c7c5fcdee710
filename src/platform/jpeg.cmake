# JPEG files straight from the pixels' rows, through libjpeg-turbo (the library
# Qt's own JPEG writer uses; its BGR and BGRX input layouts are what the
# pictures lie in).
find_package(JPEG REQUIRED GLOBAL)
target_sources(pictra_core PRIVATE bmprows.cpp jpegencoder.cpp)
target_link_libraries(pictra_core PRIVATE JPEG::JPEG)
