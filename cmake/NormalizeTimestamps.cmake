# Run by CPack on the staged files before it packs them: one time stamp for
# all, SOURCE_DATE_EPOCH when the environment gives one (make passes the last
# commit's time), else a fixed date.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    set(epoch 1767225600)  # 2026-01-01
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
if(staged)
    execute_process(COMMAND touch -h -d @${epoch} ${staged} COMMAND_ERROR_IS_FATAL ANY)
endif()
