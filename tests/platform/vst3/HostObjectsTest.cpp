/*
 * Checks the objects a host hands to a plug-in: the application object, messages and attribute
 * lists. The application creates the other two by class id and interface id, and callers then own
 * one reference. Reference counts are checked through the numbers that release returns. Attribute
 * lists keep typed values under names, and a read has to ask for the kind that was stored.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/vst3/HostApplication.h"
#include "platform/vst3/HostMessage.h"
#include "platform/vst3/Utf16.h"
#include "platform/vst3/Vst3Processor.h"

using namespace platform::vst3;

namespace {
// The class to create, the interface asked of it, and whether the host should agree. A known class
// with another interface is refused as well.
struct CreateCase {
  Uid cid;
  Uid iid;
  bool created;
};
} // namespace

TEST(Vst3HostApplication, AnswersItsNameAndCreatesMessagesAndLists) {
  auto host = Ptr<HostApplication>::adopt(new HostApplication());
  String128 name;
  ASSERT_EQ(kResultOk, host->getName(name));
  EXPECT_EQ("Fennick's VST3 Host", utf16ToUtf8(name, 128));

  const CreateCase cases[] = {
      {IMessage::iid, IMessage::iid, true},
      {IAttributeList::iid, IAttributeList::iid, true},
      {IMessage::iid, IAttributeList::iid, false},
      {IBStream::iid, IBStream::iid, false},
  };
  for (const CreateCase& c : cases) {
    TUID cid;
    TUID iid;
    std::memcpy(cid, c.cid.bytes, 16);
    std::memcpy(iid, c.iid.bytes, 16);
    // Starts as a non-null dummy, so the null check after a refusal passes only if createInstance
    // itself cleared the pointer.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(c.created ? kResultOk : kResultFalse, host->createInstance(cid, iid, &obj));
    EXPECT_EQ(c.created, obj != nullptr);
    if (obj) {
      // The object answers the interface it was made as, and holds one
      // reference (the caller's).
      void* again = nullptr;
      auto* unknown = static_cast<FUnknown*>(obj);
      EXPECT_EQ(kResultOk, unknown->queryInterface(c.iid.tuid(), &again));
      EXPECT_EQ(obj, again);
      // The query above added a second reference, so the releases count 1 and then 0, after which
      // obj must not be used.
      EXPECT_EQ(1u, unknown->release());
      EXPECT_EQ(0u, unknown->release());
    }
  }
}

TEST(Vst3HostApplication, AnswersItsOwnInterfacesOnly) {
  auto host = Ptr<HostApplication>::adopt(new HostApplication());
  void* obj = nullptr;
  EXPECT_EQ(kResultOk, host->queryInterface(IHostApplication::iid.tuid(), &obj));
  EXPECT_EQ(static_cast<IHostApplication*>(host.get()), obj);
  EXPECT_EQ(kResultOk, host->queryInterface(FUnknown::iid.tuid(), &obj));
  // One reference from adopt and two from the queries make 3, so this release returns 2. The
  // release at the end returns the other one and leaves the last to the Ptr.
  EXPECT_EQ(2u, host->release());
  obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(kNoInterface, host->queryInterface(IComponent::iid.tuid(), &obj));
  EXPECT_EQ(nullptr, obj);
  EXPECT_EQ(kInvalidArgument, host->queryInterface(FUnknown::iid.tuid(), nullptr));
  EXPECT_EQ(1u, host->release());
}

TEST(Vst3HostMessage, KeepsItsIdAndOneAttributeList) {
  auto message = Ptr<HostMessage>::adopt(HostMessage::create());
  EXPECT_EQ(nullptr, message->getMessageID());
  std::string id = "first";
  message->setMessageID(id.c_str());
  // The source string changes after the call, so the message must have kept its own copy to still
  // answer "first".
  id = "changed";
  EXPECT_STREQ("first", message->getMessageID());
  message->setMessageID(nullptr);
  EXPECT_EQ(nullptr, message->getMessageID());
  IAttributeList* list = message->getAttributes();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(list, message->getAttributes());
}

TEST(Vst3HostAttributeList, HoldsEachKindByNameAndRefusesTheWrongKind) {
  auto list = Ptr<HostAttributeList>::adopt(HostAttributeList::create());
  const uint8_t blob[5] = {9, 8, 7, 6, 5};
  ASSERT_EQ(kResultOk, list->setInt("i", -7));
  ASSERT_EQ(kResultOk, list->setFloat("f", 2.5));
  ASSERT_EQ(kResultOk, list->setString("s", u"Größe"));
  ASSERT_EQ(kResultOk, list->setBinary("b", blob, 5));

  int64_t i = 0;
  double f = 0;
  TChar s[16];
  const void* data = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(kResultOk, list->getInt("i", i));
  EXPECT_EQ(-7, i);
  EXPECT_EQ(kResultOk, list->getFloat("f", f));
  EXPECT_EQ(2.5, f);
  // The size is given in bytes, not characters: 16 TChar are 32 bytes.
  EXPECT_EQ(kResultOk, list->getString("s", s, sizeof s));
  EXPECT_EQ(std::u16string(u"Größe"), std::u16string(s));
  EXPECT_EQ(kResultOk, list->getBinary("b", data, size));
  ASSERT_EQ(5u, size);
  EXPECT_EQ(0, std::memcmp(blob, data, 5));

  // A string cut to a small buffer keeps its terminator.
  TChar small[3];
  // Three TChar are 6 bytes, room for "Gr" and the terminator. A size of 1 cannot hold even the
  // terminator, so it is an invalid argument, not a cut string.
  EXPECT_EQ(kResultOk, list->getString("s", small, sizeof small));
  EXPECT_EQ(std::u16string(u"Gr"), std::u16string(small));
  EXPECT_EQ(kInvalidArgument, list->getString("s", small, 1));

  // The wrong kind, a missing name and a null name.
  EXPECT_EQ(kResultFalse, list->getInt("f", i));
  EXPECT_EQ(kResultFalse, list->getFloat("i", f));
  EXPECT_EQ(kResultFalse, list->getString("b", s, sizeof s));
  EXPECT_EQ(kResultFalse, list->getBinary("s", data, size));
  EXPECT_EQ(kResultFalse, list->getInt("missing", i));
  EXPECT_EQ(kInvalidArgument, list->setInt(nullptr, 1));
  EXPECT_EQ(kInvalidArgument, list->getInt(nullptr, i));
  EXPECT_EQ(kInvalidArgument, list->setString("s", nullptr));

  // A set replaces the value whatever its kind.
  ASSERT_EQ(kResultOk, list->setInt("s", 3));
  EXPECT_EQ(kResultOk, list->getInt("s", i));
  EXPECT_EQ(3, i);
  EXPECT_EQ(kResultFalse, list->getString("s", s, sizeof s));
  // Null data is accepted together with size 0, and the name then exists with an empty value. That
  // differs from a missing name, which answers kResultFalse.
  ASSERT_EQ(kResultOk, list->setBinary("empty", nullptr, 0));
  EXPECT_EQ(kResultOk, list->getBinary("empty", data, size));
  EXPECT_EQ(0u, size);
}
