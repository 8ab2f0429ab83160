// The HTTP client against real servers on 127.0.0.1: what the server sees of
// a POST, replies passed through, transport failures (refused, silent server,
// reply over the cap, forbidden scheme), cancellation, TLS verification with
// a certificate made in the test, and transfers side by side.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/http/http_client.h"
#include "platform/http/http_log.h"
#include "platform/log/log.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace pel::http {
namespace {

using test::LoopbackServer;
using test::ReceivedRequest;
using test::Reply;
using Clock = std::chrono::steady_clock;

// Polls until the request finishes, waiting on the network between polls,
// for at most `limit`; returns the number of polls it took.
int finish(Session& session, Request& request, std::chrono::seconds limit = std::chrono::seconds(10)) {
  // steady_clock does not jump when the system time is changed, so the limit stays a true
  // duration.
  const auto deadline = Clock::now() + limit;
  int polls = 0;
  // Running out of time is not reported here: the loop just ends. Callers must check finished()
  // themselves before they trust the result.
  while (!request.finished() && Clock::now() < deadline) {
    ++polls;
    // Returns on network activity or after 20 ms, so the loop neither spins nor sleeps through a
    // reply.
    session.waitForActivity(std::chrono::milliseconds(20));
  }
  return polls;
}

// Sends the raw form body back, so a test can read from the reply exactly what was posted.
Reply echoBody(const ReceivedRequest& r) { return {200, r.body, "text/plain"}; }

TEST(HttpClient, ServerSeesMethodPathQueryAndFieldsInOrder) {
  LoopbackServer server(echoBody);
  ASSERT_TRUE(server.ok());
  Session session;
  // The values cover what encoding can get wrong: an empty value, the separators & and =, a plus,
  // a space, a literal %41 that must not turn into A, and UTF-8 characters of two, three and four
  // bytes. One name holds separators too.
  const Form form = {{"uuid", ""},
                     {"text", "a&b=c+d e %41 \xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"},
                     {"name with&=", "x"},
                     {"OS", "20"}};
  Request request = session.post(server.url("/base/brivo/app_init.php?t=1700000000"), form);
  finish(session, request);
  ASSERT_TRUE(request.finished());
  ASSERT_FALSE(request.transportFailed()) << request.transportError();
  EXPECT_EQ(request.status(), 200);

  const auto received = server.received();
  // Exactly one request: a repeated POST would show up here.
  ASSERT_EQ(received.size(), 1u);
  const ReceivedRequest& r = received[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/base/brivo/app_init.php");
  ASSERT_EQ(r.query.size(), 1u);
  EXPECT_EQ(r.query.begin()->first, "t");
  EXPECT_EQ(r.query.begin()->second, "1700000000");
  EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
  ASSERT_EQ(r.form.size(), form.size());
  // Compared by index, so the order of the fields counts as well as their content.
  for (size_t i = 0; i < form.size(); ++i) {
    EXPECT_EQ(r.form[i].first, form[i].name) << i;
    EXPECT_EQ(r.form[i].second, form[i].value) << i;
  }
  // Nothing of the values is left bare in the body.
  EXPECT_EQ(r.body.find(' '), std::string::npos) << r.body;
  // A space may not be sent as '+' either. The fields above came back intact, so both the space
  // and the plus travelled as percent escapes.
  EXPECT_EQ(r.body.find('+'), std::string::npos) << r.body;
  EXPECT_EQ(request.body(), r.body);
}

// A reply to serve and the name its case is shown under.
struct ReplyCase {
  const char* name;
  Reply reply;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class HttpReplies : public testing::TestWithParam<ReplyCase> {};

// Any reply is a reply: status and body come through, whatever the status.
TEST_P(HttpReplies, ComeThroughAsSent) {
  // Declared before the server, whose handler refers to it, so it is still alive when the server
  // is destroyed.
  const Reply sent = GetParam().reply;
  LoopbackServer server([&](const ReceivedRequest&) { return sent; });
  ASSERT_TRUE(server.ok());
  Session session;
  Request request = session.post(server.url("/r"), {{"a", "1"}});
  finish(session, request);
  ASSERT_TRUE(request.finished());
  // A status of 500 or 302 is not a transport failure; that term is kept for exchanges that
  // brought no complete reply. The caller has to look at status() itself.
  EXPECT_FALSE(request.transportFailed()) << request.transportError();
  EXPECT_EQ(request.transportError(), "");
  EXPECT_EQ(request.status(), sent.status);
  EXPECT_EQ(request.body(), sent.body);
}

// The two cap cases hold 1048576 bytes, the largest body still accepted; the suite after this one
// sends one byte more. The redirect must arrive as a plain 302 with its own body.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpReplies,
    testing::Values(ReplyCase{"Json", {200, R"({"retstatus":1})"}},
                    ReplyCase{"Empty", {200, ""}},
                    ReplyCase{"ServerError", {500, "broken"}},
                    ReplyCase{"RedirectNotFollowed", {302, "moved"}},
                    ReplyCase{"Chunked", {200, std::string(300000, 'c'), "text/plain", true}},
                    ReplyCase{"ExactlyTheCap", {200, std::string(1024 * 1024, 'x'), "text/plain"}},
                    ReplyCase{"ExactlyTheCapChunked", {200, std::string(1024 * 1024, 'x'), "text/plain", true}}),
    [](const auto& info) { return std::string(info.param.name); });

class HttpOverCap : public testing::TestWithParam<bool> {};

// One byte over the cap fails, whether the length is announced or not.
TEST_P(HttpOverCap, IsATransportFailure) {
  // With an announced length the client can refuse from the header; a chunked reply gives no
  // length in advance, so the bytes have to be counted as they arrive. Both ways must end alike.
  const bool chunked = GetParam();
  LoopbackServer server([&](const ReceivedRequest&) {
    return Reply{200, std::string(1024 * 1024 + 1, 'x'), "text/plain", chunked};
  });
  ASSERT_TRUE(server.ok());
  Session session;
  Request request = session.post(server.url("/big"), {});
  finish(session, request);
  ASSERT_TRUE(request.finished());
  EXPECT_TRUE(request.transportFailed());
  EXPECT_NE(request.transportError().find("larger than 1048576 bytes"), std::string::npos) << request.transportError();
  // The status line did say 200, but a failed transfer shows neither that nor the part of the body
  // already received.
  EXPECT_EQ(request.status(), 0);
  EXPECT_EQ(request.body(), "");
}

INSTANTIATE_TEST_SUITE_P(Lengths, HttpOverCap, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Chunked" : "Announced"; });

TEST(HttpClient, RefusedConnectionIsATransportFailure) {
  // A loopback port with nobody listening, so the connection is refused at once instead of timing
  // out.
  const int port = test::closedPort();
  ASSERT_GT(port, 0);
  Session session;
  Request request = session.post("http://127.0.0.1:" + std::to_string(port) + "/x", {{"a", "b"}});
  finish(session, request);
  ASSERT_TRUE(request.finished());
  EXPECT_TRUE(request.transportFailed());
  EXPECT_FALSE(request.transportError().empty());
  EXPECT_EQ(request.status(), 0);
}

TEST(HttpClient, SilentServerEndsAtTheTotalTimeOutWithoutBlocking) {
  test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  Settings settings;
  // Well below the default of 30 s, so the test ends quickly and the measured time can only come
  // from this setting.
  settings.totalTimeoutSeconds = 0.4;
  Session session(settings);
  const auto start = Clock::now();
  Request request = session.post(silent.url("/never"), {{"a", "b"}});
  // Every check returns at once: many more checks than the wait allows.
  int checks = 0;
  while (!request.finished() && Clock::now() - start < std::chrono::seconds(10)) {
    ++checks;
    session.waitForActivity(std::chrono::milliseconds(5));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_TRUE(request.finished());
  EXPECT_TRUE(request.transportFailed());
  // Without its first letter the text matches both "Timed out" and "timed out".
  EXPECT_NE(request.transportError().find("imed out"), std::string::npos) << request.transportError();
  // Slightly under 0.4 to allow for timer rounding. The upper bound of 5 s is loose, for slow
  // machines, yet far from the 10 s at which the loop gives up.
  EXPECT_GE(seconds, 0.39);
  EXPECT_LT(seconds, 5.0);
  // Waits of 5 ms fit about 80 times into 0.4 s, so more than 20 checks is a mild demand, but one
  // that a blocking finished() or wait would miss.
  EXPECT_GT(checks, 20);
}

TEST(HttpClient, OnlyHttpAndHttpsAreFetched) {
  test::TempFolder dir;
  Session session;
  // The file URL names a folder that exists, so its failure cannot be put down to a missing path.
  // The other two are wrapped in std::string because the elements of the list need one common
  // type.
  for (const std::string& url : {"file://" + dir.path(), std::string("ftp://127.0.0.1/x"), std::string("not a url")}) {
    Request request = session.post(url, {});
    finish(session, request);
    // A URL that cannot be fetched still gives a request that finishes, so callers need no
    // separate path for it.
    ASSERT_TRUE(request.finished()) << url;
    EXPECT_TRUE(request.transportFailed()) << url;
  }
}

TEST(HttpClient, DroppedOrCancelledRequestsStopTheirTransfer) {
  test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  Session session;
  {
    // The request owns its transfer: leaving this block destroys it, and the session's count must
    // drop to 0 without another poll.
    Request dropped = session.post(silent.url("/a"), {});
    EXPECT_FALSE(dropped.finished());
    EXPECT_EQ(session.runningCount(), 1);
  }
  EXPECT_EQ(session.runningCount(), 0);

  Request cancelled = session.post(silent.url("/b"), {});
  // Cancelling takes effect at once. The request is finished and failed right after the call, with
  // no wait on the session in between.
  cancelled.cancel();
  EXPECT_EQ(session.runningCount(), 0);
  EXPECT_TRUE(cancelled.finished());
  EXPECT_TRUE(cancelled.transportFailed());
  EXPECT_EQ(cancelled.transportError(), "cancelled");

  // Replacing a running request by assignment stops the old one.
  Request replaced = session.post(silent.url("/c"), {});
  // The new request is posted before the assignment drops the old one, so two run for a moment;
  // afterwards only /d may be left.
  replaced = session.post(silent.url("/d"), {});
  EXPECT_EQ(session.runningCount(), 1);
}

TEST(HttpClient, RequestOutlivesItsSession) {
  LoopbackServer server(echoBody);
  ASSERT_TRUE(server.ok());
  // Declared outside the block so that it is still there after the session has gone.
  Request request;
  {
    Session session;
    request = session.post(server.url("/late"), {{"k", "v"}});
  }
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // There is no session left to wait on, so the loop does nothing but ask finished(). The transfer
  // has to complete without any further call to the session.
  while (!request.finished() && Clock::now() < deadline) {
  }
  ASSERT_TRUE(request.finished());
  EXPECT_FALSE(request.transportFailed()) << request.transportError();
  EXPECT_EQ(request.body(), "k=v");
}

TEST(HttpClient, TwoTransfersAtOnceEachGetTheirOwnReply) {
  // Neither request is answered before both have arrived (or 5 s passed).
  std::mutex mutex;
  std::condition_variable arrived;
  int count = 0;
  bool together = false;
  LoopbackServer server([&](const ReceivedRequest& r) {
    // Guards count and together, which are shared between the handlers and the test body. wait_for
    // releases it while waiting, so the second handler can get in and raise the count.
    std::unique_lock lock(mutex);
    ++count;
    arrived.notify_all();
    // The first handler waits with count at 1; the second makes it 2 and its notify wakes the
    // first. The condition is tested before waiting, so the second handler goes straight on.
    together = arrived.wait_for(lock, std::chrono::seconds(5), [&] { return count >= 2; });
    return echoBody(r);
  });
  ASSERT_TRUE(server.ok());
  Session session;
  Request first = session.post(server.url("/1"), {{"n", "first"}});
  Request second = session.post(server.url("/2"), {{"n", "second"}});
  // Longer than the 5 s a handler may hold its reply, so a slow meeting of the two requests still
  // ends with both answered.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!(first.finished() && second.finished()) && Clock::now() < deadline)
    session.waitForActivity(std::chrono::milliseconds(20));
  ASSERT_TRUE(first.finished() && second.finished());
  EXPECT_EQ(first.body(), "n=first");
  EXPECT_EQ(second.body(), "n=second");
  // Both Request objects still exist here, so the count covers transfers in progress, not the
  // objects that hold their results.
  EXPECT_EQ(session.runningCount(), 0);
  // together is written inside the handlers, so it is read under the same mutex.
  std::lock_guard lock(mutex);
  EXPECT_TRUE(together) << "the two requests were not in flight at the same time";
}

// A request that was never posted counts as finished, so a polling loop over it ends at once, and
// as failed, so it cannot pass for an empty reply.
TEST(HttpClient, DefaultRequestIsAFinishedFailure) {
  Request none;
  EXPECT_TRUE(none.finished());
  EXPECT_TRUE(none.transportFailed());
  EXPECT_EQ(none.status(), 0);
  EXPECT_EQ(none.body(), "");
}

TEST(HttpClient, DefaultSettingsAreThePhoneAppOnes) {
  Session session;
  EXPECT_EQ(session.settings().connectTimeoutSeconds, 10.0);
  EXPECT_EQ(session.settings().totalTimeoutSeconds, 30.0);
  // The reply tests above use a default session and build their bodies around this same 1048576,
  // so a change of the default has to be made there too.
  EXPECT_EQ(session.settings().maxReplyBytes, 1024u * 1024u);
  EXPECT_EQ(session.settings().extraCaFile, "");
}

// HTTPS: the certificate is made here; the client trusts it only once its
// file is configured, and then only for the names it was made for.
class HttpsClient : public testing::Test {
 protected:
  // The settings are put in place before the post, on a session that later calls in the same test
  // reuse, so a change must take effect on a session that has already made requests.
  Request postTo(LoopbackServer& server, Settings settings) {
    session.setSettings(std::move(settings));
    Request request = session.post(server.url("/secure"), {{"secret", "v"}});
    finish(session, request);
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks return without a value and
    // cannot be used in a function that returns a Request.
    EXPECT_TRUE(request.finished());
    return request;
  }
  test::TempFolder dir;
  Session session;
};

TEST_F(HttpsClient, UntrustedCertificateFailsAndSucceedsOnceItsCaIsConfigured) {
  test::TestCertificate cert({"IP:127.0.0.1"});
  ASSERT_TRUE(cert.ok());
  ASSERT_TRUE(cert.writePem(dir.file("ca.pem")));
  LoopbackServer server(echoBody, cert);
  ASSERT_TRUE(server.ok());

  // Default settings name no extra CA file, so the certificate made here has nothing to vouch for
  // it.
  Request untrusted = postTo(server, {});
  EXPECT_TRUE(untrusted.transportFailed());
  EXPECT_NE(untrusted.transportError().find("certificate"), std::string::npos) << untrusted.transportError();

  // Same server, same session; only the CA file differs from the call before, so the success is
  // due to it.
  Request trusted = postTo(server, {.extraCaFile = dir.file("ca.pem")});
  EXPECT_FALSE(trusted.transportFailed()) << trusted.transportError();
  EXPECT_EQ(trusted.status(), 200);
  EXPECT_EQ(trusted.body(), "secret=v");

  // A certificate of another CA is still refused with that CA file in force.
  test::TestCertificate other({"IP:127.0.0.1"});
  LoopbackServer otherServer(echoBody, other);
  ASSERT_TRUE(otherServer.ok());
  EXPECT_TRUE(postTo(otherServer, {.extraCaFile = dir.file("ca.pem")}).transportFailed());
}

TEST_F(HttpsClient, TrustedCertificateForAnotherHostFails) {
  // The issuer is trusted through the CA file below, but the certificate names a host other than
  // the one contacted. What fails here is the name check alone.
  test::TestCertificate cert({"DNS:registration.invalid"});
  ASSERT_TRUE(cert.ok());
  ASSERT_TRUE(cert.writePem(dir.file("ca.pem")));
  LoopbackServer server(echoBody, cert);
  ASSERT_TRUE(server.ok());
  Request request = postTo(server, {.extraCaFile = dir.file("ca.pem")});
  EXPECT_TRUE(request.transportFailed());
  EXPECT_FALSE(request.transportError().empty());
}

TEST_F(HttpsClient, MissingCaFileIsReportedAndNeverTrusted) {
  test::TestCertificate cert({"IP:127.0.0.1"});
  LoopbackServer server(echoBody, cert);
  ASSERT_TRUE(server.ok());
  // Capturing starts before postTo, which both applies the settings and posts, so the error line
  // is caught whichever of the two steps writes it.
  LogCapture log;
  Request request = postTo(server, {.extraCaFile = dir.file("missing.pem")});
  EXPECT_TRUE(log.hasError(http_log::kCaFileMissing, "missing.pem"));
  // A CA file that cannot be found must not switch verification off: the request fails as it would
  // without the setting.
  EXPECT_TRUE(request.transportFailed());
}

}  // namespace
}  // namespace pel::http
