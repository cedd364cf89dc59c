/*
 * Turns report text into a request body through a chain in which each step prepares the next one's
 * input: padding yields whole blocks for the cipher, Base64 turns the binary result into text, and
 * percent-encoding covers the characters of that text that are reserved in a URL. The key is
 * assembled for one body and wiped afterwards; the cipher step wipes its own key copies and
 * schedules.
 */
#include "report/report_encoding.h"

#include <windows.h>

#include <openssl/des.h>

#include <cstdint>
#include <cstring>

namespace tarn {
namespace {

constexpr size_t kBlock = 8;

// Keys and schedules are cleared before their memory is given back.
template <typename T>
void Wipe(T& secret) {
    ::SecureZeroMemory(&secret, sizeof(secret));
}

}  // namespace

std::string PadToDesBlocks(std::string_view text) {
    // 13 bytes leave 13 % 8 = 5, so 3 bytes of value 3 follow; padding is never 0, so the last
    // byte always tells how many to strip.
    const size_t padding = kBlock - text.size() % kBlock;
    std::string padded(text);
    padded.append(padding, static_cast<char>(padding));
    return padded;
}

std::string EncryptTripleDesEcb(std::string_view blocks, const ReportKey& key) {
    if (blocks.size() % kBlock != 0) return {};
    DES_cblock keys[3];
    DES_key_schedule schedules[3];
    for (size_t k = 0; k < 3; ++k) {
        std::memcpy(keys[k], key.data() + k * kBlock, kBlock);
        // The unchecked call tests neither parity nor weak keys, so there is no failure to handle.
        DES_set_key_unchecked(&keys[k], &schedules[k]);
    }
    std::string encrypted(blocks.size(), '\0');
    for (size_t at = 0; at < blocks.size(); at += kBlock) {
        DES_cblock in;
        DES_cblock out;
        std::memcpy(in, blocks.data() + at, kBlock);
        DES_ecb3_encrypt(&in, &out, &schedules[0], &schedules[1], &schedules[2], DES_ENCRYPT);
        std::memcpy(encrypted.data() + at, out, kBlock);
    }
    Wipe(keys);
    Wipe(schedules);
    return encrypted;
}

std::string Base64Encode(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t count = bytes.size() - at < 3 ? bytes.size() - at : 3;
        std::uint32_t group = 0;
        for (size_t i = 0; i < 3; ++i) {
            // Without the unsigned cast a byte above 0x7F could be sign-extended and overwrite the
            // bits of the bytes before it in group.
            const std::uint32_t byte = i < count ? static_cast<std::uint8_t>(bytes[at + i]) : 0;
            group = (group << 8) | byte;
        }
        // A lone byte 0x4D gives group 0x4D0000, whose first two sextets, 19 and 16, are T and Q:
        // TQ==.
        for (size_t i = 0; i < 4; ++i) {
            // n input bytes fill n + 1 characters; "=" stands for the rest.
            text += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
        }
    }
    return text;
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                                byte == '.' || byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string EncodeReportBodyWithKey(std::string_view text, const ReportKey& key) {
    // The padded length is a multiple of 8, so the cipher's empty result for a bad length cannot
    // occur here.
    return PercentEncode(Base64Encode(EncryptTripleDesEcb(PadToDesBlocks(text), key)));
}

std::string EncodeReportBody(const std::string& text) {
    ReportKey reportKey = AssembleReportKey();
    std::string body = EncodeReportBodyWithKey(text, reportKey);
    Wipe(reportKey);
    return body;
}

}  // namespace tarn
