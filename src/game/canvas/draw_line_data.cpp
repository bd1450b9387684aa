/*
 * Appends stroke words to a line in call order: Create or Init opens it, AddNewPoint may follow
 * any number of times, and AddLastPoint closes it.
 */
#include "game/canvas/draw_line_data.h"

namespace quibbo {

DrawLine DrawLineData::Create(int colorID, int penID, engine::Vec2 p2rate, float timeSec) {
  DrawLine line;
  Init(line, colorID, penID, p2rate, timeSec);
  return line;
}

void DrawLineData::Init(DrawLine& dataList, int colorID, int penID, engine::Vec2 p2rate, float timeSec) {
  DrawPointData init(timeSec, CodeX::Init);
  // Replaces the y of 0 set by the constructor; x still holds the code.
  init.SetPenColorID(penID, colorID);
  dataList.push_back(init);
  AddNewPoint(dataList, p2rate, timeSec);
}

void DrawLineData::AddNewPoint(DrawLine& dataList, engine::Vec2 p2rate, float timeSec) {
  dataList.emplace_back(timeSec, p2rate.x, p2rate.y);
}

void DrawLineData::AddLastPoint(DrawLine& dataList, engine::Vec2 p2rate, float timeSec) {
  AddNewPoint(dataList, p2rate, timeSec);
  dataList.emplace_back(timeSec, CodeX::EndOL);
}

}  // namespace quibbo
