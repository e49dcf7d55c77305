# Warnings as errors, for the project's own code only: third-party sources
# (the test framework) build with their own settings.
add_library(ombrel_warnings INTERFACE)
target_compile_options(ombrel_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
