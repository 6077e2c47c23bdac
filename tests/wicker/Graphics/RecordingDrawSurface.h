/*
 * Stands in for a real surface and turns drawing calls into text that a test can compare with an
 * expected list. One object plays the surface and its settings, path, transform, clip, font and
 * pattern factory, so calls made through any of these getters land in the same list in the order
 * they were made. Colour and bitmap selection goes through two small helper objects that write
 * into that list under their own prefix. Nothing is drawn and no drawing state is kept.
 */
#pragma once
// A draw surface that records every call as one line of text ("MoveTo 0 5.5")
// and answers clip and text queries from fields the test sets. For checking
// the exact steps the drawing functions take.
#include "Wicker/Graphics/IDrawSurface.h"

#include <sstream>
#include <string>
#include <vector>

namespace Wicker::Graphics::Testing {

class RecordingDrawSurface final : public IDrawSurface,
                                   public IDrawSettings,
                                   public IDrawTransform,
                                   public IDrawClipping,
                                   public IDrawFont,
                                   public IDrawPatternFactory,
                                   public IDrawPath {
public:
  // Grows until the test clears it, so a test that draws twice with one surface sees both runs.
  std::vector<std::string> calls;
  // Handed out as it stands; Translate, Scale and ClipWithPath do not change it.
  DrawRect clipExtents{0, 0, 100, 100};
  // The same answer for any text, font or size. The top of -10 puts the box above the baseline,
  // with 4 of its 14 units below.
  DrawRect textExtents{0, -10, 30, 14};

  // Arguments follow the name, each after one space, in the stream's default format of six
  // significant digits: 5.0 becomes "5" and 0.2509804 becomes "0.25098". Expected strings must be
  // rounded the same way. It is not const, so the const queries below leave no line.
  template <class... A> void Record(const char* name, A... args) {
    std::ostringstream line;
    line << name;
    ((line << ' ' << args), ...);
    calls.push_back(line.str());
  }

  // No interface is found by name; code under test has to use the typed getters.
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }

  IDrawSettings* GetSettings() override { return this; }
  IDrawPath* GetPath() override { return this; }
  // Source and mask share one interface, so they need separate objects to be told apart in the
  // record.
  IDrawPatternSelect* GetSource() override { return &mSource; }
  IDrawPatternSelect* GetMask() override { return &mMask; }
  IDrawTransform* GetTransform() override { return this; }
  IDrawClipping* GetClipping() override { return this; }
  IDrawFont* GetFont() override { return this; }
  IDrawPatternFactory* GetPatterns() override { return this; }
  void Paint() override { Record("Paint"); }
  void PaintWithAlpha(double a) override { Record("PaintWithAlpha", a); }
  void PaintWithMask() override { Record("PaintWithMask"); }
  void StrokePath() override { Record("StrokePath"); }
  void FillPath() override { Record("FillPath"); }
  void ClipWithPath() override { Record("ClipWithPath"); }
  void WriteText(const char* text) override { Record("WriteText", text); }
  void SaveState() override { Record("SaveState"); }
  void RestoreState() override { Record("RestoreState"); }
  void PushGroup() override { Record("PushGroup"); }
  // The null result means that code under test gets no pattern to select or delete after a group.
  IDrawPattern* PopGroup() override {
    Record("PopGroup");
    return nullptr;
  }
  void ShowPage() override { Record("ShowPage"); }
  void Flush() override { Record("Flush"); }
  void MarkDirty() override { Record("MarkDirty"); }
  // One device pixel per unit, so recorded coordinates need no conversion.
  DrawPoint GetDeviceScale() const override { return {1, 1}; }

  void SetAntialias(int v) override { Record("SetAntialias", v); }
  void SetCompositingOperator(int v) override { Record("SetCompositingOperator", v); }
  void SetFillRule(int v) override { Record("SetFillRule", v); }
  void SetTolerance(double v) override { Record("SetTolerance", v); }
  void SetLineWidth(double v) override { Record("SetLineWidth", v); }
  void SetLineCap(int v) override { Record("SetLineCap", v); }
  void SetLineJoin(int v) override { Record("SetLineJoin", v); }
  // Only the number of dashes and the offset are recorded; two patterns of equal length and offset
  // give the same line.
  void SetDash(const double*, int count, double offset) override { Record("SetDash", count, offset); }

  void Translate(double x, double y) override { Record("Translate", x, y); }
  void Scale(double x, double y) override { Record("Scale", x, y); }
  void Rotate(double d) override { Record("Rotate", d); }

  DrawRect GetClipExtents() const override { return clipExtents; }
  void Reserved() override {}
  // True for any point, whatever clipExtents holds.
  bool IsInClip(double, double) const override { return true; }

  DrawRect GetTextExtents(const char* text, int mode) override {
    Record("GetTextExtents", text, mode);
    return textExtents;
  }
  // Goes through GetTextExtents, so a size query appears in the record as "GetTextExtents" and
  // follows a changed textExtents.
  DrawSize GetTextSize(const char* text, int mode) override {
    const DrawRect r = GetTextExtents(text, mode);
    return {r.width, r.height};
  }
  void SelectFontFace(const char* family, int slant, int weight) override {
    Record("SelectFontFace", family, slant, weight);
  }
  void SetFontSize(double size) override { Record("SetFontSize", size); }
  void SetNativeFont(HFONT) override { Record("SetNativeFont"); }
  void SetFont(const IFont*) override { Record("SetFont"); }

  // The factory calls return null and leave no line, so a test cannot tell from the record that a
  // pattern was asked for.
  IDrawPattern* NewRGB(double, double, double) override { return nullptr; }
  IDrawPattern* NewRGBA(double, double, double, double) override { return nullptr; }
  IDrawPattern* NewBitmapPattern(IBitmap*, double, double) override { return nullptr; }
  IGradientDrawPattern* NewLinearGradient(double, double, double, double) override { return nullptr; }
  IGradientDrawPattern* NewRadialGradient(double, double, double, double, double, double) override { return nullptr; }

  void MoveTo(double x, double y) override { Record("MoveTo", x, y); }
  void LineTo(double x, double y) override { Record("LineTo", x, y); }
  void CurveTo(double a, double b, double c, double d, double e, double f) override {
    Record("CurveTo", a, b, c, d, e, f);
  }
  void Arc(double a, double b, double c, double d, double e) override { Record("Arc", a, b, c, d, e); }
  void ArcNegative(double a, double b, double c, double d, double e) override { Record("ArcNegative", a, b, c, d, e); }
  void Rectangle(double x, double y, double w, double h) override { Record("Rectangle", x, y, w, h); }
  void RelMoveTo(double x, double y) override { Record("RelMoveTo", x, y); }
  void RelLineTo(double x, double y) override { Record("RelLineTo", x, y); }
  void RelCurveTo(double a, double b, double c, double d, double e, double f) override {
    Record("RelCurveTo", a, b, c, d, e, f);
  }
  void Text(const char* text) override { Record("Text", text); }
  void NewSubPath() override { Record("NewSubPath"); }
  void Close() override { Record("Close"); }
  void Clear() override { Record("Clear"); }
  DrawExtents GetExtents() const override { return {}; }

private:
  // Writes into its owner's list, with the prefix making lines such as "Source.SetRGB 1 0 0".
  class Selector final : public IDrawPatternSelect {
  public:
    Selector(RecordingDrawSurface& owner, const char* prefix) : mOwner(owner), mPrefix(prefix) {}
    // The joined name is a temporary that lives until Record returns, and Record copies it into
    // its line.
    void SetRGB(double r, double g, double b) override { mOwner.Record((mPrefix + "SetRGB").c_str(), r, g, b); }
    void SetRGBA(double r, double g, double b, double a) override {
      mOwner.Record((mPrefix + "SetRGBA").c_str(), r, g, b, a);
    }
    // The bitmap itself is left out, as a pointer would differ from run to run.
    void SetBitmap(IBitmap*, double x, double y, int extend, int filter) override {
      mOwner.Record((mPrefix + "SetBitmap").c_str(), x, y, extend, filter);
    }

  private:
    RecordingDrawSurface& mOwner;
    std::string mPrefix;
  };
  // Each selector just stores the reference to the surface while that is still being built;
  // nothing is recorded at this point.
  Selector mSource{*this, "Source."};
  Selector mMask{*this, "Mask."};
};

} // namespace Wicker::Graphics::Testing
