// The reply reader on its own: the order of reading, where it stops, what is
// logged, 64-bit integers cut to 32 bits, and hostile bodies.
#include "net/net_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One body and everything the reader should return for it. The optional members separate a value
// that was never read from one that was read; status is kept in 64 bits, the other numbers in 32.
struct ReadCase {
  const char* name;
  std::string body;
  std::int64_t status;
  std::int32_t errorCode;
  std::int32_t isInitApp;
  std::optional<std::string> versionChk;
  std::string uuid;
  std::optional<std::int32_t> accountID;
  const char* failure;  // fragment of the description; "" when nothing is to be logged
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class NetReplyRead : public testing::TestWithParam<ReadCase> {};

// Compares the whole result even in failing rows, because values read before the failure must
// remain and later ones must keep their defaults. A status that is absent or unreadable shows as
// 1, so only the error code 20000 tells such a reply from a good one.
TEST_P(NetReplyRead, GivesTheFieldsReadBeforeAnyFailure) {
  const ReadCase& c = GetParam();
  const pel::NetReply r = pel::readNetReply(c.body);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.errorCode, c.errorCode);
  EXPECT_EQ(r.isInitApp, c.isInitApp);
  EXPECT_EQ(r.versionChk, c.versionChk);
  EXPECT_EQ(r.uuid, c.uuid);
  EXPECT_EQ(r.accountID, c.accountID);
  // An empty fragment would be found in any text, so rows that expect no description need an exact
  // comparison.
  if (std::string(c.failure).empty()) EXPECT_EQ(r.failure, "");
  else EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
}

// Has to begin with its opening brace: the nested-body test cuts off that one character to put
// another member in front.
const std::string kFull = R"({"retstatus":1,"isInitApp":1,"versionChk":"v2","uuid":"U-1","accountID":42})";

// 4294967301 is 2^32 + 5 and is cut to 5; -4294967295 is -2^32 + 1 and is cut to 1. The status is
// not cut: 4294967297 would become 1 and pass for success, but at 64 bits it is another status, so
// no member is read. A missing versionChk lets uuid and accountID still be read, while one of the
// wrong type stops the reading there. 9223372036854775808 is one more than a signed 64-bit integer
// can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetReplyRead,
    testing::Values(
        ReadCase{"Full", kFull, 1, 0, 1, "v2", "U-1", 42, ""},
        ReadCase{"WithErrorStatus", R"({"retstatus":1,"errorstatus":7,"isInitApp":0,"versionChk":"v","uuid":"U",)"
                                    R"("accountID":1})",
                 1, 7, 0, "v", "U", 1, ""},
        ReadCase{"ErrorStatusAndAccountCutTo32Bits",
                 R"({"retstatus":1,"errorstatus":4294967301,"isInitApp":4294967297,"versionChk":"v","uuid":"U",)"
                 R"("accountID":-4294967295})",
                 1, 5, 1, "v", "U", 1, ""},
        ReadCase{"StatusStays64Bits", R"({"retstatus":4294967297,"isInitApp":1})", 4294967297, 20000, 0, {}, "", {},
                 ""},
        ReadCase{"OtherStatusReadsNoMember", R"({"retstatus":0,"errorstatus":10000,"isInitApp":1,"versionChk":"v",)"
                                             R"("uuid":"U","accountID":3})",
                 0, 20000, 0, {}, "", {}, ""},
        ReadCase{"NoStatusStillReadsTheMembers", R"({"isInitApp":1,"versionChk":"v","uuid":"U","accountID":3})", 1,
                 20000, 1, "v", "U", 3, ""},
        ReadCase{"MissingMemberOthersStillRead", R"({"retstatus":1,"isInitApp":1,"uuid":"U","accountID":3})", 1,
                 20000, 1, {}, "U", 3, ""},
        ReadCase{"WrongTypeStopsTheReading",
                 R"({"retstatus":1,"isInitApp":1,"versionChk":5,"uuid":"U","accountID":3})", 1, 20000, 1, {}, "", {},
                 "\"versionChk\" is a number, not a string"},
        ReadCase{"StatusAsText", R"({"retstatus":"1","isInitApp":1})", 1, 20000, 0, {}, "", {},
                 "\"retstatus\" is a string, not an integer"},
        ReadCase{"ErrorStatusAsBoolean", R"({"retstatus":1,"errorstatus":true})", 1, 20000, 0, {}, "", {},
                 "\"errorstatus\" is a boolean"},
        ReadCase{"UuidAsNull", R"({"retstatus":1,"isInitApp":1,"versionChk":"v","uuid":null,"accountID":3})", 1,
                 20000, 1, "v", "", {}, "\"uuid\" is null"},
        ReadCase{"AccountAsArray", R"({"retstatus":1,"isInitApp":1,"versionChk":"v","uuid":"U","accountID":[[1]]})",
                 1, 20000, 1, "v", "U", {}, "\"accountID\" is an array"},
        // Numbers of another format fail without a line for the log.
        ReadCase{"StatusWithFraction", R"({"retstatus":1.0})", 1, 20000, 0, {}, "", {}, ""},
        ReadCase{"StatusWithExponent", R"({"retstatus":1e0})", 1, 20000, 0, {}, "", {}, ""},
        ReadCase{"AccountBeyond64Bits", R"({"retstatus":1,"isInitApp":1,"versionChk":"v","uuid":"U",)"
                                        R"("accountID":9223372036854775808})",
                 1, 20000, 1, "v", "U", {}, ""},
        ReadCase{"Largest64BitStatus", R"({"retstatus":9223372036854775807})", 9223372036854775807LL, 20000, 0, {},
                 "", {}, ""},
        ReadCase{"Empty", "", 1, 20000, 0, {}, "", {}, ""},
        ReadCase{"NumberInsteadOfObject", "1", 1, 20000, 0, {}, "", {}, "reply is a number, not a JSON object"},
        ReadCase{"NotJson", "<html>oops</html>", 1, 20000, 0, {}, "", {}, "reply is not JSON"},
        ReadCase{"CutShort", R"({"retstatus":1,"uuid":"ab)", 1, 20000, 0, {}, "", {}, "reply is not JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetReply, FailureDescriptionQuotesNothingOfTheReply) {
  // The comma after the uuid value is left out on purpose, so parsing fails right behind the
  // private text, where a parser's own message would be likely to quote it.
  const pel::NetReply r = pel::readNetReply(R"({"retstatus":1,"uuid":"private-id-123" "accountID":1})");
  EXPECT_EQ(r.errorCode, 20000);
  // Without this check an empty description would pass the next one trivially.
  EXPECT_FALSE(r.failure.empty());
  EXPECT_EQ(r.failure.find("private"), std::string::npos) << r.failure;
}

TEST(NetReply, DeepAndLargeBodiesAreRejectedWithoutACrash) {
  // The brackets balance, so this is valid JSON and has to fail for its type, not as broken text.
  // Code that recursed once per level would go 200000 calls deep.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  pel::NetReply r = pel::readNetReply(deep);
  EXPECT_EQ(r.errorCode, 20000);
  EXPECT_NE(r.failure.find("an array, not a JSON object"), std::string::npos) << r.failure;

  // 10 MB of nested arrays as the value of a member the reader wants.
  const size_t depth = 5 * 1000 * 1000;
  const std::string large =
      R"({"retstatus":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  r = pel::readNetReply(large);
  EXPECT_EQ(r.errorCode, 20000);
  // The message names the member, which shows that the reader got as far as checking its type.
  EXPECT_NE(r.failure.find("\"retstatus\" is an array"), std::string::npos) << r.failure;

  // Deep nesting inside an otherwise valid reply is checked but not kept.
  const std::string nested = R"({"extra":)" + std::string(100000, '[') + std::string(100000, ']') + "," +
                             kFull.substr(1);
  // An unknown member is skipped whatever its depth, and the members behind it are still read.
  r = pel::readNetReply(nested);
  EXPECT_EQ(r.errorCode, 0) << r.failure;
  EXPECT_EQ(r.uuid, "U-1");
}

}  // namespace
