// POST /parse/batch: {"requests": [{"method", "path", "body"}, ...]} answered
// with one {"success": answer} or {"error": {"code", "error"}} per request, in
// order. Each request goes through the server's own routes with the batch's
// headers (application id, session), so it is checked exactly as it would be
// on its own. Each stands alone, as clients expect: a failure undoes nothing
// before it, so a batch is no transaction and asking for one is refused.
#include "server/backend/backend_call.h"
#include "server/backend/body_convention.h"
#include "server/http/access_log.h"

namespace server::backend {

using nlohmann::json;
namespace beast_http = boost::beast::http;

namespace {

json ErrorEntry(int code, const std::string& text) { return {{"error", {{"code", code}, {"error", text}}}}; }

Result<beast_http::verb> EntryMethod(const json& entry) {
  auto it = entry.find("method");
  if (it != entry.end() && it->is_string()) {
    for (auto verb :
         {beast_http::verb::get, beast_http::verb::post, beast_http::verb::put, beast_http::verb::delete_}) {
      if (it->get_ref<const std::string&>() == beast_http::to_string(verb)) return verb;
    }
  }
  return Fail(kInvalidJson, "each request needs a method: GET, POST, PUT or DELETE");
}

// The entry as a request of its own: the batch's headers, its method, path and body.
Result<http::Request> EntryRequest(const http::Request& batch, const json& entry) {
  if (!entry.is_object()) return Fail(kInvalidJson, "each request must be a JSON object");
  auto method = EntryMethod(entry);
  if (!method) return method.Error();
  auto path = entry.find("path");
  if (path == entry.end() || !path->is_string()) return Fail(kInvalidJson, "each request needs a path");
  const std::string& target = path->get_ref<const std::string&>();
  if (target.rfind("/parse/", 0) != 0) return Fail(kInvalidJson, "a request path must be under /parse/");
  if (http::PathOf(target) == "/parse/batch") return Fail(kInvalidJson, "a batch cannot hold a batch");
  json body = entry.value("body", json::object());
  if (!body.is_object()) return Fail(kInvalidJson, "a request body must be a JSON object");

  http::Request req = batch;
  req.method(*method);
  if (*method == beast_http::verb::get) {
    req.target(WithQuery(target, body));
    req.body().clear();
    req.erase(beast_http::field::content_type);
  } else {
    req.target(target);
    req.body() = *method == beast_http::verb::delete_ ? "" : body.dump();
    req.set(beast_http::field::content_type, "application/json");
  }
  ApplyPathAliases(req);
  req.prepare_payload();
  return req;
}

json EntryResult(const http::Response& res) {
  json body = json::parse(res.body(), nullptr, false);
  if (res.result_int() >= 200 && res.result_int() < 300) return {{"success", body}};
  if (body.is_object() && body.contains("code") && body.contains("error")) {
    return {{"error", {{"code", body["code"]}, {"error", body["error"]}}}};
  }
  return ErrorEntry(kInternalError, "internal error");
}

// The batch's state while its requests run one after the other; each answer
// may come from another thread, but never two at once.
struct BatchRun : std::enable_shared_from_this<BatchRun> {
  const http::Router& router;
  http::RequestContext context;
  std::vector<Result<http::Request>> entries;
  json results = json::array();
  http::Reply reply;

  BatchRun(const http::Router& r, http::RequestContext c, http::Reply done)
      : router(r), context(std::move(c)), reply(std::move(done)) {}

  void Next() {
    while (results.size() < entries.size()) {
      auto& req = entries[results.size()];
      const http::AsyncHandler* handler = req ? router.Find(std::string(req->target())) : nullptr;
      if (!req) {
        results.push_back(ErrorEntry(req.Error().code, req.Error().message));
      } else if (handler == nullptr) {
        results.push_back(ErrorEntry(404, "no such route"));
      } else {
        (*handler)(*req, context, [self = shared_from_this()](http::Response res) {
          self->results.push_back(EntryResult(res));
          self->Next();
        });
        return;
      }
    }
    reply(Answer(200, results));
  }
};

}  // namespace

void BatchRoute(BackendCall& call, const http::Router& router, const http::RequestContext& context,
                std::size_t maxRequests, http::Reply reply) {
  if (call.request.method() != beast_http::verb::post) {
    return reply(Answer(405, {{"code", 405}, {"error", "method not allowed"}}));
  }
  auto body = call.Body();
  if (!body) return reply(AnswerError(body.Error()));
  auto requests = body->find("requests");
  if (requests == body->end() || !requests->is_array()) {
    return reply(AnswerError(Fail(kInvalidJson, "a batch needs a list of requests")));
  }
  if (requests->size() > maxRequests) {
    return reply(
        AnswerError(Fail(kInvalidJson, "too many requests in one batch: at most " + std::to_string(maxRequests))));
  }
  if (body->value("transaction", false)) {
    return reply(AnswerError(Fail(kInvalidJson, "a batch is not a transaction: each request stands alone")));
  }
  auto run = std::make_shared<BatchRun>(router, context, std::move(reply));
  for (const auto& entry : *requests) run->entries.push_back(EntryRequest(call.request, entry));
  run->Next();
}

}  // namespace server::backend
