// memcpy for the whole program: short copies inline, long ones to msvcrt.
//
// The LZMA decoder copies every match with memcpy, mostly a few bytes at a
// time, millions of times per payload. msvcrt's memcpy sits behind a DLL
// call and lines the destination up first (under Wine a byte and a word at
// a time), which for such copies costs more than the copy itself: on a
// payload of small files it was an eighth of the installer's CPU time.
// Defining the symbol here keeps the linker from taking msvcrt's.

#include <cstddef>

extern "C" void* memmove(void* destination, const void* source, std::size_t bytes);

namespace {

template <std::size_t Size>
struct Chunk {
    unsigned char bytes[Size];
};

// The head and the tail of the range, which may overlap: every length from
// Size to 2 * Size is covered without a loop or a branch on the length.
template <std::size_t Size>
void CopyEnds(unsigned char* to, const unsigned char* from, std::size_t bytes) {
    Chunk<Size> head;
    Chunk<Size> tail;
    __builtin_memcpy(&head, from, Size);
    __builtin_memcpy(&tail, from + bytes - Size, Size);
    __builtin_memcpy(to, &head, Size);
    __builtin_memcpy(to + bytes - Size, &tail, Size);
}

}  // namespace

// The pointers are not restrict-qualified on purpose: with them the
// compiler may prove the memmove below overlap-free and turn it back into
// a call to this very function.
extern "C" void* memcpy(void* destination, const void* source, std::size_t bytes) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (bytes > 64) return memmove(destination, source, bytes);
    if (bytes > 32) {
        CopyEnds<32>(to, from, bytes);
    } else if (bytes > 16) {
        CopyEnds<16>(to, from, bytes);
    } else if (bytes >= 8) {
        CopyEnds<8>(to, from, bytes);
    } else if (bytes >= 4) {
        CopyEnds<4>(to, from, bytes);
    } else if (bytes > 0) {
        const unsigned char first = from[0];
        const unsigned char middle = from[bytes / 2];
        const unsigned char last = from[bytes - 1];
        to[0] = first;
        to[bytes / 2] = middle;
        to[bytes - 1] = last;
    }
    return destination;
}
