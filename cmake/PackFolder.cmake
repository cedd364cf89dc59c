# Packs the contents of a folder into an archive. Run with cmake -P:
#   -DSEVEN_ZIP=7zz -DFOLDER=<folder> -DARCHIVE=<file> -DTYPE=7z|zip
# 7z: one solid LZMA2 block with the x86 BCJ filter, the form the installer's
# extractor reads. zip: a flat deflated archive, the skin's form.
if(TYPE STREQUAL "zip")
    set(options -tzip -mx=9)
else()
    set(options -t7z -m0=lzma2 -mx=7 -mf=BCJ -ms=on)
endif()
file(REMOVE "${ARCHIVE}")
execute_process(
    COMMAND "${SEVEN_ZIP}" a ${options} -bso0 -bsp0 "${ARCHIVE}" "*"
    WORKING_DIRECTORY "${FOLDER}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${ARCHIVE}")
    message(FATAL_ERROR "packing ${FOLDER} into ${ARCHIVE} failed")
endif()
