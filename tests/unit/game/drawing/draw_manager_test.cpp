// The drawer's controller in free draw on one device: real fingers through the
// real Input onto the real drawing panel, lines published in the offline
// room's player properties. What needs the backend (the doodle record, the
// uploads, a published free drawing) is in the integration tests.
#include "game/drawing/draw_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/draw_turn_scene.h"
#include "support/recording_match_host.h"

namespace quibbo {
namespace {

using engine::Input;
using engine::Vec2;
using Words = std::vector<std::int32_t>;

// Every test here starts on the free-draw scene with the room joined and the opening message
// answered, so a body can put a finger on the canvas at once. Lines are checked by what was
// published, decoded again, not by the drawer's own state.
class DrawManagerFree : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Enter();
    // These are fatal: when one fails in SetUp, gtest skips the test body, so no test runs on a
    // half-built scene.
    ASSERT_TRUE(scene.Pun().InRoom());
    ASSERT_EQ(DrawManager::I(), &scene.Manager());
    ASSERT_TRUE(scene.parts.drawManager->panel().panelMessage->ActiveSelf()) << "好きな絵をかこう";
    scene.Manager().OnMessage();
  }

  // The published line `n` decoded.
  DrawLine Line(std::size_t n) {
    auto lines = scene.Published();
    // An n past the published lines gives an empty line instead of an out-of-range read. front()
    // and back() need a line that exists, so check the count first.
    return n < lines.size() ? DecodeLine(lines[n]) : DrawLine{};
  }

  // Declared before the scene, so it is built first and destroyed last: the host is there for the
  // scene's whole life.
  testing::ScopedMatchHost host;
  testing::DrawTurnScene scene{Game::Mode::FreeDraw};
};

TEST_F(DrawManagerFree, SetUpShowsTheNameFieldAndSelectsColourAndPen) {
  const DrawManager::Panel& p = scene.Manager().panel();
  EXPECT_TRUE(p.panelInput->ActiveSelf());
  EXPECT_FALSE(p.panelTheme->ActiveSelf());
  EXPECT_EQ(scene.Manager().colorID(), 0);
  EXPECT_EQ(p.buttonColors[0]->size.x, DrawManager::kChipSelected);
  EXPECT_EQ(p.buttonColors[1]->size.x, DrawManager::kChipOther);
  EXPECT_FLOAT_EQ(scene.Tool().Config().BrushSize, 16);
  // From pen 0 (size 16) two steps reach the pen of size 30, and the third step comes back to pen
  // 0, so there are three pens.
  scene.Manager().OnSelectPen();
  scene.Manager().OnSelectPen();
  EXPECT_FLOAT_EQ(scene.Tool().Config().BrushSize, 30);
  EXPECT_FLOAT_EQ(p.textPenSize->style.size, 50);
  scene.Manager().OnSelectPen();
  EXPECT_EQ(scene.Manager().penID(), 0) << "the pens go round";
}

// 200 accepted moves: four lines of 53 words and one of 8, each sent as it
// closes, each piece starting where the piece before it last touched.
TEST_F(DrawManagerFree, LongStrokeTravelsInLinesOf53Words) {
  // A full line is Init, the first point, 49 moves, the last point and EndOL: 53 words. 200 moves
  // fill four such lines (196 moves) and leave 4 moves, which make 4 + 4 = 8 words.
  const Vec2 from = scene.At(0.05f, 0.2f);
  scene.Frame([&](Input& in) { in.FingerDown(1, from); });
  // A step is 3.7 across and 6 up or down, about 7 px. At k = 200 both terms are 0, so the last
  // move jumps all the way back to the start, still more than 5 px.
  auto at = [&](int k) { return from + Vec2{3.7f * (k % 200), 6.0f * (k % 2)}; };  // every move is > 5 px
  for (int k = 1; k <= 200; ++k) {
    scene.Frame([&](Input& in) { in.FingerMove(1, at(k)); });
    // At move 48 the line holds 50 words. Move 49 makes it 51, and the last point and EndOL close
    // it at 53, with the finger still down.
    if (k == 48) {
      EXPECT_EQ(scene.Published().size(), 0u) << "nothing sent while the line is open";
    }
    if (k == 49) {
      EXPECT_EQ(scene.Published().size(), 1u) << "the first piece is sent as it closes";
    }
  }
  // Released where the last move ended, so the release only closes the fifth line.
  scene.Frame([&](Input& in) { in.FingerUp(1, at(200)); });

  auto lines = scene.Published();
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t n = 0; n < 5; ++n) {
    DrawLine line = DecodeLine(lines[n]);
    EXPECT_EQ(line.size(), n < 4 ? 53u : 8u) << "line " << n;
    EXPECT_EQ(line.front().Code(), CodeX::Init) << n;
    EXPECT_EQ(line.back().Code(), CodeX::EndOL) << n;
    if (n > 0) {
      DrawLine before = DecodeLine(lines[n - 1]);
      // Word 0 is Init, so word 1 is the first point of the piece. Counted from the end of the
      // piece before, EndOL is 1, the repeated last point 2 and the last move 3.
      EXPECT_EQ(line[1].P2(), before[before.size() - 3].P2()) << "piece " << n << " starts at the last touch";
    }
  }
}

TEST_F(DrawManagerFree, UndoAndClearSendControlLines) {
  struct Case {
    const char* name;
    std::function<void(testing::DrawTurnScene&)> act;
    std::vector<CodeX> lines;  // the code closing each published line
  };
  // Undo and clear send nothing while nothing has been drawn. Once there was a stroke, a clear
  // does not use up the undo: it still goes out as a line of its own.
  std::vector<Case> cases = {
      {"undo before anything", [](auto& s) { s.Manager().OnUndo(); }, {}},
      {"clear before anything", [](auto& s) { s.Manager().OnClear(); }, {}},
      {"stroke then undo",
       [](auto& s) {
         s.Stroke(s.At(0.3f, 0.3f), 5);
         s.Manager().OnUndo();
       },
       {CodeX::EndOL, CodeX::Undo}},
      {"undo after a clear is still sent",
       [](auto& s) {
         s.Stroke(s.At(0.3f, 0.3f), 5);
         s.Manager().OnClear();
         s.Manager().OnUndo();
       },
       {CodeX::EndOL, CodeX::Clear, CodeX::Undo}},
  };
  for (Case& c : cases) {
    // A new scene for each case, taken through the same steps as SetUp, so that lines of one case
    // are not counted in the next.
    testing::DrawTurnScene fresh{Game::Mode::FreeDraw};
    fresh.Enter();
    fresh.Manager().OnMessage();
    c.act(fresh);
    auto lines = fresh.Published();
    ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      // A stroke line closes with EndOL, a control line with its own code, so the last word is
      // enough to tell the kinds apart.
      EXPECT_EQ(DecodeLine(lines[n]).back().Code(), c.lines[n]) << c.name << " line " << n;
    }
  }
}

TEST_F(DrawManagerFree, ColourOrPenChangeMidStrokeClosesTheStroke) {
  const Vec2 from = scene.At(0.2f, 0.5f);
  scene.Frame([&](Input& in) { in.FingerDown(1, from); });
  scene.Frame([&](Input& in) { in.FingerMove(1, from + Vec2{20, 0}); });
  // Called between frames with finger 1 still down. The stroke has to close under the old colour,
  // because the colour stands in the Init word and holds for the whole line.
  scene.Manager().OnSelectColor(4);
  EXPECT_EQ(scene.Published().size(), 1u) << "closed and sent before the colour changes";
  // The finger never left the screen, but its touch is spent: a new stroke needs a new FingerDown.
  scene.Frame([&](Input& in) { in.FingerMove(1, from + Vec2{40, 0}); });
  scene.Frame([&](Input& in) { in.FingerUp(1, from + Vec2{40, 0}); });
  EXPECT_EQ(scene.Published().size(), 1u) << "the rest of that touch draws nothing";
  EXPECT_EQ(Line(0).front().ColorID(), 0);

  scene.Stroke(scene.At(0.2f, 0.6f), 3);
  EXPECT_EQ(Line(1).front().ColorID(), 4) << "the next stroke has the new colour";

  scene.Frame([&](Input& in) { in.FingerDown(1, scene.At(0.2f, 0.7f)); });
  scene.Frame([&](Input& in) { in.FingerMove(1, scene.At(0.3f, 0.7f)); });
  scene.Manager().OnSelectPen();
  scene.Frame([&](Input& in) { in.FingerUp(1, scene.At(0.3f, 0.7f)); });
  scene.Stroke(scene.At(0.2f, 0.8f), 3);
  ASSERT_EQ(scene.Published().size(), 4u);
  EXPECT_EQ(Line(2).front().PenID(), 0);
  EXPECT_EQ(Line(3).front().PenID(), 1);
  EXPECT_EQ(Line(3).front().ColorID(), 4);
}

TEST_F(DrawManagerFree, OnlyTheFirstFingerOnTheCanvasDraws) {
  // Begins below the canvas: nothing, even when it slides onto it.
  scene.Frame([&](Input& in) { in.FingerDown(1, {450, 100}); });
  // Where the touch begins decides: this move and the release are both on the canvas and still
  // publish nothing.
  scene.Frame([&](Input& in) { in.FingerMove(1, scene.At(0.5f, 0.5f)); });
  scene.Frame([&](Input& in) { in.FingerUp(1, scene.At(0.5f, 0.5f)); });
  EXPECT_TRUE(scene.Published().empty());

  // A second finger while the first draws is ignored.
  const Vec2 a = scene.At(0.2f, 0.2f), b = scene.At(0.6f, 0.6f);
  scene.Frame([&](Input& in) { in.FingerDown(1, a); });
  scene.Frame([&](Input& in) { in.FingerDown(2, b); });
  // Both fingers move in one frame, the second one first, so the order of the events cannot be
  // what picks the drawing finger.
  scene.Frame([&](Input& in) {
    in.FingerMove(2, b + Vec2{30, 0});
    in.FingerMove(1, a + Vec2{30, 0});
  });
  scene.Frame([&](Input& in) { in.FingerUp(2, b + Vec2{30, 0}); });
  scene.Frame([&](Input& in) { in.FingerUp(1, a + Vec2{30, 0}); });
  ASSERT_EQ(scene.Published().size(), 1u);
  // A point taken from finger 2 would make the line longer than these 5 words.
  EXPECT_EQ(Line(0).size(), 5u) << "Init, first point, one move, last point, EndOL";
}

TEST_F(DrawManagerFree, CancelledTouchClosesTheStroke) {
  const Vec2 from = scene.At(0.3f, 0.3f);
  scene.Frame([&](Input& in) { in.FingerDown(1, from); });
  scene.Frame([&](Input& in) { in.FingerMove(1, from + Vec2{25, 0}); });
  // A cancelled touch is not taken back: what was drawn up to then is kept and sent.
  scene.Frame([&](Input& in) { in.FingerUp(1, from + Vec2{25, 0}, /*cancelled=*/true); });
  ASSERT_EQ(scene.Published().size(), 1u) << "published as a release would";
  EXPECT_EQ(Line(0).back().Code(), CodeX::EndOL);
  EXPECT_FALSE(scene.Tool().isDrawing());
}

TEST_F(DrawManagerFree, CountdownPopsFromTenSeconds) {
  engine::Object& label = scene.Manager().panel().textSec->GetObject();
  // The turn lasts 60 s on this clock and the label rounds the rest up: 10.5 shows 11, 9.8 shows
  // 10, 8.8 shows 9.
  scene.play->clock = 49.5f;  // 10.5 left: shows 11
  scene.Frames(20);
  EXPECT_EQ(scene.Manager().panel().textSec->text, "11");
  // This also shows that 11 does not pop: a pop would still leave 0.75^20, about 0.003, after 20
  // frames, which is outside the tolerance.
  EXPECT_NEAR(label.LocalScale().x, 1.0f, 1e-3);
  scene.play->clock = 50.2f;  // 9.8 left: shows 10 and pops
  scene.Frame();
  EXPECT_EQ(scene.Manager().panel().textSec->text, "10");
  // The pop and the first easing step fall in the same frame: 2 - 0.25 * 1 = 1.75. The next frame
  // gives 1.75 - 0.25 * 0.75 = 1.5625.
  EXPECT_FLOAT_EQ(label.LocalScale().x, 1.75f) << "2, then a quarter of the way back";
  scene.Frame();
  EXPECT_FLOAT_EQ(label.LocalScale().x, 1.5625f);
  scene.play->clock = 51.2f;
  scene.Frame();
  EXPECT_EQ(scene.Manager().panel().textSec->text, "9");
  EXPECT_FLOAT_EQ(label.LocalScale().x, 1.75f) << "each change pops again";
}

TEST_F(DrawManagerFree, TimeUpAsksForTheNameAndKeepsTheDrawing) {
  const Vec2 from = scene.At(0.3f, 0.3f);
  scene.Frame([&](Input& in) { in.FingerDown(1, from); });
  scene.Frame([&](Input& in) { in.FingerMove(1, from + Vec2{25, 0}); });
  // One second past the end of the turn, with the finger still down.
  scene.play->clock = 61;
  scene.Frame();
  EXPECT_TRUE(scene.Manager().drawFinished());
  EXPECT_EQ(scene.Manager().panel().textMessage->text, "絵のなまえを入れてね");
  ASSERT_EQ(scene.Published().size(), 1u) << "the open stroke is closed and sent";
  EXPECT_EQ(Line(0).back().Code(), CodeX::EndOL) << "no Terminate until the player publishes";
  // Running out of time does not pass the turn on; the drawing waits for its name.
  EXPECT_TRUE(scene.play->nextTurnCalls.empty());
  // Answering the message must not open the canvas again, so the stroke that follows adds no line.
  scene.Manager().OnMessage();
  scene.Stroke(scene.At(0.5f, 0.5f), 4);
  EXPECT_EQ(scene.Published().size(), 1u) << "no drawing after the time is up";
}

TEST_F(DrawManagerFree, FinishNeedsTenLinesAndAName) {
  // Each short stroke publishes one line. The name set below is a good one, so only the count of 9
  // can be the reason for the refusal.
  for (int i = 0; i < 9; ++i) scene.Stroke(scene.At(0.1f, 0.1f + 0.08f * i), 2);
  scene.Manager().panel().inputTheme->SetText("ねこ");
  scene.Manager().OnFinishSolo();
  EXPECT_FALSE(scene.Manager().drawFinished()) << "9 lines are refused";
  EXPECT_EQ(scene.Published().size(), 9u);

  scene.Stroke(scene.At(0.5f, 0.5f), 2);
  // Now the tenth line is there and only the name is wrong. U+3000 is the full-width space, which
  // a check for ASCII blanks alone would let through as a name.
  scene.Manager().panel().inputTheme->SetText(" \u3000 ");
  scene.Manager().OnFinishSolo();
  EXPECT_FALSE(scene.Manager().drawFinished()) << "a name of white space is refused";
  EXPECT_EQ(scene.Manager().panel().textMessage->text, "絵のなまえを入れてね");
  // Still ten: a refused finish publishes no closing line.
  EXPECT_EQ(scene.Published().size(), 10u);
  EXPECT_TRUE(scene.play->nextTurnCalls.empty());
}

TEST(DrawManagerRules, KanaName) {
  // A name is cut in two stages. While typing, symbols and line breaks go but letters and digits
  // stay; at the end of the edit only kana is left. So "ねこ(1)" becomes "ねこ1" and then "ねこ", and
  // the long mark ー passes both.
  struct Case {
    const char* text;
    const char* typed;  // after every change
    const char* ended;  // after the edit ends
  } cases[] = {
      {"ねこ.*", "ねこ", "ねこ"},     {"ね\nこ\r", "ねこ", "ねこ"},
      {"ねこabc", "ねこabc", "ねこ"}, {"ネコとイヌー", "ネコとイヌー", "ネコとイヌー"},
      {"ねこ(1)", "ねこ1", "ねこ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawManager::CleanTypedName(c.text), c.typed) << c.text;
    EXPECT_EQ(DrawManager::LimitName(DrawManager::CleanTypedName(c.text)), c.ended) << c.text;
  }
}

TEST_F(DrawManagerFree, NameFieldKeepsKanaAndSaysSo) {
  engine::UiInputField& field = *scene.Manager().panel().inputTheme;
  field.SetText("ねこ.*");
  // The test calls the field's handlers itself, in the order of a real edit: the change first,
  // then the end.
  scene.Manager().OnInput();
  EXPECT_EQ(field.Text(), "ねこ");
  scene.Manager().OnInputEnd();
  EXPECT_FALSE(scene.Manager().panel().panelMessage->ActiveSelf()) << "kana only: no message";
  field.SetText("ねこabc");
  // Here the end of the edit itself has to remove "abc", and that is what brings up the message.
  scene.Manager().OnInputEnd();
  EXPECT_EQ(field.Text(), "ねこ");
  EXPECT_TRUE(scene.Manager().panel().panelMessage->ActiveSelf());
  EXPECT_EQ(scene.Manager().panel().textMessage->text, "絵のなまえはひらがな カタカナで入れてください");
}

TEST(DrawManagerRules, DrawerEarnedDoublesInTheFinalRound) {
  // Round 7 still pays the plain amount and round 8 pays twice; with nothing earned the double is
  // 0 as well.
  EXPECT_EQ(DrawManager::DrawerEarned(3, 7), 3);
  EXPECT_EQ(DrawManager::DrawerEarned(3, 8), 6);
  EXPECT_EQ(DrawManager::DrawerEarned(0, 8), 0);
}

}  // namespace
}  // namespace quibbo
