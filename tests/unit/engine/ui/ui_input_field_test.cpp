// Input fields: the character limit (Japanese counts per character), the IME
// composition, Backspace, and how editing ends; driven through real SDL events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_input_field.h"

namespace engine {
namespace {

// The limit is measured in characters, and 0 stands for no limit. With limit 3, "aé" is already
// three bytes but two characters, so of "日本" the first character still fits.
TEST(TextEdit, LimitCountsCharactersNotBytes) {
  struct Case {
    std::size_t limit;
    std::vector<std::string> typed;
    std::string expected;
  } cases[] = {
      {4, {"ねこ", "いぬ", "さる"}, "ねこいぬ"},
      {3, {"abcdef"}, "abc"},
      {3, {"aé", "日本"}, "aé日"},
      {0, {"ながいながいなまえ"}, "ながいながいなまえ"},
      {5,
       {"a\tb\nc\x7f"
        "d"},
       "abcd"},  // control characters are dropped
  };
  for (const Case& c : cases) {
    TextEdit edit;
    edit.characterLimit = c.limit;
    for (const std::string& t : c.typed) edit.Insert(t);
    EXPECT_EQ(edit.Text(), c.expected) << "limit " << c.limit << ", first piece " << c.typed[0];
  }
  TextEdit edit;
  edit.characterLimit = 2;
  // The text is cut from three characters to two, yet the call returns true because the content
  // changed. Insert on the full field returns false for the opposite reason.
  EXPECT_TRUE(edit.SetText("りんご"));
  EXPECT_EQ(edit.Text(), "りん");
  EXPECT_FALSE(edit.Insert("ご")) << "full: nothing changes";
  EXPECT_TRUE(edit.Backspace());
  EXPECT_EQ(edit.Text(), "り") << "one whole character removed";
  EXPECT_TRUE(edit.Backspace());
  EXPECT_FALSE(edit.Backspace());
}

// Builds a world with one 600 by 110 field, limited to six characters, and feeds it input frame by
// frame. Both callbacks append to vectors, so tests can check how often they fired as well as with
// what.
class FieldFixture : public ::testing::Test {
 protected:
  FieldFixture() {
    world.Screen() = {nullptr, 450, 700};
    input.SetScreenSize(450, 700);
    Input::SetCurrent(&input);
    canvas = &UiCanvas::Ensure(world);
    Object& o = canvas->GetObject().CreateChild("Name");
    field = &o.AddComponent<UiInputField>();
    field->size = {600, 110};
    field->SetCharacterLimit(6);
    field->onValueChanged = [this](const std::string& t) { changes.push_back(t); };
    field->onEndEdit = [this](const std::string& t) { ends.push_back(t); };
    // One tick runs before any input, so the new field has been through a frame when a test sends
    // its first event.
    world.Tick(1.0 / 60);
  }
  // The current input is a pointer to a member of this fixture, so it is cleared before that
  // member is destroyed.
  ~FieldFixture() override { Input::SetCurrent(nullptr); }

  // BeginFrame comes first, then the events, then the tick that lets the field react to them.
  // Events in one call share a frame.
  void Frame(const std::vector<SDL_Event>& events = {}) {
    input.BeginFrame();
    for (const SDL_Event& e : events) input.OnEvent(e);
    world.Tick(1.0 / 60);
  }
  // Press and release use the same finger id in two separate frames, so the canvas sees a whole
  // tap.
  void Tap(Vec2 design) {
    Vec2 s = canvas->View().ToScreen(design);
    input.BeginFrame();
    input.FingerDown(1, s);
    world.Tick(1.0 / 60);
    input.BeginFrame();
    input.FingerUp(1, s);
    world.Tick(1.0 / 60);
  }
  static SDL_Event Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array of 32 bytes with the terminator. Longer text is
    // cut, and a kana takes three bytes, so ten is the most that fit.
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
  }
  static SDL_Event Composing(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, text, sizeof(e.edit.text));
    return e;
  }
  static SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
  }

  World world;
  Input input;
  UiCanvas* canvas = nullptr;
  UiInputField* field = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(FieldFixture, TypingNeedsFocusAndStopsAtTheLimit) {
  Frame({Typed("abc")});
  EXPECT_EQ(field->Text(), "") << "not focused yet";
  Tap({0, 0});
  ASSERT_TRUE(field->Focused());
  EXPECT_EQ(canvas->Focused(), field);
  Frame({Typed("おえかき")});
  // Four characters are in and the limit is six, so two of these three are taken.
  Frame({Typed("クイズ")});
  EXPECT_EQ(field->Text(), "おえかきクイ");
  Frame({Typed("!")});
  EXPECT_EQ(changes, (std::vector<std::string>{"おえかき", "おえかきクイ"})) << "a full field reports no change";
  Frame({Key(SDLK_BACKSPACE)});
  EXPECT_EQ(field->Text(), "おえかきク");
  Frame({Key(SDLK_RETURN)});
  EXPECT_FALSE(field->Focused());
  EXPECT_EQ(canvas->Focused(), nullptr);
  EXPECT_EQ(ends, (std::vector<std::string>{"おえかきク"}));
}

TEST_F(FieldFixture, CompositionIsShownButNotCommittedUntilTyped) {
  Tap({0, 0});
  Frame({Typed("ね")});
  Frame({Composing("こ")});
  EXPECT_EQ(field->Text(), "ね");
  EXPECT_EQ(field->Composition(), "こ");
  // Backspace and Return belong to the IME while it composes.
  Frame({Key(SDLK_BACKSPACE), Key(SDLK_RETURN)});
  EXPECT_EQ(field->Text(), "ね");
  EXPECT_TRUE(field->Focused());
  // The typed event commits: it appends the final text and clears the composition, which had not
  // counted as text.
  Frame({Typed("猫")});
  EXPECT_EQ(field->Text(), "ね猫");
  EXPECT_EQ(field->Composition(), "");
  EXPECT_EQ(changes.back(), "ね猫");
}

TEST_F(FieldFixture, TapElsewhereEndsTheEditOnce) {
  Tap({0, 0});
  Frame({Typed("abc")});
  // The point is 500 units from the field's position, well outside its height of 110.
  Tap({0, 500});
  EXPECT_FALSE(field->Focused());
  EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
  Frame({Typed("zzz")});
  EXPECT_EQ(field->Text(), "abc");
  // Destroying a focused field leaves the canvas with no focus.
  Tap({0, 0});
  // The world owns the field, so the pointer must not be used after the next frame.
  field->GetObject().Destroy();
  Frame();
  EXPECT_EQ(canvas->Focused(), nullptr);
}

}  // namespace
}  // namespace engine
