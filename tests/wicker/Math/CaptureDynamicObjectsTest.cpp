// The dynamic objects of captured values: which interfaces they answer,
// who owns what, and the value writers and readers they carry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/ModelValueSerializers.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Serialization/CXmlDataObject.h"

namespace Wicker::DataModel {
namespace {

using Runtime::CDynamicObject;
using Runtime::TTypeInfo;

// Counts its destructions.
template <class TBase> class TCounted : public TBase {
public:
  using TBase::TBase;
  // A counted object has to be built with this constructor, because the destructor writes through
  // mDeaths. The counter must outlive the object.
  explicit TCounted(int* deaths) : mDeaths(deaths) {}
  // Overrides a virtual destructor, so a deletion through a pointer to one of the base interfaces
  // is counted as well.
  ~TCounted() override { ++*mDeaths; }

private:
  int* mDeaths = nullptr;
};

template <class T> const char* Id() { return TTypeInfo<T>::GetId(); }

// The interface ids of the read-only part, then those a writable object
// adds.
template <class TConst> std::vector<const char*> ConstIds() {
  // Five ids, which is also the exact interface count expected of a read-only object.
  return {Id<TConst>(), Id<Core::IValueChangedEventProvider>(), Id<Core::IConstCapture>(), Id<IConstObjectInfo>(),
          Id<Serialization::IValueSerialize>()};
}
// Adds four ids to the five read-only ones, so a writable object answers nine.
template <class TConst, class TWritable> std::vector<const char*> WritableIds() {
  std::vector<const char*> ids = ConstIds<TConst>();
  for (const char* id : {Id<TWritable>(), Id<Core::ICapture>(), Id<Serialization::IValueSerializable>(),
                         Id<Serialization::IValueDeSerialize>()})
    ids.push_back(id);
  return ids;
}

// Every id listed is answered, by the interface of the object it names.
template <class TConst>
void ExpectAnswers(CDynamicObject& dynamic, TConst* object, const std::vector<const char*>& ids) {
  // The count makes the list exhaustive: an object answering one interface too many fails here,
  // although each listed id is found.
  EXPECT_EQ(dynamic.GetInterfaceCount(), static_cast<int>(ids.size()));
  for (const char* id : ids)
    EXPECT_NE(dynamic.GetInterface(id), nullptr) << id;
  EXPECT_EQ(dynamic.GetInterface(Id<TConst>()), static_cast<void*>(object));
  // GetInterface returns a void pointer, so the address has to be that of the interface named by
  // the id. With several bases that may differ from the address of the object, hence the cast to
  // the interface before the cast to void.
  EXPECT_EQ(dynamic.GetInterface(Id<Core::IConstCapture>()), static_cast<void*>(static_cast<Core::IConstCapture*>(object)));
  // The info id is answered by the separate info object that the capture holds, not by the capture
  // itself.
  EXPECT_EQ(dynamic.GetInterface(Id<IConstObjectInfo>()),
            static_cast<const void*>(static_cast<const IConstObjectInfo*>(object->GetInfo())));
}

TEST(CaptureDynamicObjects, EachKindAnswersItsInterfaces) {
  {
    SCOPED_TRACE("parameter");
    // Both wrappers only borrow this stack object, so they are created with false; ownership would
    // make them delete it. It is declared first and outlives them.
    Objects::CCaptureParam param;
    std::unique_ptr<CDynamicObject> ro(CreateConstCaptureDynamicObject(static_cast<IConstCaptureParam*>(&param), false, 0));
    ExpectAnswers<IConstCaptureParam>(*ro, &param, ConstIds<IConstCaptureParam>());
    // The parameter itself is writable, but an object made from its read-only interface must not
    // give that access away.
    EXPECT_EQ(ro->GetInterface(Id<ICaptureParam>()), nullptr);
    // The 3 must not show in the interface count, which stays at nine.
    std::unique_ptr<CDynamicObject> rw(CreateCaptureDynamicObject(&param, false, 3));
    ExpectAnswers<IConstCaptureParam>(*rw, &param, WritableIds<IConstCaptureParam, ICaptureParam>());
  }
  {
    SCOPED_TRACE("curve");
    Objects::CCaptureCurve curve;
    std::unique_ptr<CDynamicObject> ro(CreateConstCaptureDynamicObject(static_cast<IConstCaptureCurve*>(&curve), false, 0));
    ExpectAnswers<IConstCaptureCurve>(*ro, &curve, ConstIds<IConstCaptureCurve>());
    // Spelling the id out pins its text; Id<ICaptureCurve>() would follow a change of the id and
    // still pass. The read-only object must not answer it, the writable one must.
    EXPECT_EQ(ro->GetInterface("{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}"), nullptr);
    std::unique_ptr<CDynamicObject> rw(CreateCaptureDynamicObject(&curve, false, 0));
    ExpectAnswers<IConstCaptureCurve>(*rw, &curve, WritableIds<IConstCaptureCurve, ICaptureCurve>());
    EXPECT_EQ(rw->GetInterfaceCount(), 9);
    EXPECT_EQ(rw->GetInterface("{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}"),
              static_cast<void*>(static_cast<ICaptureCurve*>(&curve)));
  }
  {
    SCOPED_TRACE("surface");
    Objects::CCaptureSurface surface;
    std::unique_ptr<CDynamicObject> rw(CreateCaptureDynamicObject(&surface, false, 0));
    ExpectAnswers<IConstCaptureSurface>(*rw, &surface, WritableIds<IConstCaptureSurface, ICaptureSurface>());
  }
  {
    SCOPED_TRACE("string");
    Objects::CCaptureString text("t");
    std::unique_ptr<CDynamicObject> rw(CreateCaptureDynamicObject(&text, false, 0));
    ExpectAnswers<IConstCaptureString>(*rw, &text, WritableIds<IConstCaptureString, ICaptureString>());
  }
  {
    SCOPED_TRACE("custom property");
    Objects::CCaptureCustomProperty property;
    // Checked in its read-only form, so five ids are expected.
    std::unique_ptr<CDynamicObject> ro(
        CreateConstCaptureDynamicObject(static_cast<IConstCaptureCustomProperty*>(&property), false, 0));
    ExpectAnswers<IConstCaptureCustomProperty>(*ro, &property, ConstIds<IConstCaptureCustomProperty>());
  }
}

// Covers both factories, each with an owned and a borrowed object. One capture is answered under
// several ids, so a wrapper that deleted it for each of them would push the count above 1.
TEST(CaptureDynamicObjects, AnOwnedObjectIsDeletedOnce) {
  for (bool writable : {false, true})
    for (bool owned : {false, true}) {
      SCOPED_TRACE(std::string(writable ? "writable" : "read-only") + (owned ? ", owned" : ", borrowed"));
      int deaths = 0;
      auto* curve = new TCounted<Objects::CCaptureCurve>(&deaths);
      {
        std::unique_ptr<CDynamicObject> dynamic(
            writable ? CreateCaptureDynamicObject(curve, owned, 0)
                     : CreateConstCaptureDynamicObject(static_cast<IConstCaptureCurve*>(curve), owned, 0));
      }
      // The inner block has ended and destroyed the dynamic object, so an owned curve is already
      // gone here.
      EXPECT_EQ(deaths, owned ? 1 : 0);
      // A borrowed curve is still alive and is left to the test; deleting it in the owned case
      // would be a second deletion.
      if (!owned)
        delete curve;
    }
}

// AttachInterface takes responsibility for an owned object even when it fails. The running total
// is 1 after the refused owned object, still 1 after the refused borrowed one, 2 once the test
// deletes that, and 3 after the attempt without a dynamic object.
TEST(CaptureDynamicObjects, AnIdAttachedTwiceKeepsTheFirst) {
  int deaths = 0;
  Objects::CCaptureParam first;
  CDynamicObject dynamic(2);
  EXPECT_TRUE(AttachInterface<IConstCaptureParam>(&dynamic, &first, false));
  EXPECT_FALSE(AttachInterface<IConstCaptureParam>(&dynamic, new TCounted<Objects::CCaptureParam>(&deaths), true));
  EXPECT_EQ(deaths, 1) << "the refused wrapper deleted the object it owned";
  auto* borrowed = new TCounted<Objects::CCaptureParam>(&deaths);
  EXPECT_FALSE(AttachInterface<IConstCaptureParam>(&dynamic, borrowed, false));
  EXPECT_EQ(deaths, 1);
  delete borrowed;
  // The two refusals must not have replaced the first registration.
  EXPECT_EQ(dynamic.GetInterface(Id<IConstCaptureParam>()), static_cast<void*>(&first));
  // A null target is refused like a duplicate id, and the owned object is deleted here too instead
  // of leaking.
  EXPECT_FALSE(AttachInterface<IConstCaptureParam>(nullptr, new TCounted<Objects::CCaptureParam>(&deaths), true));
  EXPECT_EQ(deaths, 3);
}

// Writes through the dynamic object's IValueSerialize into a document.
Serialization::CXmlDataObject Written(CDynamicObject& dynamic) {
  Serialization::CXmlDataObject xml("Root");
  // The cast from void is valid because the pointer was registered as exactly this interface.
  auto* writer = static_cast<Serialization::IValueSerialize*>(dynamic.GetInterface(Id<Serialization::IValueSerialize>()));
  // The null check comes first, so an absent writer fails the expectation without a crash and an
  // empty document is returned.
  EXPECT_TRUE(writer != nullptr && writer->Serialize(&xml));
  return xml;
}
// Needs a writable dynamic object: a read-only one has no IValueDeSerialize, and the result is
// dereferenced unchecked. The reference is good only while the dynamic object lives.
Serialization::IValueDeSerialize& ReaderOf(CDynamicObject& dynamic) {
  return *static_cast<Serialization::IValueDeSerialize*>(dynamic.GetInterface(Id<Serialization::IValueDeSerialize>()));
}

TEST(CaptureDynamicObjects, AParameterWritesAndReadsItsValue) {
  Objects::CCaptureParam source, target;
  for (Objects::CCaptureParam* p : {&source, &target}) {
    // Both parameters need the range: 7.5 has to fit into the source, and reads are clamped to the
    // limits of the target.
    p->GetEditableInfo().SetMax(10.0);
    p->GetEditableInfo().SetDefault(2.0);
  }
  source.SetValue(7.5);
  std::unique_ptr<CDynamicObject> from(CreateCaptureDynamicObject(&source, false, 0));
  std::unique_ptr<CDynamicObject> to(CreateCaptureDynamicObject(&target, false, 0));
  void* writer = from->GetInterface(Id<Serialization::IValueSerialize>());
  void* both = from->GetInterface(Id<Serialization::IValueSerializable>());
  // The reader-writer can also be used as a plain writer, but the read-only id must keep its own
  // object. The void pointer is first cast to the type it was registered as and only then to the
  // base.
  EXPECT_NE(static_cast<Serialization::IValueSerialize*>(static_cast<Serialization::IValueSerializable*>(both)),
            static_cast<Serialization::IValueSerialize*>(writer))
      << "the read-only writer and the reader-writer are two objects";
  Serialization::CXmlDataObject xml = Written(*from);
  double stored = 0;
  // Reads the document directly, so that the stored name "value" is tested apart from the reader.
  EXPECT_TRUE(xml.ReadDouble("value", stored));
  EXPECT_EQ(stored, 7.5);
  EXPECT_TRUE(ReaderOf(*to).DeSerialize(&xml));
  EXPECT_EQ(target.GetValue(), 7.5);

  struct Case {
    const char* document;
    bool partial;
    bool ok;
    double after; // the target starts at 7.5
  };
  // A number above the maximum is clamped, 40 to 10, and counts as success. An absent value keeps
  // 7.5 in a partial document, but in a complete one fails and resets to the default 2. Values
  // that are not finite fail and change nothing.
  const Case cases[] = {
      {"<Root value=\"4\"/>", false, true, 4.0},    {"<Root value=\"40\"/>", false, true, 10.0},
      {"<Root/>", true, true, 7.5},                 {"<Root/>", false, false, 2.0},
      {"<Root value=\"nan\"/>", false, false, 7.5}, {"<Root value=\"-inf\"/>", false, false, 7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // Earlier cases alter the target, so each one starts again from 7.5.
    target.SetValue(7.5);
    Serialization::CXmlDataObject in("Root");
    ASSERT_TRUE(in.Parse(c.document, -1));
    in.SetPartial(c.partial);
    EXPECT_EQ(ReaderOf(*to).DeSerialize(&in), c.ok);
    EXPECT_EQ(target.GetValue(), c.after);
  }
}

TEST(CaptureDynamicObjects, ACurveWritesAndReadsItsFunction) {
  Objects::CCaptureCurve source(new Math::CConstantFunction(3.0), true);
  Objects::CCaptureCurve target(new Math::CConstantFunction(1.0), true);
  const Math::CConstantFunction minusOne(-1.0);
  // A default of -1 differs from both the source's 3 and the starting 1, so a fallback to it
  // cannot be mistaken for a read or a kept value.
  target.GetEditableInfo().SetDefaultCurve(&minusOne);
  // Writing needs no more than the read-only form; reading below needs the writable one.
  std::unique_ptr<CDynamicObject> from(CreateConstCaptureDynamicObject(static_cast<IConstCaptureCurve*>(&source), false, 0));
  std::unique_ptr<CDynamicObject> to(CreateCaptureDynamicObject(&target, false, 0));
  Serialization::CXmlDataObject xml = Written(*from);
  EXPECT_TRUE(ReaderOf(*to).DeSerialize(&xml));
  EXPECT_EQ(target.GetValue().Evaluate(0.5), 3.0);
  // The target must hold a function of its own. Sharing the source's would leave two curves
  // responsible for one object.
  EXPECT_NE(&target.GetValue(), &source.GetValue());

  struct Case {
    const char* document;
    bool partial;
    bool ok;
    double after; // the target starts at 1
  };
  // An unknown type and an explicit null are refused and keep the present function. An absent
  // value is accepted in a partial document; in a complete one it fails and brings in the default,
  // -1.
  const Case cases[] = {
      {"<Root><value isNull=\"0\" type=\"{00000000-0000-0000-0000-00000000DEAD}\"/></Root>", false, false, 1.0},
      {"<Root><value isNull=\"1\"/></Root>", false, false, 1.0},
      {"<Root/>", true, true, 1.0},
      {"<Root/>", false, false, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // The argument is a temporary that ends with this statement, so the later Evaluate relies on
    // the curve holding its own function.
    target.SetValue(Math::CConstantFunction(1.0));
    Serialization::CXmlDataObject in("Root");
    ASSERT_TRUE(in.Parse(c.document, -1));
    in.SetPartial(c.partial);
    EXPECT_EQ(ReaderOf(*to).DeSerialize(&in), c.ok);
    EXPECT_EQ(target.GetValue().Evaluate(0.0), c.after);
  }
}

TEST(CaptureDynamicObjects, AStringWritesAndReadsItsText) {
  // The semicolon checks that the text comes back whole and is not split at a separator.
  Objects::CCaptureString source("left;right"), target("x");
  target.GetEditableInfo().SetDefaultValue("none");
  std::unique_ptr<CDynamicObject> from(CreateCaptureDynamicObject(&source, false, 0));
  std::unique_ptr<CDynamicObject> to(CreateCaptureDynamicObject(&target, false, 0));
  Serialization::CXmlDataObject xml = Written(*from);
  EXPECT_TRUE(ReaderOf(*to).DeSerialize(&xml));
  EXPECT_STREQ(target.GetValue(), "left;right");
  Serialization::CXmlDataObject empty("Root");
  // A new document is complete unless marked partial, so the absent text fails the read and the
  // default replaces "left;right".
  EXPECT_FALSE(ReaderOf(*to).DeSerialize(&empty));
  EXPECT_STREQ(target.GetValue(), "none");
}

} // namespace
} // namespace Wicker::DataModel
