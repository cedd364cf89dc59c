/*
 * Checks the exact text that ReportJsonText makes from a ReportFields. Tests alter a field of
 * Sample(), compare the result with Expected(), and in places read it back through Parse() to see
 * that it is also valid JSON with the right types. Member order, the space inside the "pcclient "
 * name and the final line feed all belong to the compared text.
 */
#include "report/report_json.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace tarn {
namespace {

// Expected() spells these values out again, so a change here needs the same change there.
ReportFields Sample() {
    ReportFields fields;
    fields.instname = "TarnToolsSetup.exe";
    fields.opttype = 1;
    fields.pccid = "700011";
    fields.pcclient = 73;
    fields.pcguid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    fields.pcos = "10.0_0_64";
    fields.pcvs = "9.21.010";
    fields.retcode = 0;
    fields.success = true;
    return fields;
}

// The text with pccid and retcode as given, the rest from Sample().
std::string Expected(const std::string& pccid, const std::string& retcode = "0") {
    // Both arguments go in as they are: pccid must already be escaped, and retcode stands without
    // quotes as a number. The success flag becomes the string "1" or "0", not a JSON boolean.
    return "{\"buildver\":\"\",\"instname\":\"TarnToolsSetup.exe\",\"ios\":\"\","
           "\"isDownloader\":\"0\",\"menuid\":10087,\"model\":\"\",\"opttype\":1,\"pccid\":\"" +
           pccid +
           "\",\"pcclient \":73,\"pcguid\":\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\","
           "\"pcos\":\"10.0_0_64\",\"pcvs\":\"9.21.010\",\"retcode\":" +
           retcode + ",\"sernum\":\"\",\"success\":\"1\",\"type\":2,\"udid\":\"\"}\n";
}

Json::Value Parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
    // After a failed parse the caller therefore goes on with whatever value is there.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

TEST(ReportJson, ExactTextWithAllSeventeenMembers) {
    const std::string text = ReportJsonText(Sample());
    EXPECT_EQ(text, Expected("700011"));
    // Numbers stay numbers and strings stay strings.
    const Json::Value value = Parse(text);
    EXPECT_EQ(value.size(), 17u);
    // The lookup needs the trailing space in "pcclient "; the name without it must be absent, as
    // checked below.
    for (const char* number : {"menuid", "opttype", "pcclient ", "retcode", "type"})
        EXPECT_TRUE(value[number].isInt()) << number;
    for (const char* string : {"buildver", "instname", "ios", "isDownloader", "model", "pccid",
                               "pcguid", "pcos", "pcvs", "sernum", "success", "udid"})
        EXPECT_TRUE(value[string].isString()) << string;
    EXPECT_FALSE(value.isMember("pcclient"));
}

TEST(ReportJson, StringsEscapedAsTheLogServiceReadsThem) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        // Other control characters: four upper-case hexadecimal digits.
        {"\x01\x1F\x1b", "\\u0001\\u001F\\u001B"},
        {std::string("a\0b", 3), "a\\u0000b"},
        {"\x0B\x0E", "\\u000B\\u000E"},
        // A written-out escape is text: its backslash doubles, its letters stay.
        {"\\u001f", "\\\\u001f"},
        {"\\\x1f", "\\\\\\u001F"},
        // Everything else passes unchanged: UTF-8, slash, DEL, stray bytes.
        {"\xE9\xB9\xB0\xE9\x9A\xBC", "\xE9\xB9\xB0\xE9\x9A\xBC"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a/b", "a/b"},
        {"\x7F", "\x7F"},
        {"\xFF\xC3", "\xFF\xC3"},
        {"abcdef ABCDEF", "abcdef ABCDEF"},
    };
    for (const auto& [raw, escaped] : cases) {
        // Printed in escaped form, so that a failing case with control characters can be
        // recognised.
        SCOPED_TRACE(testing::PrintToString(raw));
        ReportFields fields = Sample();
        // Only pccid carries the raw string; the rest of the text must stay as in Sample().
        fields.pccid = raw;
        const std::string text = ReportJsonText(fields);
        EXPECT_EQ(text, Expected(escaped));
        // The escapes are JSON a reader turns back into the same bytes,
        // where the bytes are valid UTF-8.
        if (raw != "\xFF\xC3") {
            EXPECT_EQ(Parse(text)["pccid"].asString(), raw);
        }
    }
}

TEST(ReportJson, NumbersInDecimalWithTheirSign) {
    // INT_MIN is the edge case: its magnitude, 2147483648, doesn't fit an int, so writing a minus
    // sign and then the negated int would overflow.
    const std::pair<int, std::string> cases[] = {
        {0, "0"}, {-1, "-1"}, {-3, "-3"}, {42, "42"}, {INT_MIN, "-2147483648"},
    };
    for (const auto& [retcode, text] : cases) {
        ReportFields fields = Sample();
        fields.retcode = retcode;
        EXPECT_EQ(ReportJsonText(fields), Expected("700011", text));
    }
}

TEST(ReportJson, OutcomeClientAndSuccessMembers) {
    ReportFields fields = Sample();
    fields.opttype = 2;
    fields.pcclient = 72;
    fields.success = false;
    fields.retcode = -3;
    const std::string text = ReportJsonText(fields);
    // The commas on both sides pin the whole member, so a value such as 25 wouldn't match.
    EXPECT_NE(text.find(",\"opttype\":2,"), std::string::npos) << text;
    EXPECT_NE(text.find(",\"pcclient \":72,"), std::string::npos) << text;
    EXPECT_NE(text.find(",\"retcode\":-3,"), std::string::npos) << text;
    EXPECT_NE(text.find(",\"success\":\"0\","), std::string::npos) << text;
}

TEST(ReportJson, EmptyMembersArePresentAndOnlyTheEndHasALineFeed) {
    // A value-initialised record shows which members don't depend on the fields: menuid, type and
    // isDownloader keep their values while the others are empty or zero.
    const std::string text = ReportJsonText(ReportFields{});
    EXPECT_EQ(text,
              "{\"buildver\":\"\",\"instname\":\"\",\"ios\":\"\",\"isDownloader\":\"0\","
              "\"menuid\":10087,\"model\":\"\",\"opttype\":0,\"pccid\":\"\",\"pcclient \":0,"
              "\"pcguid\":\"\",\"pcos\":\"\",\"pcvs\":\"\",\"retcode\":0,\"sernum\":\"\","
              "\"success\":\"0\",\"type\":2,\"udid\":\"\"}\n");
    // The first line feed found is also the last character, so there is exactly one.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    // "pcclient" has 8 letters, so the first space in the text is the one at offset 8 of that
    // name.
    EXPECT_EQ(text.find(' '), text.find("pcclient ") + 8);
}

}  // namespace
}  // namespace tarn
