#include "Base64.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VYN_BASE64_SSSE3 1
#endif

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// One table per position in a group of four characters, each giving that
// character's bits already in place in the group's three bytes (first byte
// lowest), so a group is four look-ups OR-ed together. A byte outside the
// alphabet sets the top byte, which no valid group touches, so one test per
// group finds a stop.
constexpr std::uint32_t Stop = 0xFF000000u;

constexpr std::array<std::uint32_t, 256> MakeTable(int position) {
    std::array<std::uint32_t, 256> table{};
    table.fill(Stop);
    for (std::uint32_t v = 0; v < Alphabet.size(); ++v) {
        std::uint32_t bits = 0;
        switch (position) {
        case 0:
            bits = v << 2;
            break;
        case 1:
            bits = (v >> 4) | ((v & 0x0F) << 12);
            break;
        case 2:
            bits = ((v >> 2) << 8) | ((v & 0x03) << 22);
            break;
        default:
            bits = v << 16;
            break;
        }
        table[static_cast<unsigned char>(Alphabet[v])] = bits;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> Tables[4] = {MakeTable(0), MakeTable(1), MakeTable(2), MakeTable(3)};

std::uint32_t Group(const unsigned char* in) {
    return Tables[0][in[0]] | Tables[1][in[1]] | Tables[2][in[2]] | Tables[3][in[3]];
}

void StoreThree(unsigned char* out, std::uint32_t bits) {
    out[0] = static_cast<unsigned char>(bits);
    out[1] = static_cast<unsigned char>(bits >> 8);
    out[2] = static_cast<unsigned char>(bits >> 16);
}

// Stores a group's three bytes and one spare byte in one write; the next
// group overwrites the spare.
void StoreFour(unsigned char* out, std::uint32_t bits) {
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(out, &bits, 4);
    else
        StoreThree(out, bits);
}

#ifdef VYN_BASE64_SSSE3
// Classification and translation by nibble look-ups, after Wojciech Mula's
// method. Per low and high nibble, bits whose AND is non-zero exactly for
// bytes outside the alphabet.
alignas(16) constexpr std::int8_t LowClasses[16] = {0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                                    0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A};
alignas(16) constexpr std::int8_t HighClasses[16] = {0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                                     0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
// Added to a character, by its high nibble ('/' one below its own), to give
// its 6-bit value.
alignas(16) constexpr std::int8_t Offsets[16] = {0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0};
// The three bytes of each 32-bit group, in order, packed into the low twelve.
alignas(16) constexpr std::int8_t Pack[16] = {2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1};

__attribute__((target("ssse3"))) __m128i Load16(const std::int8_t* table) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

// Sixteen characters to twelve bytes at a time while at least 24 characters
// are left, so the four spare bytes of each 16-byte store stay inside the
// room; stops before the first block holding a character outside the
// alphabet, which the byte-wise code then finds. Returns the characters read.
__attribute__((target("ssse3"))) std::size_t DecodeBlocks(const unsigned char* in, std::size_t length,
                                                          unsigned char*& o) {
    const __m128i lowClasses = Load16(LowClasses), highClasses = Load16(HighClasses);
    const __m128i offsets = Load16(Offsets), pack = Load16(Pack);
    const __m128i slash = _mm_set1_epi8(0x2F);
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 24 <= length; i += 16) {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_and_si128(_mm_srli_epi32(chars, 4), slash);
        const __m128i low = _mm_and_si128(chars, slash);
        const __m128i classes = _mm_and_si128(_mm_shuffle_epi8(lowClasses, low), _mm_shuffle_epi8(highClasses, high));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(classes, zero)) != 0xFFFF)
            break;
        const __m128i isSlash = _mm_cmpeq_epi8(chars, slash);
        chars = _mm_add_epi8(chars, _mm_shuffle_epi8(offsets, _mm_add_epi8(isSlash, high)));
        // 6-bit values a b c d to the 24 bits abcd, then the bytes in order.
        const __m128i pairs = _mm_maddubs_epi16(chars, _mm_set1_epi32(0x01400140));
        const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(groups, pack));
        o += 12;
    }
    return i;
}

__attribute__((target("avx2"))) __m256i Load16Twice(const std::int8_t* table) {
    return _mm256_broadcastsi128_si256(Load16(table));
}

// The same steps on 32 characters at a time, each 128-bit lane as above; the
// two lanes' twelve bytes are then moved together and stored as 16 + 8, so
// nothing is written past the 24 bytes decoded.
__attribute__((target("avx2"))) std::size_t DecodeBlocksAvx2(const unsigned char* in, std::size_t length,
                                                             unsigned char*& o) {
    const __m256i lowClasses = Load16Twice(LowClasses), highClasses = Load16Twice(HighClasses);
    const __m256i offsets = Load16Twice(Offsets), pack = Load16Twice(Pack);
    const __m256i together = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    const __m256i slash = _mm256_set1_epi8(0x2F);
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(chars, 4), slash);
        const __m256i low = _mm256_and_si256(chars, slash);
        const __m256i classes =
            _mm256_and_si256(_mm256_shuffle_epi8(lowClasses, low), _mm256_shuffle_epi8(highClasses, high));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(classes, zero)) != -1)
            break;
        const __m256i isSlash = _mm256_cmpeq_epi8(chars, slash);
        chars = _mm256_add_epi8(chars, _mm256_shuffle_epi8(offsets, _mm256_add_epi8(isSlash, high)));
        const __m256i pairs = _mm256_maddubs_epi16(chars, _mm256_set1_epi32(0x01400140));
        const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groups, pack), together);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16), _mm256_extracti128_si256(bytes, 1));
        o += 24;
    }
    return i;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// A large output is usually fresh memory (a texture's new pixel buffer), and
// the first write to each of its pages traps into the kernel: on a virtual
// machine that cost more than the decoding itself. Every byte is about to be
// written, so one call maps all the pages at once. Kernels before 5.14 refuse
// the advice, and the pages then fault in one by one as before.
void MapForWriting(unsigned char* out, std::size_t bytes) {
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    constexpr std::size_t Threshold = std::size_t{1} << 20;
    constexpr std::uintptr_t Page = 4096;
    if (bytes < Threshold)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(out);
    const std::uintptr_t begin = (address + Page - 1) & ~(Page - 1);
    const std::uintptr_t end = (address + bytes) & ~(Page - 1);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace

std::size_t DecodeBase64Into(std::string_view text, unsigned char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t length = text.size();
    unsigned char* o = out;
    std::size_t i = 0;
    MapForWriting(out, length / 4 * 3);
#ifdef VYN_BASE64_SSSE3
    if (HasAvx2())
        i = DecodeBlocksAvx2(in, length, o);
    if (HasSsse3())
        i += DecodeBlocks(in + i, length - i, o);
#endif

    // Two groups at a time while another whole group follows, so the spare
    // byte of each four-byte store stays inside the room.
    for (; i + 12 <= length; i += 8) {
        const std::uint32_t a = Group(in + i);
        const std::uint32_t b = Group(in + i + 4);
        if ((a | b) & Stop)
            break;
        StoreFour(o, a);
        StoreFour(o + 3, b);
        o += 6;
    }
    for (; i + 4 <= length; i += 4) {
        const std::uint32_t bits = Group(in + i);
        if (bits & Stop)
            break;
        StoreThree(o, bits);
        o += 3;
    }

    // The last, partial group: the characters before the first stop (or the
    // end), padded with zeros; k characters give k - 1 bytes.
    std::uint32_t bits = 0;
    std::size_t k = 0;
    while (k < 3 && i + k < length) {
        const std::uint32_t value = Tables[k][in[i + k]];
        if (value & Stop)
            break;
        bits |= value;
        ++k;
    }
    if (k >= 2) {
        o[0] = static_cast<unsigned char>(bits);
        if (k == 3)
            o[1] = static_cast<unsigned char>(bits >> 8);
        o += k - 1;
    }
    return static_cast<std::size_t>(o - out);
}

std::string DecodeBase64(std::string_view text) {
    std::string out(MaxDecodedBase64Size(text.size()), '\0');
    out.resize(DecodeBase64Into(text, reinterpret_cast<unsigned char*>(out.data())));
    return out;
}

std::string EncodeBase64(const unsigned char* bytes, std::size_t size) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const std::size_t rest = size - i;
    if (rest > 0) {
        const std::uint32_t v = (std::uint32_t(bytes[i]) << 16) | (rest == 2 ? std::uint32_t(bytes[i + 1]) << 8 : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
