/*
 * Replaces the printing output with a list of calls, so a test can check what was drawn without a
 * printer or a file. Text, line, fill and image calls each append a Drawn to one vector, in call
 * order, with the colour set last before them. Font, width, rotation, scale and page calls leave
 * no trace, so coordinates are recorded just as they were passed.
 */
#ifndef KORVANE_TEST_RECORDINGCONTEXT_H
#define KORVANE_TEST_RECORDINGCONTEXT_H

#include "FXDCPrint.h"

#include <string>
#include <vector>

namespace KorvaneTest {

// One drawing call that reached the output.
struct Drawn {
  // "image" occurs as well, for drawImage.
  std::string kind;  // "text", "line", "fill"
  // For a line, x2 and y2 are its end point. For a fill or an image they hold width and height,
  // and for text they are 0.
  float x1, y1, x2, y2;
  std::string text;
  FX::FXColor color;
};

// An output that notes what is drawn on it instead of drawing.
class RecordingContext : public FXExt::FXDCPrint::Context {
public:
  std::vector<Drawn> drawn;
  FX::FXColor color = 0;

  // Reports success, so the caller can go on drawing.
  bool create(FXExt::FXDCPrint*, double, double) override { return true; }
  void setFont(const FX::FXString&, FX::FXuint, FX::FXuint, double, int) override {}
  void drawText(float x, float y, const FX::FXString& text) override {
    drawn.push_back({"text", x, y, 0, 0, text.text(), color});
  }
  void drawLine(float x1, float y1, float x2, float y2) override { drawn.push_back({"line", x1, y1, x2, y2, "", color}); }
  void setLineWidth(double) override {}
  void drawRectangle(float, float, float, float) override {}
  void fillRectangle(float x, float y, float w, float h) override { drawn.push_back({"fill", x, y, w, h, "", color}); }
  void drawImage(const FX::FXImage*, float x, float y, float w, float h) override {
    drawn.push_back({"image", x, y, w, h, "", color});
  }
  void setColor(FX::FXColor c) override { color = c; }
  void endPage() override {}
  void rotate(double) override {}
  void save() override {}
  // The recorded colour is not put back here: one set after save stays in force.
  void restore() override {}
  void scale(double, double) override {}

};

// The calls of one kind.
inline std::vector<Drawn> only(const std::vector<Drawn>& drawn, const std::string& kind) {
  std::vector<Drawn> out;
  for (const Drawn& d : drawn)
    if (d.kind == kind) out.push_back(d);
  return out;
}

}

#endif
