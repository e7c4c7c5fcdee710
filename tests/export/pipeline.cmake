# The pipeline that makes the pages of the one-file formats and movies ahead
# of their writers, within the memory budget.
pictra_add_test(test_pagepipeline SOURCES test_pagepipeline.cpp LIBS pictra_core)
