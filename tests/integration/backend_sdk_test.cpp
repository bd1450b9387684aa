// The client SDK from npm (tests/integration/sdk, installed into the build by
// ./quibbo setup), unmodified, against the real server on both storages: every
// call the SDK makes goes through the request-body convention, saveAll and
// destroyAll through /parse/batch. sdk_calls.js names each step it runs.
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "backend_fixture.h"
#include "support/run_program.h"

namespace quibbo::testing {
namespace {

std::string SdkDir() {
  const char* dir = std::getenv("QUIBBO_SDK_DIR");
  return dir != nullptr && *dir != '\0' ? dir : QUIBBO_SDK_DIR;
}

using BackendSdk = BackendTest;

TEST_P(BackendSdk, ClientSdkCallsPass) {
  std::string modules = SdkDir() + "/node_modules";
  ASSERT_TRUE(std::filesystem::exists(modules + "/parse/package.json"))
      << "the client SDK is not installed in " << SdkDir() << "; run ./quibbo setup";
  std::string url = "http://127.0.0.1:" + std::to_string(server->Port()) + "/parse";
  auto run = RunProgram("/usr/bin/env",
                        {"NODE_PATH=" + modules, "node", QUIBBO_SOURCE_DIR "/tests/integration/sdk/sdk_calls.js",
                         url, "quibbo-test"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("all steps passed"), std::string::npos) << run.out << run.err;
  // The convention carries the session token in the body; it must not reach the log.
  std::string log = server->Output();
  EXPECT_FALSE(std::regex_search(log, std::regex("r:[0-9a-f]{16}"))) << log;
}

INSTANTIATE_TEST_SUITE_P(Storages, BackendSdk, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
