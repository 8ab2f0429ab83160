// The registration server's reading of HTTP requests and forms: a table of
// heads and bodies, whole, cut short and hostile.
#include "http_message.h"

#include <gtest/gtest.h>

#include <string>

namespace registration {
namespace {

// Feeds byte strings to parseRequest() and form text to decodeForm(), and compares
// formatResponse() with the exact bytes expected. Each ParseCase pairs input with the state the
// parser must report and, for a refusal, the HTTP status to answer with. The table runs under
// small limits, while the single tests look at the parsed fields, the bytes left over and the
// decoded values.
struct ParseCase {
  const char* name;
  std::string bytes;
  ParseState state;
  int refusal;  // Refused only
};

// GoogleTest finds this overload when it prints a parameter, so a failure shows the case's name
// and not the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class Parsing : public testing::TestWithParam<ParseCase> {};

// Ends after one header line and without the blank line, so a case can add headers of its own and
// must add "\r\n" to finish the head.
const std::string kPost = "POST /brivo/app_init.php?t=1 HTTP/1.1\r\nHost: x\r\n";

TEST_P(Parsing, StateAndRefusal) {
  HttpLimits limits;
  // Small enough for short inputs to cross: a declared length of 65 is one over the body limit,
  // and a header of 300 letters overruns the head limit.
  limits.maxHeadBytes = 256;
  limits.maxBodyBytes = 64;
  HttpRequest request;
  const ParseResult r = parseRequest(GetParam().bytes, limits, request);
  EXPECT_EQ(r.state, GetParam().state);
  if (GetParam().state == ParseState::Refused) {
    EXPECT_EQ(r.refusal, GetParam().refusal);
  }
}

// Input that more bytes could still complete is Incomplete, such as "PO"; input that can't become
// valid is refused at once, even with its head unfinished. A length too large to be a number gets
// 400, while a readable one over the limit gets 413 before any body arrives. Strings holding a NUL
// carry an explicit size, since a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Heads, Parsing,
    testing::Values(
        ParseCase{"Whole", kPost + "Content-Length: 3\r\n\r\nabc", ParseState::Complete, 0},
        ParseCase{"HeadCutShort", kPost + "Content-Le", ParseState::Incomplete, 0},
        ParseCase{"BodyCutShort", kPost + "Content-Length: 3\r\n\r\nab", ParseState::Incomplete, 0},
        ParseCase{"NoLengthIsAnEmptyBody", kPost + "\r\n", ParseState::Complete, 0},
        ParseCase{"BodyOverTheLimitIsRefusedFromTheHead", kPost + "Content-Length: 65\r\n\r\n", ParseState::Refused,
                  413},
        ParseCase{"HugeLength", kPost + "Content-Length: 99999999999999999999999\r\n\r\n", ParseState::Refused, 400},
        ParseCase{"NegativeLength", kPost + "Content-Length: -1\r\n\r\n", ParseState::Refused, 400},
        ParseCase{"TwoLengths", kPost + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", ParseState::Refused, 400},
        ParseCase{"Chunked", kPost + "Transfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n\r\n", ParseState::Refused,
                  501},
        ParseCase{"HeadOverTheLimitUnfinished", kPost + "X-Long: " + std::string(300, 'a'), ParseState::Refused, 431},
        ParseCase{"HeadOverTheLimit", kPost + "X-Long: " + std::string(300, 'a') + "\r\n\r\n", ParseState::Refused,
                  431},
        ParseCase{"NotHttp", "HELLO\r\n\r\n", ParseState::Refused, 400},
        ParseCase{"NoMethodFromTheFirstByte", std::string("\x16\x03\x01\x00", 4), ParseState::Refused, 400},
        ParseCase{"MethodCutShort", "PO", ParseState::Incomplete, 0},
        ParseCase{"OtherVersion", "GET / HTTP/2.0\r\n\r\n", ParseState::Refused, 505},
        ParseCase{"TargetNotAPath", "GET http://x/ HTTP/1.1\r\n\r\n", ParseState::Refused, 400},
        ParseCase{"HeaderWithoutColon", kPost + "Nonsense\r\n\r\n", ParseState::Refused, 400},
        ParseCase{"NulInAHeader", kPost + std::string("X: a\0b\r\n\r\n", 10), ParseState::Refused, 400},
        ParseCase{"BlankLinesBeforeTheRequest", "\r\n\r\n" + kPost + "\r\n", ParseState::Complete, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Parsing, ReadsTheRequestAndWhatFollowsItStays) {
  // Content-Length 5 covers just "u=1&x"; the GET directly behind it belongs to the next request
  // on the connection and must stay unconsumed.
  const std::string bytes = kPost +
                            "content-length: 5\r\nConnection: close\r\nExpect: 100-continue\r\nOrigin:  http://a:1 \r\n"
                            "\r\nu=1&xGET / HTTP/1.1\r\n\r\n";
  HttpRequest r;
  const ParseResult p = parseRequest(bytes, HttpLimits{}, r);
  ASSERT_EQ(p.state, ParseState::Complete);
  EXPECT_EQ(bytes.substr(p.consumed), "GET / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/brivo/app_init.php");
  EXPECT_EQ(r.query, "t=1");
  EXPECT_EQ(r.body, "u=1&x");
  // Header names are looked up in lower case, and the spaces around the value are gone.
  EXPECT_EQ(r.headers.at("origin"), "http://a:1");
  EXPECT_FALSE(r.keepAlive);
  EXPECT_TRUE(r.expectsContinue);

  HttpRequest old;
  ASSERT_EQ(parseRequest("GET / HTTP/1.0\r\n\r\n", HttpLimits{}, old).state, ParseState::Complete);
  EXPECT_FALSE(old.keepAlive) << "HTTP/1.0 closes unless asked";
}

TEST(Forms, AreDecodedAndMalformedOnesRefused) {
  std::map<std::string, std::string> f;
  // '+' and %20 both become a space, %27 and %22 become the two quotes, and a name without '='
  // gets an empty value.
  ASSERT_TRUE(decodeForm("uuid=&osInfo=Linux+6.1%20x%27%22&sendtime=17&OS=20&OS=21&flag", f));
  EXPECT_EQ(f.at("uuid"), "");
  EXPECT_EQ(f.at("osInfo"), "Linux 6.1 x'\"");
  EXPECT_EQ(f.at("OS"), "20") << "the first of a repeated name";
  EXPECT_EQ(f.at("flag"), "");
  ASSERT_TRUE(decodeForm("a=%00b", f));
  // The explicit size keeps the leading NUL, which would otherwise make the expected string empty.
  EXPECT_EQ(f.at("a"), std::string("\0b", 2)) << "decoded as sent; the answer refuses it";
  // A '%' needs two hex digits after it, in a name as well as in a value.
  for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=x"}) EXPECT_FALSE(decodeForm(bad, f)) << bad;
  // An empty form is valid, and the map is emptied of what earlier calls left in it.
  ASSERT_TRUE(decodeForm("", f));
  EXPECT_TRUE(f.empty());
}

TEST(Responses, CarryTheirLengthAndTheClose) {
  HttpResponse r;
  r.status = 429;
  r.body = "{}";
  r.headers.emplace_back("Vary", "Origin");
  // The content type appears although the test never set it, the length is that of "{}", and added
  // headers come before Connection.
  EXPECT_EQ(formatResponse(r, true),
            "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
            "Vary: Origin\r\nConnection: close\r\n\r\n{}");
}

}  // namespace
}  // namespace registration
