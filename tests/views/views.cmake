pictra_add_test(test_views SOURCES test_views.cpp LIBS pictra_ui)
target_include_directories(test_views PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
pictra_add_test(test_pageediting SOURCES test_pageediting.cpp LIBS pictra_ui)
target_include_directories(test_pageediting PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
