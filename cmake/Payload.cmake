# The payload archive ("7Z" 101) and the skin zip ("ZIPRES" 102) that the
# installer carries. The payload is, in order of preference, a ready archive,
# a packed folder, or the sample product built for 64-bit Windows.
include(ExternalProject)

set(TARN_PAYLOAD_FILE "${CMAKE_BINARY_DIR}/payload/payload.7z")
set(pack_folder "${CMAKE_SOURCE_DIR}/cmake/PackFolder.cmake")

if(TARN_PAYLOAD_ARCHIVE)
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

set(TARN_SKIN_FILE "${CMAKE_BINARY_DIR}/payload/skin.zip")
set(skin_dir "${CMAKE_SOURCE_DIR}/setup/Res/skin_inst")
file(GLOB skin_files CONFIGURE_DEPENDS "${skin_dir}/*")
add_custom_command(OUTPUT "${TARN_SKIN_FILE}"
    COMMAND ${CMAKE_COMMAND} -DSEVEN_ZIP=${TARN_SEVEN_ZIP} -DFOLDER=${skin_dir}
        -DARCHIVE=${TARN_SKIN_FILE} -DTYPE=zip -P "${pack_folder}"
    DEPENDS ${skin_files}
    COMMENT "Packing the skin")
add_custom_target(tarn_skin DEPENDS "${TARN_SKIN_FILE}")
