// Light widgets put in place by the GUI element handler: inside their light
// parent or in a native host of their own (system widgets, OpenGL widgets
// outside a GL host), their mouse sensitivity, their cells' published
// visibility, the pushed state a skin can write, and the application's own
// widget elements in both passes, on the memory back end.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/ICustomWidgetFactory.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CActionControl.h"
#include "Wicker/DataModel/Controls/CBaseParamViewer.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/OpenGL/CGLLightWidgetAdapter.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"

namespace Wicker::AppEngine::Testing {
namespace {

using TPairs = std::initializer_list<std::pair<const char*, const char*>>;
using GUI::CLightWidget;

// An initializer_list does not own its elements, so the pairs are read during the call and the
// list is not kept. The callers pass string literals, which live as long as the program.
Containers::CNamedAttributes Attributes(TPairs pairs) {
  Containers::CNamedAttributes attributes;
  for (const auto& [name, value] : pairs)
    attributes.SetAttribute(name, value);
  return attributes;
}

/// The least light widget: empty graphics, owned by the widget.
CLightWidget* NewLightWidget() {
  return new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::C2DEmptyGraphics(true, true), 1);
}

// Plays the part of the parser: Place opens a level as an element's start does, and End closes it.
// A second Place before End therefore puts its widget inside the first, and an End between them
// makes the two siblings.
struct SPlacementFixture : SSkinFixture {
  CSkinUIElementsHandler& H() { return Handler(); }
  /// Places a widget as a skin element would and returns it.
  CLightWidget* Place(TPairs pairs, bool forceSensitive = false, bool* result = nullptr) {
    // The handler takes the widget over when it is placed, so the pointer given back is only for
    // looking at it and must not be deleted by the test.
    CLightWidget* widget = NewLightWidget();
    const Containers::CNamedAttributes attributes = Attributes(pairs);
    // The element's scope is opened before the widget is added, because End takes a style scope
    // off as well as a widget context. Leaving this out would put the stacks out of step.
    H().StartElementScope(attributes);
    const bool placed = H().AddLightWidget(widget, attributes, forceSensitive, 40, 20, false, false, true, true);
    if (result != nullptr)
      *result = placed;
    return widget;
  }
  /// What the widget end does.
  void End() {
    // Removes what one Place has pushed. Calling it more often than Place would take levels away
    // that belong to the elements around.
    H().PopWidgetContext();
    H().PopStyleScope();
  }
  /// The native host of the level now open.
  GUI::IWidget* Host() { return static_cast<GUI::IWidget*>(H().GetCurrentParent().native); }
  // Null when the model has no object of that id, which several tests use to show that nothing was
  // published.
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(ui.model.GetObjects().FindObject(id));
  }
};

TEST(SkinUILightPlacement, AWidgetWithoutLightParentGetsAHostAndTakesItsChildren) {
  SPlacementFixture f;
  // Keeps the stack depths before the first element. They must be equal again at the end, when
  // each Place has met its End.
  const CSkinUIElementsHandler::TDepths before = f.H().GetStackDepths();
  bool placed = false;
  CLightWidget* root = f.Place({{"id", "root"}}, false, &placed);
  EXPECT_TRUE(placed);
  auto* host = dynamic_cast<GUI::CLightWidgetAdapter*>(f.Host());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetRootWidget(), root);
  EXPECT_EQ(f.H().GetCurrentParent().light, root);
  // The host's cell places it, and the element's id names that cell.
  auto* hostCell = dynamic_cast<GUI::CWidgetLayoutCell*>(f.ui.Cell("root"));
  ASSERT_NE(hostCell, nullptr);
  // The adapter has several interfaces, so the pointer is cast to the one the cell returns before
  // the two are compared. The next check needs the base interface for the same reason.
  EXPECT_EQ(hostCell->GetWidget(), static_cast<GUI::IWidget*>(host));
  EXPECT_EQ(f.ui.widgets["root"], static_cast<GUI::IWidgetBase*>(host));

  // Two children go into the root in order, the second above the first.
  CLightWidget* first = f.Place({{"id", "a"}});
  // The root is the open light parent, so the child becomes part of its tree and the native host
  // stays the same as before.
  EXPECT_EQ(first->GetParent(), root);
  EXPECT_EQ(f.Host(), static_cast<GUI::IWidget*>(host));
  EXPECT_NE(dynamic_cast<GUI::CLightWidgetLayoutCell*>(f.ui.Cell("a")), nullptr);
  f.End();
  CLightWidget* second = f.Place({{"id", "b"}});
  f.End();
  // Stops the test on a wrong count, since the children are then read by index.
  ASSERT_EQ(root->GetChildCount(), 2u);
  EXPECT_EQ(root->GetChild(0), first);
  EXPECT_EQ(root->GetChild(1), second);
  f.End();
  EXPECT_EQ(f.H().GetStackDepths(), before);
}

TEST(SkinUILightPlacement, SystemAndOpenGLWidgetsGetNativeHostsOfTheirOwn) {
  // Where the inner widget must end up: in the tree of the light parent that is open, in a plain
  // native host, or in an OpenGL host.
  enum class EHost { kInParent, kAdapter, kGLAdapter };
  const struct {
    TPairs outer; // the light parent's own attributes
    TPairs inner;
    EHost host;
  } cases[] = {
      {{}, {}, EHost::kInParent},
      {{}, {{"system_widget", "true"}}, EHost::kAdapter},
      {{}, {{"system_widget", "TRUE"}}, EHost::kInParent},
      {{}, {{"opengl", "true"}}, EHost::kGLAdapter},
      // Inside a GL host an OpenGL widget is drawn by that host.
      {{{"opengl", "true"}}, {{"opengl", "true"}}, EHost::kInParent},
      {{{"opengl", "true"}}, {{"system_widget", "true"}}, EHost::kAdapter},
      {{{"opengl", "true"}}, {}, EHost::kInParent},
  };
  for (const auto& c : cases) {
    // Each row starts from empty stacks and gives its outer widget a host of its own, so the outer
    // attributes of one row cannot affect the next.
    SPlacementFixture f;
    CLightWidget* root = f.Place(c.outer);
    GUI::IWidget* outerHost = f.Host();
    ASSERT_NE(outerHost, nullptr);
    CLightWidget* inner = f.Place(c.inner);
    switch (c.host) {
    case EHost::kInParent:
      EXPECT_EQ(inner->GetParent(), root);
      EXPECT_EQ(f.Host(), outerHost);
      break;
    case EHost::kAdapter: {
      // A widget with a host of its own is the root of a new light tree. It has no light parent,
      // even though one was open when it was placed.
      EXPECT_EQ(inner->GetParent(), nullptr);
      auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(f.Host());
      ASSERT_NE(adapter, nullptr);
      EXPECT_EQ(adapter->GetRootWidget(), inner);
      break;
    }
    case EHost::kGLAdapter: {
      auto* adapter = dynamic_cast<GUI::OpenGL::CGLLightWidgetAdapter*>(f.Host());
      ASSERT_NE(adapter, nullptr);
      EXPECT_EQ(adapter->GetHostedWidget(), inner);
      // This flag travels with the open level. It is how the rows with an OpenGL outer widget can
      // leave an OpenGL child in its parent.
      EXPECT_TRUE(f.H().GetCurrentParent().glHost);
      break;
    }
    }
    // Two levels are open, the inner and the outer, and each needs its own End.
    f.End();
    f.End();
  }
}

TEST(SkinUILightPlacement, HostingSwitchedOffGivesEveryWidgetAHost) {
  SPlacementFixture f;
  CSkinUIElementsHandler::CHandlerState state;
  // With this off, an open light parent is not used and the inner widget is hosted as a root would
  // be. The state has to be set before the first Place.
  state.lightHosting = false;
  f.H().SetRootContext(state);
  f.Place({});
  GUI::IWidget* outer = f.Host();
  CLightWidget* inner = f.Place({});
  EXPECT_EQ(inner->GetParent(), nullptr);
  EXPECT_NE(f.Host(), outer);
  EXPECT_NE(dynamic_cast<GUI::CLightWidgetAdapter*>(f.Host()), nullptr);
}

// The exact words "true" and "false" decide first, even against the forced default. Any other word
// counts as not given, so "yes" leaves the answer to that default. Drag sources make a widget
// sensitive as soon as the attribute is there, even when it is empty.
TEST(SkinUILightPlacement, MouseSensitivityFollowsTheAttributeOrTheForcedDefault) {
  const struct {
    TPairs attributes;
    bool force;
    bool sensitive;
  } cases[] = {
      {{}, false, false},
      {{}, true, true},
      {{{"drag_source_ids", ""}}, false, true},
      {{{"mouse_sensitive", "true"}}, false, true},
      {{{"mouse_sensitive", "false"}}, true, false},
      {{{"mouse_sensitive", "yes"}}, false, false},
      {{{"mouse_sensitive", "yes"}}, true, true},
  };
  for (const auto& c : cases) {
    SPlacementFixture f;
    // An outer widget comes first so that the one under test is placed in a light parent, not in a
    // host.
    f.Place({});
    CLightWidget* widget = f.Place(c.attributes, c.force);
    EXPECT_EQ(widget->IsMouseSensitive(), c.sensitive) << c.force;
  }
}

TEST(SkinUILightPlacement, LightAttributesAndBufferingSwitch) {
  SPlacementFixture f;
  f.Place({});
  CLightWidget* widget =
      f.Place({{"visible", "false"}, {"opacity", "50%"}, {"blend_mode", "multiply"}, {"cursor", "system::Ibeam"}});
  EXPECT_FALSE(widget->GetVisible());
  // The percent form is turned into a fraction: "50%" becomes 0.5.
  EXPECT_FLOAT_EQ(widget->GetOpacity(), 0.5f);
  // The widget keeps the blend mode as the integer value of the cairo operator.
  EXPECT_EQ(widget->GetBlendMode(), static_cast<int>(CAIRO_OPERATOR_MULTIPLY));
  EXPECT_NE(widget->GetCursor(), nullptr);
  // "buffered" decides when present, else "anti_flicker"; only "true" is on.
  const struct {
    TPairs attributes;
    bool buffered;
  } cases[] = {
      {{}, false},
      {{{"buffered", "true"}}, true},
      {{{"anti_flicker", "true"}}, true},
      {{{"buffered", "false"}, {"anti_flicker", "true"}}, false},
      {{{"buffered", "true"}, {"anti_flicker", "false"}}, true},
      {{{"buffered", "TRUE"}}, false},
  };
  for (const auto& c : cases) {
    // Asks the rule on its own first; the next check then places a widget with the same
    // attributes, so that the rule and its use cannot drift apart.
    EXPECT_EQ(CSkinUIElementsHandler::WantsBufferedLightWidget(Attributes(c.attributes)), c.buffered);
    // A placed widget draws through its off-screen cache exactly then.
    EXPECT_EQ(f.Place(c.attributes)->IsHelperObjectEnabled(), c.buffered);
    // Closes the level in each round, so the widgets become siblings and do not nest deeper with
    // every row.
    f.End();
  }
}

TEST(SkinUILightPlacement, ALightChildTakesTheAttributesEveryWidgetShares) {
  SPlacementFixture f;
  // Marked before the widget is placed, because that is when the handler decides which of the
  // states to publish.
  f.H().GetModelFactory().AddRequiredIds("w.enabled;w.mouse_over;w.focus;w.opacity;w.dragging");
  f.Place({});
  bool placed = false;
  CLightWidget* widget = f.Place(
      {{"id", "w"}, {"enabled", "false"}, {"auto_focus", "true"}, {"opacity", "50%"}, {"drag_source_ids", "nothing"}},
      false, &placed);
  EXPECT_TRUE(placed);
  EXPECT_FALSE(widget->IsEnabled());
  EXPECT_TRUE(widget->GetAutoFocus());
  for (const char* name : {"w.enabled", "w.mouse_over", "w.focus", "w.opacity", "w.dragging"})
    EXPECT_NE(f.ui.model.GetObjects().FindObject(name), nullptr) << name;
  DataModel::ICaptureParam* opacity = f.Param("w.opacity");
  ASSERT_NE(opacity, nullptr);
  // The published number is the fraction, so an attribute of "50%" reads as 0.5 here.
  EXPECT_DOUBLE_EQ(opacity->GetValue(), 0.5);
  opacity->SetValue(0.25);
  // Checked on the widget, to show that writing the parameter reaches it and does not just change
  // the stored number.
  EXPECT_FLOAT_EQ(widget->GetOpacity(), 0.25f);
  ASSERT_NE(f.Param("w.enabled"), nullptr);
  f.Param("w.enabled")->SetValue(1.0);
  EXPECT_TRUE(widget->IsEnabled());
  f.End();
  // A second element of that id finds its names taken: it reports failure.
  f.Place({{"id", "w"}}, false, &placed);
  // The flag was true after the first placement, so false can only come from the second one.
  EXPECT_FALSE(placed);
}

TEST(SkinUILightPlacement, AHostedWidgetReadsItsCursorOnce) {
  // The host hands its cursor to the widget it wraps: a cursor file that
  // does not load is said once.
  SPlacementFixture f;
  CLightWidget* widget = f.Place({{"cursor", "no-such.cur"}});
  EXPECT_EQ(widget->GetCursor(), nullptr);
  // Level 1 holds the warnings. Two would mean that the host and the widget had each tried to read
  // the file.
  EXPECT_EQ(f.log.Count(1), 1) << f.log.Lines(1);
  SPlacementFixture g;
  widget = g.Place({{"cursor", "system::hand"}});
  EXPECT_NE(widget->GetCursor(), nullptr);
}

// A margin for one direction wins over the general one: margin 4 with h_margin 2 gives 2 across
// and 4 down. A layout type without a group of its own here, such as "table", falls back to the
// column, which is also the type without the attribute.
TEST(SkinUILightPlacement, GroupCellsTakeTypeMarginsAndPublishVisibilityOnlyWhenReferred) {
  const struct {
    TPairs attributes;
    Layout::ELayoutType type;
    int hMargin, vMargin, spacing;
  } cases[] = {
      {{{"layout_type", "row"}}, Layout::kLayoutRow, 0, 0, 0},
      {{{"layout_type", "layer_stack"}}, Layout::kLayoutStack, 0, 0, 0},
      {{{"layout_type", "table"}}, Layout::kLayoutColumn, 0, 0, 0},
      {{{"margin", "4"}, {"h_margin", "2"}, {"spacing", "3"}}, Layout::kLayoutColumn, 2, 4, 3},
  };
  for (const auto& c : cases) {
    SPlacementFixture f;
    f.Place({});
    CLightWidget* widget = NewLightWidget();
    Layout::CGroupLayoutCell* cell =
        f.H().CreateLightGroupCell(widget, Attributes(c.attributes), 10, 10, true, true, false);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetLayoutType(), c.type);
    EXPECT_EQ(cell->GetHMargin(), c.hMargin);
    EXPECT_EQ(cell->GetVMargin(), c.vMargin);
    EXPECT_EQ(cell->GetSpacing(), c.spacing);
    // Making a cell does not hand the widget over, in contrast to AddLightWidget, so the test
    // still has to free it.
    delete widget;
  }
  {
    // Nobody refers to "v.visible": nothing published, the cell returned.
    SPlacementFixture f;
    f.Place({});
    std::unique_ptr<CLightWidget> widget(NewLightWidget());
    EXPECT_NE(f.H().CreateLightGroupCell(widget.get(), Attributes({{"id", "v"}}), 10, 10, true, true, false), nullptr);
    EXPECT_EQ(f.Param("v.visible"), nullptr);
  }
  {
    SPlacementFixture f;
    f.H().GetModelFactory().AddRequiredIds("v.visible");
    f.Place({});
    CLightWidget* widget = f.Place({{"id", "v"}});
    DataModel::ICaptureParam* visible = f.Param("v.visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->GetValue(), 1.0);
    visible->SetValue(0.0);
    auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(f.ui.Cell("v"));
    ASSERT_NE(cell, nullptr);
    // One write hides both the cell and its widget. The cell has to follow too, as it is the cell
    // that the layout works with.
    EXPECT_FALSE(cell->GetShown());
    EXPECT_FALSE(widget->GetVisible());
  }
  {
    // A taken name: the cell stays made and on the layout stack, the
    // caller told by null.
    SPlacementFixture f;
    f.H().GetModelFactory().AddRequiredIds("v.visible");
    f.Place({});
    f.Place({{"id", "v"}});
    ASSERT_NE(f.Param("v.visible"), nullptr);
    std::unique_ptr<CLightWidget> widget(NewLightWidget());
    // Entry 0 of the depths is the layout stack. It is read before the call so that the one cell
    // pushed by the failing call can be seen.
    const std::size_t layouts = f.H().GetStackDepths()[0];
    EXPECT_EQ(f.H().CreateLightGroupCell(widget.get(), Attributes({{"id", "v"}}), 10, 10, true, true, false), nullptr);
    // The level is pushed in spite of the null answer, so the element's end finds something to pop
    // and the stacks stay in balance.
    EXPECT_EQ(f.H().GetStackDepths()[0], layouts + 1);
  }
}

/// A pushable widget's state counting its reactions.
class CCountingPushable : public DataModel::GUIWidgets::CPushableWidgetState {
public:
  // Counts the calls of the state's own hook. The event's listeners are counted apart, in
  // SCounter.
  int reactions = 0;

protected:
  // The new value is of no interest, only that the base class made the call.
  void OnPushedChanged(bool) override { ++reactions; }
};

// A plain target for a listener command, which needs an object and one of its methods to call.
struct SCounter {
  int count = 0;
  void Count() { ++count; }
};

TEST(SkinUIPushedState, TheStoredValueChangesNothingAndThePublishedOneWritesThrough) {
  CCountingPushable state;
  SCounter notified;
  Core::TCommand<SCounter> listener(&notified, &SCounter::Count);
  state.GetPushedChangedEvent()->AddListener(&listener);
  // A new state is not pushed, so this sets the value it already has: neither the hook nor the
  // event may run.
  state.SetPushed(false);
  EXPECT_EQ(state.reactions, 0);
  EXPECT_EQ(notified.count, 0);
  state.SetPushed(true);
  EXPECT_TRUE(state.IsPushed());
  EXPECT_EQ(state.reactions, 1);
  EXPECT_EQ(notified.count, 1);
  // The same rule for the value true. Both counts stay at 1, so repeated writes cannot make a
  // listener run again and again.
  state.SetPushed(true);
  EXPECT_EQ(state.reactions, 1);
  EXPECT_EQ(notified.count, 1);
  // The listener is a local made after the state and is destroyed before it, so it is taken off
  // the event while both still exist.
  state.GetPushedChangedEvent()->RemoveListener(&listener);

  // Made after the state, so it goes first. The published parameter writes into the state and must
  // not outlive it.
  SPlacementFixture f;
  // Success, although nothing is published: nobody refers to "b.pushed" yet, and having nothing to
  // do is no failure. The same holds below for attributes without an id.
  EXPECT_TRUE(f.H().ExposePushedState(state, Attributes({{"id", "b"}})));
  EXPECT_EQ(f.Param("b.pushed"), nullptr);
  f.H().GetModelFactory().AddRequiredIds("b.pushed");
  EXPECT_TRUE(f.H().ExposePushedState(state, Attributes({})));
  EXPECT_TRUE(f.H().ExposePushedState(state, Attributes({{"id", "b"}})));
  DataModel::ICaptureParam* pushed = f.Param("b.pushed");
  ASSERT_NE(pushed, nullptr);
  EXPECT_EQ(pushed->GetValue(), 1.0);
  pushed->SetValue(0.0);
  EXPECT_FALSE(state.IsPushed());
  // The write through the parameter runs the hook like a direct SetPushed, which brings the count
  // from 1 to 2.
  EXPECT_EQ(state.reactions, 2);
  // The name taken: the model's refusal is the answer.
  EXPECT_FALSE(f.H().ExposePushedState(state, Attributes({{"id", "b"}})));
}

/// An application widget element: counts both passes' calls and makes an
/// empty light widget, or none when asked.
class CCountingWidgetFactory : public ICustomWidgetFactory {
public:
  bool PreParse(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) override {
    ++preParses;
    // Marks the id from the "needs" attribute. The test can then tell from the required ids
    // whether this element or the built-in one was asked.
    handler.GetModelFactory().AddRequiredIds(attributes.GetValue("needs"));
    return true;
  }
  CLightWidget* CreateWidget(CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&) override {
    // Counted before the failure check, so a refused build is counted as well.
    ++builds;
    if (fail)
      return nullptr;
    // Keeps borrowed pointers in build order: an outer element is at a lower index than the
    // elements inside it.
    made.push_back(NewLightWidget());
    return made.back();
  }
  int preParses = 0;
  int builds = 0;
  bool fail = false;
  std::vector<CLightWidget*> made;
};

TEST(SkinUICustomWidgets, ANameOfABuiltInElementReplacesItInBothPasses) {
  SPlacementFixture f;
  CCountingWidgetFactory factory;
  // The last argument tells who frees the factory. It is false for this local object; the next
  // test passes true for one made with new, and then does not delete it.
  EXPECT_TRUE(f.H().AddCustomWidgetElement("TEXT", &factory, false));
  const CSkinUIElementsHandler::TDepths before = f.H().GetStackDepths();
  // TEXT would mark its "string_id"; the application's element marks what
  // it names instead.
  ASSERT_TRUE(f.factory->PreParseSkinString("<SKIN><TEXT id='t' string_id='s' needs='own'/></SKIN>"));
  // The list has one id on a line. The "s" of string_id is not in it, so the built-in element did
  // not take part in this pass.
  EXPECT_EQ(f.RequiredIds(), "own\n");
  ASSERT_TRUE(f.factory->ParseSkinString(
      "<SKIN><TEXT id='t' string_id='s' needs='own' width='30' height='12'><TEXT id='u'/></TEXT></SKIN>", nullptr));
  // The build after an explicit pre-parse does not pre-parse again.
  EXPECT_EQ(factory.preParses, 1);
  // Two builds for the outer and the inner TEXT. The count of pre-parses stays at 1, although the
  // second skin has one TEXT more than the first.
  EXPECT_EQ(factory.builds, 2);
  ASSERT_EQ(factory.made.size(), 2u);
  // The skin's root is a light widget in a host of its own; the
  // application's widgets go into its tree, the inner into the outer.
  auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(f.ui.Cell("t"));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetWidget(), factory.made[0]);
  ASSERT_NE(factory.made[0]->GetParent(), nullptr);
  // The application's own widget can hold children like a built-in one: the inner TEXT finds it as
  // its light parent.
  EXPECT_EQ(factory.made[1]->GetParent(), factory.made[0]);
  EXPECT_EQ(cell->GetPresetSize(), Core::C2DSize(30, 12));
  EXPECT_EQ(f.H().GetStackDepths(), before);
}

TEST(SkinUICustomWidgets, AFactoryWithoutWidgetFailsTheLoadAndKeepsTheStacks) {
  SPlacementFixture f;
  auto* factory = new CCountingWidgetFactory;
  factory->fail = true;
  EXPECT_TRUE(f.H().AddCustomWidgetElement("GAUGE", factory, true));
  const CSkinUIElementsHandler::TDepths before = f.H().GetStackDepths();
  EXPECT_FALSE(f.factory->ParseSkinString("<SKIN><GAUGE id='g'><COLUMN id='c'/></GAUGE><ROW id='r'/></SKIN>", nullptr));
  // The handler owns the factory but keeps it after the load, so the count can still be read
  // through this pointer.
  EXPECT_EQ(factory->builds, 1);
  // An element without a widget still has to open and close its levels, or the elements after it
  // would be placed in the wrong parent.
  EXPECT_EQ(f.H().GetStackDepths(), before);
  // The elements inside and after still have their cells.
  EXPECT_NE(f.ui.Cell("c"), nullptr);
  EXPECT_NE(f.ui.Cell("r"), nullptr);
}

/// Objects to bind to, built into the skin's model by a model factory of
/// their own.
void BuildBindingObjects(SPlacementFixture& f) {
  // Parser and factory are local and go at the end, while the objects stay in the UI's model.
  // Using a factory of its own keeps the handler's factory fresh, so BuildModel in the tests links
  // just the bindings they make.
  CSkinParser modelParser(&f.log);
  modelParser.SetRootFolder(f.folder.c_str());
  CSkinModelFactory models(&f.log, &modelParser, &f.ui.model, nullptr);
  const std::string path = f.Write("bind.model", "<MODEL><PARAM id='gain'/><PARAM id='alt'/><STRING id='s'/>"
                                                 "<FUNCTION_INVOKE_ACTION id='a1' function='OpenUrl' arg_url=\"'x'\"/>"
                                                 "<FUNCTION_INVOKE_ACTION id='a2' function='OpenUrl' arg_url=\"'y'\"/>"
                                                 "</MODEL>");
  // ASSERT needs a function that returns void and leaves only this helper, not the test that
  // called it.
  ASSERT_TRUE(models.ParseModel(path.c_str(), false)) << f.log.Lines(0);
  // Drops what this build has logged, so that the tests search only the messages of their own
  // bindings.
  f.log.entries.clear();
}

// The prefix goes before both attribute names: with "x_" the names are "x_action" and
// "x_action_id", and a plain "action" is not seen. The choice is made by presence and not by
// success, so an "action" that names nothing fails the link even when "action_id" would have been
// found. A null prefix works like an empty one.
TEST(SkinUIControlBindings, ActionWinsOverActionIdAlsoUnderAPrefix) {
  const struct {
    TPairs attributes;
    const char* prefix;
    // The id of the action that the control must hold after linking.
    const char* bound; // null: the lookup fails at linking
  } cases[] = {
      {{{"action", "a1"}, {"action_id", "a2"}}, "", "a1"},
      {{{"action_id", "a2"}}, "", "a2"},
      {{{"action", "a1"}}, nullptr, "a1"},
      {{{"x_action", "a1"}, {"x_action_id", "a2"}}, "x_", "a1"},
      {{{"action", "a1"}, {"x_action_id", "a2"}}, "x_", "a2"},
      {{{"action", "nowhere"}, {"action_id", "a2"}}, "", nullptr},
      {{}, "", nullptr},
  };
  for (const auto& c : cases) {
    SPlacementFixture f;
    BuildBindingObjects(f);
    DataModel::Controls::CActionControl control;
    // This only notes the binding. The object is looked up in BuildModel below, so an element may
    // name an action that the model makes later.
    f.H().BindControl("action_id", control, Attributes(c.attributes), c.prefix);
    EXPECT_EQ(control.GetAction(), nullptr) << "nothing before the link stage";
    // The link reports failure when the binding finds no action, and also when neither attribute
    // is given.
    EXPECT_EQ(f.H().GetModelFactory().BuildModel(), c.bound != nullptr);
    const auto* expected =
        c.bound != nullptr
            ? Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject(c.bound))
            : nullptr;
    EXPECT_EQ(control.GetAction(), expected);
    if (c.bound == nullptr) {
      EXPECT_NE(f.log.Lines(0).find("Unknown identifier"), std::string::npos) << f.log.Lines(0);
    }
    // The model disconnects what it bound.
    f.ui.model.Clear();
    // The control is destroyed before the fixture's model. Clearing the model first lets go of the
    // control while it still exists.
    EXPECT_EQ(control.GetAction(), nullptr);
  }
}

TEST(SkinUIControlBindings, ParametersStringsAndViewersFindTheirObjects) {
  SPlacementFixture f;
  BuildBindingObjects(f);
  DataModel::Controls::CParamControl param;
  DataModel::Controls::CStringControl text;
  DataModel::Controls::CParamViewer viewer;
  // Gets the id of a parameter where a string is wanted. The object exists but has the wrong type,
  // which has its own message.
  DataModel::Controls::CStringControl wrongType;
  f.H().BindControl("param_id", param, Attributes({{"param_id", "gain"}}), "");
  f.H().BindControl("string_id", text, Attributes({{"string_id", "s"}}), nullptr);
  f.H().BindControl("param_id", viewer, Attributes({{"x_param_id", "alt"}}), "x_");
  f.H().BindControl("string_id", wrongType, Attributes({{"string_id", "gain"}}), "");
  // One bad binding makes the whole link report failure, yet the checks that follow show that the
  // other three were still bound.
  EXPECT_FALSE(f.H().GetModelFactory().BuildModel());
  // Compared as bare addresses, because the two sides need not have the same interface type.
  EXPECT_EQ(static_cast<const void*>(param.GetParam()),
            static_cast<const void*>(
                Runtime::GetInterface<DataModel::IConstCaptureParam>(f.ui.model.GetObjects().FindObject("gain"))));
  EXPECT_EQ(text.GetTarget(),
            Runtime::GetInterface<DataModel::ICaptureString>(f.ui.model.GetObjects().FindObject("s")));
  EXPECT_EQ(viewer.GetParam(),
            Runtime::GetInterface<DataModel::IConstCaptureParam>(f.ui.model.GetObjects().FindObject("alt")));
  EXPECT_EQ(wrongType.GetTarget(), nullptr);
  EXPECT_NE(f.log.Lines(0).find("gain: Unknown string identifier (wrong object type)."), std::string::npos)
      << f.log.Lines(0);
  // Undoes the bindings before the controls, which are locals of this test, are destroyed.
  f.ui.model.Clear();
}

/// A light widget telling when it goes.
class CNotedLightWidget : public GUI::LightWidgets::CGraphicsLightWidget {
public:
  // The flag is borrowed and written by the destructor, so it has to outlive the widget.
  explicit CNotedLightWidget(bool* gone)
      : CGraphicsLightWidget(new Graphics::C2DEmptyGraphics(true, true), 1), mGone(gone) {}
  ~CNotedLightWidget() override { *mGone = true; }

private:
  bool* mGone;
};

// Hands out widgets that report their end to the flag below, which lets a test see when the last
// holder of a widget lets go.
class CNotedWidgetFactory : public ICustomWidgetFactory {
public:
  bool PreParse(CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&) override { return true; }
  CLightWidget* CreateWidget(CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&) override {
    return new CNotedLightWidget(&gone);
  }
  // Widgets made here keep this address, so the factory must live until they are gone.
  bool gone = false;
};

TEST(SkinUICustomWidgets, TheWidgetsGoWithTheCellsOnceTheBuildIsOver) {
  SPlacementFixture f;
  CNotedWidgetFactory factory;
  f.H().AddCustomWidgetElement("GAUGE", &factory, false);
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><ROW><GAUGE id='g' width='5' height='5'/></ROW></SKIN>", nullptr));
  // The build is over and the widget is still there, held by the cells of the UI.
  EXPECT_FALSE(factory.gone);
  // The skin lets its cells go (as a reload does) while the loader stays.
  f.ui.cells.clear();
  // Both containers are emptied, as a cell kept in either one would keep the widgets below it. It
  // also ends the widget while the factory and its flag still exist.
  f.ui.topLevel.clear();
  // With the UI's shares gone the widget is deleted, so the loader has kept none of its own.
  EXPECT_TRUE(factory.gone);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
