/*
 * Publishes the toolkit's drawing objects to scripts as the namespace "Wk::Graphics".
 * RegisterScriptGraphics hands every declaration, with its native function, to a small registrar,
 * which passes it to the engine and notes the answer in the caller's list. Scripts then enter
 * through the global functions: a loaded or created Bitmap, or the running pass, yields a Context,
 * whose parts and patterns do the drawing. Order counts throughout, since the engine must know an
 * enum or type before a declaration names it.
 */
#include "Wicker/AngelScriptEngine/ScriptGraphics.h"

#include <cctype>
#include <cstring>
#include <string>

#include <scriptstdstring.h>

#include "Wicker/AngelScriptEngine/ScriptGraphicsObjects.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/PngLoader.h"
#include "Wicker/Graphics/SVGDrawing.h"

namespace Wicker::AngelScriptEngine {

using namespace AngelScript;
using namespace ScriptGraphics;

namespace {

/// The name's extension from its last dot after the last separator, in
/// lower case; empty without one.
std::string LowerExtension(const std::string& path) {
  // Both separators count on every platform. "skins.v2/logo" has its dot at 5 and its slash at 8,
  // so the dot belongs to the folder and the result is empty; "a/B.PNG" has them at 3 and 1 and
  // gives ".png".
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  std::string extension = path.substr(dot);
  // tolower is undefined for negative values other than EOF, and char may be signed, so bytes
  // above 127 must pass through unsigned char first.
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Returns a new wrapper whose first reference goes to the script, or null, which the script sees
// as a null handle.
CBitmapWrapper* LoadImageFile(const std::string& path) {
  if (path.empty())
    return nullptr;
  // By the extension in any case: PNG, SVG at its natural size, else a
  // bitmap file.
  const std::string extension = LowerExtension(path);
  // The extension alone picks the decoder; the content is not looked at here. "logo.PNG" goes to
  // the PNG loader, while "logo" or "logo." ends in the last branch.
  Graphics::HBITMAP handle = extension == ".png"   ? Graphics::LoadPngFile(path.c_str(), nullptr)
                             : extension == ".svg" ? Graphics::RasterizeSVGFile(path.c_str(), 1.0, nullptr)
                                                   : Graphics::LoadBitmapFile(path.c_str(), nullptr);
  // A wrapper must have a bitmap behind it, because its size getters dereference the pointer
  // without a test.
  if (handle == nullptr)
    return nullptr;
  // The wrapper owns the CBitmap from here on. Its count already stands at 1, which is the
  // reference a returned "Bitmap@" hands over, so an AddRef here would leak it.
  return new CBitmapWrapper(new Graphics::CBitmap(handle));
}

// The path's extension plays no part: "out.bmp" is written by the same PNG writer as "out.png".
bool SaveImageFile(const CBitmapWrapper& bitmap, const std::string& path) {
  return Graphics::WriteBitmapToPNG(bitmap.GetBitmap(), path.c_str());
}

// The script's EPixelFormat arrives as a plain int, and its values are the depths themselves. The
// test on the depth still matters, as a script can convert any integer to the enum.
CBitmapWrapper* CreateBitmap(int width, int height, int bitsPerPixel) {
  // The three depths of EPixelFormat only; no bitmap for an empty size.
  if (width <= 0 || height <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
    return nullptr;
  auto* bitmap = new Graphics::CDIBBitmap(Core::C2DSize(width, height), bitsPerPixel);
  // Without pixel data the object is of no use to a script. No wrapper owns it yet, so it has to
  // be deleted by hand before null is returned.
  if (bitmap->GetData() == nullptr) {
    delete bitmap;
    return nullptr;
  }
  return new CBitmapWrapper(bitmap);
}

/// Registers and records.
class CRegistrar {
public:
  // Both pointers are borrowed and must outlive the registrar, which here lives no longer than one
  // RegisterScriptGraphics call.
  CRegistrar(asIScriptEngine* engine, ScriptRegistrations* results) : mEngine(engine), mResults(results) {}

  // The enum goes in before its values, which refer to it by name. Every step leaves its own
  // entry: EPixelFormat notes four, the type and then k8Bits, k24Bits and k32Bits.
  void Enum(const char* name, std::initializer_list<std::pair<const char*, int>> values) {
    Note(name, mEngine->RegisterEnum(name));
    for (const auto& [value, number] : values)
      Note(value, mEngine->RegisterEnumValue(name, value, number));
  }
  // Registers a reference type; the size is 0 because the engine only handles pointers to it and
  // never allocates one. No factory is registered, so scripts obtain objects only from functions
  // and methods that return them.
  void Type(const char* name, bool counted, const asSFuncPtr& addRef = asSFuncPtr(),
            const asSFuncPtr& release = asSFuncPtr()) {
    Note(name, mEngine->RegisterObjectType(name, 0, asOBJ_REF));
    if (counted) {
      Note(std::string(name) + " addref",
           mEngine->RegisterObjectBehaviour(name, asBEHAVE_ADDREF, "void f()", addRef, asCALL_THISCALL));
      Note(std::string(name) + " release",
           mEngine->RegisterObjectBehaviour(name, asBEHAVE_RELEASE, "void f()", release, asCALL_THISCALL));
    }
  }
  // The type must be registered already. The entry holds the declaration without the type's name,
  // so "void SelectAsSource()" appears twice in the results, once for each pattern type, and only
  // the order tells them apart.
  void Method(const char* type, const char* declaration, const asSFuncPtr& method) {
    Note(declaration, mEngine->RegisterObjectMethod(type, declaration, method, asCALL_THISCALL));
  }
  // The cdecl convention fits free functions only; members have to go through Method.
  void Global(const char* declaration, const asSFuncPtr& function) {
    Note(declaration, mEngine->RegisterGlobalFunction(declaration, function, asCALL_CDECL));
  }

private:
  // AngelScript reports failure as a negative result. Nothing stops on one: registration carries
  // on and the caller finds the failures in the list, or learns of none when it passed no list.
  void Note(std::string what, int result) {
    if (mResults != nullptr)
      mResults->emplace_back(std::move(what), result);
  }
  asIScriptEngine* mEngine;
  ScriptRegistrations* mResults;
};

// Joined to the declaration as an adjacent literal: "int get_width()const" becomes "int
// get_width()const property". The leading space keeps the keyword apart from what precedes it.
#define WK_PROPERTY " property"

// Takes the counting methods through T itself, so one helper serves both the wrappers with their
// own count and the parts that forward to their Context.
template <class T> void Counted(CRegistrar& r, const char* name) {
  r.Type(name, true, asMETHOD(T, AddRef), asMETHOD(T, Release));
}

} // namespace

void RegisterScriptGraphics(asIScriptEngine* engine, ScriptRegistrations* results) {
  // This test precedes any change, so on return both the engine's namespace and the results are as
  // they were.
  if (engine == nullptr || std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY") != nullptr)
    return;
  // Kept as a copy, so that restoring it does not depend on a string held by the engine while the
  // default namespace changes.
  const std::string previous = engine->GetDefaultNamespace();
  engine->SetDefaultNamespace("Wk::Graphics");
  CRegistrar r(engine, results);

  // Enums come first because later method declarations use them as parameter types and default
  // values.
  r.Enum("PatternExtend", {{"kExtendNone", 0}, {"kExtendRepeat", 1}, {"kExtendReflect", 2}, {"kExtendPad", 3}});
  r.Enum("PatternFilter", {{"kFilterFast", 0},
                           {"kFilterGood", 1},
                           {"kFilterBest", 2},
                           {"kFilterNearest", 3},
                           {"kFilterBilinear", 4},
                           {"kFilterGaussian", 5}});
  r.Enum("FontSlant", {{"kFontSlantNormal", 0}, {"kFontSlantItalic", 1}});
  r.Enum("FontWeight", {{"kFontWeightNormal", 0}, {"kFontWeightBold", 1}});
  // These numbers are used as bit depths by CreateBitmap, so they cannot be renumbered freely.
  r.Enum("EPixelFormat", {{"k8Bits", 8}, {"k24Bits", 24}, {"k32Bits", 32}});
  // The values reach the toolkit's SetCompositingOperator unchanged, with no table between, so the
  // gaps in the numbering must stay.
  r.Enum(
      "CompositingOperator",
      {{"kDrawOpOver", 2}, {"kDrawOpXor", 11}, {"kDrawOpAdd", 12}, {"kDrawOpMultiply", 14}, {"kDrawOpDifference", 23}});

  // This AngelScript takes get_ and set_ methods as property accessors only
  // with the keyword "property" after the declaration (accessor mode 3).
  Counted<CBitmapWrapper>(r, "Bitmap");
  r.Method("Bitmap", "int get_width()const" WK_PROPERTY, asMETHOD(CBitmapWrapper, GetWidth));
  r.Method("Bitmap", "int get_height()const" WK_PROPERTY, asMETHOD(CBitmapWrapper, GetHeight));
  r.Global("Bitmap@ LoadImageFile(const string& filePath)", asFUNCTION(LoadImageFile));
  r.Global("bool SaveImageFile(const Bitmap& bmp,const string& filePath)", asFUNCTION(SaveImageFile));
  // With the default, CreateBitmap(64, 32) asks for 32 bits per pixel.
  r.Global("Bitmap@  CreateBitmap(int width,int height,EPixelFormat format=Wk::Graphics::k32Bits)",
           asFUNCTION(CreateBitmap));

  // The parts of a surface count on their Context (ScriptGraphicsObjects.h).
  Counted<CScriptDrawSettings>(r, "DrawSettings");
  // Both settings have a setter and no getter: a script can assign lineWidth but not read it back.
  r.Method("DrawSettings", "void set_lineWidth(double x)" WK_PROPERTY, asMETHOD(CScriptDrawSettings, SetLineWidth));
  r.Method("DrawSettings", "void set_compositingOperator(CompositingOperator x)" WK_PROPERTY,
           asMETHOD(CScriptDrawSettings, SetCompositingOperator));

  Counted<CScriptDrawPath>(r, "DrawPath");
  r.Method("DrawPath", "void MoveTo(double x,double y)", asMETHOD(CScriptDrawPath, MoveTo));
  r.Method("DrawPath", "void LineTo(double x,double y)", asMETHOD(CScriptDrawPath, LineTo));
  r.Method("DrawPath", "void CurveTo(double x1,double y1,double x2, double y2,double x3, double y3)",
           asMETHOD(CScriptDrawPath, CurveTo));
  r.Method("DrawPath", "void Arc(double xc,double yc,double radius, double angle1,double angle2)",
           asMETHOD(CScriptDrawPath, Arc));
  r.Method("DrawPath", "void ArcNegative(double xc,double yc,double radius, double angle1,double angle2)",
           asMETHOD(CScriptDrawPath, ArcNegative));
  r.Method("DrawPath", "void Rectangle(double x1,double y1,double w, double h)", asMETHOD(CScriptDrawPath, Rectangle));
  r.Method("DrawPath", "void Text(const string&)", asMETHOD(CScriptDrawPath, Text));
  r.Method("DrawPath", "void NewSubPath()", asMETHOD(CScriptDrawPath, NewSubPath));
  r.Method("DrawPath", "void Close()", asMETHOD(CScriptDrawPath, Close));
  r.Method("DrawPath", "void Clear()", asMETHOD(CScriptDrawPath, Clear));

  Counted<CScriptDrawTransform>(r, "DrawTransform");
  r.Method("DrawTransform", "void Translate(double x,double y)", asMETHOD(CScriptDrawTransform, Translate));
  r.Method("DrawTransform", "void Scale(double sx,double sy)", asMETHOD(CScriptDrawTransform, Scale));
  // The angle is in degrees, although the script's declaration calls it just x.
  r.Method("DrawTransform", "void Rotate(double x)", asMETHOD(CScriptDrawTransform, Rotate));

  Counted<CDrawPatternWrapper>(r, "DrawPattern");
  r.Method("DrawPattern", "void SelectAsSource()", asMETHOD(CDrawPatternWrapper, SelectAsSource));
  r.Method("DrawPattern", "void SelectAsMask()", asMETHOD(CDrawPatternWrapper, SelectAsMask));
  r.Method("DrawPattern", "void SetExtend(PatternExtend ext)", asMETHOD(CDrawPatternWrapper, SetExtend));
  r.Method("DrawPattern", "void SetFilter(PatternFilter filter)", asMETHOD(CDrawPatternWrapper, SetFilter));

  // Registered as a type of its own, with no cast to DrawPattern, so the engine knows nothing of
  // the C++ inheritance. That is why the four shared methods are registered again; a method added
  // to DrawPattern must be repeated here to reach gradients.
  Counted<CGradientDrawPatternWrapper>(r, "GradientDrawPattern");
  r.Method("GradientDrawPattern", "void SelectAsSource()", asMETHOD(CGradientDrawPatternWrapper, SelectAsSource));
  r.Method("GradientDrawPattern", "void SelectAsMask()", asMETHOD(CGradientDrawPatternWrapper, SelectAsMask));
  r.Method("GradientDrawPattern", "void SetExtend(PatternExtend ext)",
           asMETHOD(CGradientDrawPatternWrapper, SetExtend));
  r.Method("GradientDrawPattern", "void SetFilter(PatternFilter filter)",
           asMETHOD(CGradientDrawPatternWrapper, SetFilter));
  r.Method("GradientDrawPattern", "void AddColorStopRGB(double offset,double r,double g,double b)",
           asMETHOD(CGradientDrawPatternWrapper, AddColorStopRGB));
  r.Method("GradientDrawPattern", "void AddColorStopRGBA(double offset,double r,double g,double b,double a)",
           asMETHOD(CGradientDrawPatternWrapper, AddColorStopRGBA));

  // One script type serves both the source and the mask; the object behind it knows which of the
  // two it sets.
  Counted<CScriptDrawPatternSelect>(r, "DrawPatternSelect");
  r.Method("DrawPatternSelect", "void SetRGB(double r,double g,double b)", asMETHOD(CScriptDrawPatternSelect, SetRGB));
  r.Method("DrawPatternSelect", "void SetRGBA(double r,double g,double b,double a)",
           asMETHOD(CScriptDrawPatternSelect, SetRGBA));
  // SetBitmap(bmp) alone places the bitmap at 0, 0 without extension and with the bilinear filter.
  r.Method("DrawPatternSelect",
           "void SetBitmap(const Bitmap& bmp,double x=0, double y=0,PatternExtend ext=Wk::Graphics::kExtendNone,"
           "PatternFilter filter=Wk::Graphics::kFilterBilinear)",
           asMETHOD(CScriptDrawPatternSelect, SetBitmap));

  // Follows the two pattern types because its methods return handles to them.
  Counted<CScriptDrawPatternFactory>(r, "DrawPatternFactory");
  r.Method("DrawPatternFactory", "DrawPattern@ NewRGB(double r,double g,double b)",
           asMETHOD(CScriptDrawPatternFactory, NewRGB));
  r.Method("DrawPatternFactory", "DrawPattern@ NewRGBA(double r,double g,double b,double a)",
           asMETHOD(CScriptDrawPatternFactory, NewRGBA));
  r.Method("DrawPatternFactory", "GradientDrawPattern@ NewLinearGradient(double x0,double y0,double x1,double y1)",
           asMETHOD(CScriptDrawPatternFactory, NewLinearGradient));
  // The script's radius1 and radius2 are the native radius0 and radius1; the arguments match by
  // position, not by name.
  r.Method("DrawPatternFactory",
           "GradientDrawPattern@ NewRadialGradient(double cx0,double cy0,double radius1,double cx1,double cy1,double "
           "radius2)",
           asMETHOD(CScriptDrawPatternFactory, NewRadialGradient));

  Counted<CScriptDrawFont>(r, "DrawFont");
  r.Method("DrawFont",
           "void SelectFontFace(const string& family, FontSlant slant=Wk::Graphics::kFontSlantNormal, FontWeight "
           "weight=Wk::Graphics::kFontWeightNormal)",
           asMETHOD(CScriptDrawFont, SelectFontFace));
  r.Method("DrawFont", "void SetFontSize(double size)", asMETHOD(CScriptDrawFont, SetFontSize));

  // Comes after all the parts, since its getters name their types.
  Counted<CDrawSurfaceWrapper>(r, "Context");
  // The parts are members of the Context and are returned by reference, not as new handles. A
  // script that stores a handle to one calls the part's AddRef, which counts on the Context.
  r.Method("Context", "DrawSettings& get_settings()" WK_PROPERTY, asMETHOD(CDrawSurfaceWrapper, GetSettings));
  r.Method("Context", "DrawPath& get_path()" WK_PROPERTY, asMETHOD(CDrawSurfaceWrapper, GetPath));
  r.Method("Context", "DrawPatternSelect& get_source()" WK_PROPERTY, asMETHOD(CDrawSurfaceWrapper, GetSource));
  r.Method("Context", "DrawPatternSelect& get_mask()" WK_PROPERTY, asMETHOD(CDrawSurfaceWrapper, GetMask));
  r.Method("Context", "DrawTransform& get_transform()" WK_PROPERTY, asMETHOD(CDrawSurfaceWrapper, GetTransform));
  r.Method("Context", "DrawFont& get_font()" WK_PROPERTY, asMETHOD(CDrawSurfaceWrapper, GetFont));
  r.Method("Context", "DrawPatternFactory& get_patterns()" WK_PROPERTY, asMETHOD(CDrawSurfaceWrapper, GetPatterns));
  r.Method("Context", "void Paint()", asMETHOD(CDrawSurfaceWrapper, Paint));
  r.Method("Context", "void PaintWithAlpha(double alpha)", asMETHOD(CDrawSurfaceWrapper, PaintWithAlpha));
  r.Method("Context", "void PaintWithMask()", asMETHOD(CDrawSurfaceWrapper, PaintWithMask));
  r.Method("Context", "void StrokePath()", asMETHOD(CDrawSurfaceWrapper, StrokePath));
  r.Method("Context", "void FillPath()", asMETHOD(CDrawSurfaceWrapper, FillPath));
  r.Method("Context", "void ClipWithPath()", asMETHOD(CDrawSurfaceWrapper, ClipWithPath));
  r.Method("Context", "void SaveState()", asMETHOD(CDrawSurfaceWrapper, SaveState));
  r.Method("Context", "void RestoreState()", asMETHOD(CDrawSurfaceWrapper, RestoreState));
  r.Method("Context", "void WriteText(const string&)", asMETHOD(CDrawSurfaceWrapper, WriteText));

  // Belongs to Bitmap but has to wait until here, because its declaration names Context.
  r.Method("Bitmap", "Context@ BuildContext()", asMETHOD(CBitmapWrapper, BuildContext));
  r.Global("Context@ GetCurrentContext()", asFUNCTION(ScriptGraphics::GetCurrentContext));

  // No return lies between the change of namespace and this line, so whatever the caller registers
  // next lands in its own namespace.
  engine->SetDefaultNamespace(previous.c_str());
}

} // namespace Wicker::AngelScriptEngine
