# The static libraries that scripts/setup cross-built into its cache.

function(tarn_import target folder library)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION "${folder}/lib/${library}"
        INTERFACE_INCLUDE_DIRECTORIES "${folder}/include")
endfunction()

tarn_import(tarn::zlib "${TARN_DEP_ZLIB}" libz.a)
tarn_import(tarn::lzma "${TARN_DEP_XZ}" liblzma.a)
set_property(TARGET tarn::lzma PROPERTY INTERFACE_COMPILE_DEFINITIONS LZMA_API_STATIC)
tarn_import(tarn::archive "${TARN_DEP_ARCHIVE}" libarchive.a)
set_property(TARGET tarn::archive PROPERTY INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC)
set_property(TARGET tarn::archive PROPERTY INTERFACE_LINK_LIBRARIES tarn::lzma tarn::zlib bcrypt)
tarn_import(tarn::pugixml "${TARN_DEP_PUGIXML}" libpugixml.a)
tarn_import(tarn::jsoncpp "${TARN_DEP_JSONCPP}" libjsoncpp.a)
tarn_import(tarn::crypto "${TARN_DEP_OPENSSL}" libcrypto.a)
set_property(TARGET tarn::crypto PROPERTY INTERFACE_COMPILE_DEFINITIONS
    OPENSSL_API_COMPAT=0x10100000L)
set_property(TARGET tarn::crypto PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32 bcrypt advapi32
    user32)
tarn_import(tarn::gtest "${TARN_DEP_GTEST}" libgtest.a)
tarn_import(tarn::gtest_main "${TARN_DEP_GTEST}" libgtest_main.a)
set_property(TARGET tarn::gtest_main PROPERTY INTERFACE_LINK_LIBRARIES tarn::gtest)
