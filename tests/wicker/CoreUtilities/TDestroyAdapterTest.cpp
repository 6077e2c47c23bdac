/*
 * Checks that deleting a TDestroyAdapter through IDestroy deletes the object it holds exactly
 * once, and that an adapter holding null deletes nothing.
 */
#include "Wicker/CoreUtilities/TDestroyAdapter.h"

#include <gtest/gtest.h>

namespace Wicker::CoreUtilities {
namespace {

// This type has no IDestroy base, so the adapter is what lets it be deleted through that
// interface.
struct CDeathCounter {
  explicit CDeathCounter(int* d) : deaths(d) {}
  ~CDeathCounter() { ++*deaths; }
  int* deaths;
};

TEST(TDestroyAdapter, DeletesItsObjectOnceThroughIDestroy) {
  int deaths = 0;
  Core::IDestroy* entry = new TDestroyAdapter<CDeathCounter>(new CDeathCounter(&deaths));
  EXPECT_EQ(deaths, 0);
  delete entry;
  EXPECT_EQ(deaths, 1);
  delete static_cast<Core::IDestroy*>(new TDestroyAdapter<CDeathCounter>(nullptr));
  EXPECT_EQ(deaths, 1);
}

} // namespace
} // namespace Wicker::CoreUtilities
