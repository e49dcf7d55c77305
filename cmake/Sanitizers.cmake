# AddressSanitizer and UndefinedBehaviorSanitizer for everything, stopping at
# the first report. float-cast-overflow is named explicitly: GCC's
# -fsanitize=undefined leaves it out, and double-to-integer conversions are
# exactly what the library must keep defined.
if(OMBREL_SANITIZE)
    set(ombrel_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${ombrel_sanitizers} -fno-omit-frame-pointer)
    add_link_options(${ombrel_sanitizers})
endif()

# The fuzz build: the same sanitizers, and libFuzzer's coverage counters in
# everything; the fuzz targets link libFuzzer's own main.
if(OMBREL_FUZZ)
    set(ombrel_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${ombrel_sanitizers} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
    add_link_options(${ombrel_sanitizers})
endif()
