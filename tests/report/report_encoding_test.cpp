/*
 * Checks the stages that turn a report's text into its body: PadToDesBlocks fills the text to
 * whole 8-byte blocks, EncryptTripleDesEcb encrypts them, then Base64Encode and PercentEncode make
 * the result plain text. The stages are tested one by one against known answers, then as a chain
 * through EncodeReportBodyWithKey. Expected bytes are tied to kNistKey; the key from
 * AssembleReportKey is checked only for its shape and for being the one EncodeReportBody uses.
 */
#include "report/report_encoding.h"

#include <gtest/gtest.h>

#include <regex>

#include "report/report_key.h"

namespace tarn {
namespace {

// Reads two digits per byte, so "a826" gives A8 26; an odd last digit is dropped. The bound is at
// + 1 < size() because size() - 1 would wrap round for an empty string.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

// The key of the triple-DES example in NIST SP 800-67.
const ReportKey kNistKey =
    ReportKeyFromParts({0x01234567, 0x89ABCDEF, 0x23456789, 0xABCDEF01, 0x456789AB, 0xCDEF0123});

TEST(ReportKey, PartsAreLaidOutMostSignificantByteFirst) {
    const ReportKey key = ReportKeyFromParts(
        {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F, 0x10111213, 0xFFFEFDFC});
    // The first five parts spell the bytes 0x00 to 0x13, so each byte equals its index. The sixth
    // part breaks the run with FF FE FD FC, which also shows that bytes above 127 compare as
    // unsigned values.
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(key[i], i) << i;
    EXPECT_EQ(key[20], 0xFF);
    EXPECT_EQ(key[23], 0xFC);
    // Two parts make one 8-byte DES key, so parts 0, 2 and 4 start the three keys at offsets 0, 8
    // and 16.
    EXPECT_EQ(kNistKey[0], 0x01);
    EXPECT_EQ(kNistKey[8], 0x23);
    EXPECT_EQ(kNistKey[16], 0x45);
}

TEST(ReportEncoding, PaddingAlwaysAddsOneToEightBytes) {
    for (size_t length = 0; length <= 25; ++length) {
        SCOPED_TRACE(length);
        const std::string text(length, 'x');
        const std::string padded = PadToDesBlocks(text);
        // Length 13 gives 8 - 5 = 3 bytes of value 3 and 16 in all; length 16 gives 8 - 0 = 8 more
        // and 24 in all. The count is never 0, so the last byte always tells how much to remove.
        const size_t padding = 8 - length % 8;
        ASSERT_EQ(padded.size(), length + padding);
        EXPECT_EQ(padded.size() % 8, 0u);
        EXPECT_EQ(padded.substr(0, length), text);
        EXPECT_EQ(padded.substr(length), std::string(padding, static_cast<char>(padding)));
    }
    // A whole block of eights after a multiple of 8, a single one after 7.
    EXPECT_EQ(PadToDesBlocks("12345678"), "12345678" + std::string(8, '\x08'));
    EXPECT_EQ(PadToDesBlocks("1234567"), "1234567\x01");
    EXPECT_EQ(PadToDesBlocks(""), std::string(8, '\x08'));
}

TEST(ReportEncoding, TripleDesKnownAnswers) {
    // NIST SP 800-67's example, ciphertext as published there.
    EXPECT_EQ(EncryptTripleDesEcb("The qufck brown fox jump", kNistKey),
              FromHex("a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900"));
    // Flipping every parity bit changes nothing.
    ReportKey flipped = kNistKey;
    // DES ignores the lowest bit of each key byte, its parity bit, so 0x01 and 0x00 act alike as a
    // key byte.
    for (auto& byte : flipped)
        byte ^= 0x01;
    EXPECT_EQ(EncryptTripleDesEcb("The qufck brown fox jump", flipped),
              FromHex("a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900"));
    // Blocks are encrypted on their own: no chaining, no vector.
    const std::string twice = EncryptTripleDesEcb("ABCDEFGHABCDEFGH", kNistKey);
    // 16 bytes in, 16 out: the cipher adds no padding of its own. The size must hold before the
    // halves are compared, as substr(8) throws on a shorter string.
    ASSERT_EQ(twice.size(), 16u);
    EXPECT_EQ(twice.substr(0, 8), twice.substr(8));
    // Three independent keys: the same key three times is plain DES and
    // gives another answer.
    const ReportKey single = ReportKeyFromParts(
        {0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF});
    // Both sides encrypt the same block ABCDEFGH, so only the key differs. With three equal keys
    // the decrypt step undoes the first encrypt step, which leaves one DES pass.
    EXPECT_NE(EncryptTripleDesEcb("ABCDEFGH", single), twice.substr(0, 8));
    // Only whole blocks are taken.
    EXPECT_EQ(EncryptTripleDesEcb("1234567", kNistKey), "");
    // Empty output means either no input or a partial block, so callers pad first; padded text is
    // never empty.
    EXPECT_EQ(EncryptTripleDesEcb("", kNistKey), "");
}

TEST(ReportEncoding, Base64AsRfc4648) {
    // FB FF splits into the 6-bit values 62, 63 and 60, hence "+/8" and one "=". The zero bytes
    // need an explicit length, or the string would end at the first of them.
    const std::pair<std::string, std::string> cases[] = {
        // The test vectors of RFC 4648, section 10.
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        // The last two characters of the alphabet, and bytes above 127.
        {"\xFB\xFF", "+/8="},
        {"\xFF\xFF\xFF", "////"},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Base64Encode(bytes), text) << text;
}

TEST(ReportEncoding, PercentEncodingKeepsOnlyUnreservedCharacters) {
    // Base64's three special characters are all escaped, a space becomes %20 rather than "+", and
    // the hexadecimal digits are upper case.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"-_.~", "-_.~"},
        {"+/=", "%2B%2F%3D"},
        {"a b%", "a%20b%25"},
        {"\xFF\x01", "%FF%01"},
        {"4u/2bVeqgjM=", "4u%2F2bVeqgjM%3D"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(PercentEncode(text), encoded) << encoded;
}

TEST(ReportEncoding, BodiesAsTheOpensslToolMakesThem) {
    // Expected values: `openssl enc -des-ede3 -K <key>` (PKCS#5 padding) and
    // `base64`, then percent-encoded.
    const std::pair<std::string, std::string> cases[] = {
        {"The quick brown fox jump", "HM8jhp0JMz7M4hyBEiVv5mjVwF3ZtrkAgyhGtS%2BeIT0%3D"},
        {"12345678", "4YTACwjUc6qDKEa1L54hPQ%3D%3D"},
        {"abc", "4u%2F2bVeqgjM%3D"},
        {"", "gyhGtS%2BeIT0%3D"},
        {"{\"a\":1}\n", "QPhzvhyR8CWDKEa1L54hPQ%3D%3D"},
        {"\xE9\xB9\xB0\xE9\x9A\xBC", "D%2BYRNfI2VSE%3D"},
    };
    // The empty text encrypts to one block of eights. The 24-byte text ends with that same block,
    // and since its first 24 bytes fill exactly 32 Base64 characters, its body ends with the whole
    // body of the empty text.
    for (const auto& [text, body] : cases) {
        EXPECT_EQ(EncodeReportBodyWithKey(text, kNistKey), body) << text;
    }
}

TEST(ReportEncoding, TwentyFourBytesMakeThirtyTwoEncryptedAndFortyFourBase64) {
    const std::string text = "The quick brown fox jump";
    ASSERT_EQ(text.size(), 24u);
    // 24 is already a multiple of 8, so a full block is added: 32 bytes. Base64 turns each started
    // group of 3 bytes into 4 characters: 11 groups, 44 characters.
    const std::string encrypted = EncryptTripleDesEcb(PadToDesBlocks(text), kNistKey);
    EXPECT_EQ(encrypted.size(), 32u);
    EXPECT_EQ(Base64Encode(encrypted).size(), 44u);
}

TEST(ReportEncoding, BodiesHoldOnlyLettersDigitsAndPercentSequences) {
    // At least one character is required even for the empty text, because its padding alone makes
    // a block.
    const std::regex form("([A-Za-z0-9]|%[0-9A-F]{2})+");
    std::string text;
    for (int length = 0; length < 80; ++length) {
        SCOPED_TRACE(length);
        for (const std::string& body :
             {EncodeReportBodyWithKey(text, kNistKey), EncodeReportBody(text)}) {
            EXPECT_TRUE(std::regex_match(body, form)) << body;
            EXPECT_EQ(body.find_first_of("+/="), std::string::npos) << body;
        }
        // Appended after the checks, so round n tests n bytes. The values step by 37 modulo 256
        // (0, 37, 74 ... 222, 3), which brings in NUL and bytes above 127.
        text += static_cast<char>(length * 37);
    }
}

TEST(ReportEncoding, BuildKeyIsTwentyFourBytesOfThreeDifferentKeys) {
    const ReportKey key = AssembleReportKey();
    // Neighbouring keys must differ: if k1 equalled k2, or k2 equalled k3, two of the three passes
    // would cancel out and leave plain DES.
    const std::string k1(key.begin(), key.begin() + 8);
    const std::string k2(key.begin() + 8, key.begin() + 16);
    const std::string k3(key.begin() + 16, key.end());
    EXPECT_NE(k1, k2);
    EXPECT_NE(k2, k3);
    EXPECT_EQ(EncodeReportBody("abc"), EncodeReportBodyWithKey("abc", key));
    EXPECT_NE(EncodeReportBody("abc"), EncodeReportBodyWithKey("abc", kNistKey));
}

}  // namespace
}  // namespace tarn
