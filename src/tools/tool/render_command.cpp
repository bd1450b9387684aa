// quibbo-tool render: a doodle replayed through the game's stroke replayer
// onto the game's canvas, written as PNG, for operators and moderation.
//
// Input (--in), either
//   - a doodle record as JSON (an object; its "dataList" is the flat stroke
//     array; a record without one is a drawing of a single Terminate word), or
//   - stroke words: signed or unsigned 32-bit integers separated by white
//     space or commas, optionally inside [ ], the flat array of a doodle.
// The replay runs as the inspection scene's does (every word due at once, 20
// words a frame) on a canvas of the game's size; --size N scales the picture
// to N pixels wide.
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/png_writer.h"
#include "engine/world.h"
#include "game/canvas/draw_canvas_size.h"
#include "game/canvas/stroke_arrays.h"
#include "game/drawing/draw_tracer.h"
#include "tools/tool/tool_args.h"
#include "tools/tool/tool_command.h"

namespace quibbo {
namespace {

struct RenderArgs {
  std::string in;
  std::string out;
  int size = 0;
};

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw CommandFailure("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::int32_t WordOf(const nlohmann::json& value, std::size_t n) {
  if (!value.is_number_integer())
    throw CommandFailure("dataList element " + std::to_string(n + 1) + " is not an integer");
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > 0xffffffffu) throw CommandFailure("dataList element " + std::to_string(n + 1) + " is out of range");
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
  }
  auto s = value.get<std::int64_t>();
  if (s < INT32_MIN || s > INT32_MAX)
    throw CommandFailure("dataList element " + std::to_string(n + 1) + " is out of range");
  return static_cast<std::int32_t>(s);
}

Drawing FromRecord(const nlohmann::json& record) {
  auto it = record.find("dataList");
  if (it == record.end() || it->is_null()) return MissingStrokesDrawing();
  if (!it->is_array()) throw CommandFailure("dataList is not an array");
  std::vector<std::int32_t> words;
  for (std::size_t n = 0; n < it->size(); ++n) words.push_back(WordOf((*it)[n], n));
  return SplitFlatStrokes(words);
}

Drawing FromWords(std::string text) {
  for (char& c : text) {
    if (c == ',' || c == '[' || c == ']') c = ' ';
  }
  std::istringstream in(text);
  std::vector<std::int32_t> words;
  std::string token;
  while (in >> token) words.push_back(ParseWord32(token, "word " + std::to_string(words.size() + 1)));
  return SplitFlatStrokes(words);
}

Drawing Load(const std::string& path) {
  std::string text = ReadAll(path);
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '{') {
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded()) throw CommandFailure(path + " is not valid JSON");
    return FromRecord(record);
  }
  return FromWords(std::move(text));
}

// Bilinear resampling to `width` pixels wide, the height in proportion.
engine::Image Scaled(const engine::Image& src, int width) {
  if (width == src.Width()) {
    engine::Image copy;
    copy.CopyFrom(src);
    return copy;
  }
  const int height = std::max(1, static_cast<int>(
                                     std::lround(static_cast<double>(src.Height()) * width / src.Width())));
  engine::Image out(width, height);
  const float sx = static_cast<float>(src.Width()) / width, sy = static_cast<float>(src.Height()) / height;
  for (int y = 0; y < height; ++y) {
    float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(src.Height() - 1));
    int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.Height() - 1);
    float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(src.Width() - 1));
      int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.Width() - 1);
      float tx = fx - x0;
      engine::Color32 a = src.Get(x0, y0), b = src.Get(x1, y0), c = src.Get(x0, y1), d = src.Get(x1, y1);
      auto mix = [&](std::uint8_t pa, std::uint8_t pb, std::uint8_t pc, std::uint8_t pd) {
        float top = pa + (pb - pa) * tx, bottom = pc + (pd - pc) * tx;
        return static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
      };
      out.Set(x, y, {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), 255});
    }
  }
  return out;
}

void RunRender(const RenderArgs& args) {
  if (args.size < 0 || args.size > 8192) throw UsageError("--size must be 1..8192");
  Drawing drawing = Load(args.in);
  std::size_t words = 0;
  for (const DrawLine& line : drawing) words += line.size();

  engine::World world;
  engine::Object& object = world.CreateObject("Render");
  SimpleDrawingTool tool(kDrawCanvasWidth, kDrawCanvasHeight,
                         ScreenRect{{0, 0}, {kDrawCanvasWidth, kDrawCanvasHeight}});
  auto& tracer = object.AddComponent<DrawTracer>(tool);
  tracer.exportOnFinish = false;
  const std::size_t lines = drawing.size();
  tracer.SetDrawPointData(std::move(drawing), 1, 86400);
  // Every word is due at once: 20 a frame, and the finish in the frame after the last.
  const std::size_t frameLimit = words / DrawTracer::kStepBudget + lines + 8;
  std::size_t frames = 0;
  while (!tracer.finished() && frames < frameLimit) {
    tracer.Step(1.0f / 60.0f);
    ++frames;
  }
  // Words still due after the finish (a drawing that goes on past its Terminate).
  for (int extra = 0; extra < 4 && tracer.dpdIndex() < static_cast<int>(tracer.dpdListList()->size()); ++extra) {
    tracer.Step(1.0f / 60.0f);
  }
  engine::Image image = Scaled(tool.GetCurrentBuffer(),
                               args.size > 0 ? args.size : tool.GetCurrentBuffer().Width());
  if (base::Status written = engine::WritePng(args.out, image); !written) {
    throw CommandFailure("cannot write " + args.out + ": " + written.Error().message);
  }
  std::cout << "lines " << lines << " words " << words << " frames " << frames
            << (tracer.finished() ? "" : " (unfinished)") << " -> " << args.out << " " << image.Width() << "x"
            << image.Height() << '\n';
}

}  // namespace

void AddRenderCommand(CLI::App& command) {
  auto args = std::make_shared<RenderArgs>();
  command.add_option("--in", args->in, "a doodle record (JSON with \"dataList\") or a file of stroke words")
      ->required();
  command.add_option("--out", args->out, "the PNG file to write")->required();
  command.add_option("--size", args->size, "width of the picture in pixels (default: the canvas's, 820)");
  command.callback([args] { RunRender(*args); });
}

}  // namespace quibbo
