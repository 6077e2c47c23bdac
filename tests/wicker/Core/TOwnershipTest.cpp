/*
 * Checks that TOwnership deletes its object on replacement or destruction only if it was handed
 * over as owned, with a counter raised in the object's destructor.
 */
#include "Wicker/Core/TOwnership.h"

#include <gtest/gtest.h>

namespace Wicker::Core {
namespace {

struct CCounted : IDestroy {
  explicit CCounted(int& deaths) : mDeaths(deaths) {}
  ~CCounted() override { ++mDeaths; }
  int& mDeaths;
};

TEST(TOwnership, DeletesOnlyOwnedObjects) {
  int deaths = 0;
  // This object dies after the last check, so its own destructor does not disturb the expected
  // counts.
  CCounted stack(deaths);
  {
    TOwnership<CCounted> holder(new CCounted(deaths), true);
    CCounted* same = holder.Get();
    holder.Set(same, true);
    EXPECT_EQ(deaths, 0) << "setting the same pointer keeps it";
    holder.Set(&stack, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(holder.GetVoid(), &stack);
  }
  EXPECT_EQ(deaths, 1) << "not owned: not deleted";
  {
    TOwnership<CCounted> holder(new CCounted(deaths), true);
  }
  EXPECT_EQ(deaths, 2);
}

} // namespace
} // namespace Wicker::Core
