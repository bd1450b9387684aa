// A small blocking HTTP/1.1 client for tests, on Beast: one keep-alive
// connection to 127.0.0.1:PORT, every call bounded by a time-out, failures as
// values (status 0 and an error text). One client per thread.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace quibbo::testing {

struct HttpReply {
  int status = 0;  // 0 when no answer came (see error)
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string error;

  // The body as JSON, or a discarded value when it is not JSON.
  nlohmann::json Json() const;
};

class HttpClient {
 public:
  explicit HttpClient(unsigned short port, std::chrono::milliseconds timeout = std::chrono::seconds(15));
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sent with every later request; an empty value removes the header.
  void SetHeader(const std::string& name, const std::string& value);

  // The socket receive buffer (SO_RCVBUF, set before the connect so that the
  // window scale fits it) of the connections opened after this call. 0, the
  // default, leaves the kernel's, which starts small and grows with the traffic.
  void SetReceiveBuffer(int bytes) { receiveBuffer_ = bytes; }

  HttpReply Get(const std::string& target) { return Send("GET", target, ""); }
  HttpReply Delete(const std::string& target) { return Send("DELETE", target, ""); }
  HttpReply Post(const std::string& target, const std::string& body) { return Send("POST", target, body); }
  HttpReply Put(const std::string& target, const std::string& body) { return Send("PUT", target, body); }
  HttpReply Post(const std::string& target, const char* body) { return Post(target, std::string(body)); }
  HttpReply Put(const std::string& target, const char* body) { return Put(target, std::string(body)); }
  HttpReply Post(const std::string& target, const nlohmann::json& body) { return Post(target, body.dump()); }
  HttpReply Put(const std::string& target, const nlohmann::json& body) { return Put(target, body.dump()); }
  HttpReply Send(const std::string& method, const std::string& target, const std::string& body,
                 const std::map<std::string, std::string>& extraHeaders = {});

  // Writes raw bytes on a fresh connection and returns everything read until
  // the server closes it or the time-out passes.
  std::string SendRaw(const std::string& bytes);

 private:
  HttpReply SendOnce(const std::string& method, const std::string& target, const std::string& body,
                     const std::map<std::string, std::string>& extraHeaders);
  struct Connection;
  unsigned short port_;
  std::chrono::milliseconds timeout_;
  int receiveBuffer_ = 0;
  std::map<std::string, std::string> headers_;
  std::unique_ptr<Connection> connection_;
};

// Percent-encodes a query parameter value.
std::string UrlEncode(const std::string& value);

}  // namespace quibbo::testing
