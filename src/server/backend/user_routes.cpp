// Sign-up, log-in, log-out, the current user and a user's own changes. A
// password is only ever hashed; a session token is returned once, at sign-up
// or log-in, and stored only as its digest.
#include "net/backend/iso_time.h"
#include "server/backend/backend_call.h"
#include "server/backend/credentials.h"
#include "server/backend/field_changes.h"
#include "server/backend/object_json.h"

namespace server::backend {

using nlohmann::json;
using boost::beast::http::verb;

namespace {

constexpr std::size_t kMaxCredentialLength = 256;

// Takes "username" and "password" out of a body; what is left are ordinary fields.
struct SignUpFields {
  // No value means the key was not sent, which UpdateUser takes as "keep the old one"; an empty
  // string was sent and is refused by CheckCredentials.
  std::optional<std::string> username;
  std::optional<std::string> password;
  json rest;
};

// The limit counts bytes, not characters: 256 pass, 257 fail, and a null or a number fails as
// well. Each key found is erased from the body, so a password can't end up among the ordinary
// fields that DecodeChanges reads.
Result<SignUpFields> SplitCredentials(json body) {
  SignUpFields out;
  for (const char* key : {"username", "password"}) {
    auto it = body.find(key);
    if (it == body.end()) continue;
    if (!it->is_string() || it->get<std::string>().size() > kMaxCredentialLength) {
      return Fail(kIncorrectType, std::string(key) + " must be a string of at most 256 bytes");
    }
    (std::string(key) == "username" ? out.username : out.password) = it->get<std::string>();
    body.erase(it);
  }
  out.rest = std::move(body);
  return out;
}

Status CheckCredentials(const std::optional<std::string>& username, const std::optional<std::string>& password) {
  if (!username || username->empty()) return Fail(kUsernameMissing, "username is required");
  if (!password || password->empty()) return Fail(kPasswordMissing, "password is required");
  return OkStatus();
}

// The plain token exists only in the return value. Later look-ups must digest the token they
// receive in the same way, as LogoutRoute does.
Result<std::string> OpenSession(Storage& storage, const std::string& userId) {
  std::string token = NewSessionToken();
  if (auto s = storage.AddSession(TokenDigest(token), userId); !s) return s.Error();
  return token;
}

// Everything the client sent is checked before the password is hashed and the user is stored. The
// session comes last because it needs the id of a stored user.
http::Response SignUp(BackendCall& call) {
  auto body = call.Body();
  if (!body) return AnswerError(body.Error());
  auto fields = SplitCredentials(std::move(*body));
  if (!fields) return AnswerError(fields.Error());
  if (auto s = CheckCredentials(fields->username, fields->password); !s) return AnswerError(s.Error());
  auto changes = DecodeChanges(fields->rest);
  if (!changes) return AnswerError(changes.Error());

  StoredObject user;
  user.className = kUserClass;
  user.objectId = NewObjectId();
  // A user owns its own record, so the new id serves as the owner too.
  user.owner = user.objectId;
  user.createdAt = user.updatedAt = net::backend::NowMillis();
  if (auto s = ApplyChanges(user.data, *changes); !s) return AnswerError(s.Error());
  // Set after the client's changes, so the record always starts with the same name as the
  // credentials. UpdateUser relies on this when it reads the name from the record to find the
  // credentials.
  user.data["username"] = *fields->username;
  UserCredentials credentials{user.objectId, *fields->username,
                              HashPassword(*fields->password, call.settings.passwordIterations)};
  if (auto s = call.storage.CreateUser(user, credentials); !s) return AnswerError(s.Error());
  auto token = OpenSession(call.storage, user.objectId);
  if (!token) return AnswerError(token.Error());
  auto res = Answer(201, {{"objectId", user.objectId},
                          {"createdAt", net::backend::FormatIsoTime(user.createdAt)},
                          {"sessionToken", *token}});
  res.set(boost::beast::http::field::location, "/parse/users/" + user.objectId);
  return res;
}

// Roles are kept apart from the user's record and cost a second look-up, so they are added only on
// request: for "me", but not at log-in.
Result<json> UserJson(Storage& storage, const std::string& userId, bool withRoles) {
  auto user = storage.Get(kUserClass, userId);
  if (!user) return user.Error();
  json out = ObjectJson(*user);
  if (withRoles) {
    auto roles = storage.Roles(userId);
    if (!roles) return roles.Error();
    out["roles"] = *roles;
  }
  return out;
}

// Takes one of two paths once the body is checked: ordinary fields alone need only an object
// update, while a new name or password goes through the storage's UpdateUser, which also writes
// the credentials.
http::Response UpdateUser(BackendCall& call, const std::string& userId) {
  auto actor = call.SignedIn();
  if (!actor) return AnswerError(actor.Error());
  if (actor->userId != userId) return AnswerError(Fail(kOperationForbidden, "a user can only change itself"));
  auto body = call.Body();
  if (!body) return AnswerError(body.Error());
  auto fields = SplitCredentials(std::move(*body));
  if (!fields) return AnswerError(fields.Error());
  auto changes = DecodeChanges(fields->rest);
  if (!changes) return AnswerError(changes.Error());

  // Called by the storage with the current record. It edits a copy, so a failed change leaves the
  // record as it was. `changes` is captured by reference, which lets the new username appended
  // further down take part.
  auto mutate = [&](const StoredObject& current) -> Result<json> {
    json data = current.data;
    if (auto s = ApplyChanges(data, *changes); !s) return s.Error();
    return data;
  };
  if (!fields->username && !fields->password) {
    auto updated = call.storage.Update(kUserClass, userId, mutate);
    if (!updated) return AnswerError(updated.Error());
    return Answer(200, {{"updatedAt", net::backend::FormatIsoTime(updated->updatedAt)}});
  }
  auto current = call.storage.Get(kUserClass, userId);
  if (!current) return AnswerError(current.Error());
  // Credentials can be looked up only by name, not by id, so the name is read from the user's
  // record first.
  auto old = call.storage.FindCredentials(current->data.value("username", ""));
  if (!old) return AnswerError(old.Error());
  // Starting from the old credentials keeps whatever was not sent: a request with just a new
  // username retains the password hash.
  UserCredentials next = *old;
  if (fields->username) next.username = *fields->username;
  // "kept" merely stands for a password that was not sent, so that the check passes; it is never
  // hashed. A password sent as an empty string still fails here.
  if (auto s = CheckCredentials(next.username, fields->password.value_or("kept")); !s)
    return AnswerError(s.Error());
  if (fields->password) next.passwordHash = HashPassword(*fields->password, call.settings.passwordIterations);
  // SplitCredentials took the name out of the ordinary fields, so it has to be added back for the
  // record to follow the credentials.
  if (fields->username) changes->push_back({"username", FieldChange::Kind::Set, *fields->username});
  // The name lives in the credentials and in the record: both change or neither.
  auto updated = call.storage.UpdateUser(next, mutate);
  if (!updated) return AnswerError(updated.Error());
  return Answer(200, {{"updatedAt", net::backend::FormatIsoTime(updated->updatedAt)}});
}

}  // namespace

// An empty id addresses the users as a whole, where only sign-up by POST is accepted. With an id,
// GET reads a user and PUT changes one; both require a signed-in caller.
http::Response UserRoutes(BackendCall& call, const std::string& userId) {
  verb method = call.request.method();
  if (userId.empty()) {
    if (method == verb::post) return SignUp(call);
    return Answer(405, {{"code", 405}, {"error", "method not allowed"}});
  }
  if (method == verb::get) {
    auto actor = call.SignedIn();
    if (!actor) return AnswerError(actor.Error());
    bool me = userId == "me";
    // "me" is replaced by the caller's id before the look-up. Roles depend on the word itself: a
    // user who asks for its own id gets none.
    std::string id = me ? actor->userId : userId;
    auto user = UserJson(call.storage, id, me);
    return user ? Answer(200, VisibleUser(*actor, id, std::move(*user))) : AnswerError(user.Error());
  }
  if (method == verb::put) return UpdateUser(call, userId);
  return Answer(405, {{"code", 405}, {"error", "method not allowed"}});
}

// GET takes the name and password from the request's parameters, POST from its body; from there on
// both follow the same path.
http::Response LoginRoute(BackendCall& call) {
  std::optional<std::string> username, password;
  if (call.request.method() == verb::get) {
    if (call.params.count("username")) username = call.params.at("username");
    if (call.params.count("password")) password = call.params.at("password");
  } else if (call.request.method() == verb::post) {
    auto body = call.Body();
    if (!body) return AnswerError(body.Error());
    auto fields = SplitCredentials(std::move(*body));
    if (!fields) return AnswerError(fields.Error());
    username = fields->username;
    password = fields->password;
  } else {
    return Answer(405, {{"code", 405}, {"error", "method not allowed"}});
  }
  if (auto s = CheckCredentials(username, password); !s) return AnswerError(s.Error());
  // Refused before any hashing, so a guessing flood costs the server little.
  auto now = LoginLimiter::Clock::now();
  // The limiter is optional: without one, nothing is blocked here and no failure is counted below.
  if (call.logins) {
    if (auto wait = call.logins->Blocked(*username, call.peer, now)) return AnswerLimitExceeded(*wait);
  }
  auto credentials = call.storage.FindCredentials(*username);
  // An unknown name is not answered yet, but goes on to the shared refusal below. Other storage
  // errors return at once and do not count as a failed log-in.
  if (!credentials && credentials.Error().code != kObjectNotFound) return AnswerError(credentials.Error());
  // The same answer, and the same work, for an unknown name and a wrong
  // password, so neither the reply nor its timing tells which names exist.
  if (!credentials) {
    // Computed once, at the first unknown name, then reused by all threads; the initialisation of
    // a local static is thread-safe. The result of the check that follows is dropped, as only its
    // work matters.
    static const std::string unknownUserHash = HashPassword("no such user", call.settings.passwordIterations);
    VerifyPassword(*password, unknownUserHash);
  }
  // The left side short-circuits for an unknown name, so each attempt runs one verification:
  // against the fixed hash above or against the user's own.
  if (!credentials || !VerifyPassword(*password, credentials->passwordHash)) {
    if (call.logins) call.logins->CountFailure(*username, call.peer, now);
    return AnswerError(Fail(kObjectNotFound, "Invalid username/password."));
  }
  auto user = UserJson(call.storage, credentials->userId, false);
  if (!user) return AnswerError(user.Error());
  // Opened only after the record has been read, so a log-in that fails earlier leaves no session
  // behind.
  auto token = OpenSession(call.storage, credentials->userId);
  if (!token) return AnswerError(token.Error());
  (*user)["sessionToken"] = *token;
  return Answer(200, *user);
}

http::Response LogoutRoute(BackendCall& call) {
  if (call.request.method() != verb::post) return Answer(405, {{"code", 405}, {"error", "method not allowed"}});
  std::string token = call.Token();
  if (token.empty()) return AnswerError(Fail(kSessionMissing, "a session token is required"));
  std::string digest = TokenDigest(token);
  // Looked up first so that a token without a session gets an error instead of an empty success;
  // the user id itself is not used.
  auto user = call.storage.SessionUser(digest);
  if (!user) return AnswerError(user.Error());
  if (auto s = call.storage.DeleteSession(digest); !s) return AnswerError(s.Error());
  return Answer(200, json::object());
}

}  // namespace server::backend
