# Packs the contents of a folder into an archive. Run with cmake -P:
#   -DSEVEN_ZIP=7zz -DFOLDER=<folder> -DARCHIVE=<file> -DTYPE=7z|zip [-DBLOCKS=n]
# 7z: LZMA2 with the x86 BCJ filter, the form the installer's extractor
# reads, in solid blocks of equal unpacked size that the installer decodes
# on threads of their own: four, or two, or one, as many as leave each
# block at least TARN_MIN_BLOCK bytes (BLOCKS=n asks for n, BLOCKS=1 packs
# one solid block). zip: a flat deflated archive, the skin's form.
# Twice the dictionary of -mx=7 (32 MiB): a block loses the matches that
# reach back into the block before it, which costs little once the block is
# much larger than the window those matches could span.
set(TARN_MIN_BLOCK 67108864)
if(TYPE STREQUAL "zip")
    set(options -tzip -mx=9)
else()
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${FOLDER}/*")
    set(total 0)
    set(largest 0)
    foreach(file IN LISTS files)
        file(SIZE "${file}" size)
        math(EXPR total "${total} + ${size}")
        if(size GREATER largest)
            set(largest ${size})
        endif()
    endforeach()
    if(NOT DEFINED BLOCKS)
        # Even counts, so that two cores get equal shares.
        math(EXPR four "4 * ${TARN_MIN_BLOCK}")
        math(EXPR two "2 * ${TARN_MIN_BLOCK}")
        if(NOT total LESS four)
            set(BLOCKS 4)
        elseif(NOT total LESS two)
            set(BLOCKS 2)
        else()
            set(BLOCKS 1)
        endif()
    endif()
    if(BLOCKS EQUAL 1)
        set(solid on)
    else()
        # 7-Zip closes a block before the file that would pass the limit:
        # with the largest file's size on top of the share, no sliver of
        # files is left over for a block of its own.
        math(EXPR solid "(${total} + ${BLOCKS} - 1) / ${BLOCKS} + ${largest}")
        set(solid ${solid}b)
    endif()
    set(options -t7z -m0=lzma2 -mx=7 -mf=BCJ -ms=${solid})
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
