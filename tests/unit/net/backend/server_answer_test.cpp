// Broken answers from a server must become errors or be ignored, never throw
// inside the main thread's dispatch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net/backend/backend_error.h"
#include "net/backend/backend_object.h"

namespace net::backend {
namespace {

TEST(BackendServerAnswer, BookkeepingFieldsOfTheWrongTypeAreIgnored) {
  BackendObject object("Doodle");
  ASSERT_NO_THROW(object.ApplyServerFields(
      nlohmann::json::parse(R"({"objectId": 12, "createdAt": null, "updatedAt": ["x"], "plays": 3})")));
  // The numeric id is dropped, while "plays" from the same answer is still applied, so one bad
  // field does not void the rest.
  EXPECT_EQ(object.ObjectId(), "");
  EXPECT_EQ(object.GetInt("plays"), 3);
  object.ApplyServerFields(nlohmann::json::parse(R"({"objectId": "abc"})"));
  EXPECT_EQ(object.ObjectId(), "abc");
}

TEST(BackendServerAnswer, ErrorBodiesOfEveryShapeGiveAnError) {
  struct Case {
    int status;
    const char* body;
    int code;
  };
  // A numeric code survives an "error" that is not text, but a code sent as the string "101" is
  // not converted and gives kBadResponse, as does a body that is not JSON.
  const Case cases[] = {
      {404, R"({"code":101,"error":"Object not found."})", 101},
      {404, R"({"code":101,"error":7})", 101},
      {500, "not json", BackendError::kBadResponse},
      {400, R"({"code":"101"})", BackendError::kBadResponse},
  };
  for (const auto& c : cases) {
    std::optional<BackendError> error;
    // Declared outside the macro so that the checks below can still read it.
    ASSERT_NO_THROW(error = ErrorFromAnswer(c.status, c.body)) << c.body;
    ASSERT_TRUE(error.has_value()) << c.body;
    EXPECT_EQ(error->code, c.code) << c.body;
  }
  // Success gives no error object at all.
  EXPECT_FALSE(ErrorFromAnswer(200, "{}").has_value());
}

}  // namespace
}  // namespace net::backend
