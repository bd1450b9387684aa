// Users and sessions on both storages: sign-up, log-in (POST and GET),
// log-out, the current user, a user's own changes, and secrets never shown.
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// Adds nothing to BackendTest; the separate type gives these tests a suite name and a storage
// instantiation of their own.
class BackendUsers : public BackendTest {};

TEST_P(BackendUsers, SignUpLogInLogOut) {
  auto alice = SignUp("0123456789abcdef0123456789abcdef", "-123456789");
  ASSERT_FALSE(alice.id.empty());
  ASSERT_GE(alice.token.size(), 34u);  // "r:" + at least 128 bits in hex

  auto http = Anonymous();
  auto post = http->Post("/parse/login", json{{"username", alice.name}, {"password", "-123456789"}});
  ASSERT_EQ(post.status, 200) << post.body;
  EXPECT_EQ(post.Json()["objectId"], alice.id);
  EXPECT_EQ(post.Json()["username"], alice.name);
  EXPECT_FALSE(post.Json().contains("password"));
  std::string token = post.Json()["sessionToken"];
  // Each log-in opens a new session instead of returning the one from sign-up. The last check of
  // this test depends on that, as it uses the sign-up session after this one has ended.
  EXPECT_NE(token, alice.token);

  // The GET form carries the credentials in the query string, so the password is URL-encoded
  // first.
  auto get = http->Get("/parse/login?username=" + alice.name + "&password=" + UrlEncode("-123456789"));
  ASSERT_EQ(get.status, 200) << get.body;

  http->SetHeader("X-Parse-Session-Token", token);
  auto me = http->Get("/parse/users/me");
  ASSERT_EQ(me.status, 200) << me.body;
  EXPECT_EQ(me.Json()["objectId"], alice.id);
  // A user without roles still gets the field, as an empty array.
  EXPECT_EQ(me.Json()["roles"], json::array());
  EXPECT_FALSE(me.Json().contains("sessionToken"));
  EXPECT_FALSE(me.Json().contains("password"));

  // Log-out ends the session named by the header. http keeps sending the same token, so both the
  // next read and a second log-out are answered with 209.
  EXPECT_EQ(http->Post("/parse/logout", "").status, 200);
  auto after = http->Get("/parse/users/me");
  EXPECT_EQ(after.Json()["code"], 209);  // the game's "incorrect header" answer
  EXPECT_EQ(http->Post("/parse/logout", "").Json()["code"], 209);
  // Other sessions of the same user live on.
  EXPECT_EQ(alice.http->Get("/parse/users/me").status, 200);
}

TEST_P(BackendUsers, SignUpAndLogInErrors) {
  SignUp("taken");
  auto http = Anonymous();
  // The numbers are error codes from the answer's body, not HTTP statuses: 200 here means a
  // missing or empty username and 201 a missing password. A wrong password and an unknown name
  // give the same 101, so the answer does not tell which of the two it was.
  const std::vector<std::tuple<std::string, std::string, int>> cases = {
      {"/parse/users", R"({"username":"taken","password":"x"})", 202},
      {"/parse/users", R"({"password":"x"})", 200},
      {"/parse/users", R"({"username":"","password":"x"})", 200},
      {"/parse/users", R"({"username":"new"})", 201},
      {"/parse/users", R"({"username":7,"password":"x"})", 111},
      {"/parse/users", R"({"username":"n2","password":"x","bad name":1})", 105},
      {"/parse/users", "{nope", 107},
      {"/parse/login", R"({"username":"taken","password":"wrong"})", 101},
      {"/parse/login", R"({"username":"nobody","password":"x"})", 101},
      {"/parse/login", R"({"username":"taken' OR '1'='1","password":"x' OR '1'='1"})", 101},
      {"/parse/login", R"({"password":"x"})", 200},
      {"/parse/login", R"({"username":"taken"})", 201},
  };
  for (const auto& [target, body, code] : cases) {
    auto reply = http->Post(target, body);
    // An answer without a code reads as 0, so a request that was accepted by mistake fails the
    // comparison instead of throwing.
    EXPECT_EQ(reply.Json().value("code", 0), code) << target << " " << body << " -> " << reply.body;
    EXPECT_FALSE(reply.Json().contains("sessionToken")) << body;
  }
  auto wrongId = Anonymous();
  wrongId->SetHeader("X-Parse-Application-Id", "someone-else");
  // Name and password are right here, so the application id alone causes the refusal.
  EXPECT_EQ(wrongId->Post("/parse/login", R"({"username":"taken","password":"pw-12345"})").status, 403);
  auto noSession = Anonymous();
  // No token at all gives 206, while a token the server does not know gives 209 further down.
  EXPECT_EQ(noSession->Get("/parse/users/me").Json()["code"], 206);
  EXPECT_EQ(noSession->Post("/parse/classes/Doodle", "{}").Json()["code"], 206);
  EXPECT_EQ(noSession->Get("/parse/classes/Doodle").Json()["code"], 206);
  noSession->SetHeader("X-Parse-Session-Token", "r:forged");
  EXPECT_EQ(noSession->Get("/parse/classes/Doodle").Json()["code"], 209);
}

// A user's own fields (its name, which the game's password derives from, an
// email a future client may send) reach no one else, by any route.
TEST_P(BackendUsers, OnlyTheUserReadsItsPrivateFields) {
  auto alice = Anonymous();
  // Signs up by hand because the body needs the extra email and phone fields that the test then
  // looks for.
  auto signUp = alice->Post("/parse/users", json{{"username", "alice"},
                                                 {"password", "pw-12345"},
                                                 {"email", "alice@example.com"},
                                                 {"phone", "0120"}});
  ASSERT_EQ(signUp.status, 201) << signUp.body;
  std::string aliceId = signUp.Json()["objectId"];
  alice->SetHeader("X-Parse-Session-Token", signUp.Json()["sessionToken"]);
  std::string thing;
  {
    // A Thing pointing at alice opens a second route to her record: ?include=who puts the user
    // inside another object's answer.
    auto made = alice->Post("/parse/classes/Thing",
                            json{{"who", {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", aliceId}}}});
    ASSERT_EQ(made.status, 201) << made.body;
    thing = made.Json()["objectId"];
  }
  auto bob = SignUp("bob");
  // Without a real grant, bob's rows would only repeat what carol's show.
  ASSERT_EQ(GrantModerator("bob"), 0);
  auto carol = SignUp("carol");
  struct Case {
    std::string reader;
    std::string target;
    std::string path;  // JSON pointer to the user in the answer
    bool privateSeen;
  };
  // An empty path is the JSON pointer to the whole answer. There is one Thing in the storage, so
  // /results/0/who is its user in the list form.
  const std::vector<Case> cases = {
      {"alice", "/parse/users/me", "", true},
      {"alice", "/parse/users/" + aliceId, "", true},
      {"alice", "/parse/classes/Thing/" + thing + "?include=who", "/who", true},
      {"carol", "/parse/users/" + aliceId, "", false},
      {"carol", "/parse/classes/Thing/" + thing + "?include=who", "/who", false},
      {"carol", "/parse/classes/Thing?include=who", "/results/0/who", false},
      {"bob", "/parse/users/" + aliceId, "", false},  // a moderator judges doodles, not users
      {"bob", "/parse/classes/Thing?include=who", "/results/0/who", false},
  };
  for (const auto& c : cases) {
    // A reader other than alice or bob is served by carol's session, so a new name in the table
    // needs a branch here.
    HttpClient& http = c.reader == "alice" ? *alice : c.reader == "bob" ? *bob.http : *carol.http;
    auto reply = http.Get(c.target);
    ASSERT_EQ(reply.status, 200) << c.reader << " " << c.target << " " << reply.body;
    // An unexpanded pointer would also hold the right objectId and no email. The row where alice
    // includes her own user, which must show the private fields, proves that include really
    // expands it.
    json user = reply.Json().at(json::json_pointer(c.path));
    EXPECT_EQ(user["objectId"], aliceId) << c.target;
    // The three fields go together: all present for alice herself, all absent for the others.
    for (const char* key : {"email", "phone", "username"}) {
      EXPECT_EQ(user.contains(key), c.privateSeen)
          << c.reader << " " << c.target << " " << key << " " << user.dump();
    }
    EXPECT_FALSE(user.contains("password")) << c.target;
  }
}

// Sessions last --session-lifetime after their log-in; older ones are
// refused with 209 on every signed-in route, and a new log-in works.
TEST_P(BackendUsers, SessionsExpire) {
  auto alice = SignUp("alice");
  // Gives the object routes below a doodle that exists, so a missing object cannot be the cause of
  // their answer.
  std::string doodle = Create(alice, "Doodle", json{{"plays", 0}});
  // The first server must let go of the storage before the second one opens it. The pause of 1.1
  // seconds then makes alice's session older than the lifetime of 1 second.
  server->Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  std::vector<std::string> args = {"--password-iterations", "10000", "--app-id", "quibbo-test",
                                   "--session-lifetime",    "1"};
  // With Postgres the second server needs the address of the same database; with SQLite the shared
  // data folder is enough.
  if (!dbUri.empty()) args.insert(args.end(), {"--db", dbUri});
  ServerProcess shortSessions(args, server->DataDir());
  ASSERT_TRUE(shortSessions.Start());
  HttpClient http(shortSessions.Port());
  http.SetHeader("X-Parse-Application-Id", "quibbo-test");
  http.SetHeader("X-Parse-Session-Token", alice.token);
  const std::vector<std::pair<std::string, std::string>> routes = {
      {"GET", "/parse/users/me"},
      {"GET", "/parse/classes/Doodle"},
      {"GET", "/parse/classes/Doodle/" + doodle},
      {"POST", "/parse/classes/Doodle"},
      {"PUT", "/parse/classes/Doodle/" + doodle},
      {"PUT", "/parse/users/" + alice.id},
      {"DELETE", "/parse/classes/Doodle/" + doodle},
  };
  for (const auto& [method, target] : routes) {
    // The writing methods send an empty object, so the body is valid JSON and the session is what
    // gets refused.
    auto reply = http.Send(method, target, method == "GET" || method == "DELETE" ? "" : "{}");
    EXPECT_EQ(reply.Json().value("code", 0), 209) << method << " " << target << " " << reply.body;
  }
  // The expired token is taken out of the header before the log-in, which has to succeed on name
  // and password.
  http.SetHeader("X-Parse-Session-Token", "");
  auto again = http.Post("/parse/login", json{{"username", "alice"}, {"password", "pw-12345"}});
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_NE(again.Json().value("sessionToken", ""), alice.token);
}

// A change of name updates the credentials and the record together: when
// the record refuses the update, the old name still logs in, and only it.
TEST_P(BackendUsers, ANameChangeIsAllOrNothing) {
  auto alice = SignUp("alice");
  SignUp("bob");
  // Stores a number in level. The cases below clash with it through a string and a fractional
  // increment, and each refusal must leave it at 1.
  ASSERT_EQ(alice.http->Put("/parse/users/" + alice.id, json{{"level", 1}}).status, 200);
  struct Case {
    json body;
    int code;
  };
  // In the first two cases the new name is free, so the credentials alone would accept it and only
  // the record's refusal can hold it back. In the next two it is the other way round: the name is
  // taken while the record has no objection.
  const std::vector<Case> cases = {
      {{{"username", "alice2"}, {"level", "high"}}, 111},  // the record refuses
      {{{"username", "alice2"}, {"password", "new"}, {"level", {{"__op", "Increment"}, {"amount", 0.5}}}}, 111},
      {{{"username", "bob"}}, 202},  // the credentials refuse
      {{{"username", "bob"}, {"level", 2}}, 202},
      {{{"username", ""}}, 200},  // code 200: a name is required
  };
  auto http = Anonymous();
  // The cases run one after another on the same account, so each relies on the one before having
  // changed nothing.
  for (const auto& c : cases) {
    auto reply = alice.http->Put("/parse/users/" + alice.id, c.body);
    EXPECT_EQ(reply.Json().value("code", 0), c.code) << c.body.dump() << " -> " << reply.body;
    auto me = alice.http->Get("/parse/users/me").Json();
    EXPECT_EQ(me["username"], "alice") << c.body.dump();
    EXPECT_EQ(me["level"], 1) << c.body.dump();
    EXPECT_EQ(http->Post("/parse/login", json{{"username", "alice"}, {"password", "pw-12345"}}).status, 200)
        << c.body.dump();
    // The second case changes the password as well, so alice2 with "new" is the log-in that would
    // work if its credentials had been updated without the record.
    EXPECT_EQ(http->Post("/parse/login", json{{"username", "alice2"}, {"password", "new"}}).Json()["code"], 101)
        << c.body.dump();
  }
  // A change that fits both goes through both.
  ASSERT_EQ(alice.http->Put("/parse/users/" + alice.id, json{{"username", "alice2"}, {"level", 2}}).status, 200);
  EXPECT_EQ(alice.http->Get("/parse/users/me").Json()["username"], "alice2");
  // The change did not mention the password, so the old one now belongs to the new name, and the
  // old name is answered like an unknown user.
  EXPECT_EQ(http->Post("/parse/login", json{{"username", "alice2"}, {"password", "pw-12345"}}).status, 200);
  EXPECT_EQ(http->Post("/parse/login", json{{"username", "alice"}, {"password", "pw-12345"}}).Json()["code"], 101);
}

// The data folder the server makes and the SQLite files in it (which hold
// password hashes and session digests) are the server's user's alone.
TEST_P(BackendUsers, TheStorageFilesAreReadableByTheirOwnerOnly) {
  SignUp("alice");  // a write, so that the WAL exists
  std::vector<std::string> paths = {server->DataDir()};
  // SQLite keeps the -wal and -shm files while a connection is open and normally removes them at
  // the last close, so they are checked with the server still running. With Postgres only the
  // folder is looked at.
  if (GetParam() == StorageKind::Sqlite) {
    for (const char* file : {"/backend.db", "/backend.db-wal", "/backend.db-shm"}) {
      paths.push_back(server->DataDir() + file);
    }
  }
  for (const auto& path : paths) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask 077 picks the permission bits of group and others: mode 0600 gives 0, while 0644
    // would give 044 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << path << " mode " << std::oct << (st.st_mode & 0777);
  }
}

TEST_P(BackendUsers, OnlyTheOwnerChangesAUser) {
  auto alice = SignUp("alice");
  auto bob = SignUp("bob");
  json link = {{"_artistObj", {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", "a1"}}}};
  // bob is signed in, so the refusal with 119 is about whose record it is, not about a missing
  // session.
  EXPECT_EQ(bob.http->Put("/parse/users/" + alice.id, link).Json()["code"], 119);
  ASSERT_EQ(alice.http->Put("/parse/users/" + alice.id, link).status, 200);
  auto me = alice.http->Get("/parse/users/me").Json();
  EXPECT_EQ(me["_artistObj"]["objectId"], "a1");
  // Another signed-in user sees the bookkeeping fields only.
  auto seen = bob.http->Get("/parse/users/" + alice.id);
  EXPECT_EQ(seen.Json()["objectId"], alice.id);
  EXPECT_FALSE(seen.Json().contains("password"));

  // A rename to a name in use gets the same 202 as a sign-up with one.
  EXPECT_EQ(alice.http->Put("/parse/users/" + alice.id, json{{"username", "bob"}}).Json()["code"], 202);
  ASSERT_EQ(alice.http->Put("/parse/users/" + alice.id, json{{"password", "new-pass"}}).status, 200);
  auto http = Anonymous();
  // The new password replaces the old one rather than being accepted beside it.
  EXPECT_EQ(http->Post("/parse/login", json{{"username", "alice"}, {"password", "pw-12345"}}).Json()["code"], 101);
  EXPECT_EQ(http->Post("/parse/login", json{{"username", "alice"}, {"password", "new-pass"}}).status, 200);
}

TEST_P(BackendUsers, PasswordsAndTokensAreNeitherStoredNorLoggedInTheClear) {
  const std::string password = "Secret-Password-42";
  auto alice = SignUp("alice", password);
  auto http = Anonymous();
  // The GET form puts the password into the request's address, the place where a log of requests
  // would show it.
  auto login = http->Get("/parse/login?username=alice&password=" + password);
  ASSERT_EQ(login.status, 200);
  std::string token = login.Json()["sessionToken"];
  // Stopped first, so that the output and the files no longer change while they are searched.
  server->Stop();
  std::string log = server->Output();
  for (const auto& secret : {password, token, alice.token}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << "log shows " << secret;
  }
  if (GetParam() == StorageKind::Sqlite) {
    std::string bytes;
    // Recent writes may sit in the WAL rather than in the main file, so both are read. A file that
    // is gone after the stop cannot be opened and adds nothing to bytes.
    for (const char* file : {"/backend.db", "/backend.db-wal"}) {
      std::ifstream in(server->DataDir() + file, std::ios::binary);
      std::ostringstream all;
      all << in.rdbuf();
      bytes += all.str();
    }
    // An empty read would pass every absence check below, so a name known to be stored must be
    // found first.
    ASSERT_NE(bytes.find("alice"), std::string::npos);  // the file is the right one
    // The stored text names its scheme and the iteration count, which shows that a hash was
    // written for the password.
    EXPECT_NE(bytes.find("pbkdf2-sha256$10000$"), std::string::npos);
    // Dropping the two characters of "r:" also finds a token that was stored without its prefix.
    for (const auto& secret : {password, token.substr(2), alice.token.substr(2)}) {
      EXPECT_EQ(bytes.find(secret), std::string::npos) << "storage holds " << secret;
    }
  }
}

// Runs each test of the suite twice, with GetParam() naming the storage.
INSTANTIATE_TEST_SUITE_P(Storages, BackendUsers, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
