// The registration server's answers, on a real SQLite file in a temporary
// folder (the stores themselves: device_store_test.cpp).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "device_store.h"
#include "registration_service.h"
#include "support/temp_folder.h"

namespace registration {
namespace {

using nlohmann::json;

// Tests answerAppInit() from form to answer, with a real store behind it but a fixed time and
// predictable ids. request() builds a valid form, in which an empty uuid asks for a new device and
// a filled one names a known device. The fixture's ask() sends a form, and the tests then check
// the status, the JSON body and the number of devices stored. without() and with() each spoil or
// change one field of the valid form, so a refusal can be traced to that field.
Form request(const std::string& uuid) {
  return {{"uuid", uuid}, {"osInfo", "Test OS 1.0"}, {"sendtime", "1700000000"}, {"OS", "20"}};
}

class RegistrationServer : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    opened = openDeviceStore({dir.file("devices.db"), ""}, problem);
    ASSERT_TRUE(opened) << problem;
  }
  Answer ask(const Form& form, const RegistrationGate& gate = {}) {
    // Ids are numbered in the order they are asked for, id-1 then id-2, so bodies can be compared
    // as whole strings. The default gate is an empty function, which sets no limit.
    return answerAppInit(*opened, form, 1700000000, [this] { return "id-" + std::to_string(++made); }, gate);
  }
  pel::test::TempFolder dir;
  std::unique_ptr<DeviceStore> opened;
  int made = 0;
};

TEST_F(RegistrationServer, NewDevicesGetIdsAndAccountsInOrderAndKnownOnesKeepThem) {
  const Answer first = ask(request(""));
  EXPECT_EQ(first.httpStatus, 200);
  EXPECT_EQ(first.body, R"({"retstatus":1,"isInitApp":1,"versionChk":"var.1","uuid":"id-1","accountID":1})");
  EXPECT_EQ(first.note, "registered account 1");

  const Answer second = ask(request(""));
  EXPECT_EQ(json::parse(second.body)["accountID"], 2);
  EXPECT_EQ(json::parse(second.body)["uuid"], "id-2");

  const Answer again = ask(request("id-1"));
  EXPECT_EQ(again.httpStatus, 200);
  // The same body as for the first registration except isInitApp, now 0: the device was found, not
  // created.
  EXPECT_EQ(again.body, R"({"retstatus":1,"isInitApp":0,"versionChk":"var.1","uuid":"id-1","accountID":1})");
  EXPECT_EQ(again.note.find("id-1"), std::string::npos) << "ids stay out of the server's log";

  std::int64_t devices = 0;
  ASSERT_TRUE(opened->count(devices));
  EXPECT_EQ(devices, 2);
}

TEST_F(RegistrationServer, OnlyNewRegistrationsAskTheLimit) {
  int asked = 0;
  // Counts each question and always says no, so the test can tell whether the limit was asked as
  // well as what followed.
  const RegistrationGate refuse = [&] {
    ++asked;
    return false;
  };
  ASSERT_EQ(ask(request("")).httpStatus, 200);
  const Answer limited = ask(request(""), refuse);
  EXPECT_EQ(limited.httpStatus, 429);
  EXPECT_EQ(limited.body, R"({"retstatus":-1,"errorstatus":4})");
  EXPECT_EQ(ask(request("id-1"), refuse).httpStatus, 200) << "a returning device is never limited";
  // Only the request with an empty uuid reached the gate. The known id-1 was answered without
  // asking it, so the count stays at 1.
  EXPECT_EQ(asked, 1);
  std::int64_t devices = 0;
  ASSERT_TRUE(opened->count(devices));
  EXPECT_EQ(devices, 1);
}

struct Refusal {
  const char* name;
  Form form;
  int httpStatus;
  int code;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Joins the fixture's store and ask() with a parameter per case, so each refusal runs against a
// database of its own.
class RegistrationRefusals : public RegistrationServer, public testing::WithParamInterface<Refusal> {};

TEST_P(RegistrationRefusals, AreStatusMinusOneWithACode) {
  ask(request(""));  // one device on file, id-1
  const Answer a = ask(GetParam().form);
  EXPECT_EQ(a.httpStatus, GetParam().httpStatus);
  // The body carries only the status and the code, so the whole string can be compared.
  EXPECT_EQ(a.body, R"({"retstatus":-1,"errorstatus":)" + std::to_string(GetParam().code) + "}");
  std::int64_t devices = 0;
  ASSERT_TRUE(opened->count(devices));
  EXPECT_EQ(devices, 1) << "a refused request adds nobody";
}

// Removes the field altogether, which differs from sending it empty: an empty uuid registers a
// device, a missing one is refused.
Form without(const char* field) {
  Form f = request("");
  f.erase(field);
  return f;
}
Form with(const char* field, std::string value) {
  Form f = request("");
  f[field] = std::move(value);
  return f;
}

// A well-formed id that nobody has gets HTTP 200 with the error in the body; a malformed form gets
// 400. The UTF-8 cases are a byte that never occurs in it, a character spelled longer than needed,
// a surrogate, and a character cut after two of its three bytes. The id with a NUL would read as
// id-1, which is on file, if it were cut at the NUL. Explicit sizes keep the NULs in the strings.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationRefusals,
    testing::Values(Refusal{"UnknownId", request("id-9"), 200, kUnknownDevice},
                    // Bound as a value: the quote is part of an id nobody has.
                    Refusal{"QuotedId", request("id-1' OR '1'='1"), 200, kUnknownDevice},
                    Refusal{"NoUuid", without("uuid"), 400, kBadRequest},
                    Refusal{"NoOsInfo", without("osInfo"), 400, kBadRequest},
                    Refusal{"NoSendtime", without("sendtime"), 400, kBadRequest},
                    Refusal{"NoOs", without("OS"), 400, kBadRequest},
                    Refusal{"SendtimeNotANumber", with("sendtime", "soon"), 400, kBadRequest},
                    Refusal{"OsInfoTooLong", with("osInfo", std::string(257, 'x')), 400, kBadRequest},
                    Refusal{"NulInAField", with("osInfo", std::string("Linux\0 6", 8)), 400, kBadRequest},
                    Refusal{"NotUtf8", with("osInfo", "Linux \xff"), 400, kBadRequest},
                    Refusal{"OverLongUtf8", with("OS", "\xc0\xaf"), 400, kBadRequest},
                    Refusal{"Utf8Surrogate", with("OS", "\xed\xa0\x80"), 400, kBadRequest},
                    Refusal{"CutUtf8", with("osInfo", "Linux \xe2\x82"), 400, kBadRequest},
                    Refusal{"NulInAnId", request(std::string("id-1\0", 5)), 400, kBadRequest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistrationServer, TextOfEveryKindIsAnswered) {
  // Quotes, SQL and a four-byte character are all valid UTF-8, so the text is accepted as it is
  // and the device gets the first account.
  const Answer a = ask(with("osInfo", "Gerät 'x' \"y\" ; DROP TABLE devices; -- \xf0\x9f\x98\x80"));
  EXPECT_EQ(a.httpStatus, 200) << a.body;
  EXPECT_EQ(json::parse(a.body)["accountID"], 1);
}

TEST(RegistrationIds, AreRandomVersion4Uuids) {
  const std::string a = randomDeviceId(), b = randomDeviceId();
  // 32 hex digits and 4 hyphens.
  ASSERT_EQ(a.size(), 36u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a[14], '4');
  // Index 14 holds the version digit. Index 19 starts with the variant bits 10, which leaves only
  // 8, 9, a or b.
  EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos) << a;
  for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(a[i], '-');
}

}  // namespace
}  // namespace registration
