// Coded log lines: their wording, their capture by code and detail, and the
// uncoded lines beside them.
#include "platform/log/log.h"

#include <sstream>

#include <gtest/gtest.h>

namespace sample_log {
// Each entry pairs a code's name with its wording. The list macro is only needed by the expansion
// below and is undefined right after it.
#define SAMPLE_LOG(X)                               \
  X(kFileUnreadable, "file cannot be read")          \
  X(kCacheCleared, "cache cleared")
// Expanded inside sample_log, so the codes are reached as sample_log::kFileUnreadable. The string
// "sample" is the module that opens each coded line and prefixes the code's printed name.
PEL_LOG_CODES("sample", SAMPLE_LOG)
#undef SAMPLE_LOG
}  // namespace sample_log

namespace {

using pel::LogCapture;
using pel::LogLevel;

TEST(LogCodes, ACodedLineReadsModuleTextAndDetailAndKeepsItsParts) {
  LogCapture log;
  pel::log::error(sample_log::kFileUnreadable, "a/b.json: no such file");
  pel::log::info(sample_log::kCacheCleared);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "sample: file cannot be read: a/b.json: no such file");
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[0].code, sample_log::kFileUnreadable);
  EXPECT_EQ(log.lines()[0].detail, "a/b.json: no such file");
  EXPECT_EQ(log.lines()[1].text, "sample: cache cleared");  // no detail, no trailing colon
  EXPECT_EQ(log.lines()[1].level, LogLevel::Info);
}

// Three error lines share the same wording but only two carry the code, so a count by code gives 2
// where a count by text gives 3. A detail matches on a part of it: "two" finds "two.json".
TEST(LogCodes, CountsGoByCodeLevelAndDetailNeverByWording) {
  LogCapture log;
  pel::log::error(sample_log::kFileUnreadable, "one.json");
  pel::log::error(sample_log::kFileUnreadable, "two.json");
  pel::log::error("sample: file cannot be read: three.json");  // same words, no code
  pel::log::info(sample_log::kCacheCleared, "one.json");
  EXPECT_EQ(log.errorCount(sample_log::kFileUnreadable), 2);
  EXPECT_EQ(log.errorCount(sample_log::kFileUnreadable, "two"), 1);
  // "three" occurs only in the uncoded line, which has the words but no code to match.
  EXPECT_EQ(log.errorCount(sample_log::kFileUnreadable, "three"), 0);
  EXPECT_EQ(log.errorCount(sample_log::kCacheCleared), 0);  // an info line
  EXPECT_EQ(log.infoCount(sample_log::kCacheCleared, "one"), 1);
  EXPECT_EQ(log.errorCount("file cannot be read"), 3);
  // One entry per error line in the order logged: repeats stay, the uncoded line gives an empty
  // LogCode, and the info line gives none.
  EXPECT_EQ(log.errorCodes(), (std::vector<pel::LogCode>{sample_log::kFileUnreadable, sample_log::kFileUnreadable,
                                                         pel::LogCode{}}));
}

// The inner capture doesn't take the line away from the outer one, which counts the line logged
// inside the block and the one after it.
TEST(LogCodes, NestedCapturesEachReceiveTheCodedLine) {
  LogCapture outer;
  {
    LogCapture inner;
    pel::log::error(sample_log::kFileUnreadable);
    EXPECT_TRUE(inner.hasError(sample_log::kFileUnreadable));
  }
  pel::log::error(sample_log::kFileUnreadable);
  EXPECT_EQ(outer.errorCount(sample_log::kFileUnreadable), 2);
}

TEST(LogCodes, ACodePrintsAsModuleAndName) {
  std::ostringstream out;
  out << sample_log::kFileUnreadable << ' ' << pel::LogCode{};
  EXPECT_EQ(out.str(), "sample.kFileUnreadable (uncoded)");
}

}  // namespace
