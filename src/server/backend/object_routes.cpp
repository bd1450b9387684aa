// Create, read, update, delete and query objects of a class.
#include "net/backend/iso_time.h"
#include "server/backend/backend_call.h"
#include "server/backend/credentials.h"
#include "server/backend/field_changes.h"
#include "server/backend/names.h"
#include "server/backend/object_text.h"
#include "server/backend/query_decoder.h"
#include "server/http/json_response.h"

namespace server::backend {

using nlohmann::json;
using boost::beast::http::verb;

namespace {

// Class names that ClassRoutes refuses, so these objects cannot be read or written through the
// general routes.
bool IsSystemClass(const std::string& className) {
  return className == kUserClass || className == "_Session" || className == "_Role" || className == "_Installation";
}

// Fields an operation changed, with their new values, so clients see the
// result of increments and list changes without fetching again.
json ChangedFields(const json& data, const std::vector<FieldChange>& changes) {
  // Increment, AddUnique and Remove depend on what was stored, so only their fields are echoed: an
  // Increment of n by 2 on a stored 5 gives {"n": 7}. A field absent from data is left out.
  json out = json::object();
  for (const auto& c : changes) {
    if (c.kind == FieldChange::Kind::Set || c.kind == FieldChange::Kind::Delete) continue;
    auto it = data.find(c.field);
    if (it != data.end()) out[c.field] = *it;
  }
  return out;
}

// Checks sign-in, body and changes before it touches the storage, then tries up to three ids. The
// signed-in user becomes the owner, which later update and delete checks rely on.
http::Response CreateObject(BackendCall& call, const std::string& className) {
  auto actor = call.SignedIn();
  if (!actor) return AnswerError(actor.Error());
  auto body = call.Body();
  if (!body) return AnswerError(body.Error());
  auto changes = DecodeChanges(std::move(*body));
  if (!changes) return AnswerError(changes.Error());
  StoredObject object;
  object.className = className;
  object.owner = actor->userId;
  object.createdAt = object.updatedAt = net::backend::NowMillis();
  if (auto s = ApplyChanges(object.data, std::move(*changes)); !s) return AnswerError(s.Error());
  // Ids are random; a collision is retried with a fresh one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    object.objectId = NewObjectId();
    auto created = call.storage.Create(object);
    if (created) {
      auto res = Answer(201, {{"objectId", object.objectId},
                              {"createdAt", net::backend::FormatIsoTime(object.createdAt)}});
      res.set(boost::beast::http::field::location, "/parse/classes/" + className + "/" + object.objectId);
      return res;
    }
    if (created.Error().code != kDuplicateValue) return AnswerError(created.Error());
  }
  return AnswerError(Fail(kInternalError, "could not allocate an object id"));
}

Result<std::vector<std::string>> IncludeParam(BackendCall& call) {
  // Going through DecodeQuery gives single reads the same include syntax and errors as queries. A
  // call without the parameter passes empty text, as at() would throw on a missing key.
  auto decoded = DecodeQuery("", {{"include", call.params.count("include") ? call.params.at("include") : ""}});
  if (!decoded) return decoded.Error();
  return decoded->include;
}

http::Response ReadObject(BackendCall& call, const std::string& className, const std::string& objectId) {
  auto actor = call.SignedIn();
  if (!actor) return AnswerError(actor.Error());
  auto include = IncludeParam(call);
  if (!include) return AnswerError(include.Error());
  auto object = call.storage.GetText(className, objectId);
  if (!object) return AnswerError(object.Error());
  std::string body;
  // AppendObjectsText takes a list, so the one object goes in alone and comes out without a comma
  // or bracket around it.
  std::vector<StoredText> one;
  one.push_back(std::move(*object));
  if (auto s = AppendObjectsText(call.storage, *actor, *include, {}, one, body); !s) return AnswerError(s.Error());
  return http::JsonTextResponse(boost::beast::http::status::ok, std::move(body));
}

bool OnlyIntegerIncrements(const std::vector<FieldChange>& changes) {
  if (changes.empty()) return false;
  for (const auto& c : changes) {
    // A fractional amount such as 1.5 is refused here because IncrementInPlace reads amounts as
    // 64-bit integers.
    if (c.kind != FieldChange::Kind::Increment || !c.value.is_number_integer()) return false;
  }
  return true;
}

// The hot counters of the game: the database adds them up in one statement,
// under the same access rules, when it can. The owner an increment requires
// (it is allowed only as the owner), empty when anyone may; none when the
// changes must take the checked path.
std::optional<std::string> InPlaceOwner(BackendCall& call, const Actor& actor, const std::string& className,
                                        const std::vector<FieldChange>& changes) {
  if (!OnlyIntegerIncrements(changes)) return std::nullopt;
  RuleContext context = call.Rules();
  // Asking with an empty owner tells whether the rules allow the change whoever owns the object;
  // if not, asking as if the actor were the owner tells whether ownership is enough. The stored
  // owner is not known here, so the returned id becomes a condition of the update itself. No data
  // is passed either, as nothing has been read.
  if (CheckUpdate(actor, className, "", changes, nullptr, context)) return "";
  if (CheckUpdate(actor, className, actor.userId, changes, nullptr, context)) return actor.userId;
  return std::nullopt;
}

http::Response UpdatedAnswer(const StoredObject& updated, const std::vector<FieldChange>& changes) {
  // After an in-place increment updated.data holds just the counters, which is enough because only
  // fields named in changes are looked up.
  json out = ChangedFields(updated.data, changes);
  out["updatedAt"] = net::backend::FormatIsoTime(updated.updatedAt);
  return Answer(200, out);
}

// The access check sees the owner and the counters as stored, inside the
// same atomic update; a refusal takes precedence over a type error.
http::Response CheckedUpdate(Storage& storage, const Actor& actor, const RuleContext& context,
                             const std::string& className, const std::string& objectId,
                             const std::vector<FieldChange>& changes) {
  auto updated = storage.Update(className, objectId, [&](const StoredObject& current) -> Result<json> {
    json data = current.data;
    // CheckUpdate is given the data with the changes applied, so this runs first and its outcome
    // is held until the access check has spoken.
    auto applied = ApplyChanges(data, changes);
    if (auto s = CheckUpdate(actor, className, current.owner, changes, &data, context); !s) return s.Error();
    if (!applied) return applied.Error();
    return data;
  });
  if (!updated) return AnswerError(updated.Error());
  return UpdatedAnswer(*updated, changes);
}

std::optional<http::Response> UpdateObject(BackendCall& call, const std::string& className,
                                           const std::string& objectId) {
  auto actor = call.SignedIn();
  if (!actor) return AnswerError(actor.Error());
  auto body = call.Body();
  if (!body) return AnswerError(body.Error());
  auto changes = DecodeChanges(std::move(*body));
  if (!changes) return AnswerError(changes.Error());
  // From here there are three ways to write: the grouped increment, the single statement and the
  // checked update; the first two fall back to the third when they yield no object.
  auto owner = InPlaceOwner(call, *actor, className, *changes);
  if (owner && call.increments != nullptr && call.reply) {
    // Answered once the increment's group is written; the I/O thread goes on.
    call.increments->Increment(className, objectId, *changes, *owner,
                               [storage = &call.storage, actor = *actor, context = call.Rules(), className,
                                objectId, changes = *changes,
                                reply = std::move(call.reply)](std::optional<StoredObject> done) {
                                 // An empty result does not say why; CheckedUpdate then does the
                                 // work again under the full rules and yields either the object or
                                 // the proper error. It works on the captured copies, since the
                                 // call may be over by now.
                                 reply(done
                                           ? UpdatedAnswer(*done, changes)
                                           : CheckedUpdate(*storage, actor, context, className, objectId, changes));
                               });
    // No response yet: reply was moved into the callback, which now owes the answer.
    return std::nullopt;
  }
  if (owner) {
    if (auto done = call.storage.IncrementInPlace(className, objectId, *changes, *owner))
      return UpdatedAnswer(*done, *changes);
  }
  return CheckedUpdate(call.storage, *actor, call.Rules(), className, objectId, *changes);
}

http::Response DeleteObject(BackendCall& call, const std::string& className, const std::string& objectId) {
  auto actor = call.SignedIn();
  if (!actor) return AnswerError(actor.Error());
  // The object is read first because CheckDelete needs its owner. One removed between the two
  // storage calls is reported by Delete itself.
  auto object = call.storage.Get(className, objectId);
  if (!object) return AnswerError(object.Error());
  if (auto s = CheckDelete(*actor, className, object->owner); !s) return AnswerError(s.Error());
  if (auto s = call.storage.Delete(className, objectId); !s) return AnswerError(s.Error());
  return Answer(200, json::object());
}

http::Response FindObjects(BackendCall& call, const std::string& className) {
  auto actor = call.SignedIn();
  if (!actor) return AnswerError(actor.Error());
  auto query = DecodeQuery(className, call.params);
  if (!query) return AnswerError(query.Error());
  auto found = call.storage.FindText(*query);
  if (!found) return AnswerError(found.Error());
  // The envelope is written by hand around the objects' text: no matches with a count of 0 gives
  // {"results":[],"count":0}. On an error the partly built body is dropped.
  std::string body = R"({"results":[)";
  if (auto s = AppendObjectsText(call.storage, *actor, query->include, query->keys, found->objects, body); !s) {
    return AnswerError(s.Error());
  }
  body += ']';
  if (query->count) body += R"(,"count":)" + std::to_string(found->count);
  body += '}';
  return http::JsonTextResponse(boost::beast::http::status::ok, std::move(body));
}

}  // namespace

// Picks the handler by method and by whether an id is given. None comes back only when
// UpdateObject has handed its reply to the increments; otherwise the response is ready.
std::optional<http::Response> ClassRoutes(BackendCall& call, const std::string& className,
                                          const std::string& objectId) {
  if (!IsValidName(className)) return AnswerError(Fail(kInvalidClassName, "invalid class name"));
  if (IsSystemClass(className)) return AnswerError(Fail(kOperationForbidden, "use /parse/users for users"));
  // The added letter lets an id start with a digit: "7ab" is checked as "x7ab". A malformed id is
  // answered as not found before any storage call.
  if (!objectId.empty() && (objectId.size() > 64 || !IsValidName("x" + objectId))) {
    return AnswerError(Fail(kObjectNotFound, "object not found"));
  }
  verb method = call.request.method();
  if (objectId.empty()) {
    if (method == verb::post) return CreateObject(call, className);
    if (method == verb::get) return FindObjects(call, className);
  } else {
    if (method == verb::get) return ReadObject(call, className, objectId);
    if (method == verb::put) return UpdateObject(call, className, objectId);
    if (method == verb::delete_) return DeleteObject(call, className, objectId);
  }
  return Answer(405, {{"code", 405}, {"error", "method not allowed"}});
}

}  // namespace server::backend
