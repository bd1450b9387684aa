/*
 * Pins the binary form of room messages: what is encoded must decode to an equal message,
 * hand-written bytes fix the layout, and damaged or oversized input must end in an error code. Two
 * helpers build sample tables and messages, which the round-trip and truncation tests share.
 * Limits are handed to the decoder and to the table check, so tests can shrink them and keep the
 * bytes short. The last test leaves the byte form aside and covers how values are read and how
 * changes merge into a table.
 */
#include "net/rooms/codec.h"

#include <gtest/gtest.h>

namespace net::rooms {
namespace {

// The samples sit on edges: byte 200 does not fit a signed char, and the int is the smallest
// 32-bit one, written as a subtraction because 2147483648 does not fit an int literal.
Properties EveryKind() {
  return {{"b", Value::Byte(200)},
          {"s", Value::Short(-2)},
          {"i", Value::Int(-2147483647 - 1)},
          {"t", Value::String("ねこ")},
          {"y", Value::Bytes({0, 255})},
          {"a0", Value::Ints({1, -1, 53})},
          {"n", Value()}};
}

std::vector<Message> OneOfEach() {
  Properties noNulls = EveryKind();
  // A null in a change table removes a key, so it has no place in a table that describes a whole
  // room or player. The decoder refuses a created room that holds one, and the round trip would
  // fail with it.
  noNulls.erase("n");
  RoomOptions options{4, false, true, noNulls, {"N"}};
  return {
      Hello{1, "app", "1.0.0", 15000, "なまえ"},
      JoinRandom{},
      CreateRoom{"room0", options},
      JoinRoom{"room1"},
      LeaveRoom{},
      SetRoomProps{EveryKind()},
      SetRoomOpen{false},
      SetPlayerProps{3, EveryKind()},
      Ping{0xFFFFFFFFu},
      SetNickName{"nick"},
      Welcome{1, -5, 12, 10000, 1000},
      PlayersOnline{20000},
      Joined{"room0", 2, 1, options, {PlayerInfo{1, "a", noNulls}, PlayerInfo{2, "b", {}}}},
      PlayerEntered{PlayerInfo{5, "e", {}}},
      PlayerLeft{1, 2},
      RoomPropsChanged{1, EveryKind()},
      PlayerPropsChanged{2, 2, EveryKind()},
      RoomOpenChanged{1, true},
      Pong{7, 2147483647},
      Error{6, ErrorCode::NotMaster, "NotMaster"},
      Disconnect{DisconnectCause::ClientTimeout, "silent"},
      Left{},
      NickNameChanged{3, "new"},
  };
}

TEST(RoomCodec, EveryMessageRoundTrips) {
  std::vector<Message> messages = OneOfEach();
  // Adding a type to the variant without a sample here fails at this line, before the loop could
  // silently skip it.
  ASSERT_EQ(messages.size(), std::variant_size_v<Message>) << "one case per message type";
  for (const Message& m : messages) {
    std::string bytes = Encode(m);
    DecodeResult back = Decode(bytes, WireLimits());
    ASSERT_TRUE(back.Ok()) << MessageTypeName(TypeOf(m)) << ": " << back.detail;
    EXPECT_EQ(*back.message, m) << MessageTypeName(TypeOf(m));
    EXPECT_EQ(back.type, static_cast<std::uint8_t>(TypeOf(m)));
  }
}

TEST(RoomCodec, LayoutIsLittleEndianWithTaggedValues) {
  // SetPlayerProps{actor 1, {"c": short 258}}: type 8, actor, one entry, key "c", tag 2, 0x0102.
  std::string bytes = Encode(SetPlayerProps{1, {{"c", Value::Short(258)}}});
  // The length is given because the literal holds zero bytes, at which a plain C string would end.
  // The literal is split around "c" because c is a hex digit and would be taken into the \x01
  // before it. The count is 1 type + 4 actor + 2 entry count + 1 key length + 1 key + 1 tag + 2
  // value = 12.
  EXPECT_EQ(bytes, std::string("\x08\x01\x00\x00\x00\x01\x00\x01"
                               "c"
                               "\x02\x02\x01",
                               12));
  // The example of docs/protocol.md.
  EXPECT_EQ(Encode(SetRoomProps{{{"T", Value::Byte(2)}}}), std::string("\x06\x01\x00\x01"
                                                                       "T"
                                                                       "\x01\x02",
                                                                       7));
  // The same table as in the example above, now behind a four-byte actor number, which makes 7 + 4
  // = 11 bytes. The type byte 0x45 is 69.
  EXPECT_EQ(Encode(RoomPropsChanged{1, {{"T", Value::Byte(2)}}}), std::string("\x45\x01\x00\x00\x00\x01\x00\x01"
                                                                              "T"
                                                                              "\x01\x02",
                                                                              11));
  // Ping: type 9 and a u32.
  EXPECT_EQ(Encode(Ping{0x04030201}), std::string("\x09\x01\x02\x03\x04", 5));
}

TEST(RoomCodec, EveryTruncationFailsCleanly) {
  for (const Message& m : OneOfEach()) {
    std::string bytes = Encode(m);
    // Starts at the empty string and stops one byte short of the whole message. It holds only
    // while no message has a trailing field that may be left out, since the shorter form would
    // then decode.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      DecodeResult r = Decode(std::string_view(bytes).substr(0, cut), WireLimits());
      EXPECT_FALSE(r.Ok()) << MessageTypeName(TypeOf(m)) << " cut at " << cut;
      EXPECT_EQ(r.error, ErrorCode::BadMessage) << MessageTypeName(TypeOf(m)) << " cut at " << cut;
    }
  }
}

struct BadCase {
  const char* name;
  std::string bytes;
  ErrorCode expected;
};

// The cast keeps the bit pattern of types above 127, such as 200. A body with zero bytes must be
// passed as a string with an explicit length, or it would end at the first zero.
std::string WithType(std::uint8_t type, std::string body) { return std::string(1, static_cast<char>(type)) + body; }

TEST(RoomCodec, MalformedAndOutOfRangeFieldsAreRefused) {
  // Small limits let each "too long" case exceed its limit by exactly one: a key of 5 against 4, a
  // string of 6 against 5, a name of 7 against 6, an array of 4 against 3, and 3 entries against
  // 2.
  WireLimits limits;
  limits.maxKeyLength = 4;
  limits.maxStringLength = 5;
  limits.maxNameLength = 6;
  limits.maxArrayLength = 3;
  limits.maxEntries = 2;
  const std::string actor1("\x01\x00\x00\x00", 4);
  // Each body is meant to fail for one reason, so the rest of it is well formed: the actor cases
  // still carry an empty table, and the long int array brings all 16 bytes of its 4 ints. "too
  // many entries" stops after the count, so the count has to be refused before any entry is read;
  // otherwise the result would be BadMessage.
  const std::vector<BadCase> cases = {
      {"empty", "", ErrorCode::BadMessage},
      {"unknown type", WithType(11, ""), ErrorCode::BadMessage},
      {"unknown type 200", WithType(200, ""), ErrorCode::BadMessage},
      {"trailing byte", WithType(2, "x"), ErrorCode::BadMessage},
      {"bool 2", WithType(7, "\x02"), ErrorCode::BadMessage},
      {"actor 0", WithType(8, std::string("\0\0\0\0\0\0", 6)), ErrorCode::BadMessage},
      {"actor negative", WithType(8, std::string("\xff\xff\xff\xff\0\0", 6)), ErrorCode::BadMessage},
      {"unknown value tag", WithType(6, std::string("\x01\x00\x01k\x07", 5)), ErrorCode::BadMessage},
      {"duplicate key", WithType(6, std::string("\x02\x00\x01k\x01\x01\x01k\x01\x02", 10)), ErrorCode::BadMessage},
      {"empty key", WithType(6, std::string("\x01\x00\x00\x01\x01", 5)), ErrorCode::KeyTooLong},
      {"key too long", WithType(6, std::string("\x01\x00\x05kkkkk\x01\x01", 10)), ErrorCode::KeyTooLong},
      {"string too long",
       WithType(6, std::string("\x01\x00\x01k\x04\x06\x00"
                               "123456",
                               13)),
       ErrorCode::StringTooLong},
      {"name too long",
       WithType(4, std::string("\x07\x00"
                               "1234567",
                               9)),
       ErrorCode::StringTooLong},
      {"int array too long", WithType(6, std::string("\x01\x00\x01k\x06\x04\x00", 7) + std::string(16, '\0')),
       ErrorCode::ArrayTooLong},
      {"byte array too long",
       WithType(6, std::string("\x01\x00\x01k\x05\x04\x00"
                               "1234",
                               11)),
       ErrorCode::ArrayTooLong},
      {"array count beyond the message", WithType(6, std::string("\x01\x00\x01k\x06\x03\x00\x01", 8)),
       ErrorCode::BadMessage},
      {"too many entries", WithType(6, std::string("\x03\x00", 2)), ErrorCode::TooManyProperties},
      {"invalid UTF-8 string", WithType(4, std::string("\x02\x00\xc3\x28", 4)), ErrorCode::BadMessage},
      {"overlong UTF-8", WithType(4, std::string("\x02\x00\xc0\xaf", 4)), ErrorCode::BadMessage},
      {"surrogate in UTF-8", WithType(4, std::string("\x03\x00\xed\xa0\x80", 5)), ErrorCode::BadMessage},
      {"null in created room", WithType(3, std::string("\x01\x00r\x04\x01\x01\x01\x00\x01k\x00\x00\x00", 14)),
       ErrorCode::BadMessage},
      {"maxPlayers 0", WithType(3, std::string("\x01\x00r\x00\x01\x01\x00\x00\x00\x00", 11)),
       ErrorCode::BadMessage},
      {"unknown error code", WithType(73, std::string("\x06\xff\x00\x00\x00", 5)), ErrorCode::BadMessage},
      {"client cause from server", WithType(74, std::string("\x64\x00\x00\x00", 4)), ErrorCode::BadMessage},
  };
  for (const BadCase& c : cases) {
    DecodeResult r = Decode(c.bytes, limits);
    EXPECT_FALSE(r.Ok()) << c.name;
    EXPECT_EQ(r.error, c.expected) << c.name << ": " << r.detail;
    // The code alone does not tell the BadMessage cases apart, so every refusal must also explain
    // itself.
    EXPECT_FALSE(r.detail.empty()) << c.name;
  }
}

TEST(RoomCodec, ValuesAtTheLimitsAreAccepted) {
  WireLimits limits;
  limits.maxKeyLength = 4;
  limits.maxStringLength = 5;
  limits.maxArrayLength = 3;
  limits.maxEntries = 3;
  // Every part sits exactly on its limit: a key of 4, a string of 5, arrays of 3 and 3 entries.
  // The limits are therefore inclusive.
  Properties edge = {{"kkkk", Value::String("12345")},
                     {"a", Value::Ints({1, 2, 3})},
                     {"b", Value::Bytes({1, 2, 3})}};
  DecodeResult r = Decode(Encode(SetRoomProps{edge}), limits);
  ASSERT_TRUE(r.Ok()) << r.detail;
  EXPECT_EQ(std::get<SetRoomProps>(*r.message).changes, edge);
  // The check made on a table must agree with the decoder about the same limits.
  EXPECT_EQ(CheckTable(edge, limits), ErrorCode::Ok);
  // The table now breaks two limits, with 4 entries and a key of 5 bytes. The expected code shows
  // that the entry count is checked before the keys.
  edge["kkkkk"] = Value::Byte(1);
  EXPECT_EQ(CheckTable(edge, limits), ErrorCode::TooManyProperties);
}

TEST(RoomCodec, CheckTableCatchesWhatCannotBeSent) {
  // These limits come from the layout itself: a key length takes one byte, so 255 is the most, and
  // string and array lengths take two, so 65535 is the most. The cases go one past each, and
  // "fine" stays on the edge.
  WireLimits max = WireLimits::FormatMaximum();
  struct Case {
    const char* name;
    Properties table;
    ErrorCode expected;
  };
  const std::vector<Case> cases = {
      {"key of 256 bytes", {{std::string(256, 'k'), Value::Byte(1)}}, ErrorCode::KeyTooLong},
      {"empty key", {{"", Value::Byte(1)}}, ErrorCode::KeyTooLong},
      {"string of 65536 bytes", {{"s", Value::String(std::string(65536, 'x'))}}, ErrorCode::StringTooLong},
      {"65536 ints", {{"a", Value::Ints(std::vector<std::int32_t>(65536))}}, ErrorCode::ArrayTooLong},
      {"broken UTF-8", {{"s", Value::String("\xff")}}, ErrorCode::BadMessage},
      {"fine", {{"s", Value::String(std::string(65535, 'x'))}}, ErrorCode::Ok},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTable(c.table, max), c.expected) << c.name;
}

TEST(RoomValues, ReadersUnboxOnlyTheirOwnType) {
  Value b = Value::Byte(3);
  EXPECT_EQ(b.AsByte(), std::optional<std::uint8_t>(3));
  // 3 would fit a short or an int, but readers do not widen: the stored type has to match.
  EXPECT_FALSE(b.AsShort().has_value());
  EXPECT_FALSE(b.AsInt().has_value());
  EXPECT_EQ(Value::Short(-1).AsShort(), std::optional<std::int16_t>(-1));
  // List readers return a pointer, so a mismatch is null rather than an empty optional.
  EXPECT_EQ(Value::String("x").AsInts(), nullptr);
  EXPECT_TRUE(Value().IsNull());

  Properties table = {{"a", Value::Byte(1)}, {"b", Value::Int(2)}};
  // Covers each kind of change: null removes "a", "b" is replaced along with its type, and "c" is
  // added, as an empty string is a value and not a removal. Null for the absent "gone" does
  // nothing and must not leave a null entry behind.
  ApplyChanges(table, {{"a", Value()}, {"b", Value::Short(5)}, {"c", Value::String("")}, {"gone", Value()}});
  EXPECT_EQ(table, (Properties{{"b", Value::Short(5)}, {"c", Value::String("")}}));
}

}  // namespace
}  // namespace net::rooms
