/*
 * Proves that arithmetic, rounding and comparison of FXDecimal take no heap memory. The C
 * allocation functions are replaced by counting ones that pass each request on, and the test
 * compares the counter before and after a loop of 1000 rounds.
 */
#include "FXDecimal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

using FXExt::FXDecimal;

// Every heap allocation of this program is counted (the toolkit's own
// allocations included), so that a test can show that code allocates nothing.
namespace {
std::atomic<unsigned long> allocations{0};
}

extern "C" {
// glibc's own entry points behind the public names; forwarding to malloc itself here would call
// the replacement again without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}
}

namespace {

FXDecimal dec(const char* value) { return FXDecimal(FX::FXString(value), 4); }

TEST(FXDecimal, ArithmeticDoesNotAllocate) {
  const FXDecimal price = dec("1234.5678");
  const FXDecimal quantity = dec("3.5");
  const FXDecimal rate = dec("0.27");
  FXDecimal total = dec("0");
  int smaller = 0;
  const unsigned long before = allocations.load();
  for (int i = 0; i < 1000; ++i) {
    const FXDecimal net = (price * quantity).round(2);
    const FXDecimal vat = (net * rate).round(2);
    total += net + vat - rate;
    total -= net / quantity + (vat / 3LL) * 2LL - 1LL;
    total = total + 5LL;
    smaller += (vat < net) + (total == 0LL) + (net != vat) + (total >= net);
  }
  // Read before the first expectation, so that nothing the checks or toString allocate falls
  // between the two readings.
  const unsigned long after = allocations.load();
  EXPECT_EQ(after, before);
  const FX::FXString printed = total.toString();
  EXPECT_GT(allocations.load(), after) << "the counter must see the text's allocation";
  EXPECT_GT(smaller, 0);
  EXPECT_EQ(total.noValue, 0);
}

}
