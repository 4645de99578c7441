#pragma once
// Stand-ins installed on a headless engine, with a fresh profile directory
// and settings written for the test.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/json.h"
#include "sdk/standins.h"
#include "support/test_engine.h"

namespace dh::test {

class SdkTest : public EngineTest {
 protected:
  SdkTest() {
    profile = std::filesystem::temp_directory_path() /
              ("drillhead-sdk-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
  }
  ~SdkTest() override {
    sdks.reset();
    std::filesystem::remove_all(profile);
  }

  // Writes `text` as a settings file and returns its path.
  std::string WriteSettings(const std::string& text) {
    const auto path = profile / "standin-test.json";
    std::ofstream(path) << text;
    return path.string();
  }
  // Options for the profile directory with these settings laid over the built-ins.
  sdk::StandInOptions Options(const Json& settings = Json::object()) {
    sdk::StandInOptions options;
    options.settingsFile = WriteSettings(settings.dump());
    options.profileDirectory = profile.string();
    return options;
  }
  void Install(const Json& settings = Json::object(), std::string channel = "") {
    sdk::StandInOptions options = Options(settings);
    options.channel = std::move(channel);
    sdks = sdk::InstallStandIns(*engine, options);
  }
  std::vector<Json> ReadLines(const std::string& file) {
    std::vector<Json> lines;
    std::ifstream in(profile / file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }

  std::filesystem::path profile;
  std::unique_ptr<sdk::StandIns> sdks;
};

}  // namespace dh::test
