// App configuration: the shell's own settings and the deployment values.
//
// The shipped file content/config.json is read first, then the data folder's
// config.json (optional) is laid over it key by key. Both have the shape
//   { "firstScreen": "S_Start",
//     "shareOpener": "/path/to/program",   (optional)
//     "storeLinks": { "thisAppAndroid": "...", ... },
//     "ads": { "networkAppId": "...", ... },
//     "registrationServer": "http://host/brivo/",   ("" for no registration)
//     "registrationCheckKey": "<20 characters>",
//     "http": { "connectTimeoutSeconds": 10, "totalTimeoutSeconds": 30,
//               "caFile": "/path/to/extra-ca.pem" },   (caFile optional)
//     "testAds": { "fillRate": 1.0, "latencySeconds": 0.5, ... } }
// with the keys of deployment/deployment.h and, under "testAds", of
// platform/ads/local/test_ad_settings.h. Every problem is one error line naming
// the file: a missing shipped file, an override path that is not a regular
// file (a folder, say), a malformed file (nothing of it is used; a number no
// double can hold counts as malformed), an unknown key, a value of the wrong
// type or out of range, a number its setting cannot hold among them (that key
// keeps the value it had). The rest of a file still applies.
#pragma once

#include <string>
#include <vector>

#include "deployment/deployment.h"
#include "platform/ads/local/test_ad_settings.h"
#include "platform/http/http_settings.h"

namespace pel::app {

struct AppConfig {
  std::string firstScreen = "S_Start";  // the screen the app opens with
  // The program the desktop share sheet starts with each shared picture and
  // message ("" for none: shares only go to the outbox).
  std::string shareOpener;
  Deployment deployment;
  ads::TestAdSettings testAds;  // how the local test-ad service behaves
  http::Settings http;  // time-outs and an extra CA file of the HTTP client
};

// Lays the JSON text of `fileName` over `config`; returns the number of
// problems reported.
int applyConfigText(const std::string& fileName, const std::string& text, AppConfig& config);

struct LoadedConfig {
  AppConfig config;
  int problems = 0;
};
// Built-in defaults, then the shipped file (which must exist), then each
// override file that exists, in order.
LoadedConfig loadConfig(const std::string& shippedFile, const std::vector<std::string>& overrideFiles);
LoadedConfig loadConfig(const std::string& shippedFile, const std::string& overrideFile);

// The shipped file: config.json in the first resource root.
std::string shippedConfigFile();

}  // namespace pel::app
