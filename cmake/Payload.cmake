# The payload archive ("7Z" 101) and the skin zip ("ZIPRES" 102) that the
# installer carries. The payload is, in order of preference, a ready archive,
# a packed folder, or the sample product built for 64-bit Windows.
include(ExternalProject)

set(TARN_PAYLOAD_FILE "${CMAKE_BINARY_DIR}/payload/payload.7z")
set(pack_folder "${CMAKE_SOURCE_DIR}/cmake/PackFolder.cmake")
# Another target's build folder of these sources, configured with the same
# payload options: its payload, sample product and skin are the same files
# for every target, so a second target copies them instead of making them
# again.
set(TARN_ASSETS_FROM "" CACHE PATH "Build folder whose payload, sample product and skin to reuse")

if(TARN_ASSETS_FROM)
    add_custom_command(OUTPUT "${TARN_PAYLOAD_FILE}"
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/sample-product"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${TARN_ASSETS_FROM}/sample-product"
            "${CMAKE_BINARY_DIR}/sample-product"
        COMMAND ${CMAKE_COMMAND} -E copy "${TARN_ASSETS_FROM}/payload/payload.7z"
            "${TARN_PAYLOAD_FILE}"
        DEPENDS "${TARN_ASSETS_FROM}/payload/payload.7z"
        COMMENT "Taking the payload of ${TARN_ASSETS_FROM}")
    add_custom_target(tarn_payload DEPENDS "${TARN_PAYLOAD_FILE}")
elseif(TARN_PAYLOAD_ARCHIVE)
    add_custom_command(OUTPUT "${TARN_PAYLOAD_FILE}"
        COMMAND ${CMAKE_COMMAND} -E copy "${TARN_PAYLOAD_ARCHIVE}" "${TARN_PAYLOAD_FILE}"
        DEPENDS "${TARN_PAYLOAD_ARCHIVE}")
    add_custom_target(tarn_payload DEPENDS "${TARN_PAYLOAD_FILE}")
elseif(TARN_PAYLOAD_DIR)
    file(GLOB_RECURSE payload_files CONFIGURE_DEPENDS "${TARN_PAYLOAD_DIR}/*")
    add_custom_command(OUTPUT "${TARN_PAYLOAD_FILE}"
        COMMAND ${CMAKE_COMMAND} -DSEVEN_ZIP=${TARN_SEVEN_ZIP} -DFOLDER=${TARN_PAYLOAD_DIR}
            -DARCHIVE=${TARN_PAYLOAD_FILE} -DTYPE=7z -P "${pack_folder}"
        DEPENDS ${payload_files}
        COMMENT "Packing ${TARN_PAYLOAD_DIR}")
    add_custom_target(tarn_payload DEPENDS "${TARN_PAYLOAD_FILE}")
else()
    if(NOT TARN_SAMPLE_DEPS_FILE)
        message(FATAL_ERROR "TARN_SAMPLE_DEPS_FILE is needed to build the sample product")
    endif()
    ExternalProject_Add(sample_product
        SOURCE_DIR "${CMAKE_SOURCE_DIR}/sample"
        BINARY_DIR "${CMAKE_BINARY_DIR}/sample"
        CMAKE_GENERATOR Ninja
        CMAKE_ARGS
            "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-x86_64.cmake"
            -DCMAKE_BUILD_TYPE=Release
            "-DTARN_DEPS_FILE=${TARN_SAMPLE_DEPS_FILE}"
            "-DTARN_STAGE_DIR=${CMAKE_BINARY_DIR}/sample-product"
            "-DTARN_PAYLOAD_ARCHIVE=${TARN_PAYLOAD_FILE}"
            "-DTARN_SEVEN_ZIP=${TARN_SEVEN_ZIP}"
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS "${TARN_PAYLOAD_FILE}")
    add_custom_target(tarn_payload)
    add_dependencies(tarn_payload sample_product)
endif()

# The skin: images drawn at build time by the skin's generator, layouts (two
# of them carry the build's page addresses), the pages' carried texts, fonts,
# icon and batch file, all packed flat. Python with PIL comes from Debian (python3-pil).
set(TARN_SKIN_FILE "${CMAKE_BINARY_DIR}/payload/skin.zip")
set(TARN_SKIN_PYTHON "/usr/bin/python3" CACHE FILEPATH "Python with PIL, draws the skin's images")
set(skin_src "${CMAKE_SOURCE_DIR}/setup/Res/skin_inst")
set(skin_images "${CMAKE_BINARY_DIR}/skin/images")
set(skin_files "${CMAKE_BINARY_DIR}/skin/files")
set(skin_inputs)
foreach(name wnd_main_zh_CN.xml messagebox_zh_CN.xml loadingbox.xml font_zh_CN.xml zip_skin.bat)
    configure_file("${skin_src}/${name}" "${skin_files}/${name}" COPYONLY)
    list(APPEND skin_inputs "${skin_files}/${name}")
endforeach()
foreach(name wnd_agreement_zh_CN.xml wnd_privacy_zh_CN.xml)
    configure_file("${skin_src}/${name}.in" "${skin_files}/${name}" @ONLY)
    list(APPEND skin_inputs "${skin_files}/${name}")
endforeach()
# The pages' carried texts, under the names the two layouts give them.
configure_file("${TARN_AGREEMENT_TEXT}" "${skin_files}/agreement_zh_CN.txt" COPYONLY)
configure_file("${TARN_PRIVACY_TEXT}" "${skin_files}/privacy_zh_CN.txt" COPYONLY)
list(APPEND skin_inputs "${skin_files}/agreement_zh_CN.txt" "${skin_files}/privacy_zh_CN.txt")
configure_file("${CMAKE_SOURCE_DIR}/setup/Res/setup.ico" "${skin_files}/install.ico" COPYONLY)
list(APPEND skin_inputs "${skin_files}/install.ico")
if(TARN_ASSETS_FROM)
    add_custom_command(OUTPUT "${TARN_SKIN_FILE}"
        COMMAND ${CMAKE_COMMAND} -E copy "${TARN_ASSETS_FROM}/payload/skin.zip" "${TARN_SKIN_FILE}"
        DEPENDS "${TARN_ASSETS_FROM}/payload/skin.zip"
        COMMENT "Taking the skin of ${TARN_ASSETS_FROM}")
else()
    add_custom_command(OUTPUT "${TARN_SKIN_FILE}"
        COMMAND "${TARN_SKIN_PYTHON}" "${skin_src}/make_skin.py" "${skin_images}"
        COMMAND "${TARN_SKIN_PYTHON}" "${CMAKE_SOURCE_DIR}/cmake/pack_flat_zip.py"
            "${TARN_SKIN_FILE}" "${skin_images}" "${skin_files}"
        DEPENDS "${skin_src}/make_skin.py" "${CMAKE_SOURCE_DIR}/cmake/pack_flat_zip.py"
            ${skin_inputs} /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
        COMMENT "Drawing and packing the skin")
endif()
add_custom_target(tarn_skin DEPENDS "${TARN_SKIN_FILE}")
