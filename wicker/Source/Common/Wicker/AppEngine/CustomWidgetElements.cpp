// Elements of custom widget types: the connections a custom widget object
// gets (the pre-parse's, which records the ids it asks for, and the
// link's, which finds them), the command that connects it when the model
// links, and the element factory that wraps its objects.
#include <memory>

#include "Wicker/AppEngine/CCustomWidgetWrapper.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ICustomWidgetFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinObjectEntries.h"

namespace Wicker::AppEngine {

namespace {

constexpr const char* kCurrentWidgetId = "wickerUI.current_widget";

/// The pre-parse connection: every id asked for becomes required, and
/// nothing is found.
class CPreProGuiConnect : public IAppGuiConnect {
public:
  CPreProGuiConnect(CSkinModelFactory& factory, IAppGuiNotifier* widget) : mFactory(factory), mWidget(widget) {}
  Runtime::IDynamicObject* FindObject(const char* id) override {
    if (id != nullptr && *id != 0)
      mFactory.GetRequiredIds().AddId(id);
    return nullptr;
  }
  System::IThreadInvoker* GetThreadInvoker() override { return mFactory.GetModel().GetThreadInvoker(); }
  System::ITimerProvider* GetTimerProvider() override { return mFactory.GetModel().GetTimerProvider(); }
  IAppGuiNotifier* GetWidget() override { return mWidget; }

private:
  CSkinModelFactory& mFactory;
  IAppGuiNotifier* mWidget;
};

/// The link's connection: ids are looked up in the model's dictionary.
class CLinkGuiConnect : public IAppGuiConnect {
public:
  CLinkGuiConnect(CSkinModelFactory& factory, IAppGuiNotifier* widget) : mFactory(factory), mWidget(widget) {}
  Runtime::IDynamicObject* FindObject(const char* id) override {
    return id != nullptr ? mFactory.GetObjectsDictionary().FindObject(id) : nullptr;
  }
  System::IThreadInvoker* GetThreadInvoker() override { return mFactory.GetModel().GetThreadInvoker(); }
  System::ITimerProvider* GetTimerProvider() override { return mFactory.GetModel().GetTimerProvider(); }
  IAppGuiNotifier* GetWidget() override { return mWidget; }

private:
  CSkinModelFactory& mFactory;
  IAppGuiNotifier* mWidget;
};

/// Connects the wrapper's object when the model links, its host published
/// as "wickerUI.current_widget" for the call only and the factory's log
/// lent to it.
class CCustomWidgetConnect : public Core::TIReturnCommand<bool> {
public:
  CCustomWidgetConnect(CSkinModelFactory& factory, std::shared_ptr<CCustomWidgetWrapper*> wrapper)
      : mFactory(factory), mWrapper(std::move(wrapper)) {}
  bool Execute() override {
    CCustomWidgetWrapper* wrapper = *mWrapper;
    ICustomWidget* widget = wrapper != nullptr ? wrapper->GetCustomWidget() : nullptr;
    if (widget == nullptr)
      return false;
    CLinkGuiConnect connection(mFactory, wrapper);
    IAppObjectsDictionary& objects = mFactory.GetObjectsDictionary();
    GUI::IWidget* host = wrapper->GetHostWidget();
    const bool published =
        host != nullptr && objects.AddObject(kCurrentWidgetId, new TInterfaceEntry<GUI::IWidget>(host), 1);
    Core::IMessageLog* previous = widget->SetMessageLog(mFactory.GetMessageLog());
    const bool connected = widget->Connect(connection);
    widget->SetMessageLog(previous);
    if (published)
      objects.RemoveObject(kCurrentWidgetId);
    return connected;
  }

private:
  CSkinModelFactory& mFactory;
  std::shared_ptr<CCustomWidgetWrapper*> mWrapper;
};

/// The model's hold on a wrapper: disconnecting reaches its object while
/// the wrapper lives.
class CWrapperDisconnect : public Core::IDisconnect {
public:
  explicit CWrapperDisconnect(std::shared_ptr<CCustomWidgetWrapper*> wrapper) : mWrapper(std::move(wrapper)) {}
  void Disconnect() override {
    if (*mWrapper != nullptr)
      (*mWrapper)->Disconnect();
  }

private:
  std::shared_ptr<CCustomWidgetWrapper*> mWrapper;
};

/// The element of one custom widget type over its object factory.
class CCustomWidgetObjectElement : public ICustomWidgetFactory {
public:
  CCustomWidgetObjectElement(ICustomWidgetObjectFactory* factory, bool owned) : mFactory(factory), mOwned(owned) {}
  ~CCustomWidgetObjectElement() override {
    if (mOwned)
      delete mFactory;
  }
  CCustomWidgetObjectElement(const CCustomWidgetObjectElement&) = delete;
  CCustomWidgetObjectElement& operator=(const CCustomWidgetObjectElement&) = delete;

  bool PreParse(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) override {
    // A throw-away object declares the ids it will ask for; it writes no
    // message here (the link's connection reports what is missing).
    CCustomWidgetWrapper wrapper(mFactory->CreateWidget(attributes));
    ICustomWidget* widget = wrapper.GetCustomWidget();
    if (widget == nullptr)
      return false;
    CPreProGuiConnect connection(handler.GetModelFactory(), &wrapper);
    Core::IMessageLog* previous = widget->SetMessageLog(nullptr);
    widget->Connect(connection);
    widget->Disconnect();
    widget->SetMessageLog(previous);
    return true;
  }

  GUI::CLightWidget* CreateWidget(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes) override {
    ICustomWidget* widget = mFactory->CreateWidget(attributes);
    if (widget == nullptr)
      return nullptr;
    auto* wrapper = new CCustomWidgetWrapper(widget);
    CSkinModelFactory& model = handler.GetModelFactory();
    model.QueueLinkCommand(new CCustomWidgetConnect(model, wrapper->GetLink()));
    handler.GetSkinUI()->GetSkinModel()->AddDisconnectable(new CWrapperDisconnect(wrapper->GetLink()), true);
    return wrapper;
  }

private:
  ICustomWidgetObjectFactory* mFactory;
  bool mOwned;
};

} // namespace

bool CSkinUIElementsHandler::RegisterCustomWidgetType(const char* name, ICustomWidgetObjectFactory* factory,
                                                      bool owned) {
  return AddCustomWidgetElement(name, new CCustomWidgetObjectElement(factory, owned), true);
}

} // namespace Wicker::AppEngine
