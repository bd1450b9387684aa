/*
 * Shuffles a fixed list of nicknames by the seed and deals them out in order, starting over with a
 * number added when the list runs out.
 */
#include "tools/bot/bot_names.h"

#include <algorithm>
#include <random>

namespace quibbo::bot {
namespace {

const std::vector<std::string>& Nicknames() {
  static const std::vector<std::string> names = {
      "ゆうき",   "さくら", "はると",   "みお",   "たっくん", "あやちゃん", "けんた", "りこ",
      "そうた",   "ひなた", "まっちゃ", "こはる", "だいち",   "もも",       "しょう", "なっつ",
      "ゆいゆい", "たくみ", "あおい",   "ぽんた", "ちひろ",   "れん",       "みかん", "こうへい",
      "ゆずき",   "ハル",   "ミナミ",   "ケイ",   "ソラ",     "リク",       "マナ",   "ユウ",
      "たまご",   "おもち", "くま吉",   "ねこ丸", "もちこ",   "だんご",     "なぎさ", "つむぎ",
  };
  return names;
}

}  // namespace

std::vector<std::string> BotNames(std::uint32_t seed, int count) {
  std::vector<std::string> pool = Nicknames();
  std::shuffle(pool.begin(), pool.end(), std::mt19937(seed));
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::size_t at = static_cast<std::size_t>(i) % pool.size();
    std::size_t lap = static_cast<std::size_t>(i) / pool.size();
    // With 40 names, bot index 40 gets the first name again with "2" added, and index 80 gets it
    // with "3". No listed name ends in a digit, so the results stay distinct.
    names.push_back(lap == 0 ? pool[at] : pool[at] + std::to_string(lap + 1));
  }
  return names;
}

}  // namespace quibbo::bot
