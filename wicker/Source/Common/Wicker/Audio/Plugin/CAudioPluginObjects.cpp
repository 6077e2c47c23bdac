// The plug-in core's strings, curves, surfaces and custom properties: their
// factories, the hand-over to the filter and back, the purge, and their
// part of the plug-in state.

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"

#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/Audio/Plugin/CDSPStateProperty.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/PluginInfo/CIOConfiguration.h"
#include "Wicker/Serialization/CEmptyReadDataStream.h"

#include <cmath>
#include <string>
#include <thread>

namespace Wicker::Audio::Plugin {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace {

// The empty vector is static, so the returned reference stays valid for collections built without
// a filter.
template <class I> const Containers::IConstVector<I>& NoInfos() {
  static const DSP::TEmptyVector<I> none;
  return none;
}

/// The per-kind walk of a collection: f(index, factory).
template <class TCollection, class F> void ForEach(TCollection& c, F f) {
  for (int i = 0; i < c.GetCount(); ++i)
    f(i, c.GetAt(i));
}

/// The metadata-aware item write and read of the lists ("<name>.meta" first).
class CNoValues : public virtual Serialization::ISerializable {
public:
  bool Serialize(IWriteDataStream*) const override { return true; }
  bool DeSerialize(IReadDataStream*) override { return true; }
};

/// prefix followed by the decimal index (built by appending: the
/// operator+ form trips a false overlap warning of the optimiser).
std::string ItemName(const char* prefix, int index) {
  std::string name(prefix);
  name += std::to_string(index);
  return name;
}

// Tells whether the item's value is to be written. An item without metadata always is and gets no
// extra entry; for the others an empty entry such as "s2.meta" goes out before the policy is
// asked, so it is present even when the value is held back. A failed write only clears ok.
template <class TFactory> bool Admitted(IWriteDataStream* s, const TFactory& f, const std::string& name, bool& ok) {
  const auto* info = f.GetInfo();
  if (info->GetMetadata() == nullptr)
    return true;
  CNoValues meta;
  std::string metaName = name;
  metaName += ".meta";
  // The write stands before "&& ok", so it still happens after an earlier failure; the other
  // writers here keep the same order.
  ok = s->WriteObject(metaName.c_str(), meta) && ok;
  return DataModel::CDataModelPersistencyPolicy::GetDefault()->IsPersistent(s->GetContext(), info);
}

// An item that may not be restored keeps its current value; the list readers skip it without
// falling back to the default.
template <class TFactory> bool Restorable(const IReadDataStream* s, const TFactory& f) {
  const auto* info = f.GetInfo();
  return info->GetMetadata() == nullptr ||
         DataModel::CDataModelPersistencyPolicy::GetDefault()->IsRestorable(s->GetContext(), info);
}

/// "inputStrings": "count", then s<i>.
class CStringsList : public virtual Serialization::ISerializable {
public:
  explicit CStringsList(CAudioPluginInternals::InputStrings& list) : mList(list) {}
  bool Serialize(IWriteDataStream* s) const override {
    bool ok = s->WriteInt("count", mList.GetCount());
    ForEach(mList, [&](int i, auto& f) {
      const std::string name = ItemName("s", i);
      if (!Admitted(s, f, name, ok))
        return;
      const auto item = f.GetCurrentItem();
      ok = s->WriteString(name.c_str(), item ? item->CStr() : "") && ok;
    });
    return ok;
  }
  bool DeSerialize(IReadDataStream* s) override {
    // With no strings there is nothing to restore, so a stream without a count is no failure.
    if (mList.GetCount() == 0)
      return true;
    std::int32_t count = 0;
    // Only the presence of the count matters; the items are looked up by name over the current
    // list. If a complete state holds s0 to s2 and the list now has five strings, the last two go
    // to their defaults; with a partial stream they keep their values.
    const bool hasCount = s->ReadInt("count", count);
    ForEach(mList, [&](int i, auto& f) {
      if (!Restorable(s, f))
        return;
      char* text = nullptr;
      // The text read is handed to the factory as its own. A null text is replaced by an owned
      // copy of the empty string, so the factory does not receive null.
      if (s->ReadString(ItemName("s", i).c_str(), text))
        f.SetOwnedValue(text != nullptr ? text : TFactoryKind<const char*>::CopyOut(""));
      else if (!s->IsPartial())
        f.SetValue(f.GetInfo()->GetDefaultValue());
    });
    return hasCount || s->IsPartial();
  }

private:
  CAudioPluginInternals::InputStrings& mList;
};

/// "inputCurves", "inputSurfaces", "inputCustomProperties": "count", then
/// obj<i> in the typed-pointer form. A value read from the stream reaches
/// its factory through the owning setter; one that cannot be read falls
/// back, on a complete stream, to a copy of the description's default.
template <class T> class TObjectsList : public virtual Serialization::ISerializable {
public:
  using List = TMTRefCountCaptureObjectFactories<T>;
  using TItem = typename TFactoryKind<T>::TItem;
  // The init callback is null for curves, surfaces and writing; only custom properties that are
  // read or reset need it.
  TObjectsList(List& list, CCustomPropertyValuePostCreateCallback* init) : mList(list), mInit(init) {}
  bool Serialize(IWriteDataStream* s) const override {
    bool ok = s->WriteInt("count", mList.GetCount());
    ForEach(mList, [&](int i, auto& f) {
      const std::string name = ItemName("obj", i);
      if (!Admitted(s, f, name, ok))
        return;
      const auto item = f.GetCurrentItem(); // held while it is written
      ok = Math::WriteTypedFunction(*s, name.c_str(), item.get()) && ok;
    });
    return ok;
  }
  bool DeSerialize(IReadDataStream* s) override {
    if (mList.GetCount() == 0)
      return true;
    std::int32_t count = 0;
    const bool hasCount = s->ReadInt("count", count);
    ForEach(mList, [&](int i, auto& f) {
      if (!Restorable(s, f))
        return;
      // The description is connected before the read so that the callback knows which property the
      // value belongs to when Execute runs below.
      if constexpr (std::is_same_v<TItem, DataModel::Objects::IDynamicPropertyValue>)
        if (mInit != nullptr)
          mInit->Connect(f.GetInfo());
      // Start from a copy of the current value: a value of the same type
      // reads in place (an incremental stream changes only what it holds).
      std::unique_ptr<TItem> start(f.CreateValue());
      // The read may fill this object in place or put another one into slot, so the two pointers
      // are compared afterwards to settle who owns what.
      TItem* slot = start.get();
      const bool read =
          Math::ReadTypedFunction<TItem>(*s, ItemName("obj", i).c_str(), slot) && slot != nullptr;
      // After this step start either holds the same object as slot or is empty, so no object has
      // two owners in the branches below.
      if (slot != start.get())
        start.reset(); // a new object replaced it (or the read left null)
      if (read) {
        // The value is initialised before the factory gets it, so an uninitialised one does not
        // become current.
        if constexpr (std::is_same_v<TItem, DataModel::Objects::IDynamicPropertyValue>)
          if (mInit != nullptr)
            mInit->Execute(slot);
        // When the value was read in place, start must let go of it, or the object would be
        // deleted while the factory still owns it.
        if (slot == start.get())
          start.release();
        f.SetOwnedValue(slot);
      } else {
        // A replacement object from a failed read is deleted here; a copy still held by start is
        // deleted when start goes out of scope. The factory keeps its current value unless a
        // complete stream calls for the default.
        if (slot != start.get())
          delete slot;
        if (!s->IsPartial())
          ResetToDefault(f);
      }
    });
    return hasCount || s->IsPartial();
  }
  // Gives the factory its own copy of the description's default; without a default the current
  // value stays. For custom properties the callback uses the description connected last, so
  // callers must connect the right one first.
  void ResetToDefault(typename List::Factory& f) {
    const TItem* d = TFactoryKind<T>::DefaultPtr(*f.GetInfo());
    if (d == nullptr)
      return;
    TItem* copy = TFactoryKind<T>::Copy(*d);
    if constexpr (std::is_same_v<TItem, DataModel::Objects::IDynamicPropertyValue>)
      if (mInit != nullptr)
        mInit->Execute(copy);
    f.SetOwnedValue(copy);
  }

private:
  List& mList;
  CCustomPropertyValuePostCreateCallback* mInit;
};

/// The core's own initialiser: the connected description, the global
/// model and a fresh processing context of the core.
class CAudioPluginCustomPropertyInit : public virtual DataModel::Objects::ICustomPropertyInit {
public:
  explicit CAudioPluginCustomPropertyInit(CAudioPluginInternals* core) : mCore(core) {}
  void Connect(const DataModel::Objects::IConstCustomPropertyInfo* description) override {
    // Only the pointer is kept, so the description has to outlive this initialiser.
    mDescription = description;
  }
  void Execute(DataModel::Objects::IDynamicPropertyValue* value) override {
    if (value == nullptr)
      return;
    // The context is fetched at each call, so a copy made after preparation gets the current
    // sample rate and block size, and one made before gets the default context.
    const CAudioProcessingContext context = mCore->GetProcessingContext();
    IGlobalModelSource* models = mCore->GetGlobalModelSource();
    InitCustomPropertyValue(value, mDescription, models != nullptr ? models->GetGlobalModel() : nullptr, &context);
  }

private:
  CAudioPluginInternals* mCore;
  const DataModel::Objects::IConstCustomPropertyInfo* mDescription = nullptr;
};

} // namespace

// The caller takes ownership; BuildObjectFactories stores the result in mCloneHooks.
DataModel::Objects::ICustomPropertyInit* CAudioPluginInternals::CInitFactory::CreateInit() {
  return new CAudioPluginCustomPropertyInit(mCore);
}

// Returns null when there is no filter or no DSP state. The new property works on the core's
// filter under the core's DSP state lock, so it depends on both.
DataModel::Objects::CCaptureCustomProperty* CAudioPluginInternals::CreateCustomProperty() {
  if (!mHasDSPState || mFilter == nullptr)
    return nullptr;
  auto* property = new CDSPStateProperty(mFilter, &mDSPStateLock);
  property->GetEditableInfo().SetName("DSP State");
  return property;
}

// Creates all eight collections even without a filter, then empty ones, so the methods below can
// use them without null checks. The input collections share mInputLock and the output collections
// mOutputLock.
void CAudioPluginInternals::BuildObjectFactories() {
  using namespace DataModel::Objects;
  DSP::IFilter* f = mFilter;
  mInputStrings = std::make_unique<InputStrings>(f ? f->GetInputStringInfos() : NoInfos<IConstStringInfo>(),
                                                 &mInputLock);
  mInputCurves = std::make_unique<InputCurves>(f ? f->GetInputCurveInfos() : NoInfos<IConstCurveInfo>(), &mInputLock);
  mInputSurfaces =
      std::make_unique<InputSurfaces>(f ? f->GetInputSurfaceInfos() : NoInfos<IConstSurfaceInfo>(), &mInputLock);
  mInputCustomProperties = std::make_unique<InputCustomProperties>(
      f ? f->GetInputCustomPropertyInfos() : NoInfos<IConstCustomPropertyInfo>(), &mInputLock);
  const auto& noTexts = DSP::TEmptyValueVector<const char*>::GetInstance();
  if (f != nullptr) {
    // Unlike the inputs, the output factories are also given the filter's value lists, not just
    // the descriptions.
    mOutputStrings = std::make_unique<OutputStrings>(f->GetOutputStringInfos(), f->GetOutputStringValues(), &mOutputLock);
    mOutputCurves = std::make_unique<OutputCurves>(f->GetOutputCurveInfos(), f->GetOutputCurveValues(), &mOutputLock);
    mOutputSurfaces =
        std::make_unique<OutputSurfaces>(f->GetOutputSurfaceInfos(), f->GetOutputSurfaceValues(), &mOutputLock);
    mOutputCustomProperties = std::make_unique<OutputCustomProperties>(
        f->GetOutputCustomPropertyInfos(), f->GetOutputCustomPropertyValues(), &mOutputLock);
  } else {
    mOutputStrings = std::make_unique<OutputStrings>(NoInfos<IConstStringInfo>(), noTexts, &mOutputLock);
    mOutputCurves = std::make_unique<OutputCurves>(NoInfos<IConstCurveInfo>(), DSP::TEmptyValueVector<const Math::IFunction&>::GetInstance(), &mOutputLock);
    mOutputSurfaces = std::make_unique<OutputSurfaces>(NoInfos<IConstSurfaceInfo>(), DSP::TEmptyValueVector<const Math::IBinaryFunction&>::GetInstance(), &mOutputLock);
    mOutputCustomProperties =
        std::make_unique<OutputCustomProperties>(NoInfos<IConstCustomPropertyInfo>(), DSP::TEmptyValueVector<const IDynamicPropertyValue&>::GetInstance(), &mOutputLock);
  }
  // Every input custom property gets its initialiser, which every later
  // copy passes through; its current value is initialised once now,
  // without a processing context.
  ForEach(*mInputCustomProperties, [&](int, auto& factory) {
    mCloneHooks.emplace_back(mCustomPropInitFactory.CreateInit());
    mCloneHooks.back()->Connect(factory.GetInfo());
    // The factory gets a plain pointer while mCloneHooks owns the hook, so the hooks must not be
    // cleared while the factories are in use. Growth of the vector moves only the owning pointers,
    // not the hooks themselves.
    factory.SetCloneHook(mCloneHooks.back().get());
    std::unique_ptr<IDynamicPropertyValue> copy(factory.CreateValue());
    if (copy == nullptr)
      return;
    IGlobalModelSource* models = mGlobalModelSource.load();
    InitCustomPropertyValue(copy.get(), factory.GetInfo(), models != nullptr ? models->GetGlobalModel() : nullptr,
                            nullptr);
    // Ownership passes from the unique_ptr to the factory, and the initialised copy replaces the
    // factory's first value.
    factory.SetOwnedValue(copy.release());
  });
  // Seeding comes last so that the snapshots refer to the initialised custom property values, not
  // to the ones they replaced.
  SeedSnapshotFromFactories();
}

void CAudioPluginInternals::SeedSnapshotFromFactories() {
  // Both snapshots hold the factories' items from the start, so no item
  // the snapshots drop later is theirs alone: the audio thread never frees
  // a value. The factories stay flagged: their values are handed over at
  // the first preparation.
  if (mFilter == nullptr)
    return;
  DSP::CFilterProperties& next = mVariations.GetNextPropertiesForWriting();
  {
    // The lock covers only the sharing of the items and is released before the block is committed.
    Core::CScopedLock hold(&mInputLock);
    ForEach(*mInputStrings, [&](int i, auto& f) { next.ShareString(i, f.GetCurrentItem()); });
    ForEach(*mInputCurves, [&](int i, auto& f) { next.ShareCurve(i, f.GetCurrentItem()); });
    ForEach(*mInputSurfaces, [&](int i, auto& f) { next.ShareSurface(i, f.GetCurrentItem()); });
    ForEach(*mInputCustomProperties, [&](int i, auto& f) { next.ShareCustomProperty(i, f.GetCurrentItem()); });
  }
  mVariations.CommitBlock(true);
  mHostParamsSettled = false;
}

// Lets CollectObjectChanges return without touching the lock when the filter has no input objects
// at all.
bool CAudioPluginInternals::HasInputObjects() const {
  return mInputStrings->GetCount() + mInputCurves->GetCount() + mInputSurfaces->GetCount() +
             mInputCustomProperties->GetCount() >
         0;
}

// Moves changed input values into the next properties and returns true if there was at least one.
// With mayWait false a busy lock gives false and loses nothing, because the change flags are
// cleared only when an item is taken.
bool CAudioPluginInternals::CollectObjectChanges(DSP::CFilterProperties& next, bool mayWait) {
  if (!HasInputObjects())
    return false;
  // The audio thread only tries the lock: an editor write in progress
  // leaves the flags set, and the values come with the next block.
  if (mayWait)
    mInputLock.Lock();
  else if (!mInputLock.TryLock())
    return false;
  bool changed = false;
  auto take = [&](auto& collection, int kind, auto share) {
    // The walk stops at the shorter of the two lists, so neither index can run past its end.
    const int n = std::min(collection.GetCount(), next.GetChanges(kind).GetCount());
    for (int i = 0; i < n; ++i) {
      typename std::remove_reference_t<decltype(collection.GetAt(i))>::Item item;
      // Taking the item also takes the change with it, so the same edit is not handed over again
      // in the next block.
      if (collection.GetAt(i).TakeChange(item)) {
        share(i, std::move(item)); // one more reference, no copy
        changed = true;
      }
    }
  };
  // All four kinds are taken under one hold of the lock, so no write made under that lock can fall
  // between them.
  take(*mInputStrings, DSP::kKindString, [&](int i, auto item) { next.ShareString(i, std::move(item)); });
  take(*mInputCurves, DSP::kKindCurve, [&](int i, auto item) { next.ShareCurve(i, std::move(item)); });
  take(*mInputSurfaces, DSP::kKindSurface, [&](int i, auto item) { next.ShareSurface(i, std::move(item)); });
  take(*mInputCustomProperties, DSP::kKindCustomProperty,
       [&](int i, auto item) { next.ShareCustomProperty(i, std::move(item)); });
  mInputLock.Unlock();
  return changed;
}

// Passes each filter output marked dirty on to its factory. No listener is called here; that is
// left to DeliverOutputNotifications.
void CAudioPluginInternals::PublishOutputObjects() {
  // Under the output lock (held by the caller): the filter's objects are
  // referred to, never copied.
  DSP::IFilter& f = *mFilter;
  auto publish = [](auto& collection, Containers::IVector<Core::IDirty>& dirty, const auto& values) {
    // The shortest of the three lists sets the limit, in case the filter's flags, its values and
    // the factories differ in number.
    const int n = std::min({collection.GetCount(), dirty.GetCount(), values.GetCount()});
    for (int i = 0; i < n; ++i) {
      if (!dirty.GetItem(i).IsDirty())
        continue;
      // Clearing the flag here means an output is published again only after it has been marked
      // dirty again.
      dirty.GetItem(i).ClearDirty();
      collection.GetAt(i).SetValueLocked(std::remove_reference_t<decltype(collection)>::Ref(values, i));
    }
  };
  publish(*mOutputStrings, f.GetOutputStringDirtyFlags(), f.GetOutputStringValues());
  publish(*mOutputCurves, f.GetOutputCurveDirtyFlags(), f.GetOutputCurveValues());
  publish(*mOutputSurfaces, f.GetOutputSurfaceDirtyFlags(), f.GetOutputSurfaceValues());
  publish(*mOutputCustomProperties, f.GetOutputCustomPropertyDirtyFlags(), f.GetOutputCustomPropertyValues());
  // Stored after the values, so a thread that sees the flag also sees what was published before
  // it. It is set even when no output was dirty; TakeChanged then decides for each factory.
  mOutputObjectsPublished.store(true, std::memory_order_release);
}

void CAudioPluginInternals::DeliverOutputNotifications() {
  // The flag is cleared before the walk, so a publication that arrives during the walk raises it
  // again and is picked up by the next call.
  if (!mOutputObjectsPublished.exchange(false))
    return;
  auto deliver = [](auto& collection) {
    ForEach(collection, [](int, auto& factory) {
      if (factory.TakeChanged())
        factory.Notify();
    });
  };
  deliver(*mOutputStrings);
  deliver(*mOutputCurves);
  deliver(*mOutputSurfaces);
  deliver(*mOutputCustomProperties);
}

void CAudioPluginInternals::PurgeInputValues() {
  ForEach(*mInputStrings, [](int, auto& f) { f.Purge(); });
  ForEach(*mInputCurves, [](int, auto& f) { f.Purge(); });
  ForEach(*mInputSurfaces, [](int, auto& f) { f.Purge(); });
  // With customPropertiesOnHostThread set, this method leaves the custom properties out and purges
  // only strings, curves and surfaces.
  if (!mOptions.customPropertiesOnHostThread)
    ForEach(*mInputCustomProperties, [](int, auto& f) { f.Purge(); });
}

// Until the core is prepared the result is a default context, since the rate, block size and
// connections are not settled before that. Callers get a copy, which does not follow later
// changes.
CAudioProcessingContext CAudioPluginInternals::GetProcessingContext() const {
  CAudioProcessingContext c;
  if (!mPrepared.load())
    return c;
  c.sampleRate = mSampleRate;
  // The block size is held as a floating-point number and rounded to the nearest whole one, so
  // 511.9999 becomes 512 where a plain cast would give 511.
  c.maxBlockSize = static_cast<std::int32_t>(std::lround(mMaxBlockSize));
  c.connectedInputs = mConnectedInputs;
  c.connectedOutputs = mConnectedOutputs;
  if (mFilter != nullptr) {
    // The cast is needed because the bus lists are reached through the non-const interface; only
    // their counts are read.
    auto& io = const_cast<DSP::IIOConfiguration&>(mFilter->GetIOConfiguration());
    c.inputBusses = io.GetInputBuses().GetCount();
    c.outputBusses = io.GetOutputBuses().GetCount();
  }
  return c;
}

// Brings the custom properties up to date with the new rate and context. Each value is cloned,
// changed and put back rather than edited in place, because the current item may also be
// referenced by the snapshots the audio thread reads.
void CAudioPluginInternals::PrepareCustomPropertyValues() {
  namespace ids = CustomPropertyInterfaces;
  CAudioProcessingContext context = GetProcessingContext();
  // Prepare runs before the prepared flag is set: fill from the members.
  context.sampleRate = mSampleRate;
  context.maxBlockSize = static_cast<std::int32_t>(std::lround(mMaxBlockSize));
  context.connectedInputs = mConnectedInputs;
  context.connectedOutputs = mConnectedOutputs;
  if (mFilter != nullptr) {
    auto& io = const_cast<DSP::IIOConfiguration&>(mFilter->GetIOConfiguration());
    context.inputBusses = io.GetInputBuses().GetCount();
    context.outputBusses = io.GetOutputBuses().GetCount();
  }
  ForEach(*mInputCustomProperties, [&](int, auto& factory) {
    const auto item = factory.GetCurrentItem();
    // An empty item is skipped as well, so the clone below always has a source.
    if (!item || (item->GetInterface(ids::kSampleRate) == nullptr && item->GetInterface(ids::kContext) == nullptr))
      return; // values offering neither are left alone
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(item->Clone());
    bool handed = false;
    if (auto* rate = static_cast<ICustomPropertySampleRate*>(copy->GetInterface(ids::kSampleRate))) {
      const double r = rate->GetSampleRate();
      // Only a differing rate is set. A value at 44100 is moved to 48000 when the core runs at
      // 48000, while one already there is not touched.
      if (r < context.sampleRate || r > context.sampleRate) {
        rate->SetSampleRate(context.sampleRate);
        handed = true;
      }
    }
    // Unlike the rate, the context is not compared with an earlier one, so a value with this
    // interface is replaced at each preparation.
    if (auto* target = static_cast<ICustomPropertyContextTarget*>(copy->GetInterface(ids::kContext))) {
      target->SetProcessingContext(&context);
      handed = true;
    }
    // If nothing was set, the clone is dropped and the factory keeps its item, so no needless
    // change is handed to the filter.
    if (handed)
      factory.SetOwnedValue(copy.release());
  });
}

// Works on the live values in place, not on clones as PrepareCustomPropertyValues does, hence the
// casts. Input values are detached with true and the filter's own output values with false.
void CAudioPluginInternals::DetachCustomPropertyValues() {
  ForEach(*mInputCustomProperties, [](int, auto& f) {
    const auto item = f.GetCurrentItem();
    DetachCustomPropertyValue(const_cast<DataModel::Objects::IDynamicPropertyValue*>(item.get()), true);
  });
  if (mFilter != nullptr) {
    // The outputs are taken from the filter and not from the output factories, so without a filter
    // only the inputs are detached.
    const auto& values = mFilter->GetOutputCustomPropertyValues();
    for (int i = 0; i < values.GetCount(); ++i)
      DetachCustomPropertyValue(const_cast<DataModel::Objects::IDynamicPropertyValue*>(&values.GetValue(i)), false);
  }
}

// One walk serves both the begin and the end, so the two calls reach the same factories as long as
// the collections are not rebuilt in between.
void CAudioPluginInternals::CaptureInputObjects(bool begin) {
  auto capture = [begin](int, auto& f) { begin ? f.BeginCapture() : f.EndCapture(); };
  ForEach(*mInputStrings, capture);
  ForEach(*mInputCurves, capture);
  ForEach(*mInputSurfaces, capture);
  ForEach(*mInputCustomProperties, capture);
}

// Writes one entry for each kind that has items. An empty kind leaves no entry, and
// ReadInputObjects does not look for one then. A failure makes the result false but does not keep
// the remaining lists from being written.
bool CAudioPluginInternals::WriteInputObjects(IWriteDataStream* s) const {
  bool ok = true;
  if (mInputStrings->GetCount() > 0) {
    CStringsList list(*mInputStrings);
    ok = s->WriteObject("inputStrings", list) && ok;
  }
  if (mInputCurves->GetCount() > 0) {
    TObjectsList<const Math::IFunction&> list(*mInputCurves, nullptr);
    ok = s->WriteObject("inputCurves", list) && ok;
  }
  if (mInputSurfaces->GetCount() > 0) {
    TObjectsList<const Math::IBinaryFunction&> list(*mInputSurfaces, nullptr);
    ok = s->WriteObject("inputSurfaces", list) && ok;
  }
  if (mInputCustomProperties->GetCount() > 0) {
    // No init callback is needed for writing, as only the reading and resetting paths use it.
    TObjectsList<const DataModel::Objects::IDynamicPropertyValue&> list(*mInputCustomProperties, nullptr);
    ok = s->WriteObject("inputCustomProperties", list) && ok;
  }
  return ok;
}

void CAudioPluginInternals::ReadInputObjects(IReadDataStream* s, std::int32_t version) {
  const bool partial = s->IsPartial();
  const CAudioProcessingContext context = GetProcessingContext();
  // The callback is given the address of context, so context is declared first and outlives it.
  CCustomPropertyValuePostCreateCallback init(mGlobalModelSource.load(), &context);
  CStringsList strings(*mInputStrings);
  TObjectsList<const Math::IFunction&> curves(*mInputCurves, nullptr);
  TObjectsList<const Math::IBinaryFunction&> surfaces(*mInputSurfaces, nullptr);
  TObjectsList<const DataModel::Objects::IDynamicPropertyValue&> properties(*mInputCustomProperties, &init);
  // A partial stream takes this branch whatever its version, because resetting to defaults would
  // wipe items the stream just does not mention.
  if (version >= 3 || partial) {
    // A list a complete stream lacks goes back to the defaults: its reader
    // over a stream without entries.
    Serialization::CEmptyReadDataStream none(false, s->GetContext());
    auto read = [&](const char* name, Serialization::ISerializable& list, int count) {
      // When the entry cannot be read from a complete stream, the list reads the empty stream
      // instead: it finds no count and no items, so each restorable item gets its default. On a
      // partial stream the list is left as it is.
      if (count > 0 && !s->ReadObject(name, list) && !partial)
        list.DeSerialize(&none);
    };
    read("inputStrings", strings, mInputStrings->GetCount());
    read("inputCurves", curves, mInputCurves->GetCount());
    read("inputSurfaces", surfaces, mInputSurfaces->GetCount());
    read("inputCustomProperties", properties, mInputCustomProperties->GetCount());
  } else {
    // Older states carry no objects: every one back to its default.
    ResetInputObjectsToDefaults();
  }
}

// Resets the input objects directly through their factories. Unlike the list readers it does not
// ask Restorable, so items that a state may not restore are reset here too; an object whose
// description has no default keeps its value.
void CAudioPluginInternals::ResetInputObjectsToDefaults() {
  const CAudioProcessingContext context = GetProcessingContext();
  CCustomPropertyValuePostCreateCallback init(mGlobalModelSource.load(), &context);
  TObjectsList<const Math::IFunction&> curves(*mInputCurves, nullptr);
  TObjectsList<const Math::IBinaryFunction&> surfaces(*mInputSurfaces, nullptr);
  TObjectsList<const DataModel::Objects::IDynamicPropertyValue&> properties(*mInputCustomProperties, &init);
  // Strings need neither a typed copy nor the callback, so their default is set directly and not
  // through a list.
  ForEach(*mInputStrings, [](int, auto& f) { f.SetValue(f.GetInfo()->GetDefaultValue()); });
  ForEach(*mInputCurves, [&](int, auto& f) { curves.ResetToDefault(f); });
  ForEach(*mInputSurfaces, [&](int, auto& f) { surfaces.ResetToDefault(f); });
  ForEach(*mInputCustomProperties, [&](int, auto& f) {
    // Must come before the reset, which runs the callback on the new copy; otherwise the copy
    // would be initialised with the description of the property before it.
    init.Connect(f.GetInfo());
    properties.ResetToDefault(f);
  });
}

} // namespace Wicker::Audio::Plugin
