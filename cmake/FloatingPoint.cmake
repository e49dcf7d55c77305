# Strict IEEE double arithmetic on every build.
#
# The date arithmetic truncates products such as (z - 1867216.25) * 2.7379e-05
# and depends on each being rounded to a 53-bit significand first. x87 code
# keeps 64-bit significands, which decoded 2415079 as 29 February 1900 instead
# of 1 March, so 32-bit x86 builds use SSE2 for all double arithmetic. No
# build fuses a multiply and an add into one rounding.
add_compile_options(-ffp-contract=off)
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    add_compile_options(-msse2 -mfpmath=sse)
endif()
