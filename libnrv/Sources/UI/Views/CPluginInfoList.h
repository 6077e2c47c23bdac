#pragma once
// The product information list (tag "ui:plugin-infolist"): pages through
// the items under its child ".plugins", one at a time, and publishes the
// current item's "text", "title" and "url" as its own "current-text",
// "current-title" and "current-url" for other views to bind to. The events
// "sel-next" and "sel-prev" step, wrapping at both ends.
//
// The UI thread only; no lock.
#include "Core/CClassRecord.h"
#include "UI/Views/CView.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CPluginInfoList : public CView {
public:
    struct Item {
        CTextString text, title, url;
    };

    static CObject* create();
    /// The view's tables plus "sel-next" and "sel-prev".
    static void registerHandlers(CClassRecord& record);

    /// Reads the items of ".plugins" (an error when it is missing or holds
    /// none) and shows the first.
    CError* initChilds() override;
    static constexpr int kPluginInfoListHandlersLine = __LINE__;
    virtual CError* onSelNext();
    virtual CError* onSelPrev();
    /// Moves by step (+1 or -1), wrapping, and publishes the item.
    CError* step(std::int32_t by);

    std::int32_t currentIndex() const { return mCurrentIndex; }
    const std::vector<Item>& items() const { return mItems; }

private:
    CError* located(CError* error, int line) const;

    std::int32_t mCurrentIndex = -1;
    std::vector<Item> mItems;
};

} // namespace nrv
