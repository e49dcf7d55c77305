# What the tests and the fuzz targets share (tests/support): patterned host
# calls, plain oracles, a guarded page. Found as "tests/...".
if(NOT TARGET ombrel_test_support)
    add_library(ombrel_test_support INTERFACE)
    ombrel_include_root(ombrel_test_support INTERFACE tests)
    target_link_libraries(ombrel_test_support INTERFACE ombrel_loader)
endif()
