# AddressSanitizer and UndefinedBehaviorSanitizer for everything, stopping at
# the first report. float-cast-overflow is named explicitly: GCC's
# -fsanitize=undefined leaves it out, and double-to-integer conversions are
# exactly what the library must keep defined. The fuzz build has the same
# sanitizers, and libFuzzer's coverage counters in everything; the fuzz
# targets link libFuzzer's own main.
if(OMBREL_SANITIZE OR OMBREL_FUZZ)
    set(ombrel_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${ombrel_sanitizers} -fno-omit-frame-pointer)
    add_link_options(${ombrel_sanitizers})
endif()
if(OMBREL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
# ThreadSanitizer for everything, the module included: a build of its own,
# as it cannot be combined with AddressSanitizer. It reports a write to
# memory that another thread reads or writes without an order between them.
if(OMBREL_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
